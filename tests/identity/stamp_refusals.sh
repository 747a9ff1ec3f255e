#!/usr/bin/env bash
# launchstamp refusing what it cannot stamp: each row gives the tool one bad
# input (a missing or spoilt file, a bad value, a signed program) and states
# its exit status and the one line it must write on stderr. Run with the
# build machine's tool and with the Windows tool under Wine; either way
# nothing may appear on stdout, no output file (nor a temporary one) may be
# left, and the input must be unchanged, however the output names it. Then
# what both tools must take: an output that exists already, replaced whole.
#
#   stamp_refusals.sh WORK LAUNCHER DLL HOST_TOOL WINDOWS_TOOL SOURCE WINE...
set -eu
work=$1 launcher=$2 dll=$3 host_tool=$4 windows_tool=$5 source=$6
shift 6
fail() { echo "FAIL: $*"; exit 1; }
rm -rf "$work"
mkdir -p "$work/in put" "$work/out"
in="$work/in put"
cp "$launcher" "$in/app.exe"
cp "$dll" "$in/bridge.dll"
cp "$windows_tool" "$work/launchstamp.exe"
bash "$source/tests/format/make_icon.sh" "$in/app.ico" 32
cp "$source/launcher/resources/recommended.manifest" "$in/app.manifest"
printf 'not a manifest\n' >"$in/text.manifest"
head -n 8 "$source/launcher/resources/recommended.manifest" >"$in/cut.manifest"
echo '<html xmlns="http://www.w3.org/1999/xhtml"/>' >"$in/html.manifest"
printf '<!DOCTYPE assembly><assembly xmlns="urn:schemas-microsoft-com:asm.v1"/>\n' >"$in/dtd.manifest"
echo "not an icon" >"$in/text.ico"
bash "$source/tests/format/make_icon.sh" "$in/cut.ico" 16 32 48 && truncate -s -1 "$in/cut.ico"
: >"$in/empty.exe"
mkdir "$in/folder.exe"
echo "MZ but nothing more" >"$in/text.exe"
cp "$in/app.exe" "$in/trailing.exe" && printf 'payload' >>"$in/trailing.exe"
# Programs whose headers break a rule of the loader's, as Wine's loader
# answers them: the first section's file data 16 bytes past a 512-byte
# boundary (the loader maps it from the boundary, so the code lands out of
# place), and a SectionAlignment of 1024 with FileAlignment 512 ("Bad EXE
# format").
get32() { od -An -j "$2" -N 4 -tu4 "$1" | tr -d ' '; }
put32() {
    printf "$(printf '\\%03o\\%03o\\%03o\\%03o' $(($3 & 255)) $(($3 >> 8 & 255)) \
        $(($3 >> 16 & 255)) $(($3 >> 24 & 255)))" | dd of="$1" bs=1 seek="$2" conv=notrunc status=none
}
pe=$(get32 "$in/app.exe" 60)
optional=$((pe + 24))
table=$((optional + $(get32 "$in/app.exe" $((pe + 20))) % 65536))
cp "$in/app.exe" "$in/sector.exe"
put32 "$in/sector.exe" $((table + 20)) $(($(get32 "$in/app.exe" $((table + 20))) + 16))
cp "$in/app.exe" "$in/flat.exe"
put32 "$in/flat.exe" $((optional + 32)) 1024
# The manifests Windows' side-by-side parser refuses though libxml2 takes
# some: no manifestVersion, another one, and five declarations.
ns='xmlns="urn:schemas-microsoft-com:asm.v1"'
printf '<assembly %s/>\n' "$ns" >"$in/unversioned.manifest"
printf '<assembly %s manifestVersion="2.0"/>\n' "$ns" >"$in/version2.manifest"
for d in 'version="1.0" encoding="UTF-16"|utf16' 'version="2.0"|xml2' 'version="1.0" standalone="maybe"|maybe' \
    'encoding="UTF-8"|noversion' 'version="1.0" foo="bar"|unknown'; do
    printf '<?xml %s?>\n<assembly %s manifestVersion="1.0"/>\n' "${d%|*}" "$ns" >"$in/${d#*|}.manifest"
done
# The input under a second name of its own.
ln "$in/app.exe" "$in/link.exe"
# A real signature: a throwaway certificate, and osslsigncode as a release would sign.
openssl req -x509 -newkey rsa:2048 -nodes -subj /CN=stamp-test -days 2 \
    -keyout "$work/key.pem" -out "$work/cert.pem" >/dev/null 2>&1
osslsigncode sign -certs "$work/cert.pem" -key "$work/key.pem" -in "$in/app.exe" \
    -out "$in/signed.exe" >/dev/null
