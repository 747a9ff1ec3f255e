#!/usr/bin/env bash
# Prints the one time stamp of a release, in seconds since 1970 (UTC): what
# the Windows files carry as their PE time stamp and their signature as its
# signing time. Never the clock, so that a build gives the same bytes from
# any folder, at any time:
#   SOURCE_DATE_EPOCH when it is set and not empty (a whole number that a PE time stamp,
#     32 bits unsigned, holds), else
#   the commit time of HEAD when this folder is a git checkout's top, else
#   (no git, no checkout, or no commit)
#   946684800 (2000-01-01 00:00:00 UTC).
#
#   bash scripts/release-time.sh
set -u
root=$(cd "$(dirname "$0")/.." && pwd)
fallback=946684800

if [ -n "${SOURCE_DATE_EPOCH:-}" ]; then
    value=$SOURCE_DATE_EPOCH
    case "$value" in
        '' | *[!0-9]*) echo "SOURCE_DATE_EPOCH: not a whole number of seconds: $value" >&2; exit 1 ;;
    esac
    # Leading zeros would read as octal below; ten digits at most fit 32 bits.
    value=$(echo "$value" | sed 's/^0*//')
    value=${value:-0}
    if [ ${#value} -gt 10 ] || [ "$value" -gt 4294967295 ]; then
        echo "SOURCE_DATE_EPOCH: beyond 4294967295, the last second a PE time stamp holds: $SOURCE_DATE_EPOCH" >&2
        exit 1
    fi
    echo "$value"
    exit 0
fi

# Only a checkout of its own: sources unpacked inside some other repository
# must not take that one's commit.
top=$(git -C "$root" rev-parse --show-toplevel 2>/dev/null) && top=$(cd "$top" && pwd -P) || top=""
if [ "$top" = "$(cd "$root" && pwd -P)" ] && commit=$(git -C "$root" log -1 --format=%ct 2>/dev/null) &&
        [ -n "$commit" ]; then
    echo "$commit"
else
    echo "$fallback"
fi
