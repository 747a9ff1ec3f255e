#!/usr/bin/env bash
# Each release archive's folder as scripts/release-stage.sh fills it, from
# a dist folder of the platform's file names: exactly the members a team
# with the archive alone needs, every file README.txt names one of them and
# every step free of the source tree, the guide's links to one another
# naming the archive's text files, and the Linux sample in Linux's terms.
#   archive_contents.sh WORK SOURCE
set -eu
work=$1 source=$2
fail() { echo "FAIL: $*"; exit 1; }
rm -rf "$work"
mkdir -p "$work"
version=$(head -n 1 "$source/VERSION")
guide_common="guide/application.txt guide/configuration.txt guide/launch-check.txt guide/shipping-windows.txt guide/what-you-ship.txt"
for platform in win32 win64 linux-x86_64; do
    dist=$work/dist/$platform
    mkdir -p "$dist"
    if [ "$platform" = linux-x86_64 ]; then
        programs="conlauncher guilauncher launchcheck launchstamp"
        extra="guide/shipping-linux.txt"
    else
        programs="conlauncher.exe guilauncher.exe launchcheck.exe launchstamp.exe pageloom2_win32.dll sample.properties"
        extra=""
        cp "$source/demo/sample.properties" "$dist/"
    fi
    for p in $programs; do [ -f "$dist/$p" ] || echo "$p" >"$dist/$p"; done
    folder=$work/stage/launcher-$version-$platform
    bash "$source/scripts/release-stage.sh" "$platform" "$dist" "$folder" "$version" 1767225600
    found=$(cd "$folder" && find . -type f | sed 's|^\./||' | LC_ALL=C sort | tr '\n' ' ')
    expected=$(printf '%s\n' $programs $guide_common $extra LICENSE README.txt recommended.manifest sample.properties |
        LC_ALL=C sort -u | tr '\n' ' ')
    [ "$found" = "$expected" ] || fail "$platform: the archive holds [$found], not [$expected]"

    # Every file README.txt names, outside the quoted examples of your own
    # folder, is a member; nothing points into the source tree or its README.
    readme=$folder/README.txt
    grep -q '@' "$readme" && fail "$platform: README.txt keeps a placeholder"
    grep -Eq '^[WL]\|' "$readme" && fail "$platform: README.txt keeps a platform mark"
    grep -Eiq "project's|launcher/resources|README\.md|docs/" "$readme" &&
        fail "$platform: README.txt points outside the archive: $(grep -Ei "project's|launcher/resources|README\.md|docs/" "$readme")"
    named=$(sed 's/"[^"]*"//g' "$readme" | grep -oE '[A-Za-z0-9_./-]+\.(txt|manifest|properties|exe|dll)\b' | sort -u)
    [ -n "$named" ] || fail "$platform: README.txt names no file"
    for file in $named; do
        [ -f "$folder/$file" ] || fail "$platform: README.txt names $file, which the archive lacks"
    done
    for program in $programs; do
        grep -q "^  ${program%.*}" "$readme" || grep -q "^  $program" "$readme" ||
            fail "$platform: README.txt does not list $program"
    done
    # Its steps stamp the copy: no step copies a Windows launcher first.
    if [ "$platform" != linux-x86_64 ]; then
        grep -Eq '^ *copy +(gui|con)launcher' "$readme" && fail "$platform: README.txt copies the launcher before stamping"
        grep -q 'launchstamp guilauncher.exe "C:\\My App\\viewer.exe"' "$readme" ||
            fail "$platform: README.txt does not stamp the copy"
    fi

    # The guide's links to its own pages name the text files it holds.
    for page in "$folder"/guide/*.txt; do
        for target in $(grep -oE '\]\([a-z-]+\.txt' "$page" | sed 's/^](//'); do
            [ -f "$folder/guide/$target" ] || fail "$platform: ${page##*/} links to $target, which the archive lacks"
        done
        for target in $(grep -oE '\]\([a-z-]+\.md' "$page" | sed 's/^](//; s/\.md$//'); do
            [ ! -f "$folder/guide/$target.txt" ] || fail "$platform: ${page##*/} links to $target.md, held as $target.txt"
        done
    done
    grep -q 'launcher/resources/recommended.manifest`\. ' "$folder/guide/shipping-windows.txt" &&
        fail "$platform: the guide starts the manifest from the source tree"

    # The sample in the platform's own terms.
    sample=$folder/sample.properties
    if [ "$platform" = linux-x86_64 ]; then
        grep -q '^java_jvmpath=jre/lib/server/libjvm.so$' "$sample" || fail "linux: the sample's VM is not libjvm.so"
        grep -Eq 'jvm\.dll|\\' "$sample" && fail "linux: the sample speaks of Windows: $(grep -E 'jvm\.dll|\\' "$sample")"
        grep -q 'lib/app.jar' "$sample" || fail "linux: the sample's class path is not lib/app.jar"
    else
        grep -q '^java_jvmpath=jre\\bin\\.*\\jvm.dll' "$sample" || fail "$platform: the sample's VM is no jvm.dll"
    fi
    # Modes as the release gives them.
    [ "$(stat -c %a "$folder/guide")" = 755 ] || fail "$platform: guide/ is not 755"
    [ "$(stat -c %a "$folder/README.txt")" = 644 ] || fail "$platform: README.txt is not 644"
    echo "ok: $platform: $(echo "$found" | wc -w) members; README.txt names $(echo "$named" | wc -w) of them"
done
