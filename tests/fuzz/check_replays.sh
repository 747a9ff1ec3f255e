#!/usr/bin/env bash
# The fuzz check replays every committed input, whatever its name or
# folder, and says how many libFuzzer itself ran. Run in a copy of the
# sources the targets take, with fuzz_pe_image's regression inputs grown by
# one whose name begins with a dot and one in a folder of its own: libFuzzer's
# log must show every regression input found, the check's table that count
# replayed, and a regressions folder named for no target must stop the check.
#   check_replays.sh WORK SOURCE
set -eu
work=$1 source=$2
fail() { echo "FAIL: $*"; exit 1; }
rm -rf "$work"
tree=$work/tree
mkdir -p "$tree/tests" "$tree/scripts"
cp "$source/scripts/fuzz.sh" "$tree/scripts/"
cp -R "$source/tests/fuzz" "$tree/tests/"
for folder in launcher bridge launchcheck pe launchstamp; do cp -R "$source/$folder" "$tree/"; done
regressions=$tree/tests/fuzz/regressions/fuzz_pe_image
first=$(find "$regressions" -type f | LC_ALL=C sort | head -n 1)
cp "$first" "$regressions/.found-by-a-campaign"
mkdir "$regressions/one folder"
cp "$first" "$regressions/one folder/a second copy"
corpus=$(find "$tree/tests/fuzz/corpus/fuzz_pe_image" -type f | wc -l)
kept=$(find "$regressions" -type f | wc -l)

status=0
bash "$tree/scripts/fuzz.sh" --check 100 fuzz_pe_image >"$work/check.txt" 2>&1 || status=$?
cat "$work/check.txt"
[ "$status" -eq 0 ] || fail "the check failed (status $status)"
grep -Eq "^INFO: +$kept files found in r\$" "$tree/build/fuzz/logs/fuzz_pe_image.1.log" ||
    fail "libFuzzer did not find the $kept regression inputs: $(grep 'files found' "$tree/build/fuzz/logs/fuzz_pe_image.1.log")"
grep -Eq "^fuzz_pe_image +$((corpus + kept)) +$((corpus + kept)) " "$work/check.txt" ||
    fail "the table does not say $((corpus + kept)) inputs committed and replayed"
echo "ok: $((corpus + kept)) committed inputs, $kept of them regressions, one a dot file, one in a folder: all replayed"

# A regression input kept under a target's name mistyped.
mkdir "$tree/tests/fuzz/regressions/fuzz_pe_imag"
cp "$first" "$tree/tests/fuzz/regressions/fuzz_pe_imag/"
status=0
bash "$tree/scripts/fuzz.sh" --check 100 fuzz_pe_image >"$work/check.txt" 2>&1 || status=$?
[ "$status" -eq 1 ] || { cat "$work/check.txt"; fail "a folder of no target's: status $status, not 1"; }
[ "$(cat "$work/check.txt")" = "fuzz: tests/fuzz/regressions/fuzz_pe_imag is no target's: its inputs would never be replayed" ] ||
    { cat "$work/check.txt"; fail "a folder of no target's: not its one line"; }
echo "ok: a regressions folder named for no target stops the check"