long=$(printf 'x%.0s' $(seq 1024))

stack_line="--stack-size is not a size from 64k to 1024m: digits, then k or m (for example 64m)"
# --stack-size at each side of its two bounds: the reserve the program gets
# (bytes), or - where the tool refuses it.
# A 32-bit launcher (PE32's magic 0x10b) takes at most 1016m, refused below.
wide_32=
[ "$(od -An -j $((pe + 24)) -N 2 -tu2 "$in/app.exe" | tr -d ' ')" != 267 ] || wide_32=yes
stack_bounds=(
    "63k|-"
    "64k|65536"
    "1025m|-"
)
if [ -n "$wide_32" ]; then
    stack_bounds+=("1016m|1065353216")
else
    stack_bounds+=("1024m|1073741824")
fi
version_line="--product-version is not one to four numbers from 0 to 65535 separated by dots"
# Each row: status|where (both; linux: a byte no Windows command line can hold; windows: names
# that differ in case only)|input|output (=IN the input as given, =DOT through its folder's ".",
# =CASE in capitals, =LINK a hard link to it)|
# expected line (IN and OUT stand for the paths as the tool was given them)|options...
rows=(
    "1|both|missing.exe|app.exe|Program file IN cannot be stamped: no such file|--product-name|X"
    "1|both|folder.exe|app.exe|Program file IN cannot be stamped: it is a folder|--product-name|X"
    "1|both|empty.exe|app.exe|Program file IN cannot be stamped: the file is empty|--product-name|X"
    "1|both|text.exe|app.exe|Program file IN cannot be stamped: it is no Windows program or DLL (no PE header)|--product-name|X"
    "1|both|signed.exe|app.exe|Program file IN cannot be stamped: it is signed, and stamping would break the signature: stamp first, then sign|--product-name|X"
    "1|both|trailing.exe|app.exe|Program file IN cannot be stamped: data follows its last section, which stamping would cut off|--product-name|X"
    "1|both|bridge.dll|bridge.dll|Program file IN cannot be stamped: it is a DLL, and only the launchers take a manifest|--manifest|@app.manifest"
    "1|both|sector.exe|app.exe|Program file IN cannot be stamped: Windows would not load it: a section's file data starts off a 512-byte boundary, so it would be mapped out of place|--product-name|X"
    "1|both|flat.exe|app.exe|Program file IN cannot be stamped: Windows would not load it: its SectionAlignment is below the page size and its FileAlignment differs from it|--product-name|X"
    "1|both|app.exe|app.exe|Icon file @missing.ico is not a usable icon: no such file|--icon|@missing.ico"
    "1|both|app.exe|app.exe|Icon file @text.ico is not a usable icon: not an icon file (its first bytes are no icon header)|--icon|@text.ico"
    "1|both|app.exe|app.exe|Icon file @cut.ico is not a usable icon: truncated: image 3 of 3 runs to byte 15086, the file has 15085|--icon|@cut.ico"
    "1|both|app.exe|app.exe|$version_line|--product-version|1.2.3.4.5"
    "1|both|app.exe|app.exe|$version_line|--product-version|1.65536"
    "1|both|app.exe|app.exe|$version_line|--product-version|v1"
    "1|linux|app.exe|app.exe|--product-name is not usable text: byte 4 is not UTF-8|--product-name|$(printf 'Caf\351')"
    "1|both|app.exe|app.exe|--company-name is not usable text: byte 2 is a control character|--company-name|$(printf 'A\tB')"
    "1|both|app.exe|app.exe|--copyright is not usable text: 1024 bytes, at most 1023|--copyright|$long"
    "1|both|app.exe|app.exe|--manifest file @missing.manifest is not a usable manifest: no such file|--manifest|@missing.manifest"
    "1|both|app.exe|app.exe|--manifest file @text.manifest is not a usable manifest: not XML (line 1: Start tag expected, '<' not found)|--manifest|@text.manifest"
    "1|both|app.exe|app.exe|--manifest file @cut.manifest is not a usable manifest: not XML (line 9: Premature end of data in tag assembly line 8)|--manifest|@cut.manifest"
    "1|both|app.exe|app.exe|--manifest file @html.manifest is not a usable manifest: its root element is no assembly of urn:schemas-microsoft-com:asm.v1|--manifest|@html.manifest"
    "1|both|app.exe|app.exe|--manifest file @dtd.manifest is not a usable manifest: it has a document type declaration, which no manifest may hold|--manifest|@dtd.manifest"
    "1|both|app.exe|app.exe|--manifest file @unversioned.manifest is not a usable manifest: its root element has no manifestVersion=\"1.0\"|--manifest|@unversioned.manifest"
    "1|both|app.exe|app.exe|--manifest file @version2.manifest is not a usable manifest: its root element has manifestVersion=\"2.0\", not \"1.0\"|--manifest|@version2.manifest"
    "1|both|app.exe|app.exe|--manifest file @utf16.manifest is not a usable manifest: not XML (line 1: Document labelled UTF-16 but has UTF-8 content)|--manifest|@utf16.manifest"
    "1|both|app.exe|app.exe|--manifest file @xml2.manifest is not a usable manifest: not XML (line 1: Unsupported version '2.0')|--manifest|@xml2.manifest"
    "1|both|app.exe|app.exe|--manifest file @maybe.manifest is not a usable manifest: not XML (line 1: standalone accepts only 'yes' or 'no')|--manifest|@maybe.manifest"
    "1|both|app.exe|app.exe|--manifest file @noversion.manifest is not a usable manifest: not XML (line 1: Malformed declaration expecting version)|--manifest|@noversion.manifest"
    "1|both|app.exe|app.exe|--manifest file @unknown.manifest is not a usable manifest: not XML (line 1: parsing XML declaration: '?>' expected)|--manifest|@unknown.manifest"
    "1|both|app.exe|=IN|Output file OUT is not written: it is the input file, which is never changed|--product-name|X"
    "1|both|app.exe|=DOT|Output file OUT is not written: it is the input file, which is never changed|--product-name|X"
    "1|windows|app.exe|=CASE|Output file OUT is not written: it is the input file, which is never changed|--product-name|X"
    "1|both|app.exe|=LINK|Output file OUT is not written: it is the input file, which is never changed|--product-name|X"
    "1|both|app.exe|app.exe|$stack_line|--stack-size|64"
    "1|both|app.exe|app.exe|$stack_line|--stack-size|32k"
    "1|both|app.exe|app.exe|$stack_line|--stack-size|1g"
    "1|both|app.exe|app.exe|$stack_line|--stack-size|-64m"
    "1|both|app.exe|app.exe|$stack_line|--stack-size|64mb"
    "1|both|app.exe|app.exe|$stack_line|--stack-size|99999999k"
    "1|both|app.exe|app.exe|--failure-dialog is neither on nor off|--failure-dialog|1"
    "1|both|bridge.dll|bridge.dll|Program file IN cannot be stamped: it is a DLL, and only the launchers take a stack size|--stack-size|64m"
    "1|both|bridge.dll|bridge.dll|Program file IN cannot be stamped: it is a DLL, and only the windowed launcher takes --failure-dialog|--failure-dialog|off"
    "1|both|app.exe|app.exe|Program file IN cannot be stamped: it is a console program, which never shows the failure box: only the windowed launcher takes --failure-dialog|--failure-dialog|on"
    "2|both|app.exe|app.exe|launchstamp: nothing to stamp: give --icon, a version block's text, --manifest, --stack-size or --failure-dialog"
    "2|both|app.exe|app.exe|launchstamp: --name: no such option (launchstamp --help lists them)|--name|X"
    "2|both|app.exe|app.exe|launchstamp: --icon is given twice|--icon|@app.ico|--icon|@app.ico"
    "2|both|app.exe|app.exe|launchstamp: --copyright needs a value|--copyright"
)
for bound in "${stack_bounds[@]}"; do
    [ "${bound#*|}" != - ] || rows+=("1|both|app.exe|app.exe|$stack_line|--stack-size|${bound%|*}")
