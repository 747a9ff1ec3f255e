#!/usr/bin/env bash
# Packs what make dist left in dist/ into one archive per platform, in
# release/ beside it, and writes release/SHA256SUMS:
#   NAME-VERSION-win32.zip, NAME-VERSION-win64.zip, NAME-VERSION-linux-x86_64.tar.gz
# Each holds one folder of the platform's deliverables, launchstamp, a
# sample configuration, the recommended manifest, the guide's pages as
# text, LICENSE and a short read-me (scripts/release-stage.sh). The archives are the
# same bytes from any folder and at any time: every member has the time
# SOURCE_DATE_EPOCH (else that of the commit checked out), fixed modes and
# owners, and the members stand in sorted order.
#
#   bash scripts/release.sh
set -eu
root=$(cd "$(dirname "$0")/.." && pwd)
name=launcher
version=$(head -n 1 "$root/VERSION")
epoch=$(bash "$root/scripts/release-time.sh")
case "$epoch" in
    '' | *[!0-9]*) echo "release: no time for the members (SOURCE_DATE_EPOCH or a commit)" >&2; exit 1 ;;
esac
dist=$root/dist
out=$root/release
for file in win32/guilauncher.exe win64/guilauncher.exe linux-x86_64/guilauncher \
            win32/launchstamp.exe win64/launchstamp.exe linux-x86_64/launchstamp; do
    [ -f "$dist/$file" ] || { echo "release: dist/$file is missing (make dist first)" >&2; exit 1; }
done
export TZ=UTC LC_ALL=C
rm -rf "$out"
mkdir -p "$out/stage"

# The platform's folder in the stage.
stage() {
    bash "$root/scripts/release-stage.sh" "$1" "$dist/$1" "$out/stage/$name-$version-$1" "$version" "$epoch"
}

for platform in win32 win64; do
    stage $platform
    (cd "$out/stage" && find "$name-$version-$platform" | sort |
        zip -X -D -q -9 -@ "$out/$name-$version-$platform.zip")
done
stage linux-x86_64
tar -C "$out/stage" --sort=name --mtime="@$epoch" --owner=0 --group=0 --numeric-owner \
    --format=gnu -cf - "$name-$version-linux-x86_64" | gzip -n -9 >"$out/$name-$version-linux-x86_64.tar.gz"
rm -rf "$out/stage"
(cd "$out" && sha256sum "$name-$version-win32.zip" "$name-$version-win64.zip" \
    "$name-$version-linux-x86_64.tar.gz" >SHA256SUMS)
cat "$out/SHA256SUMS"
