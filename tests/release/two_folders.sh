#!/usr/bin/env bash
# make release twice, from two fresh checkouts of the commit checked out
# here, in folders of different names (one with a blank and letters outside
# ASCII) at different times: the archives and SHA256SUMS must be the same
# bytes, their members in sorted order. Prints the archives' sizes and
# digests.
#
#   bash tests/release/two_folders.sh WORK [JOBS]
# WORK is emptied first. Each checkout builds the shipped programs of every
# flavour: two builds, so CI runs it after make test rather than within it.
set -eu
work=$1
jobs=${2:-4}
root=$(cd "$(dirname "$0")/../.." && pwd)
commit=$(git -C "$root" rev-parse HEAD)
fail() { echo "FAIL: $*"; exit 1; }
rm -rf "$work"
mkdir -p "$work"
folders=("$work/one" "$work/tw o Büro")
for folder in "${folders[@]}"; do
    git clone --quiet --no-checkout "$root" "$folder"
    git -C "$folder" checkout --quiet --detach "$commit"
    # The umask must not matter either.
    (cd "$folder" && umask 077 && make release JOBS="$jobs" >"$work/$(basename "$folder").log" 2>&1) ||
        { tail -30 "$work/$(basename "$folder").log"; fail "make release failed in $folder"; }
    sleep 1
done
one=${folders[0]}/release
two=${folders[1]}/release
[ "$(cd "$one" && ls)" = "$(cd "$two" && ls)" ] || fail "the two releases hold other files"
for file in "$one"/*; do
    cmp "$file" "$two/${file##*/}" || fail "${file##*/} differs between the two folders"
done
(cd "$one" && sha256sum --check --quiet SHA256SUMS) || fail "SHA256SUMS does not match the archives"
# Both folders sit on one file system, which may list them alike by chance:
# the members must stand in sorted order, whatever order it lists them in.
for archive in "$one"/*.zip; do
    zipinfo -1 "$archive" | LC_ALL=C sort -c || fail "${archive##*/}: members not in sorted order"
done
for archive in "$one"/*.tar.gz; do
    tar -tzf "$archive" | LC_ALL=C sort -c || fail "${archive##*/}: members not in sorted order"
done
ls -l "$one"
cat "$one/SHA256SUMS"
echo "ok: two make release runs from two folders give the same archives and checksums"
