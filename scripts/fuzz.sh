#!/usr/bin/env bash
# Builds the libFuzzer targets of tests/fuzz (clang, ASan, UBSan) in
# build/fuzz and runs them.
#
#   bash scripts/fuzz.sh SECONDS     the campaign: every target for SECONDS,
#                                    all at once, at random
#   bash scripts/fuzz.sh --check RUNS
#                                    what make test runs: every committed seed
#                                    and regression input once, then RUNS
#                                    inputs of each target from seed 1, so a
#                                    commit always gets the same verdict
#   ... [TARGET...]                  either, for the targets named only
#
# Prints executions and findings per target; exits non-zero when a target
# fails to build, stops with an error, or leaves a crash, leak,
# out-of-memory or time-out input, and in the check when libFuzzer, by its
# own count, ran fewer inputs before it mutated than are committed.
#
# In a campaign the machine's cores are shared out: each target runs as
# nproc / targets libFuzzer processes (at least one) on one corpus, and its
# figures are the sums over its own processes. The check runs one process a
# target, as many targets at once as there are cores: one process on a
# fixed seed and a fixed number of inputs explores the same way on any
# machine, however loaded.
set -u

mode=campaign
if [ "${1:-}" = --check ]; then
    mode=check
    shift
fi
count_arg=${1:-20}
case "$count_arg" in
    '' | *[!0-9]* | 0)
        echo "usage: $0 SECONDS | --check RUNS (a whole number above 0), then TARGET..." >&2
        exit 2 ;;
esac
[ $# -gt 0 ] && shift

root=$(cd "$(dirname "$0")/.." && pwd)
sources=$root/tests/fuzz
build=$root/build/fuzz
work=$build/corpus-work
findings=$build/findings
regressions=$sources/regressions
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

# A folder of regression inputs under a name no target has is never replayed.
if [ "$mode" = check ]; then
    for folder in "$regressions"/*/; do
        [ -d "$folder" ] || continue
        folder=${folder%/}
        echo "$targets" | awk -v n="${folder##*/}" '$1 == n { found = 1 } END { exit !found }' || {
            echo "fuzz: tests/fuzz/regressions/${folder##*/} is no target's: its inputs would never be replayed" >&2
            exit 1
        }
    done
