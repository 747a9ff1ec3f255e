#!/usr/bin/env bash
# The plain windowed launcher, started without a configuration beside it:
# its one message reaches the debugger channel (OutputDebugStringA), which
# Wine's debugstr channel shows on the error stream, and standard output
# unchanged.
#   debugger_line.sh LAUNCHER SCRATCH-FOLDER
set -eu
launcher=$1
scratch=$2
here=$(cd "$(dirname "$0")" && pwd)
# shellcheck source=../../scripts/wine-env.sh
. "$here/../../scripts/wine-env.sh"
rm -rf "$scratch"
mkdir -p "$scratch"
cp "$launcher" "$scratch/viewer.exe"
status=0
WINEDEBUG=+debugstr "$LAUNCHER_WINE" "$scratch/viewer.exe" >"$scratch/out.txt" 2>"$scratch/err.txt" </dev/null || status=$?
fail() { echo "FAIL: $*"; echo "--- stdout"; cat "$scratch/out.txt"; echo "--- stderr"; cat "$scratch/err.txt"; exit 1; }
# The launcher names its folder by the short form where the code page lacks
# a letter of the long one, so the folder is taken from its first line and
# must name the scratch folder.
folder=$(head -n 1 "$scratch/out.txt" | tr -d '\r')
folder=${folder#Current directory: }
unix=$("$LAUNCHER_WINE" winepath -u "$folder" 2>/dev/null | tr -d '\r')
[ -n "$unix" ] && [ "$(cd "$unix" 2>/dev/null && pwd -P)" = "$(cd "$scratch" && pwd -P)" ] ||
    fail "the first line names no folder, or another one than $scratch"
expected="Can not load jvm arguments from $folder\\viewer.properties"
[ "$status" = 1 ] || fail "status $status, not 1"
[ "$(cat "$scratch/out.txt")" = "$(printf 'Current directory: %s\r\n%s\r' "$folder" "$expected")" ] || fail "standard output changed"
# debugstr doubles each backslash of the text it shows.
shown=$(printf '%s' "$expected" | sed 's/\\/\\\\/g')
grep -F "OutputDebugStringA \"$shown\\n\"" "$scratch/err.txt" >/dev/null || fail "no debugger line"
echo "debugger line: $(grep -F OutputDebugStringA "$scratch/err.txt")"