done

# A 32-bit launcher's first thread gets at most 1016m.
if [ -n "$wide_32" ]; then
    rows+=("1|both|app.exe|app.exe|Program file IN cannot be stamped: it is a 32-bit launcher, whose first thread can reserve at most 1016m of stack|--stack-size|1017m"
           "1|both|app.exe|app.exe|Program file IN cannot be stamped: it is a 32-bit launcher, whose first thread can reserve at most 1016m of stack|--stack-size|1024m"
           "1|both|app.exe|app.exe|Program file IN cannot be stamped: it is a 32-bit launcher, whose first thread can reserve at most 1016m of stack|--stack-size|1019m"
           "1|both|app.exe|app.exe|Program file IN cannot be stamped: it is a 32-bit launcher, whose first thread can reserve at most 1016m of stack|--stack-size|1048576k")
fi

# The tool to run and how it names a path: the build machine's as it stands,
# the Windows one under Wine through drive Z:.
use_tool() {
    local tool=$1
    shift
    if [ "$tool" = linux ]; then
        path() { printf '%s' "$1"; }
        run=("$host_tool")
    else
        path() { local p="Z:$1"; printf '%s' "${p//\//\\}"; }
        run=("$@" "$(path "$work/launchstamp.exe")")
    fi
}

for tool in linux windows; do
    use_tool $tool "$@"
    for row in "${rows[@]}"; do
        # read answers 1 after a byte that is no UTF-8, with every field read.
        IFS='|' read -r -a f <<<"$row" || [ "${#f[@]}" -ge 5 ]
        status=${f[0]} where=${f[1]} input=${f[2]} output=${f[3]} expected=${f[4]}
        [ "$where" = both ] || [ "$where" = $tool ] || continue
        options=()
        for o in "${f[@]:5}"; do
            [ "${o:0:1}" = @ ] && o=$(path "$in/${o:1}")
            options+=("$o")
        done
        input_path=$(path "$in/$input")
        output_path=$(path "$work/out/$output")
        case $output in
            =IN) output_path=$input_path ;;
            =DOT) output_path=$(path "$in/./$input") ;;
            =CASE) output_path=$(path "$in/${input^^}") ;;
            =LINK) output_path=$(path "$in/link.exe") ;;
        esac
        before=$(find "$in" -type f -exec sha256sum {} + | sort)
        label="$tool: ${expected:0:90} (output $output)"
        set +e
        "${run[@]}" "$input_path" "$output_path" "${options[@]}" >"$work/stdout" 2>"$work/stderr"
        got=$?
        set -e
        # The Windows C runtime ends lines in CR LF.
        tr -d '\r' <"$work/stderr" >"$work/stderr.lf"
        want=${expected//IN/$input_path}
        want=${want//OUT/$output_path}
        want=${want//@/$(path "$in/")}
        [ "$got" -eq "$status" ] || { cat "$work/stderr"; fail "$label: status $got, not $status"; }
        [ "$(wc -l <"$work/stderr.lf")" -eq 1 ] || { cat "$work/stderr"; fail "$label: not one line"; }
        [ "$(cat "$work/stderr.lf")" = "$want" ] || fail "$label: says [$(cat "$work/stderr.lf")], not [$want]"
        [ ! -s "$work/stdout" ] || fail "$label: wrote on stdout"
        [ -z "$(ls -A "$work/out")" ] || fail "$label: left $(ls -A "$work/out")"
        [ "$before" = "$(find "$in" -type f -exec sha256sum {} + | sort)" ] || fail "$label: an input changed"
        echo "ok: $label"
    done
done

# The sizes within the bounds, stamped: the program's SizeOfStackReserve (its
# low half in PE32+) is the size given.
for tool in linux windows; do
    use_tool $tool "$@"
    for bound in "${stack_bounds[@]}"; do
        size=${bound%|*} reserve=${bound#*|}
        [ "$reserve" != - ] || continue
        rm -rf "$work/out" && mkdir -p "$work/out"
        "${run[@]}" "$(path "$in/app.exe")" "$(path "$work/out/app.exe")" --stack-size "$size" \
            >"$work/stdout" 2>"$work/stderr" || { cat "$work/stderr"; fail "$tool: --stack-size $size refused"; }
        written=$(get32 "$work/out/app.exe" $((optional + 72)))
        [ "$written" = "$reserve" ] || fail "$tool: --stack-size $size wrote the reserve $written, not $reserve"
        echo "ok: $tool: --stack-size $size: a reserve of $reserve bytes"
    done
done

# Stamping onto an output that exists, twice: each run replaces it whole,
# and the second gives the bytes a first stamp with its values gives.
for tool in linux windows; do
    use_tool $tool "$@"
    rm -rf "$work/out" && mkdir -p "$work/out/twice" "$work/out/once"
    for values in "First|1.0" "Second|2.0"; do
        "${run[@]}" "$(path "$in/app.exe")" "$(path "$work/out/twice/app.exe")" \
            --product-name "${values%|*}" --product-version "${values#*|}" \
            >"$work/stdout" 2>"$work/stderr" || { cat "$work/stderr"; fail "$tool: stamping onto app.exe ($values)"; }
    done
    "${run[@]}" "$(path "$in/app.exe")" "$(path "$work/out/once/app.exe")" \
        --product-name Second --product-version 2.0 >"$work/stdout" 2>"$work/stderr" ||
        { cat "$work/stderr"; fail "$tool: stamping a fresh app.exe"; }
    cmp -s "$work/out/twice/app.exe" "$work/out/once/app.exe" ||
        fail "$tool: the second stamp onto an existing output is not the fresh stamp's bytes"
    [ "$(ls -A "$work/out/twice")" = app.exe ] || fail "$tool: left $(ls -A "$work/out/twice")"
    echo "ok: $tool: an existing output replaced whole, twice"
done
