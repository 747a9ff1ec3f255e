#!/usr/bin/env bash
# The Windows files built with the product's identity, in build trees of this
# project beside the test's, configured as the test's own build is (same
# generator, toolchain, build type) plus the identity's values. Each tree is
# a row of the table below.
#
#   identity.sh build  ROW TREE SOURCE GENERATOR TOOLCHAIN BUILD_TYPE JDK_HOME
#       builds both launchers and the bridge DLL without any value, keeps
#       them, and builds them again with the row's values
#   identity.sh probe  ROW BUILD PROBE LAUNCHCHECK AGAIN WINE...
#       reads each file of the build tree BUILD back with the Win32 probe
#       under Wine (WINE... is the command that runs a program there): the
#       version block must hold the row's values exactly, the manifest the
#       row's file byte for byte; and the launch check must tell the size of
#       each launcher's manifest and the code page it chooses, and its
#       version block's versions and texts, or nothing for a launcher
#       without them. With AGAIN "again", the row's tree is then
#       built once more with every value empty, and its files must be those
#       it was first built as, byte for byte
#   identity.sh stamp ROW TREE HOST_TOOL WINDOWS_TOOL WINE...
#       stamps the row tree's default files with launchstamp and the row's
#       values, once with the build machine's tool and once with the
#       Windows tool under Wine (from a folder whose name holds a blank and
#       letters outside the ANSI code page): each must be the file the
#       build made with those values, byte for byte, and stamping again
#       must give the same bytes
#   identity.sh refuse TREE SOURCE GENERATOR TOOLCHAIN BUILD_TYPE JDK_HOME
#       gives each bad value in turn, to the configuration and to make's
#       check: each must stop with the one line naming the variable, before
#       anything is compiled
set -eu
mode=$1
shift
here=$(cd "$(dirname "$0")" && pwd)
fail() { echo "FAIL: $*"; exit 1; }
variables=(PRODUCT_NAME PRODUCT_VERSION COMPANY_NAME FILE_DESCRIPTION COPYRIGHT MANIFEST STACK_SIZE
    FAILURE_DIALOG)

clear_values() {
    PRODUCT_NAME="" PRODUCT_VERSION="" COMPANY_NAME="" FILE_DESCRIPTION="" COPYRIGHT="" MANIFEST=""
    STACK_SIZE="" FAILURE_DIALOG=""
    ICON="" numbers="" code_page=""
}

# The rows: each sets some of the variables (MANIFEST the project's
# recommended manifest as it ships, or with the UTF-8 code page chosen as
# its comment says; ICON an icon of three images) and states the numbers
# Windows must show.
row_values() {
    clear_values
    case $1 in
        full)
            PRODUCT_NAME='Lexicon Büro & Co'
            PRODUCT_VERSION='2.05'
            COMPANY_NAME="Søren's Ølfabrik & Söhne"
            FILE_DESCRIPTION='Lexicon: "Wörter" \ 100% %PATH% $HOME \x41 \n'
            COPYRIGHT='© 2026 日本語 𝄞 {x}; <a> #1'
            MANIFEST=$tree/utf8.manifest
            ICON=$tree/app.ico
            STACK_SIZE=2m
            FAILURE_DIALOG=1
            code_page=utf8
            numbers=2.5.0.0 ;;
        settings)
            # The launchers' two settings alone: no version block, no manifest.
            STACK_SIZE=64m
            FAILURE_DIALOG=0 ;;
        icon)
            ICON=$tree/app.ico ;;
        named)
            PRODUCT_NAME='Lexicon'
            PRODUCT_VERSION='65535.0.65535.1'
            numbers=65535.0.65535.1 ;;
        manifest-only)
            # Its UTF-8 code page stands inside a comment.
            MANIFEST=$source/launcher/resources/recommended.manifest
            code_page=system ;;
        default) ;;
        *) fail "no row $1" ;;
    esac
}

# The values as make dist hands them on: make's check writes them into an
# initial cache, which the configuration reads. For the route of a plain
# CMake user, "cmake" gives each as a -D option instead.
configure() {
    local assignments=() options=("-DLAUNCHER_ICON:FILEPATH=$ICON")
    : >"$tree/configure.log"
    for v in "${variables[@]}"; do
        assignments+=("$v=${!v}")
        options+=("-DLAUNCHER_$v=${!v}")
    done
    if [ "${1:-make}" = make ]; then
        make -s -C "$source" --no-print-directory check-identity \
            "IDENTITY_CACHE=$tree/identity.cmake" "${assignments[@]}" >>"$tree/configure.log" 2>&1 ||
            return 1
        options=(-C "$tree/identity.cmake" "-DLAUNCHER_ICON:FILEPATH=$ICON")
    fi
    cmake -S "$source" -B "$tree/build" -G "$generator" --toolchain "$toolchain" \
        -DCMAKE_BUILD_TYPE="$build_type" -DJDK_HOME="$jdk" "${options[@]}" >>"$tree/configure.log" 2>&1
}

