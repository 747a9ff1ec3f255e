#!/usr/bin/env bash
# Checks the format of a shipped Windows executable:
#   check_executable.sh FILE SUBSYSTEM
# SUBSYSTEM is "Windows GUI" or "Windows CUI". The file must import only
# system DLLs and carry the application icon as its only resource: one icon
# group, identifier 100, language 1033, holding one 32x32 image of 16 colours.
# IMAGE_WIDTH (32 or 64) names the image kind it must be, OBJDUMP the tool.
set -eu
file=$1
subsystem=$2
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
[ "$(wc -l <<<"$resources")" -eq 2 ] || fail "expected two resource entries, got: $resources"
grep -q -- '--type=14 --name=100 --language=1033 ' <<<"$resources" || fail "no icon group 100/1033"
grep -q -- '--type=3 ' <<<"$resources" || fail "no icon image"
grep -q -- '--type=16 \|--type=24 ' <<<"$resources" && fail "version block or manifest present"

# The group: reserved 0, type 1, count 1; its entry 32x32, 16 colours, 4 bits.
group=$(wrestool -x --type=14 --name=100 "$file" | od -An -tu1 -v | tr -s ' \n' ' ')
read -r -a g <<<"$group"
[ "${g[2]}" -eq 1 ] && [ "${g[4]}" -eq 1 ] && [ "${g[5]}" -eq 0 ] || fail "icon group is not one icon: $group"
[ "${g[6]}" -eq 32 ] && [ "${g[7]}" -eq 32 ] || fail "icon is not 32x32: $group"
[ "${g[8]}" -eq 16 ] && [ "${g[12]}" -eq 4 ] || fail "icon is not 16 colours: $group"
echo "ok: $file ($subsystem, imports: $(echo $imports))"
