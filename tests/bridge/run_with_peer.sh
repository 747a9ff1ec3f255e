#!/usr/bin/env bash
# Runs a mixed-width test once the other width's build has made the file it
# needs; skipped (status 77) when it has not.
#   run_with_peer.sh FILE -- COMMAND...
set -eu
needed=$1
shift 2
if [ ! -f "$needed" ]; then
    echo "skipped: $needed is not built (build the other Windows flavour first)"
    exit 77
fi
exec "$@"
