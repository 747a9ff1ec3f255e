#!/usr/bin/env bash
# Checks the format of a shipped Windows executable:
#   check_executable.sh FILE SUBSYSTEM [IMAGES]
# SUBSYSTEM is "Windows GUI" or "Windows CUI". The file must import only
# system DLLs and carry the application icon as its only resource: one icon
# group, identifier 100, language 1033, holding exactly the IMAGES, in order:
# blank-separated WIDTHxHEIGHTxBITS, by default "32x32x4", the project's own
# icon (one 32x32 image of 16 colours).
# IMAGE_WIDTH (32 or 64) names the image kind it must be, OBJDUMP the tool.
set -eu
file=$1
subsystem=$2
read -r -a images <<<"${3:-32x32x4}"
fail() { echo "FAIL: $file: $*"; exit 1; }

objdump=${OBJDUMP:-i686-w64-mingw32-objdump}
headers=$("$objdump" -p "$file")
grep -q "^Subsystem.*($subsystem)" <<<"$headers" || fail "subsystem is not $subsystem"
case "${IMAGE_WIDTH:-32}" in
    32) magic=010b format=pei-i386 kind="32-bit (PE32), machine i386" ;;
    64) magic=020b format=pei-x86-64 kind="64-bit (PE32+), machine x86-64" ;;
esac
grep -q "^Magic.*$magic" <<<"$headers" && grep -q "file format $format\$" <<<"$headers" ||
    fail "not a $kind image"

imports=$(sed -n 's/^\s*DLL Name: //p' <<<"$headers" | tr 'A-Z' 'a-z' | sort -u)
for dll in $imports; do
    case "$dll" in
        kernel32.dll | user32.dll | msvcrt.dll) ;;
        *) fail "imports $dll, which is not a system DLL" ;;
    esac
done

resources=$(wrestool -l "$file")
count=${#images[@]}
[ "$(wc -l <<<"$resources")" -eq $((count + 1)) ] ||
    fail "expected $((count + 1)) resource entries, got: $resources"
grep -q -- '--type=14 --name=100 --language=1033 ' <<<"$resources" || fail "no icon group 100/1033"
[ "$(grep -c -- '--type=14 ' <<<"$resources")" -eq 1 ] || fail "more than one icon group"
[ "$(grep -c -- '--type=3 ' <<<"$resources")" -eq "$count" ] || fail "expected $count icon images"
grep -q -- '--type=16 \|--type=24 ' <<<"$resources" && fail "version block or manifest present"

# The group: reserved 0, type 1, the image count; then 14 bytes per image:
# width, height, colours (0 from 8 bits up), reserved, planes, bits, bytes,
# and the identifier of the image's own resource, whose size it states.
group=$(wrestool -x --raw --type=14 --name=100 "$file" | od -An -tu1 -v | tr -s ' \n' ' ')
read -r -a g <<<"$group"
[ "${#g[@]}" -eq $((6 + 14 * count)) ] || fail "icon group is not $count images: $group"
[ "${g[0]}" -eq 0 ] && [ "${g[1]}" -eq 0 ] && [ "${g[2]}" -eq 1 ] && [ "${g[3]}" -eq 0 ] &&
    [ "${g[4]}" -eq "$count" ] && [ "${g[5]}" -eq 0 ] || fail "icon group header is not $count icons: $group"
for ((i = 0; i < count; i++)); do
    IFS=x read -r width height bits <<<"${images[i]}"
    colours=0
    [ "$bits" -lt 8 ] && colours=$((1 << bits))
    e=$((6 + 14 * i))
    seen="${g[e]}x${g[e + 1]}x${g[e + 6]} (${g[e + 2]} colours)"
    [ "${g[e]}" -eq $((width & 255)) ] && [ "${g[e + 1]}" -eq $((height & 255)) ] &&
        [ "${g[e + 2]}" -eq "$colours" ] && [ "${g[e + 6]}" -eq "$bits" ] && [ "${g[e + 7]}" -eq 0 ] ||
        fail "icon image $((i + 1)) is $seen, not ${images[i]}"
    bytes=$((g[e + 8] | g[e + 9] << 8 | g[e + 10] << 16 | g[e + 11] << 24))
    id=$((g[e + 12] | g[e + 13] << 8))
    actual=$(wrestool -x --raw --type=3 --name="$id" "$file" | wc -c)
    [ "$actual" -eq "$bytes" ] || fail "icon image $((i + 1)) (resource $id) holds $actual bytes, not $bytes"
done
echo "ok: $file ($subsystem, imports: $(echo $imports), icon: ${images[*]})"
