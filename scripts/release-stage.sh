#!/usr/bin/env bash
# Fills one release archive's folder: the platform's deliverables from
# make dist, then what a team with the archive alone needs beside them: the
# guide's pages as text (guide/*.txt, their links to one another naming the
# text files), the recommended manifest, a sample configuration in the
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
pages=(shipping-windows what-you-ship configuration launch-check application)
if [ "$platform" = linux-x86_64 ]; then
    pages=(shipping-linux "${pages[@]}")
    cp "$root/scripts/release-linux.properties" "$folder/sample.properties"
fi
# Each page's links to a page in the archive name its text file.
links=""
for page in "${pages[@]}"; do
    links+="s|](${page}\\.md|](${page}.txt|g; "
done
for page in "${pages[@]}"; do
    sed "$links" "$root/docs/$page.md" >"$folder/guide/$page.txt"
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
