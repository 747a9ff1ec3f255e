#!/usr/bin/env bash
# pe_release_stamp on Windows files GNU ld linked: --verify must find each
# checksum ld wrote (as objdump reads it) correct, and a flipped byte must
# make it wrong; the computed checksum of the flipped file, written with
# --checksum, must be correct again, and the flip undone must give back
# ld's checksum. A time stamp written changes those 8 bytes only. Then the
# refusals: each row one bad input, its exit status and its one line on
# stderr, nothing on stdout and the file unchanged.
#
#   pe_release_stamp.sh WORK TOOL SOURCE FILE...
set -u
work=$1 tool=$2 source=$3
shift 3
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }
rm -rf "$work"
mkdir -p "$work"

# The CheckSum field's value as objdump reads it, in lower-case hex.
objdump_checksum() {
    x86_64-w64-mingw32-objdump -p "$1" | awk '$1 == "CheckSum" { print tolower($2) }'
}
# Flips every bit of the byte at OFFSET, in place.
flip() {
    local byte
    byte=$(od -An -v -j "$2" -N 1 -tu1 -- "$1" | tr -d ' ')
    printf "\\$(printf '%03o' $((byte ^ 255)))" | dd of="$1" bs=1 seek="$2" conv=notrunc status=none
}
# Runs the tool; out, err and status hold what it gave.
run() {
    out=$("$tool" "$@" 2>"$work/err")
    status=$?
    err=$(cat "$work/err")
}

for original in "$@"; do
    name=$(basename "$original")
    ld=$(objdump_checksum "$original")
    [ -n "$ld" ] && [ "$ld" != 00000000 ] || { fail "$name: ld wrote no checksum ($ld)"; continue; }
    run --verify "$original"
    case "$status|$out" in
        "0|$original: time stamp "*", checksum $ld (correct)") ;;
        *) fail "$name: ld's checksum $ld not found correct: $status $out $err" ;;
    esac
    size=$(stat -c %s "$original")
    # A byte of the headers, one in the middle and the last one.
    for offset in 2 $((size / 2 + 1)) $((size - 1)); do
        copy=$work/$name.$offset
        cp "$original" "$copy"
        flip "$copy" "$offset"
        run --verify "$copy"
        computed=${out##*computed }
        computed=${computed%)}
        case "$status|$out" in
            "1|$copy: time stamp "*", checksum $ld (wrong: computed "????????")") ;;
            *) fail "$name: byte $offset flipped not caught: $status $out $err"; continue ;;
        esac
        [ "$computed" != "$ld" ] || fail "$name: byte $offset flipped, same checksum"
        run --checksum "$copy"
        [ "$status|$out|$err" = "0||" ] || fail "$name: --checksum after byte $offset: $status $out $err"
        [ "$(objdump_checksum "$copy")" = "$computed" ] || fail "$name: --checksum wrote not $computed"
        flip "$copy" "$offset"
        run --verify "$copy"
        [ "$status|$out" = "1|$copy: time stamp ${out#*time stamp }" ] &&
            [ "${out##*computed }" = "$ld)" ] || fail "$name: byte $offset restored, not ld's $ld: $out"
    done
    copy=$work/$name.stamped
    cp "$original" "$copy"
    run 1700000000 "$copy"
    [ "$status|$out|$err" = "0||" ] || fail "$name: TIME: $status $out $err"
    run --verify "$copy"
    [ "$status|${out%checksum*}" = "0|$copy: time stamp 1700000000, " ] && [ "${out##* }" = "(correct)" ] ||
        fail "$name: TIME not written: $status $out"
    changed=$(cmp -l "$original" "$copy" | wc -l)
    [ "$changed" -le 8 ] || fail "$name: TIME changed $changed bytes"
done

# --- Refusals ------------------------------------------------------------------
in=$work/refused
mkdir -p "$in/folder.exe"
: >"$in/empty.exe"
echo "MZ but nothing more" >"$in/text.exe"
printf 'MZ%062d' 0 >"$in/no-pe.exe"
cp "$source/tests/fuzz/corpus/fuzz_pe_image/headers-cut" "$in/cut.exe"
cp "$source/tests/fuzz/corpus/fuzz_pe_image/vm-pe32" "$in/good.exe"
# Each row: status|expected stderr line (IN stands for the file)|arguments (F stands for IN)
rows=(
    "1|pe_release_stamp: IN: cannot read: No such file or directory|missing.exe|--verify F"
    "1|pe_release_stamp: IN: cannot read: Is a directory|folder.exe|--checksum F"
    "1|pe_release_stamp: IN: not a Windows program (no MZ header)|empty.exe|--verify F"
    "1|pe_release_stamp: IN: not a Windows program (no MZ header)|text.exe|1700000000 F"
    "1|pe_release_stamp: IN: not a Windows program (no PE signature)|no-pe.exe|--checksum F"
    "1|pe_release_stamp: IN: cut short: its headers or a section run past its end|cut.exe|--verify F"
    "1|pe_release_stamp: TIME is no whole number of seconds: 12a|good.exe|12a F"
    "1|pe_release_stamp: TIME is no whole number of seconds: -1|good.exe|-1 F"
    "1|pe_release_stamp: TIME beyond 32 bits: 4294967296|good.exe|4294967296 F"
    "1|pe_release_stamp: TIME beyond 32 bits: 04294967295|good.exe|04294967295 F"
    "1|pe_release_stamp: usage: pe_release_stamp TIME|--checksum|--verify FILE...|good.exe|--verify"
)
for row in "${rows[@]}"; do
    expected_status=${row%%|*}
    rest=${row#*|}
    arguments=${rest##*|}
    rest=${rest%|*}
    file=$in/${rest##*|}
    line=${rest%|*}
    line=${line//IN/$file}
    before=$( [ -f "$file" ] && sha256sum <"$file")
    read -ra words <<<"$arguments"
    words=("${words[@]/#F/$file}")
    run "${words[@]}"
    [ "$status|$out|$err" = "$expected_status||$line" ] ||
        fail "$arguments on ${file##*/}: status $status, stdout '$out', stderr '$err'; expected $expected_status '$line'"
    [ "$( [ -f "$file" ] && sha256sum <"$file")" = "$before" ] || fail "$arguments changed ${file##*/}"
done
# A bad file stops the run: the files before it are done, none after it.
cp "$in/good.exe" "$in/first.exe"
cp "$in/good.exe" "$in/last.exe"
run 1234 "$in/first.exe" "$in/text.exe" "$in/last.exe"
[ "$status" = 1 ] && cmp -s "$in/good.exe" "$in/last.exe" && ! cmp -s "$in/good.exe" "$in/first.exe" ||
    fail "a bad file in the middle: status $status, $err"

[ "$failures" -eq 0 ] && echo "pe_release_stamp: $# files checked, ${#rows[@]} refusals" || exit 1
