#!/usr/bin/env bash
# The time stamp and the checksum of Windows files (PE32 and PE32+), the
# only fields of a linked file that a build would otherwise take from the
# clock, written by the native build's pe_release_stamp (pe/), the one
# implementation of the checksum rule. This finds it and hands everything on:
#
#   bash scripts/pe-stamp.sh TIME FILE...     writes TIME (seconds since
#       1970, as scripts/release-time.sh prints it) into the file header's
#       TimeDateStamp, then the checksum
#   bash scripts/pe-stamp.sh --checksum FILE...   writes the checksum only
#   bash scripts/pe-stamp.sh --verify FILE...     prints each file's stored
#       time stamp and checksum, and fails when a checksum is not the
#       computed one
#
# make dist and make build-native build the tool.
set -u
root=$(cd "$(dirname "$0")/.." && pwd)
tool=$root/build/native/pe/pe_release_stamp
if [ ! -x "$tool" ]; then
    echo "pe-stamp: $tool is not built (make build-native builds it)" >&2
    exit 1
fi
exec "$tool" "$@"
