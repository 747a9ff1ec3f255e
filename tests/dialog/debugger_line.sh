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
folder=$("$LAUNCHER_WINE" winepath -w "$scratch" 2>/dev/null | tr -d '\r')
expected="Can not load jvm arguments from $folder\\viewer.properties"
fail() { echo "FAIL: $*"; echo "--- stdout"; cat "$scratch/out.txt"; echo "--- stderr"; cat "$scratch/err.txt"; exit 1; }
[ "$status" = 1 ] || fail "status $status, not 1"
[ "$(cat "$scratch/out.txt")" = "$(printf 'Current directory: %s\r\n%s\r' "$folder" "$expected")" ] || fail "standard output changed"
# debugstr doubles each backslash of the text it shows.
shown=$(printf '%s' "$expected" | sed 's/\\/\\\\/g')
grep -F "OutputDebugStringA \"$shown\\n\"" "$scratch/err.txt" >/dev/null || fail "no debugger line"
echo "debugger line: $(grep -F OutputDebugStringA "$scratch/err.txt")"
