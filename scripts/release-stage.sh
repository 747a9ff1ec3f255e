#!/usr/bin/env bash
# Fills one release archive's folder: the platform's deliverables from
# make dist, then what a team with the archive alone needs beside them: the
# guide's pages as text (guide/*.txt, their links to one another naming the
# text files, a link to a page the archive lacks left as its text), the
# recommended manifest, a sample configuration in the
# platform's own paths, LICENSE and README.txt. Programs get mode 755,
# everything else 644, every member the time EPOCH.
#
#   bash scripts/release-stage.sh PLATFORM DIST_FOLDER FOLDER VERSION EPOCH
# PLATFORM is win32, win64 or linux-x86_64; DIST_FOLDER holds its files.
set -eu
platform=$1 from=$2 folder=$3 version=$4 epoch=$5
root=$(cd "$(dirname "$0")/.." && pwd)
export LC_ALL=C
mkdir -p "$folder/guide"
cp "$from"/* "$folder/"
cp "$root/LICENSE" "$folder/LICENSE"
cp "$root/launcher/resources/recommended.manifest" "$folder/recommended.manifest"
# shipping-linux goes to every archive: its class-data archive is the check's
# --make-archive, which the Windows pages name as well.
pages=(shipping-windows shipping-linux what-you-ship configuration launch-check application)
if [ "$platform" = linux-x86_64 ]; then
    cp "$root/scripts/release-linux.properties" "$folder/sample.properties"
fi
# Each page's links to a page in the archive name its text file; any other
# link but one within the page (the build's pages, the project's README) is
# left as its text alone, its text possibly spanning lines.
shipped=$(IFS='|'; echo "${pages[*]}")
for page in "${pages[@]}"; do
    SHIPPED=$shipped perl -0pe 's{\[([^\]]*)\]\(([^)]*)\)}{
        my ($text, $target) = ($1, $2);
        $target =~ /^#/ ? "[$text]($target)"
        : $target =~ s/^($ENV{SHIPPED})\.md(?=#|$)/$1.txt/ ? "[$text]($target)" : $text }ge' \
        "$root/docs/$page.md" >"$folder/guide/$page.txt"
done
# The read-me: lines marked W| are Windows', L| Linux's.
keep=W drop=L
[ "$platform" != linux-x86_64 ] || { keep=L; drop=W; }
sed "s/@VERSION@/$version/g; s/@PLATFORM@/$platform/g; /^$drop|/d; s/^$keep|//" \
    "$root/scripts/release-readme.txt" >"$folder/README.txt"
find "$folder" -type f -exec chmod 644 {} +
find "$folder" -type f \( -name '*.exe' -o -name '*.dll' -o -name guilauncher -o -name conlauncher \
    -o -name launchcheck -o -name launchstamp \) -exec chmod 755 {} +
find "$folder" -type d -exec chmod 755 {} +
find "$folder" -exec touch -h -d "@$epoch" {} +
