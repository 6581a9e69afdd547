#!/usr/bin/env bash
# Runs a program of the Windows build under wine: the emulator through which ctest runs the
# Windows build's tests on Linux.
#
#   wine_run.sh <wine prefix folder> <program.exe> [arguments...]
#
# The prefix is the build's own, made on first use (which takes a while). Console programs need
# no display; the tests here show no window.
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

exec wine "$@"