fi
if [ $# -gt 0 ]; then
    chosen=""
    for name in "$@"; do
        row=$(echo "$targets" | awk -v n="$name" '$1 == n')
        [ -n "$row" ] || { echo "fuzz: $name: no such target" >&2; exit 2; }
        chosen+="$row"$'\n'
    done
    targets=$chosen
fi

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

# The check's run of one target, made the same wherever and whenever it
# runs. What libFuzzer explores depends on more than its seed: the values
# the code compares differ from run to run (measured: one seed kept 302 to
# 355 inputs), so the check mutates without them (-use_cmp=0); and how deep
# the stack goes counts as coverage, which moves with where the system puts
# the stack (the same run kept 82 or 90 inputs, at random), so the target
# runs without address randomisation (setarch -R), from a fresh folder of a
# fixed name length holding its copy, its inputs and its dictionary, under
# a fixed environment. libFuzzer's memory watch runs in a thread of its own,
# its leak check counts the allocations of every thread, and it reads its
# corpus folder again every second, all at moments that depend on the
# machine's speed (each alone: one run in six kept other inputs), so the
# check goes without them: the launcher's code takes no heap, and the
# campaign keeps all three.
check_target() {
    local name=$1 maxlen=$2 dict=$3 box
    box=$(mktemp -d /tmp/fuzz-check.XXXXXXXX) || return 0
    cp "$build/$name" "$box/t"
    cp -R "$sources/corpus/$name" "$box/c"
    mkdir -p "$box/r" "$box/a"
    # Whole, names beginning with a dot and subfolders too.
    [ -d "$regressions/$name" ] && cp -R "$regressions/$name/." "$box/r/"
    local extra=()
    if [ "$dict" != - ]; then
        cp "$sources/$dict" "$box/d"
        extra+=(-dict=d)
    fi
    # A hang outside any one input (which -timeout covers) is cut off too.
    (cd "$box" && timeout -k 10 900 env -i PATH=/usr/bin:/bin ASAN_OPTIONS="$ASAN_OPTIONS" \
        UBSAN_OPTIONS="$UBSAN_OPTIONS" "${fixed_addresses[@]}" ./t -seed=1 -runs="$count_arg" -use_cmp=0 \
        -rss_limit_mb=0 -detect_leaks=0 -reload=0 -max_len="$maxlen" -timeout=10 -print_final_stats=1 \
        -artifact_prefix=a/ "${extra[@]}" c r) >"$logs/$name.1.log" 2>&1
    cp -R "$box/c/." "$work/$name/"
    find "$box/a" -type f -exec cp {} "$findings/$name/" \;
    rm -rf "$box"
}

# One target's run. The campaign starts from a fresh copy of the seed
# corpus; the check from a fresh copy of the seeds and the regression inputs,
# every one of which libFuzzer runs before it mutates anything.
run_target() {
    local name=$1 maxlen=$2 dict=$3 worker
    rm -rf "${work:?}/$name" "${findings:?}/$name" "$logs/$name".*.log
    mkdir -p "$work" "$findings/$name"
    cp -R "$sources/corpus/$name" "$work/$name"
    local extra=()
    [ "$dict" != - ] && extra+=("-dict=$sources/$dict")
    if [ "$mode" = check ]; then
        check_target "$name" "$maxlen" "$dict"
        return 0
    fi
    for worker in $(seq 1 "$workers"); do
        timeout -k 10 $((count_arg + 60)) "$build/$name" \
            -max_total_time="$count_arg" -max_len="$maxlen" -timeout=10 -rss_limit_mb=2048 \
            -print_final_stats=1 -artifact_prefix="$findings/$name/" "${extra[@]}" \
            "$work/$name" >"$logs/$name.$worker.log" 2>&1 &
    done
    # The shell's own note on an aborted process would only repeat the table.
    { wait; } 2>/dev/null || true
}

if [ "$mode" = check ]; then
    fixed_addresses=(setarch "$(uname -m)" -R)
    if ! "${fixed_addresses[@]}" true 2>/dev/null; then
        fixed_addresses=()
        echo "fuzz: setarch -R is refused here: the inputs kept may differ from run to run" >&2
    fi
    echo "fuzz: $count targets, every seed and regression input, then $count_arg inputs each from seed 1"
    # As many targets at once as there are cores; each alone is deterministic.
    running=0
    while read -r name maxlen dict; do
        [ -n "$name" ] || continue
        [ "${built[$name]}" = 1 ] || continue
        run_target "$name" "$maxlen" "$dict" &
        running=$((running + 1))
        if [ "$running" -ge "$cores" ]; then
            wait -n 2>/dev/null || true
            running=$((running - 1))
        fi
    done <<<"$targets"
    wait
else
    echo "fuzz: $count targets, $workers process(es) each, $count_arg s"
    while read -r name maxlen dict; do
        [ -n "$name" ] || continue
        [ "${built[$name]}" = 1 ] || continue
        run_target "$name" "$maxlen" "$dict" &
    done <<<"$targets"
    wait
fi

# The check's figures are the same on every run of one commit, so it shows
# no rates; the campaign's vary, so it does.
if [ "$mode" = check ]; then
    printf '\n%-22s %9s %9s %10s %8s %9s\n' target committed replayed runs corpus findings
else
    printf '\n%-22s %7s %14s %12s %8s %9s\n' target workers executions exec/s corpus findings
fi
failed=0
unreplayed=""
for name in $names; do
    if [ "${built[$name]}" != 1 ]; then
        if [ "$mode" = check ]; then
            printf '%-22s %9s %9s %10s %8s %9s\n' "$name" - - - - "no build"
        else
            printf '%-22s %7s %14s %12s %8s %9s\n' "$name" - - - - "no build"
        fi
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
    if [ "$mode" = check ]; then
        committed=$(find "$sources/corpus/$name" -type f | wc -l)
        [ -d "$regressions/$name" ] && committed=$((committed + $(find "$regressions/$name" -type f | wc -l)))
        # libFuzzer's count of executions when it has run every input of its
        # folders, an empty one first: "#N INITED".
        replayed=$(awk '/^#[0-9]+\tINITED / { print substr($1, 2) - 1; exit }' "$logs/$name.1.log")
        printf '%-22s %9s %9s %10s %8s %9s\n' "$name" "$committed" "${replayed:--}" "$executions" "$corpus" "$result"
        if [ -n "$replayed" ] && [ "$replayed" -ne "$committed" ]; then
            unreplayed+="fuzz: $name: libFuzzer ran $replayed of its $committed committed inputs before mutating"$'\n'
            failed=1
        fi
    else
        printf '%-22s %7s %14s %12s %8s %9s\n' "$name" "$workers" "$executions" "$rate" "$corpus" "$result"
    fi
    if [ "$found" -gt 0 ] || [ "$errors" -gt 0 ]; then
        failed=1
    fi
done
if [ "$mode" = check ]; then
    echo "(committed: seed and regression inputs; replayed: those libFuzzer ran, by its own count;"
    echo " runs: inputs executed in all; corpus: inputs kept)"
else
    echo "(executions and exec/s: sums over each target's own processes; corpus: inputs kept)"
fi

status=0
if [ "$failed" -ne 0 ]; then
    echo
    printf '%s' "$unreplayed"
    for name in $names; do
        for artifact in "$findings/$name"/*; do
            [ -f "$artifact" ] && echo "fuzz: finding: $artifact (replay: $build/$name $artifact)"
        done
    done
    echo "fuzz: logs in $logs"
    echo "fuzz: fix what a finding shows, then keep it as a regression input: tests/fuzz/regressions/TARGET/"
    status=1
fi
exit $status
