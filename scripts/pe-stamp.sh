#!/usr/bin/env bash
# The time stamp and the checksum of Windows files (PE32 and PE32+), the
# only fields of a linked file that a build would otherwise take from the
# clock. Every tool that changes a built Windows file ends with this, so
# that each file's checksum follows one rule:
#
#   bash scripts/pe-stamp.sh TIME FILE...     writes TIME (seconds since
#       1970, as scripts/release-time.sh prints it) into the file header's
#       TimeDateStamp, then the checksum
#   bash scripts/pe-stamp.sh --checksum FILE...   writes the checksum only
#   bash scripts/pe-stamp.sh --verify FILE...     prints each file's stored
#       time stamp and checksum, and fails when a checksum is not the
#       computed one
#
# The checksum is the one Windows computes (CheckSumMappedFile) and GNU ld
# writes: the file read as little-endian 16-bit words (an odd last byte
# padded with a zero byte), the optional header's 4-byte CheckSum field
# counted as zero, summed with the carry out of the low 16 bits added back
# after every word, plus the file's length in bytes. It covers the whole
# file, an Authenticode signature included, so it is written last.
# The linker is told to insert no time stamp (the export directory's stays
# 0); the file header's is the only one.
set -u

fail() { echo "pe-stamp: $*" >&2; exit 1; }

# Unsigned little-endian number of WIDTH bytes at OFFSET.
read_number() {
    od -An -v -j "$2" -N "$3" -tu"$3" --endian=little "$1" | tr -d ' '
}

# Writes VALUE as 4 little-endian bytes at OFFSET, in place.
write_u32() {
    local value=$3 bytes=""
    for _ in 1 2 3 4; do
        bytes="$bytes\\$(printf '%03o' $((value & 255)))"
        value=$((value >> 8))
    done
    printf "$bytes" | dd of="$1" bs=1 seek="$2" conv=notrunc status=none || fail "$1: cannot write"
}

# The offset of the PE signature, after checking that FILE is a PE image.
pe_offset() {
    local file=$1 size lfanew
    size=$(stat -c %s -- "$file") || fail "$file: cannot read"
    [ "$size" -ge 64 ] && [ "$(head -c 2 -- "$file")" = MZ ] || fail "$file: not a Windows program (no MZ header)"
    lfanew=$(read_number "$file" 60 4)
    [ $((lfanew + 24 + 68)) -le "$size" ] || fail "$file: the PE header lies outside the file"
    [ "$(od -An -c -j "$lfanew" -N 4 -- "$file" | tr -d ' ')" = 'PE\0\0' ] ||
        fail "$file: not a Windows program (no PE signature)"
    echo "$lfanew"
}

# The checksum of FILE, whose CheckSum field is at OFFSET, in decimal.
compute_checksum() {
    local file=$1 offset=$2 size
    size=$(stat -c %s -- "$file")
    od -An -v -tu2 -w2 --endian=little -- "$file" | awk -v skip=$((offset / 2)) -v size="$size" '
        NR - 1 == skip || NR - 1 == skip + 1 { next }
        { sum += $1; sum = (sum % 65536) + int(sum / 65536) }
        END { sum = (sum % 65536) + int(sum / 65536); printf "%d\n", sum + size }'
}

write_checksum() {
    local file=$1 offset=$(($2 + 88))
    write_u32 "$file" "$offset" 0
    write_u32 "$file" "$offset" "$(compute_checksum "$file" "$offset")"
}

[ $# -ge 2 ] || fail "usage: $0 TIME|--checksum|--verify FILE..."
mode=$1
shift
case "$mode" in
    --checksum | --verify) ;;
    *[!0-9]* | '') fail "TIME is no whole number of seconds: $mode" ;;
    *) [ ${#mode} -le 10 ] && [ "$mode" -le 4294967295 ] || fail "TIME beyond 32 bits: $mode" ;;
esac

status=0
for file in "$@"; do
    pe=$(pe_offset "$file") || exit 1
    case "$mode" in
        --checksum) write_checksum "$file" "$pe" ;;
        --verify)
            stored=$(read_number "$file" $((pe + 88)) 4)
            computed=$(compute_checksum "$file" $((pe + 88)))
            printf '%s: time stamp %s, checksum %08x' "$file" "$(read_number "$file" $((pe + 8)) 4)" "$stored"
            if [ "$stored" = "$computed" ]; then
                echo " (correct)"
            else
                printf ' (wrong: computed %08x)\n' "$computed"
                status=1
            fi ;;
        *)
            write_u32 "$file" $((pe + 8)) "$mode"
            write_checksum "$file" "$pe" ;;
    esac
done
exit $status
