# Environment of a test Wine prefix; sourced by the rig and the wrapper.
# LAUNCHER_WINE_ARCH picks the rig: win32 (default) or win64. Each has its
# own prefix, wineserver and X display, so the two never disturb each other.
# The prefixes live in the build tree, so a fresh build never sees old state.
: "${LAUNCHER_WINE_ARCH:=win32}"
case "$LAUNCHER_WINE_ARCH" in
    win32) rig_folder=wine
           # Debian's wine command picks the 32-bit loader.
           LAUNCHER_WINE=wine ;;
    win64) rig_folder=wine64
           # The plain wine command would pick the 32-bit loader when wine32 is there.
           LAUNCHER_WINE=/usr/lib/wine/wine64 ;;
    *) echo "LAUNCHER_WINE_ARCH must be win32 or win64, not $LAUNCHER_WINE_ARCH" >&2; return 2 ;;
esac
: "${LAUNCHER_WINE_ROOT:=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)/build/$rig_folder}"
unset rig_folder
export LAUNCHER_WINE_ARCH LAUNCHER_WINE
export WINEPREFIX="$LAUNCHER_WINE_ROOT/prefix"
export WINEARCH=$LAUNCHER_WINE_ARCH
export WINEDEBUG=-all
# Wine takes its ANSI code page from the locale: under C.UTF-8 it is 1252,
# which the tests of folder names outside the code page rely on. A test of
# another code page names its own (LAUNCHER_WINE_LOCALE=ja_JP.UTF-8: 932).
export LC_ALL=${LAUNCHER_WINE_LOCALE:-C.UTF-8}
# No Mono or Gecko set-up dialogs in a test run. A test that needs more
# (a planted DLL taken first, as Windows takes one) names it in
# LAUNCHER_WINE_DLL_OVERRIDES; Wine reads the overrides when a process
# starts, from the environment it was started with.
export WINEDLLOVERRIDES="mscoree,mshtml=${LAUNCHER_WINE_DLL_OVERRIDES:+;$LAUNCHER_WINE_DLL_OVERRIDES}"
if [ -f "$LAUNCHER_WINE_ROOT/display" ]; then
    DISPLAY=$(cat "$LAUNCHER_WINE_ROOT/display")
    export DISPLAY
fi
