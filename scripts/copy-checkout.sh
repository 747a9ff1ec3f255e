#!/usr/bin/env bash
# Copies this checkout's working tree (without builds, dist or history) to
# DEST as a git checkout of one commit made at a fixed time, so that every
# copy of one tree stamps its Windows files alike, whatever folder it is in
# and whenever it is built. DEST is emptied first.
#   bash scripts/copy-checkout.sh DEST
set -euo pipefail
[ $# -eq 1 ] || { echo "usage: $0 DEST" >&2; exit 2; }
root=$(cd "$(dirname "$0")/.." && pwd)
dest=$1
# The copies' one commit: its time is every Windows file's time stamp.
commit_time=1767225600
rm -rf "$dest"
mkdir -p "$dest"
tar -C "$root" --exclude=./build --exclude=./dist --exclude=./release --exclude=./.git -c . |
    tar -C "$dest" -x
git -C "$dest" init -q
git -C "$dest" add -A
GIT_AUTHOR_DATE="@$commit_time +0000" GIT_COMMITTER_DATE="@$commit_time +0000" \
    git -C "$dest" -c user.name=release-test -c user.email=release@test.invalid commit -q -m release
