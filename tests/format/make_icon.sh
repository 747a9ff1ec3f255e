#!/usr/bin/env bash
# Writes an icon file of square 32-bit images, one per size given:
#   make_icon.sh FILE SIZE...
# Each image is a bitmap (BITMAPINFOHEADER, height doubled for the mask)
# with its own fill byte, so that no two images are alike.
set -eu
file=$1
shift

byte() { printf "\\$(printf '%03o' $(($1 & 255)))"; }
le16() { byte "$1"; byte $(($1 >> 8)); }
le32() { le16 $(($1 & 65535)); le16 $(($1 >> 16)); }
# The AND mask's rows are padded to whole 32-bit words.
image_bytes() { echo $((40 + $1 * $1 * 4 + ($1 + 31) / 32 * 4 * $1)); }

{
    le16 0
    le16 1
    le16 $#
    offset=$((6 + 16 * $#))
    for size in "$@"; do
        bytes=$(image_bytes "$size")
        # 256 pixels are written as 0.
        byte "$size"
        byte "$size"
        byte 0
        byte 0
        le16 1
        le16 32
        le32 "$bytes"
        le32 "$offset"
        offset=$((offset + bytes))
    done
    fill=1
    for size in "$@"; do
        le32 40
        le32 "$size"
        le32 $((size * 2))
        le16 1
        le16 32
        le32 0
        le32 $((size * size * 4))
        le32 0
        le32 0
        le32 0
        le32 0
        head -c $((size * size * 4)) /dev/zero | tr '\0' "\\$(printf '%03o' $((fill * 40)))"
        head -c $(((size + 31) / 32 * 4 * size)) /dev/zero
        fill=$((fill + 1))
    done
} >"$file"
