#!/usr/bin/env bash
# Builds and tests the project once more from a copy of this checkout in a
# folder whose name holds blanks, an apostrophe and letters outside ASCII,
# the Windows VMs reached through that folder and by a relative path: no
# script, build file or test support may cut or misread a path.
#   bash scripts/test-any-folder.sh VM_FOLDER
# The copy lives in build/; it is removed once every test has passed.
set -euo pipefail
[ $# -eq 1 ] || { echo "usage: $0 VM_FOLDER" >&2; exit 2; }
root=$(cd "$(dirname "$0")/.." && pwd)
vm=$(cd "$1" && pwd)
outer="$root/build/any folder"
place="$outer/josé's 日本語 folder"

rm -rf "$outer"
mkdir -p "$place/checkout"
# The working tree as it stands, without its builds.
tar -C "$root" --exclude=./build --exclude=./dist --exclude=./.git -c . | tar -C "$place/checkout" -x
ln -s "$vm" "$place/vm"

cd "$place/checkout"
stop_rigs() {
    bash scripts/wine-rig.sh stop || true
    LAUNCHER_WINE_ARCH=win64 bash scripts/wine-rig.sh stop || true
}
trap stop_rigs EXIT
echo "== make test-native test-win32 test-win64 in $PWD"
make test-native test-win32 test-win64 WINDOWS_TEST_VM=../vm
stop_rigs
trap - EXIT
cd "$root"
rm -rf "$outer"
echo "== every flavour's tests passed in a folder named \"josé's 日本語 folder\""
