#!/usr/bin/env bash
# The launchers built with an icon file of the application's own, in a build
# tree of this project beside the test's, configured as the test's own build
# is (same generator, toolchain, build type) plus LAUNCHER_ICON. The icon
# lies in a folder whose name holds a blank.
#
#   own_icon.sh build  TREE SOURCE GENERATOR TOOLCHAIN BUILD_TYPE JDK_HOME
#       builds both launchers with a 16, 32 and 48 pixel icon at 32 bits;
#       tests/format checks the result
#   own_icon.sh refuse TREE SOURCE GENERATOR TOOLCHAIN BUILD_TYPE JDK_HOME
#       spoils the configured icon file in every way in turn: each build
#       must stop with the one message naming the file, before the
#       resource compiler runs
set -eu
mode=$1
tree=$2
source=$3
generator=$4
toolchain=$5
build_type=$6
jdk=$7
here=$(cd "$(dirname "$0")" && pwd)
fail() { echo "FAIL: $*"; exit 1; }

rm -rf "$tree"
mkdir -p "$tree/art work"
icon="$tree/art work/app.ico"

configure() {
    cmake -S "$source" -B "$tree/build" -G "$generator" --toolchain "$toolchain" \
        -DCMAKE_BUILD_TYPE="$build_type" -DJDK_HOME="$jdk" "-DLAUNCHER_ICON:FILEPATH=$icon" \
        >"$tree/configure.log" 2>&1 || { cat "$tree/configure.log"; fail "configuring with $icon failed"; }
}

if [ "$mode" = build ]; then
    bash "$here/make_icon.sh" "$icon" 16 32 48
    configure
    cmake --build "$tree/build" --target conlauncher guilauncher -j 4 >"$tree/build.log" 2>&1 ||
        { cat "$tree/build.log"; fail "building with $icon failed"; }
    echo "ok: built with $icon"
    exit 0
fi

# What each fault does to the file, and the reason the message gives.
spoil() {
    rm -rf "$icon"
    case $1 in
        empty) : >"$icon" ;;
        text) echo "not an icon" >"$icon" ;;
        short) printf '\0\0\1' >"$icon" ;;
        cursor) bash "$here/make_icon.sh" "$icon" 32 && printf '\2' | dd of="$icon" bs=1 seek=2 conv=notrunc status=none ;;
        directory-past-end) bash "$here/make_icon.sh" "$icon" 16 32 48 && truncate -s 30 "$icon" ;;
        image-past-end) bash "$here/make_icon.sh" "$icon" 16 32 48 && truncate -s -1 "$icon" ;;
        image-inside-directory) bash "$here/make_icon.sh" "$icon" 32 && printf '\6' | dd of="$icon" bs=1 seek=18 conv=notrunc status=none ;;
        image-not-bitmap) bash "$here/make_icon.sh" "$icon" 32 && printf '\51' | dd of="$icon" bs=1 seek=22 conv=notrunc status=none ;;
        folder) mkdir "$icon" ;;
        missing) ;;
    esac
}
rows=(
    "empty|the file is empty"
    "text|not an icon file (its first bytes are no icon header)"
    "short|3 bytes, too short for an icon file's header"
    "cursor|not an icon file (its first bytes are no icon header)"
    "directory-past-end|truncated: its directory of 3 images needs 54 bytes, the file has 30"
    "image-past-end|truncated: image 3 of 3 runs to byte 15086, the file has 15085"
    "image-inside-directory|image 1 of 1 starts inside the icon's directory"
    "image-not-bitmap|image 1 of 1 is neither a bitmap nor a PNG"
    "folder|it is a folder"
    "missing|no such file"
)

# A good icon first, so that every fault below is met by a build that
# re-runs the configuration step by itself, as after editing the file.
bash "$here/make_icon.sh" "$icon" 32
configure
for row in "${rows[@]}"; do
    fault=${row%%|*}
    expected="Icon file $icon is not a usable icon: ${row#*|}"
    spoil "$fault"
    if cmake --build "$tree/build" --target conlauncher guilauncher >"$tree/$fault.log" 2>&1; then
        fail "$fault: the build went on"
    fi
    # CMake indents the message; it stands on a line of its own, once.
    found=$(sed -n 's/^ *//p' "$tree/$fault.log" | grep -c -x -F -- "$expected" || true)
    [ "$found" -eq 1 ] || { cat "$tree/$fault.log"; fail "$fault: no single line \"$expected\""; }
    if grep -q -i "windres\|RC object" "$tree/$fault.log"; then
        fail "$fault: the resource compiler ran"
    fi
    echo "ok: $fault: $expected"
done
# Nothing was ever compiled, the resource script least of all.
[ -z "$(find "$tree/build" -name '*.res' -o -name '*.obj')" ] || fail "objects were built"
