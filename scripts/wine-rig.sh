#!/usr/bin/env bash
# The Wine rig of the tests: an Xvfb display (windows need one) and a
# persistent wineserver on the project's own prefix.
#   wine-rig.sh start   bring both up, if they are not up already
#   wine-rig.sh stop    shut both down
# LAUNCHER_WINE_ARCH=win64 works on the 64-bit rig instead (wine-env.sh).
# Every helper process is started with its standard streams on /dev/null and
# without the rig's lock: otherwise the first test's pipes, or the lock, are
# inherited and whoever waits on them waits forever.
set -eu
here=$(cd "$(dirname "$0")" && pwd)
# shellcheck source=wine-env.sh
. "$here/wine-env.sh"

command -v "$LAUNCHER_WINE" >/dev/null || { echo "$LAUNCHER_WINE is missing: run scripts/setup.sh" >&2; exit 1; }
command -v Xvfb >/dev/null || { echo "Xvfb is missing: run scripts/setup.sh" >&2; exit 1; }

mkdir -p "$LAUNCHER_WINE_ROOT"
lock="$LAUNCHER_WINE_ROOT/rig.lock"

display_alive() {
    [ -f "$LAUNCHER_WINE_ROOT/display" ] || return 1
    pid=$(cat "$LAUNCHER_WINE_ROOT/xvfb.pid" 2>/dev/null) || return 1
    kill -0 "$pid" 2>/dev/null
}

start() {
    new_display=
    if ! display_alive; then
        new_display=yes
        # Xvfb picks a free display itself, so rigs of other checkouts
        # starting at the same moment never race for one number.
        rm -f "$LAUNCHER_WINE_ROOT/display.n"
        Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp \
            3>"$LAUNCHER_WINE_ROOT/display.n" </dev/null >/dev/null 2>&1 9>&- &
        echo $! >"$LAUNCHER_WINE_ROOT/xvfb.pid"
        n=
        for _ in $(seq 100); do
            n=$(tr -dc 0-9 <"$LAUNCHER_WINE_ROOT/display.n")
            [ -n "$n" ] && [ -e "/tmp/.X11-unix/X$n" ] && break
            sleep 0.1
        done
        [ -n "$n" ] || { echo "Xvfb did not start" >&2; exit 1; }
        echo ":$n" >"$LAUNCHER_WINE_ROOT/display"
        export DISPLAY=":$n"
        # A server started before the display cannot create windows.
        wineserver -k </dev/null >/dev/null 2>&1 9>&- || true
    fi
    # The server's own lock tells whether one runs for this prefix:
    # wineserver -p ends with status 2 when one does, and starts one when
    # none does. (The server's working folder, which this once read, leaves
    # its own folder for a moment whenever the server opens a file relative
    # to a folder handle, and a rig that took that for a stopped server
    # ended with status 2 before its test had run.)
    mkdir -p "$WINEPREFIX"
    status=0
    wineserver -p </dev/null >/dev/null 2>&1 9>&- || status=$?
    case $status in
        2) [ -f "$LAUNCHER_WINE_ROOT/booted" ] && return 0 ;;
        0) [ -n "$new_display" ] || [ ! -f "$LAUNCHER_WINE_ROOT/booted" ] ||
               echo "$(date '+%F %T') the server had stopped; started it again" >>"$LAUNCHER_WINE_ROOT/rig.log" ;;
        *) echo "wine-rig: wineserver -p ended with status $status" >&2; exit 1 ;;
    esac
    "$LAUNCHER_WINE" wineboot </dev/null >/dev/null 2>&1 9>&-
    # A crashing test program must fail, not wait behind a crash dialog.
    "$LAUNCHER_WINE" reg add 'HKCU\Software\Wine\WineDbg' /v ShowCrashDialog /t REG_DWORD /d 0 /f \
        </dev/null >/dev/null 2>&1 9>&-
    touch "$LAUNCHER_WINE_ROOT/booted"
}

stop() {
    wineserver -k </dev/null >/dev/null 2>&1 || true
    if [ -f "$LAUNCHER_WINE_ROOT/xvfb.pid" ]; then
        kill "$(cat "$LAUNCHER_WINE_ROOT/xvfb.pid")" 2>/dev/null || true
    fi
    rm -f "$LAUNCHER_WINE_ROOT/display" "$LAUNCHER_WINE_ROOT/display.n" "$LAUNCHER_WINE_ROOT/xvfb.pid" "$LAUNCHER_WINE_ROOT/booted"
}

case "${1:-}" in
    start) exec 9>"$lock"; flock 9; start ;;
    stop) exec 9>"$lock"; flock 9; stop ;;
    *) echo "usage: $0 start|stop" >&2; exit 2 ;;
esac
