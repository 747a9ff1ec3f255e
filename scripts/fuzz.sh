#!/usr/bin/env bash
# Builds the libFuzzer targets of tests/fuzz (clang, ASan, UBSan) in
# build/fuzz and runs every one of them for SECONDS, all at the same time,
# each from a fresh copy of its committed seed corpus. Prints executions and
# findings per target; exits non-zero when a target fails to build, stops
# with an error, or leaves a crash, leak, out-of-memory or time-out input.
#
#   bash scripts/fuzz.sh SECONDS
#
# The machine's cores are shared out: each target runs as nproc / targets
# libFuzzer processes (at least one) on one corpus, and its figures are the
# sums over its own processes.
set -u

seconds=${1:-20}
case "$seconds" in
    '' | *[!0-9]* | 0) echo "usage: $0 SECONDS (a whole number above 0)" >&2; exit 2 ;;
esac

root=$(cd "$(dirname "$0")/.." && pwd)
sources=$root/tests/fuzz
build=$root/build/fuzz
work=$build/corpus-work
findings=$build/findings
logs=$build/logs

# name, longest input, dictionary. The configuration and argument inputs go
# to 8 KiB: twice the option text's 4096 bytes, so that every field and the
# appending overflow by up to a whole field, while the 40960-byte area is
# reached through the small areas the first input byte selects. Module paths
# to 1 KiB: only 511 bytes count. Start commands: two full 300-byte buffers.
# Images to 16 KiB: headers, tables and names of a small library all fit,
# and a small program with its signature and the signer's certificate.
# The option review takes the option text, the hints a configuration text.
# Jars to 16 KiB: a manifest, its directory and a class or two.
# The stamping tool's inputs to 20000 bytes: a small program's headers and
# resources, an icon of several images, a manifest.
targets="
fuzz_launch_config 8192 launch_config.dict
fuzz_vm_options 4096 vm_options.dict
fuzz_file_locations 1024 -
fuzz_arguments 8192 -
fuzz_start_command 640 -
fuzz_pe_image 16384 -
fuzz_pe_signature 16384 -
fuzz_elf_image 16384 -
fuzz_option_review 4096 vm_options.dict
fuzz_config_hints 8192 launch_config.dict
fuzz_jar_manifest 16384 -
fuzz_stamp_input 20000 -
"

jdk=""
if [ -n "${JAVA_HOME:-}" ] && [ -f "$JAVA_HOME/include/jni.h" ]; then
    jdk=$JAVA_HOME
elif command -v javac >/dev/null 2>&1; then
    jdk=$(dirname "$(dirname "$(readlink -f "$(command -v javac)")")")
fi
if [ ! -f "$jdk/include/jni.h" ]; then
    echo "fuzz: no JDK with include/jni.h (set JAVA_HOME)" >&2
    exit 1
fi
if ! command -v clang++ >/dev/null 2>&1; then
    echo "fuzz: clang++ is missing (scripts/setup.sh installs it)" >&2
    exit 1
fi

mkdir -p "$build" "$logs"
if [ ! -f "$build/CMakeCache.txt" ]; then
    generator="Unix Makefiles"
    command -v ninja >/dev/null 2>&1 && generator=Ninja
    if ! cmake -S "$sources" -B "$build" -G "$generator" -DCMAKE_CXX_COMPILER=clang++ \
            -DJDK_HOME="$jdk" >"$logs/configure.log" 2>&1; then
        cat "$logs/configure.log" >&2
        echo "fuzz: configuring the fuzz targets failed" >&2
        rm -f "$build/CMakeCache.txt"
        exit 1
    fi
fi

names=$(echo "$targets" | awk 'NF { print $1 }')
count=$(echo "$names" | wc -w)
cores=$(nproc)
workers=$((cores / count))
[ "$workers" -lt 1 ] && workers=1

# Build one by one, so that one broken target does not hide the others.
declare -A built
for name in $names; do
    if cmake --build "$build" --target "$name" -j "$cores" >"$logs/build-$name.log" 2>&1; then
        built[$name]=1
    else
        built[$name]=0
        echo "fuzz: $name does not build:" >&2
        tail -n 30 "$logs/build-$name.log" >&2
    fi
done

# A smaller quarantine keeps fifteen processes well inside memory; the
# launcher code takes no heap, so little use-after-free coverage is lost.
export ASAN_OPTIONS=${ASAN_OPTIONS:-abort_on_error=1:detect_leaks=1:quarantine_size_mb=64}
export UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}

echo "fuzz: $count targets, $workers process(es) each, $seconds s"
pids=""
while read -r name maxlen dict; do
    [ -n "$name" ] || continue
    [ "${built[$name]}" = 1 ] || continue
    rm -rf "${work:?}/$name" "${findings:?}/$name" "$logs/$name".*.log
    mkdir -p "$work" "$findings/$name"
    cp -R "$sources/corpus/$name" "$work/$name"
    dictionary=()
    [ "$dict" != - ] && dictionary=("-dict=$sources/$dict")
    for worker in $(seq 1 "$workers"); do
        # A hang outside any one input (which -timeout covers) is cut off too.
        timeout -k 10 $((seconds + 60)) "$build/$name" \
            -max_total_time="$seconds" -max_len="$maxlen" -timeout=10 -rss_limit_mb=2048 \
            -print_final_stats=1 -artifact_prefix="$findings/$name/" "${dictionary[@]}" \
            "$work/$name" >"$logs/$name.$worker.log" 2>&1 &
        pids="$pids $!"
    done
done <<<"$targets"

status=0
for pid in $pids; do
    # The shell's own note on an aborted process would only repeat the table.
    { wait "$pid"; } 2>/dev/null || true
done

printf '\n%-22s %7s %14s %12s %8s %9s\n' target workers executions exec/s corpus findings
failed=0
for name in $names; do
    if [ "${built[$name]}" != 1 ]; then
        printf '%-22s %7s %14s %12s %8s %9s\n' "$name" - - - - "no build"
        failed=1
        continue
    fi
    executions=0
    rate=0
    errors=0
    for log in "$logs/$name".*.log; do
        runs=$(awk '/^stat::number_of_executed_units:/ { print $2 }' "$log")
        speed=$(awk '/^stat::average_exec_per_sec:/ { print $2 }' "$log")
        # Without final figures the process stopped early: a finding or an error.
        if [ -z "$runs" ]; then
            errors=$((errors + 1))
            continue
        fi
        executions=$((executions + runs))
        rate=$((rate + speed))
    done
    found=$(find "$findings/$name" -type f \( -name 'crash-*' -o -name 'leak-*' -o -name 'oom-*' \
        -o -name 'timeout-*' \) | wc -l)
    corpus=$(find "$work/$name" -type f | wc -l)
    result=$found
    if [ "$found" -eq 0 ] && [ "$errors" -gt 0 ]; then
        result="error"
    fi
    printf '%-22s %7s %14s %12s %8s %9s\n' "$name" "$workers" "$executions" "$rate" "$corpus" "$result"
    if [ "$found" -gt 0 ] || [ "$errors" -gt 0 ]; then
        failed=1
    fi
done
echo "(executions and exec/s: sums over each target's own processes; corpus: inputs kept)"

if [ "$failed" -ne 0 ]; then
    echo
    for name in $names; do
        for artifact in "$findings/$name"/*; do
            [ -f "$artifact" ] && echo "fuzz: finding: $artifact (replay: $build/$name $artifact)"
        done
    done
    echo "fuzz: logs in $logs"
    status=1
fi
exit $status