files=(launcher/guilauncher.exe launcher/conlauncher.exe bridge/pageloom2_win32.dll)

# The linker stamps each file with the time unless told one: a fixed stamp
# lets two builds of the tree be compared byte for byte.
build_row() {
    export SOURCE_DATE_EPOCH=1767225600
    configure || { cat "$tree/configure.log"; fail "$row: configuring failed"; }
    cmake --build "$tree/build" --target guilauncher conlauncher pageloom2_win32 -j 2 \
        >"$tree/build.log" 2>&1 || { cat "$tree/build.log"; fail "$row: building failed"; }
}

if [ "$mode" = build ]; then
    row=$1 tree=$2 source=$3 generator=$4 toolchain=$5 build_type=$6 jdk=$7
    rm -rf "$tree"
    mkdir -p "$tree"
    sed '/To choose the UTF-8 code page/d; /The end of the UTF-8 code page/d' \
        "$source/launcher/resources/recommended.manifest" >"$tree/utf8.manifest"
    grep -q '<activeCodePage [^>]*>UTF-8</activeCodePage>' "$tree/utf8.manifest" ||
        fail "the recommended manifest has no UTF-8 code page to choose"
    bash "$source/tests/format/make_icon.sh" "$tree/app.ico" 16 32 48
    # The tree is first built without any value, as the default build.
    clear_values
    build_row
    mkdir "$tree/default"
    for file in "${files[@]}"; do
        cp "$tree/build/$file" "$tree/default/"
    done
    row_values "$row"
    build_row
    echo "ok: $row built"
    exit 0
fi

# The launch check's lines on the launcher's manifest.
check_launcher() {
    local file=$1
    shift
    local expected=""
    if [ -n "$MANIFEST" ]; then
        expected="  manifest: $(wc -c <"$MANIFEST") bytes
  code page: "
        case $code_page in
            utf8) expected+="UTF-8, as its manifest chooses: on Windows 10 version 1903 and later every ANSI call of the launcher is UTF-8, its own path whole whatever letters it holds" ;;
            system) expected+="the system's ANSI code page (the manifest chooses none)" ;;
        esac
    fi
    local report
    # Its lines end in CR LF, as the C runtime's text mode writes them.
    report=$("$@" "$launchcheck" "Z:${file//\//\\}" | tr -d '\r' || true)
    local found
    found=$(grep -E '^  (manifest|code page): ' <<<"$report" || true)
    [ "$found" = "$expected" ] || { echo "$report"; fail "$row: the check tells another manifest of $file"; }
    # The launchers' two settings as stamped.
    expected=""
    if [ "${file##*/}" = guilauncher.exe ]; then
        expected="  failure box: shown when its output goes nowhere (launchstamp --failure-dialog off: never)"
        [ "$FAILURE_DIALOG" != 0 ] ||
            expected="  failure box: never shown (stamped off; launchstamp --failure-dialog on shows it)"
    fi
    found=$(grep -E '^  failure box: ' <<<"$report" || true)
    [ "$found" = "$expected" ] || { echo "$report"; fail "$row: the check tells another failure box of $file"; }
    if [ -n "$STACK_SIZE" ]; then
        # The reserve is told once the configuration is read: a copy with one.
        local mib=${STACK_SIZE%m} copy_folder=$tree/stack-check
        mkdir -p "$copy_folder"
        cp "$file" "$copy_folder/app.exe"
        printf 'java_jvmpath=jvm.dll\r\njava_options=-Xss1m\r\njava_mainclass=a.B\r\n' >"$copy_folder/app.properties"
        report=$("$@" "$launchcheck" "Z:${copy_folder//\//\\}\\app.exe" | tr -d '\r' || true)
        grep -qxF "  reserve in the launcher's header: $mib MiB ($((mib << 20)) bytes)" <<<"$report" ||
            { echo "$report"; fail "$row: the check tells another stack reserve of $file"; }
    fi
    # And the version block's versions and texts, as UTF-8.
    expected=""
    if [ -n "$PRODUCT_NAME$PRODUCT_VERSION$COMPANY_NAME$FILE_DESCRIPTION$COPYRIGHT" ]; then
        local name=${file##*/} version=${PRODUCT_VERSION:-0.0.0.0}
        expected="  version block: file ${numbers:-0.0.0.0}, product ${numbers:-0.0.0.0}
  CompanyName: [$COMPANY_NAME]
  FileDescription: [${FILE_DESCRIPTION:-$PRODUCT_NAME}]
  FileVersion: [$version]
  InternalName: [${name%.*}]
  LegalCopyright: [$COPYRIGHT]
  OriginalFilename: [$name]
  ProductName: [$PRODUCT_NAME]
  ProductVersion: [$version]"
    fi
    found=$(grep -E '^  (version block|CompanyName|FileDescription|FileVersion|InternalName|LegalCopyright|OriginalFilename|ProductName|ProductVersion): ' <<<"$report" || true)
    [ "$found" = "$expected" ] || {
        diff <(echo "$expected") <(echo "$found") || true
        fail "$row: the check tells another version block of $file"
    }
}

