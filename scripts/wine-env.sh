# Environment of the test Wine prefix; sourced by the rig and the wrapper.
# The prefix lives in the build tree, so a fresh build never sees old state.
: "${LAUNCHER_WINE_ROOT:=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)/build/wine}"
export WINEPREFIX="$LAUNCHER_WINE_ROOT/prefix"
export WINEARCH=win32
export WINEDEBUG=-all
# No Mono or Gecko set-up dialogs in a test run.
export WINEDLLOVERRIDES="mscoree,mshtml="
if [ -f "$LAUNCHER_WINE_ROOT/display" ]; then
    DISPLAY=$(cat "$LAUNCHER_WINE_ROOT/display")
    export DISPLAY
fi
