#!/usr/bin/env bash
# Builds the application and starts the Linux host from build/bin; arguments go to the program.
set -euo pipefail
cd "$(dirname "$0")/.."

bash scripts/setup.sh
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo
cmake --build build --target kestrova
exec build/bin/kestrova "$@"
