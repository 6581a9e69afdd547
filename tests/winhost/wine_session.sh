#!/usr/bin/env bash
# The wine session that the Windows host tests share: a virtual X display, one persistent
# wineserver, a wine prefix of the build's own and wine's virtual desktop.
#
#   wine_session.sh start <session folder> <folder of the Windows test programs>
#   wine_session.sh stop <session folder>
#
# The session folder holds the prefix (made on first use, which takes a while) and the state of
# a running session: "display" (the X display number) and the process ids of Xvfb and the
# wineserver, by which stop ends them.
set -euo pipefail

command=$1
session=$2
export WINEPREFIX=$session/prefix
export WINEDEBUG=-all
# Neither the .NET runtime nor the HTML engine is wanted, nor their download prompts.
export WINEDLLOVERRIDES="mscoree,mshtml="
export LC_ALL=C.UTF-8

stop_session() {
    if [ -f "$session/wineserver.pid" ]; then
        # Ends every program of this prefix, then the server.
        wineserver -k >/dev/null 2>&1 || true
        stop_process "$(cat "$session/wineserver.pid")" wineserver
        rm -f "$session/wineserver.pid"
    fi
    if [ -f "$session/xvfb.pid" ]; then
        stop_process "$(cat "$session/xvfb.pid")" Xvfb
        rm -f "$session/xvfb.pid" "$session/display"
    fi
}

# Ends the process with this id if it still is the program named (ids are reused).
stop_process() {
    local pid=$1 program=$2
    grep -qa "$program" "/proc/$pid/cmdline" 2>/dev/null || return 0
    kill "$pid" 2>/dev/null || return 0
    for _ in $(seq 50); do
        kill -0 "$pid" 2>/dev/null || return 0
        sleep 0.1
    done
    kill -9 "$pid" 2>/dev/null || true
}

# A new prefix, set to wine's virtual desktop: it keeps windows off the bare X server, where
# closing a window waits for a window manager that is not there. The desktop reads the setting
# when it starts, so everything started here is ended before the session begins.
make_prefix() {
    wine wineboot --init
    # A Windows fonts folder as a breeder's computer has one: the pedigree writer looks there
    # for Arial and the Chinese, Japanese and Korean system fonts. Wine brings none of them;
    # fonts of the same coverage stand in.
    local fonts=$WINEPREFIX/drive_c/windows/Fonts
    cp /usr/share/fonts/truetype/dejavu/DejaVuSans.ttf "$fonts/arial.ttf"
    cp /usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf "$fonts/arialbd.ttf"
    cp /usr/share/fonts/truetype/wqy/wqy-zenhei.ttc "$fonts/msyh.ttc"
    wine reg add 'HKCU\Software\Wine\Explorer' /v Desktop /d Default /f
    wine reg add 'HKCU\Software\Wine\Explorer\Desktops' /v Default /d 2560x1600 /f
    wineserver -k || true
    wineserver -w
    touch "$WINEPREFIX/.kestrova-ready"
}

start_session() {
    local programs=$1
    stop_session
    mkdir -p "$WINEPREFIX"

    # Large enough for the window at 144 DPI (1920 x 1080) with room to spare.
    Xvfb -displayfd 3 -screen 0 2560x1600x24 -nolisten tcp 3>"$session/display" \
        >"$session/xvfb.log" 2>&1 &
    echo $! >"$session/xvfb.pid"
    for _ in $(seq 100); do
        [ -s "$session/display" ] && break
        sleep 0.1
    done
    [ -s "$session/display" ] || { echo "Xvfb did not start" >&2; exit 1; }
    export DISPLAY=:$(head -n 1 "$session/display")

    if [ ! -f "$WINEPREFIX/.kestrova-ready" ]; then
        make_prefix >"$session/wineboot.log" 2>&1
    fi

    # Its output goes nowhere: a server that inherits ctest's pipes keeps ctest waiting.
    wineserver -f -p >/dev/null 2>&1 &
    echo $! >"$session/wineserver.pid"
    wine "$programs/desktop_keeper.exe" >/dev/null 2>&1 &
}

case $command in
start) start_session "$3" ;;
stop) stop_session ;;
*)
    echo "usage: $0 start <session folder> <programs folder> | stop <session folder>" >&2
    exit 2
    ;;
esac
