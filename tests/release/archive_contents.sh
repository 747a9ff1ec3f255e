#!/usr/bin/env bash
# Each release archive's folder as scripts/release-stage.sh fills it, from
# a dist folder of the platform's file names: exactly the members a team
# with the archive alone needs, every file README.txt names one of them and
# every step free of the source tree, every link of the guide's pages
# naming one of the archive's text files, and the Linux sample in Linux's terms.
#   archive_contents.sh WORK SOURCE
set -eu
work=$1 source=$2
fail() { echo "FAIL: $*"; exit 1; }
rm -rf "$work"
mkdir -p "$work"
version=$(head -n 1 "$source/VERSION")
guide="guide/application.txt guide/configuration.txt guide/launch-check.txt guide/shipping-linux.txt guide/shipping-windows.txt guide/what-you-ship.txt"
for platform in win32 win64 linux-x86_64; do
    dist=$work/dist/$platform
    mkdir -p "$dist"
    if [ "$platform" = linux-x86_64 ]; then
        programs="conlauncher guilauncher launchcheck launchstamp"
    else
        programs="conlauncher.exe guilauncher.exe launchcheck.exe launchstamp.exe pageloom2_win32.dll sample.properties"
        cp "$source/demo/sample.properties" "$dist/"
    fi
    for p in $programs; do [ -f "$dist/$p" ] || echo "$p" >"$dist/$p"; done
    folder=$work/stage/launcher-$version-$platform
    bash "$source/scripts/release-stage.sh" "$platform" "$dist" "$folder" "$version" 1767225600
    found=$(cd "$folder" && find . -type f | sed 's|^\./||' | LC_ALL=C sort | tr '\n' ' ')
    expected=$(printf '%s\n' $programs $guide LICENSE README.txt recommended.manifest sample.properties |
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

    # Every link of the read-me and the guide's pages names a place in the
    # page itself or one of the archive's text files: a link to a page the
    # archive lacks (the build's pages, the project's README) fails, wherever
    # its text breaks the line.
    for page in "$readme" "$folder"/guide/*.txt; do
        for target in $(perl -0ne 'print "$1\n" while /\]\(([^)]*)\)/g' "$page"); do
            case $target in
                '#'*) ;;
                *.txt|*.txt'#'*) [ -f "$folder/guide/${target%%#*}" ] ||
                    fail "$platform: ${page##*/} links to $target, which the archive lacks" ;;
                *) fail "$platform: ${page##*/} links to $target, which is not in the archive" ;;
            esac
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
    # Modes as the release gives them: every program 755 (the dist files
    # above came 644), every other member 644, the folders 755.
    [ "$(stat -c %a "$folder/guide")" = 755 ] || fail "$platform: guide/ is not 755"
    [ "$(stat -c %a "$folder/README.txt")" = 644 ] || fail "$platform: README.txt is not 644"
    for member in $found; do
        mode=644
        case " $programs " in *" $member "*) [ "$member" = sample.properties ] || mode=755 ;; esac
        [ "$(stat -c %a "$folder/$member")" = $mode ] ||
            fail "$platform: $member has mode $(stat -c %a "$folder/$member"), not $mode"
    done
    echo "ok: $platform: $(echo "$found" | wc -w) members; README.txt names $(echo "$named" | wc -w) of them"
done