if [ "$mode" = probe ]; then
    row=$1 build=$2 probe=$3 launchcheck=$4 again=$5
    shift 5
    tree=$(dirname "$build")
    copy=$(mktemp)
    trap 'rm -f "$copy" "$copy.err"' EXIT
    # The tree keeps how it was configured.
    cache="$build/CMakeCache.txt"
    source=$(sed -n 's/^CMAKE_HOME_DIRECTORY:INTERNAL=//p' "$cache")
    generator=$(sed -n 's/^CMAKE_GENERATOR:INTERNAL=//p' "$cache")
    toolchain=$(sed -n 's/^CMAKE_TOOLCHAIN_FILE:[A-Z]*=//p' "$cache")
    build_type=$(sed -n 's/^CMAKE_BUILD_TYPE:[A-Z]*=//p' "$cache")
    jdk=$(sed -n 's/^JDK_HOME:[A-Z]*=//p' "$cache")
    row_values "$row"
    for file in "${files[@]}"; do
        name=${file##*/}
        expected=""
        if [ -n "$PRODUCT_NAME$PRODUCT_VERSION$COMPANY_NAME$FILE_DESCRIPTION$COPYRIGHT" ]; then
            version=${PRODUCT_VERSION:-0.0.0.0}
            type=1
            [ "${name##*.}" = dll ] && type=2
            expected="file version: ${numbers:-0.0.0.0}
product version: ${numbers:-0.0.0.0}
file type: $type
translation: 0409 04b0
CompanyName: [$COMPANY_NAME]
FileDescription: [${FILE_DESCRIPTION:-$PRODUCT_NAME}]
FileVersion: [$version]
InternalName: [${name%.*}]
LegalCopyright: [$COPYRIGHT]
OriginalFilename: [$name]
ProductName: [$PRODUCT_NAME]
ProductVersion: [$version]
"
        else
            expected="version block: none
"
        fi
        manifest=""
        if [ -n "$MANIFEST" ] && [ "$name" != pageloom2_win32.dll ]; then
            manifest=$MANIFEST
            expected+="manifest: $(wc -c <"$manifest") bytes"
        else
            expected+="manifest: none"
        fi
        : >"$copy"
        # A probe that does not run says how it ended, not only that its
        # text was missing.
        status=0
        found=$("$@" "$probe" "$build/$file" "$copy" 2>"$copy.err") || status=$?
        [ "$status" -eq 0 ] || fail "$row: the probe of $name ended with status $status: $(head -c 2000 "$copy.err")"
        [ "$found" = "$expected" ] || {
            diff <(echo "$expected") <(echo "$found") || true
            fail "$row: $name shows other than it was given"
        }
        if [ -n "$manifest" ]; then
            cmp "$manifest" "$copy" || fail "$row: $name holds another manifest"
        fi
        [ "$name" = pageloom2_win32.dll ] || check_launcher "$build/$file" "$@"
        echo "ok: $row: $name"
    done
    [ "$again" = again ] || exit 0
    # Without the values the same tree builds the default files again.
    clear_values
    build_row
    for file in "${files[@]}"; do
        cmp "$tree/default/${file##*/}" "$tree/build/$file" ||
            fail "$row: ${file##*/} built without the values is not the default build's"
    done
    echo "ok: $row: built again without the values, the files are as before them"
    exit 0
fi

# The launchstamp options of the row's values, as make dist hands them on.
stamp_options() {
    local name=$1
    options=()
    [ -z "$ICON" ] || [ "${name##*.}" = dll ] || options+=(--icon "$(tool_path "$ICON")")
    [ -z "$PRODUCT_NAME" ] || options+=(--product-name "$PRODUCT_NAME")
    [ -z "$PRODUCT_VERSION" ] || options+=(--product-version "$PRODUCT_VERSION")
    [ -z "$COMPANY_NAME" ] || options+=(--company-name "$COMPANY_NAME")
    [ -z "$FILE_DESCRIPTION" ] || options+=(--file-description "$FILE_DESCRIPTION")
    [ -z "$COPYRIGHT" ] || options+=(--copyright "$COPYRIGHT")
    [ -z "$MANIFEST" ] || [ "${name##*.}" = dll ] || options+=(--manifest "$(tool_path "$MANIFEST")")
    [ -z "$STACK_SIZE" ] || [ "${name##*.}" = dll ] || options+=(--stack-size "$STACK_SIZE")
    if [ -n "$FAILURE_DIALOG" ] && [ "$name" = guilauncher.exe ]; then
        options+=(--failure-dialog "$([ "$FAILURE_DIALOG" = 1 ] && echo on || echo off)")
    fi
}

if [ "$mode" = stamp ]; then
    row=$1 tree=$2 host_tool=$3 windows_tool=$4
    shift 4
    source=$(sed -n 's/^CMAKE_HOME_DIRECTORY:INTERNAL=//p' "$tree/build/CMakeCache.txt")
    row_values "$row"
    work="$tree/stamped/Büro 日本 tools"
    rm -rf "$tree/stamped"
    mkdir -p "$work/linux" "$work/windows" "$work/again"
    cp "$windows_tool" "$work/launchstamp.exe"
    for file in "${files[@]}"; do
        name=${file##*/}
        built=$tree/build/$file
        if ! cmp -s "$tree/default/$name" "$built"; then
            tool_path() { printf '%s' "$1"; }
            stamp_options "$name"
            "$host_tool" "$tree/default/$name" "$work/linux/$name" "${options[@]}" ||
                fail "$row: launchstamp refused $name"
            cmp "$work/linux/$name" "$built" ||
                fail "$row: launchstamp on Linux gives another $name than make dist"
            # The file's name goes into the version block: the same name again.
            "$host_tool" "$tree/default/$name" "$work/again/$name" "${options[@]}"
            cmp "$work/linux/$name" "$work/again/$name" || fail "$row: $name stamped twice differs"
            # The Windows tool takes Windows paths, through Wine's drive Z:.
            tool_path() { local p="Z:$1"; printf '%s' "${p//\//\\}"; }
            stamp_options "$name"
            "$@" "$(tool_path "$work/launchstamp.exe")" "$(tool_path "$tree/default/$name")" \
                "$(tool_path "$work/windows/$name")" "${options[@]}" ||
                fail "$row: the Windows launchstamp refused $name"
            cmp "$work/windows/$name" "$built" ||
                fail "$row: launchstamp on Windows gives another $name than make dist"
            echo "ok: $row: $name stamped on Linux and on Windows is the build's, byte for byte"
            if [ -n "$STACK_SIZE" ] && [ "${name##*.}" = exe ]; then
                # SizeOfStackReserve: the optional header's bytes 72 on.
                at=$(od -An -tu4 -j60 -N4 "$built" | tr -d ' ')
                reserve=$(od -An -tu4 -j$((at + 24 + 72)) -N4 "$built" | tr -d ' ')
                size=${STACK_SIZE%?}
                case $STACK_SIZE in *m) size=$((size << 20)) ;; *k) size=$((size << 10)) ;; esac
                [ "$reserve" = "$size" ] || fail "$row: $name reserves $reserve bytes of stack, not $size"
                echo "ok: $row: $name reserves $STACK_SIZE of stack"
            fi
        else
            # Nothing of the row is this file's: the build left it the default.
            [ -z "$PRODUCT_NAME$PRODUCT_VERSION$COMPANY_NAME$FILE_DESCRIPTION$COPYRIGHT" ] ||
                fail "$row: $name was not stamped"
            echo "ok: $row: $name is the default build's, as the row gives it nothing"
        fi
    done
    exit 0
