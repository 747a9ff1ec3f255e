#!/usr/bin/env bash
# Runs a Windows test program under the project's own Wine prefix, bringing
# the prefix and its X display up first when they are not running yet.
# LAUNCHER_WINE_ARCH=win64 runs it on the 64-bit rig.
set -eu
here=$(cd "$(dirname "$0")" && pwd)
# The rig first: the environment then names the display a fresh rig made.
"$here/wine-rig.sh" start || { echo "wine-run: the Wine rig did not come up, so $1 did not run" >&2; exit 125; }
# shellcheck source=wine-env.sh
. "$here/wine-env.sh"
exec "$LAUNCHER_WINE" "$@"
