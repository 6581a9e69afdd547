#!/usr/bin/env bash
# Runs a command with a private session bus (which starts the accessibility bus on demand) and a
# virtual display, so what it checks is what Orca would read.
set -euo pipefail
for tool in dbus-run-session xvfb-run; do
    if ! command -v "$tool" >/dev/null; then
        echo "SKIP: $tool is not installed (scripts/setup.sh installs it)"
        exit 77
    fi
done
exec dbus-run-session -- xvfb-run -a -s '-screen 0 1280x720x24' "$@"