fi

# refuse: each row gives one variable a bad value and states the line that
# must stop the build, on either route. The fault is the value itself (for
# MANIFEST, what the file is or holds).
tree=$1 source=$2 generator=$3 toolchain=$4 build_type=$5 jdk=$6
rm -rf "$tree"
mkdir -p "$tree"
version_line="PRODUCT_VERSION is not one to four numbers from 0 to 65535 separated by dots"
stack_line="STACK_SIZE is not a size from 64k to 1024m: digits, then k or m (for example 64m)"
manifest="$tree/bad folder/app.manifest"
manifest_line="MANIFEST file $manifest is not a usable manifest"
long=$(printf 'x%.0s' $(seq 1024))
rows=(
    "PRODUCT_VERSION|1.2.3.4.5|$version_line"
    "PRODUCT_VERSION|1..2|$version_line"
    "PRODUCT_VERSION|1.65536|$version_line"
    "PRODUCT_VERSION|1. 2|$version_line"
    "PRODUCT_VERSION|v1.2|$version_line"
    "PRODUCT_VERSION|1.-2|$version_line"
    "PRODUCT_VERSION|0000065536|$version_line"
    "PRODUCT_NAME|$(printf 'Caf\351')|PRODUCT_NAME is not usable text: byte 4 is not UTF-8"
    "COMPANY_NAME|$(printf 'A\tB')|COMPANY_NAME is not usable text: byte 2 is a control character"
    "FILE_DESCRIPTION|$(printf 'a\300\257')|FILE_DESCRIPTION is not usable text: byte 2 is not UTF-8"
    "COPYRIGHT|$(printf '\355\240\200')|COPYRIGHT is not usable text: byte 1 is not UTF-8"
    "COPYRIGHT|$long|COPYRIGHT is not usable text: 1024 bytes, at most 1023"
    "STACK_SIZE|64|$stack_line"
    "STACK_SIZE|32k|$stack_line"
    "STACK_SIZE|1025m|$stack_line"
    "STACK_SIZE|1g|$stack_line"
    "STACK_SIZE|-64m|$stack_line"
    "FAILURE_DIALOG|yes|FAILURE_DIALOG is neither 0 nor 1"
    "FAILURE_DIALOG|2|FAILURE_DIALOG is neither 0 nor 1"
    "MANIFEST|missing|$manifest_line: no such file"
    "MANIFEST|folder|$manifest_line: it is a folder"
    "MANIFEST|empty|$manifest_line: the file is empty"
    "MANIFEST|text|$manifest_line: not XML (line 1: Start tag expected, '<' not found)"
    "MANIFEST|cut|$manifest_line: not XML (line 9: Premature end of data in tag assembly line 8)"
    "MANIFEST|html|$manifest_line: its root element is no assembly of urn:schemas-microsoft-com:asm.v1"
)
# The 32-bit launchers' most: make checks for both widths, which make dist
# builds; a 32-bit tree's own configuration checks for its width.
past32_line="STACK_SIZE is more than the 1016m a 32-bit launcher's first thread can reserve: at most 1016m"
case $toolchain in *i686*) rows+=("STACK_SIZE|1017m|$past32_line") ;; esac
spoil() {
    rm -rf "$tree/bad folder"
    mkdir -p "$tree/bad folder"
    case $1 in
        folder) mkdir "$manifest" ;;
        empty) : >"$manifest" ;;
        text) echo "not a manifest" >"$manifest" ;;
        cut) head -n 8 "$source/launcher/resources/recommended.manifest" >"$manifest" ;;
        html) echo '<html xmlns="http://www.w3.org/1999/xhtml"/>' >"$manifest" ;;
    esac
}
for row in "${rows[@]}"; do
    IFS='|' read -r variable value expected <<<"$row"
    clear_values
    label="$variable=$value"
    [ ${#value} -gt 40 ] && label="$variable of ${#value} bytes"
    if [ "$variable" = MANIFEST ]; then
        spoil "$value"
        label="MANIFEST: $value"
        value=$manifest
    fi
    printf -v "$variable" '%s' "$value"
    for route in cmake make; do
        rm -rf "$tree/build"
        configure $route && fail "$label ($route): the configuration went on"
        log="$tree/configure.log"
        # CMake indents the message; it stands on a line of its own, once.
        found=$(sed -n 's/^ *//p' "$log" | grep -c -x -F -- "$expected" || true)
        [ "$found" -eq 1 ] || { cat "$log"; fail "$label ($route): no single line \"$expected\""; }
        if [ -d "$tree/build" ] && [ -n "$(find "$tree/build" -name '*.res' -o -name '*.obj')" ]; then
            fail "$label ($route): objects were built"
        fi
    done
    echo "ok: $label: $expected"
done
