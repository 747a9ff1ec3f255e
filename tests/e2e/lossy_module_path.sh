#!/usr/bin/env bash
# A launcher in a folder whose name the ANSI code page (1252) lacks, where
# no short form can be had: C:\lossy\above\<full-width P>lant. Beside it,
# C:\lossy\above\Plant holds a configuration and a VM of someone else's,
# the folder that the best-fit bytes of the launcher's path would name.
#
# The short form is refused as Windows refuses it: the folder above cannot
# be listed (mode 0311). Root passes by every mode, and Wine's server opens
# the files, so the server and the programs run in a prefix of their own
# (a hard-linked copy of the rig's) without the two capabilities that pass
# by modes (setpriv). Both launchers must end with status 1 and the
# launcher's own message naming a path with '?' for the lost letter, which
# names no file, and the launch check must foresee that.
#   lossy_module_path.sh CONLAUNCHER GUILAUNCHER STANDIN_VM LAUNCHCHECK
set -eu
here=$(cd "$(dirname "$0")" && pwd)
conlauncher=$1 guilauncher=$2 standin=$3 launchcheck=$4
bash "$here/../../scripts/wine-rig.sh" start
# shellcheck source=../../scripts/wine-env.sh
. "$here/../../scripts/wine-env.sh"
command -v setpriv >/dev/null || { echo "setpriv is missing: run scripts/setup.sh" >&2; exit 1; }

work=$LAUNCHER_WINE_ROOT/lossy-module-path
rig_prefix=$WINEPREFIX
export WINEPREFIX=$work/prefix
restricted() { setpriv --bounding-set -dac_override,-dac_read_search --inh-caps -all "$@"; }
cleanup() {
    restricted wineserver -k </dev/null >/dev/null 2>&1 || true
    chmod -R u+rwx "$work" 2>/dev/null || true
    rm -rf "$work"
}
cleanup
trap cleanup EXIT
mkdir -p "$work"
# Hard links of the rig's prefix, less its users' Temp folders: the tests
# running beside this one make and remove their scratch folders there while
# the copy is made. The copy gets empty ones.
# The files at the prefix's top are the server's own: the registry, which a
# server rewrites, and the file naming the folder of the server's socket,
# which the copy's server would rewrite through a link, sending every later
# program of the rig to a server of its own, with a registry never saved
# (no PATH). The copy gets the registry by value and no such file, so its
# server is its own, never the rig's.
skip=(-path './drive_c/users/*/Temp' -prune)
server_files=(-path ./wineserver -o -path ./system.reg -o -path ./user.reg -o -path ./userdef.reg)
(cd "$rig_prefix" && find . "${skip[@]}" -o -type d -print0) | (mkdir -p "$WINEPREFIX" && cd "$WINEPREFIX" && xargs -0 -r mkdir -p)
(cd "$rig_prefix" && find . "${skip[@]}" -o ! -type d ! \( "${server_files[@]}" \) -print0 |
    xargs -0 -r cp -al --parents -t "$WINEPREFIX")
(cd "$rig_prefix" && find . "${skip[@]}" -print0) | (cd "$WINEPREFIX" && xargs -0 -r mkdir -p)
for file in system.reg user.reg userdef.reg; do
    [ ! -f "$rig_prefix/$file" ] || cp -p "$rig_prefix/$file" "$WINEPREFIX/$file"
done

above=$WINEPREFIX/drive_c/lossy/above
lossy="$above/Ｐlant"
mkdir -p "$lossy" "$above/Plant"
cp "$conlauncher" "$lossy/viewer_c.exe"
cp "$guilauncher" "$lossy/viewer.exe"
cp "$standin" "$above/Plant/standin_vm.dll"
printf 'java_jvmpath=standin_vm.dll\r\njava_options=-Dwhose=PLANTED-FOLDER\r\njava_mainclass=Main\r\n' \
    >"$above/Plant/viewer.properties"
cp "$launchcheck" "$WINEPREFIX/drive_c/lossy/launchcheck.exe"
chmod 0311 "$above"

failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }
expected=$(printf 'Current directory: C:\\lossy\\above\\?lant\nCan not load jvm arguments from C:\\lossy\\above\\?lant\\viewer.properties')
cd "$WINEPREFIX/drive_c"
for program in viewer_c.exe viewer.exe; do
    status=0
    output=$(restricted "$LAUNCHER_WINE" "C:\\lossy\\above\\Ｐlant\\$program" </dev/null 2>/dev/null) || status=$?
    output=$(tr -d '\r' <<<"$output")
    echo "== $program: status $status"
    echo "$output"
    [ "$status" = 1 ] || fail "$program ended with status $status, not 1"
    [ "$output" = "$expected" ] || fail "$program printed other lines than expected"
    case $output in *PLANTED*|*standin*) fail "$program read the planted folder" ;; esac
done
# '?' is in no file's name, here nor on the Linux side.
[ -z "$(find "$WINEPREFIX/drive_c/lossy" -name '*[?]*' -print -quit 2>/dev/null)" ] ||
    fail "a file whose name holds '?' exists"

status=0
check=$(restricted "$LAUNCHER_WINE" 'C:\lossy\launchcheck.exe' "C:\\lossy\\above\\Ｐlant\\viewer_c.exe" \
    </dev/null 2>/dev/null) || status=$?
check=$(tr -d '\r' <<<"$check")
echo "== launchcheck: status $status"
echo "$check"
[ "$status" = 1 ] || fail "the check predicted status $status, not 1"
for line in 'long form: C:\lossy\above\?lant\viewer_c.exe' \
    'short form: none' "names its folder with '?'" 'to do: rename the folder' \
    'UTF-8 code page' 'configuration path: C:\lossy\above\?lant\viewer.properties'; do
    grep -qF -- "$line" <<<"$check" || fail "the check does not say: $line"
done
case $check in *PLANTED*) fail "the check read the planted folder" ;; esac
[ "$failures" = 0 ] && echo "2 passed, 0 failed" || { echo "$failures failed"; exit 1; }
