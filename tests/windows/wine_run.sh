#!/usr/bin/env bash
# Runs a program of the Windows build under wine: the emulator through which ctest runs the
# Windows build's tests on Linux.
#
#   wine_run.sh <wine prefix folder> <program.exe> [arguments...]
#
# The prefix is the build's own, made on first use (which takes a while). Console programs need
# no display; the tests here show no window.
#
# Now and then a test program under wine does not end cleanly once its tests have finished:
# the C++ runtime's library (libstdc++-6.dll) does not return from its clean-up at the
# process's exit, or a thread's clean-up fails there. A test program whose QtTest summary says
# that every test passed, and that is still running 15 seconds later or ended with a failure
# status, is ended here or let be, saying so, and counts as passed; any other outcome is the
# program's own.
set -euo pipefail

export WINEPREFIX=$1
shift
export WINEDEBUG=-all
# Neither the .NET runtime nor the HTML engine is wanted, nor their download prompts.
export WINEDLLOVERRIDES="mscoree,mshtml="
unset DISPLAY WAYLAND_DISPLAY

if [ ! -f "$WINEPREFIX/.kestrova-ready" ]; then
    mkdir -p "$WINEPREFIX"
    (
        flock 9
        if [ ! -f "$WINEPREFIX/.kestrova-ready" ]; then
            wine wineboot --init >"$WINEPREFIX.log" 2>&1
            wineserver -w
            touch "$WINEPREFIX/.kestrova-ready"
        fi
    ) 9>"$WINEPREFIX.lock"
fi

# QtTest's report goes to a file, which it completes before the program's exit: what a
# program that is ended here printed to a pipe would still sit in its buffers.
report=$(mktemp)
trap 'rm -f "$report"' EXIT
program=$1
shift
wine "$program" "$@" -o "$(winepath -w "$report"),txt" &
pid=$!

finished_at=""
while kill -0 "$pid" 2>/dev/null; do
    if [ -z "$finished_at" ] && grep -qE '^Totals: [0-9]+ passed, 0 failed' "$report"; then
        finished_at=$SECONDS
    fi
    if [ -n "$finished_at" ] && ((SECONDS - finished_at > 15)); then
        cat "$report"
        echo "wine_run.sh: every test passed, but the program did not end at exit; ended here"
        kill "$pid" 2>/dev/null || true
        wait "$pid" 2>/dev/null || true
        exit 0
    fi
    sleep 0.5
done
status=0
wait "$pid" || status=$?
cat "$report"
if ((status != 0)) && grep -qE '^Totals: [0-9]+ passed, 0 failed' "$report" &&
    ! grep -qE '^(FAIL!|XPASS)' "$report"; then
    echo "wine_run.sh: every test passed, but the program ended with status $status at exit"
    exit 0
fi
exit "$status"
