#!/usr/bin/env bash
# Speed and size figures of the launchers and the bridge, as one table.
# Builds its own trees (build/bench-native, build/bench-win32, build/bench-win64),
# then measures:
#   - a launch with the real VM against the JDK's own launcher and the floor
#     (bench/jvm_floor: the same JNI calls and nothing else);
#   - the launcher's own cost with the stand-in VM, on Linux and under Wine
#     (32-bit and 64-bit);
#   - the Windows launcher with a real VM under Wine, both widths (given
#     WINDOWS_TEST_VM);
#   - the configuration scan and the option split (Google Benchmark);
#   - the Windows deliverables' sizes and imports, both widths;
#   - the bridge's two channels under Wine, both widths, against the calls
#     every query must make and against bare platform calls;
#   - real applications (scripts/setup.sh installs them): Debian's build
#     tool ant, its JavaScript shell rhino, and its Swing editor jedit (to its
#     first window, under Xvfb), each against its own script: the script, the
#     launcher, the launcher with the class-data archive launchcheck
#     --make-archive made, and (ant) that with the C1 compiler alone.
# Every ratio compares figures taken in the same run, interleaved, so the
# noise of a shared machine cancels out. ROUNDS (default 30) sets the number
# of interleaved rounds per comparison, after WARMUP (default 3) rounds.
set -eu
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"
rounds=${ROUNDS:-30}
warmup=${WARMUP:-3}
jobs=$(nproc)
native=build/bench-native
log=$root/build/bench.log
mkdir -p build
: >"$log"

step() { echo "== $*" >&2; }
quiet() { "$@" >>"$log" 2>&1 || { echo "failed: $* (see $log)" >&2; tail -20 "$log" >&2; exit 1; }; }

step "building $native"
quiet cmake -S . -B $native -DCMAKE_BUILD_TYPE=Release -DCMAKE_CXX_COMPILER=g++ -DCMAKE_C_COMPILER=gcc
quiet cmake --build $native -j "$jobs" --target conlauncher launchcheck standin_vm jvm_floor run_pairs bench_classes hot_routines
# A Windows bench tree per width: build/bench-win32, build/bench-win64.
windows_targets="conlauncher guilauncher standin_vm jvm_floor run_pairs"
[ -f bridge/CMakeLists.txt ] && windows_targets="$windows_targets pageloom2_win32 bridge_rate"
[ -f tests/bridge/CMakeLists.txt ] && windows_targets="$windows_targets bridge_dictionary_standin"
for width in win32 win64; do
    case $width in win32) toolchain=mingw-i686 ;; win64) toolchain=mingw-x86_64 ;; esac
    step "building build/bench-$width"
    quiet cmake -S . -B build/bench-$width -DCMAKE_TOOLCHAIN_FILE="$root/cmake/$toolchain.cmake" \
        -DCMAKE_BUILD_TYPE=MinSizeRel
    # shellcheck disable=SC2086
    quiet cmake --build build/bench-$width -j "$jobs" --target $windows_targets
done

jdk=$(sed -n 's/^JDK_HOME:PATH=//p' $native/CMakeCache.txt)
libjvm=$jdk/lib/server/libjvm.so
nb=$root/$native/bench
classes=$nb/classes

# One row of the table: what, figure, reference, ratio, target, met.
rows=()
row() { rows+=("$(printf '%s\t%s\t%s\t%s\t%s\t%s' "$@")"); }

# Runs one measuring program, its standard output in $result. $reason keeps
# the first line of what it wrote (standard error first), for rows that then
# get no figure from it.
measure() {
    local errors=$root/build/bench.err status=0
    result=$("$@" 2>"$errors") || status=$?
    result=${result//$'\r'/}
    cat "$errors" >>"$log"
    reason=$(tr -d '\r' <"$errors" | sed -n '/[^[:space:]]/{p;q}')
    [ -n "$reason" ] || reason=$(sed -n '/[^[:space:]]/{p;q}' <<<"$result")
    [ -n "$reason" ] || reason="$(basename "$1") ended with status $status and wrote nothing"
    rm -f "$errors"
}
# Are all of these positive numbers?
figures() {
    local v
    for v in "$@"; do
        [[ $v =~ ^[0-9]*[.]?[0-9]+([eE][-+]?[0-9]+)?$ ]] || return 1
        awk -v v="$v" 'BEGIN { exit !(v > 0) }' || return 1
    done
}
# A row whose measurement ran but gave no figure: never a goal met.
unmeasured_row() { row "$1" "not measured: $reason" - - "$2" no; }
# A row comparing figure with reference, FIGURE and REFERENCE as shown,
# A / B the ratio; TARGET "<= X" or -.
#   ratio_row WHAT FIGURE REFERENCE A B TARGET
ratio_row() {
    local r met=-
    if ! figures "$4" "$5"; then
        unmeasured_row "$1" "$6"
        return
    fi
    r=$(ratio "$4" "$5")
    [ "$6" = - ] || met=$(le "$r" "${6#<= }")
    row "$1" "$2" "$3" "$r" "$6" "$met"
}
# Is a <= b (or a >= b) in floating point?
le() { awk -v a="$1" -v b="$2" 'BEGIN { exit !(a <= b) }' && echo yes || echo no; }
ge() { awk -v a="$1" -v b="$2" 'BEGIN { exit !(a >= b) }' && echo yes || echo no; }
ratio() { awk -v a="$1" -v b="$2" 'BEGIN { printf "%.3f", a / b }'; }
# Field N (2 wall, 3 CPU, 4 peak) of LABEL in run_pairs output.
field() { awk -v l="$2" -v n="$3" '$1 == l { print $n }' <<<"$1"; }

# A launch folder: the launcher copied beside its configuration file.
launch_folder() {
    local folder=$1 launcher=$2 newline=$3 library=$4
    mkdir -p "$folder"
    cp "$launcher" "$folder/"
    printf "java_jvmpath=%s${newline}java_options=-Djava.class.path=%s${newline}java_mainclass=%s${newline}" \
        "$library" "$5" "$6" >"$folder/conlauncher.properties"
}

# Rows comparing the first label of a run_pairs result with another one.
compare_rows() {
    local result=$1 what=$2 subject=$3 reference=$4 wall_target=$5 cpu=$6 peak_target=$7
    local a b
    [ "$wall_target" = - ] || wall_target="<= $wall_target"
    a=$(field "$result" "$subject" 2); b=$(field "$result" "$reference" 2)
    ratio_row "$what: wall, $subject / $reference" "$a ms" "$b ms" "$a" "$b" "$wall_target"
    if [ "$cpu" = cpu ]; then
        a=$(field "$result" "$subject" 3); b=$(field "$result" "$reference" 3)
        ratio_row "$what: CPU, $subject / $reference" "$a ms" "$b ms" "$a" "$b" -
    fi
    if [ "$peak_target" != none ]; then
        [ "$peak_target" = - ] || peak_target="<= $peak_target"
        a=$(field "$result" "$subject" 4); b=$(field "$result" "$reference" 4)
        ratio_row "$what: peak RSS, $subject / $reference" "$a KiB" "$b KiB" "$a" "$b" "$peak_target"
    fi
}

# 1. Launch with the real VM.
step "launch with the real VM, $rounds rounds"
# The class path relative to the launcher's folder, which it starts in: the
# option text splits at blanks, and the checkout's folder may hold some.
launch_folder "$nb/launch-jvm" $native/launcher/conlauncher '\n' "$libjvm" ../classes BenchMain
measure "$nb/run_pairs" "$rounds" "$warmup" \
    conlauncher "$nb/launch-jvm/conlauncher" :: \
    java "$jdk/bin/java" -cp "$classes" BenchMain :: \
    floor "$nb/jvm_floor" "$libjvm" BenchMain "-Djava.class.path=$classes"
compare_rows "$result" "launch, real VM" conlauncher floor 1.01 cpu -
compare_rows "$result" "launch, real VM" conlauncher java 1.00 cpu 1.00

# 1b. A real application: Debian's build tool, through its own script and
# through the launcher. Its script starts a launcher class that loads the
# tool's jars in a class loader of its own, whose classes no archive holds;
# the launcher's folder puts every jar on java.class.path instead, and an
# adapter main hands the tool the build file (main receives null).
ant_rows() {
    local what="build tool (Debian's ant)" home=/usr/share/ant folder=$nb/launch-ant
    if [ ! -f $home/lib/ant.jar ] || [ ! -x /usr/bin/ant ]; then
        reason="ant is not installed (scripts/setup.sh installs it)"
        unmeasured_row "$what: wall, archive / ant-script" "<= 0.80"
        return
    fi
    step "$what, $rounds rounds"
    rm -rf "$folder"
    mkdir -p "$folder/lib"
    quiet "$jdk/bin/javac" -cp $home/lib/ant.jar:$home/lib/ant-launcher.jar -d "$folder/adapter" bench/BuildToolMain.java
    quiet "$jdk/bin/jar" --create --file "$folder/lib/ant-main.jar" -C "$folder/adapter" .
    rm -rf "$folder/adapter"
    cp bench/build.xml "$folder/"
    local common="-Dant.home=$home -Dant.library.dir=$home/lib -Djava.security.manager=allow"
    common="$common -Dbench.buildfile=build.xml"
    common="$common -Djava.class.path=lib/ant-main.jar:$home/lib/ant-launcher.jar:$home/lib/ant.jar"
    local name options
    for name in plain archive c1; do
        cp $native/launcher/conlauncher "$folder/ant-$name"
        case $name in
            plain) options=$common ;;
            archive) options="-XX:SharedArchiveFile=ant.jsa $common" ;;
            c1) options="-XX:SharedArchiveFile=ant.jsa -XX:TieredStopAtLevel=1 $common" ;;
        esac
        printf 'java_jvmpath=%s\njava_options=%s\njava_mainclass=BuildToolMain\n' "$libjvm" "$options" \
            >"$folder/ant-$name.properties"
    done
    # The documented step makes the archive, from the launcher's own start.
    quiet $native/launchcheck/launchcheck --make-archive "$folder/ant-archive"
    local used
    used=$($native/launchcheck/launchcheck "$folder/ant-archive" | sed -n 's/^  used: //p')
    measure "$nb/run_pairs" "$rounds" "$warmup" \
        ant-script /usr/bin/ant -f "$folder/build.xml" :: \
        launcher "$folder/ant-plain" :: \
        archive "$folder/ant-archive" :: \
        archive+C1 "$folder/ant-c1"
    compare_rows "$result" "$what" archive ant-script 0.80 cpu -
    compare_rows "$result" "$what" launcher ant-script - none -
    compare_rows "$result" "$what" archive launcher - none none
    compare_rows "$result" "$what" archive+C1 archive - cpu -
    row "  the archive, as launchcheck judges it" "$(stat -c %s "$folder/ant.jsa" 2>/dev/null || echo 0) B" \
        - - "used" "$(case $used in yes*) echo yes ;; *) echo "no: $used" ;; esac)"
}
ant_rows

# The rows of an application against its own script: its launchers (plain
# and with the archive) in FOLDER, already configured, and the archive made
# by the documented step, from app-train where there is one.
#   app_rows WHAT FOLDER ARCHIVE SCRIPT-LABEL SCRIPT [ARG...]
app_rows() {
    local what=$1 folder=$2 archive=$3 label=$4 used trainer=app-archive
    shift 4
    [ ! -f "$folder/app-train" ] || trainer=app-train
    quiet $native/launchcheck/launchcheck --make-archive "$folder/$trainer"
    used=$($native/launchcheck/launchcheck "$folder/app-archive" | sed -n 's/^  used: //p')
    measure "$nb/run_pairs" "$rounds" "$warmup" \
        "$label" "$@" :: \
        launcher "$folder/app-plain" :: \
        archive "$folder/app-archive"
    compare_rows "$result" "$what" archive "$label" - cpu -
    compare_rows "$result" "$what" launcher "$label" - none -
    compare_rows "$result" "$what" archive launcher - none none
    row "  the archive, as launchcheck judges it" "$(stat -c %s "$folder/$archive" 2>/dev/null || echo 0) B" \
        - - "used" "$(case $used in yes*) echo yes ;; *) echo "no: $used" ;; esac)"
}

# Two launchers in FOLDER, app-plain and app-archive, of one main class and
# these options (the archive's named first in app-archive's).
#   app_launchers FOLDER ARCHIVE MAIN OPTIONS
app_launchers() {
    local folder=$1 archive=$2 main=$3 options=$4 name
    for name in plain archive; do
        cp $native/launcher/conlauncher "$folder/app-$name"
        [ $name = plain ] || options="-XX:SharedArchiveFile=$archive $options"
        printf 'java_jvmpath=%s\njava_options=%s\njava_mainclass=%s\n' "$libjvm" "$options" "$main" \
            >"$folder/app-$name.properties"
    done
}

# 1c. A scripting language: Debian's JavaScript shell, a short script
# through its own script and through the launcher (an adapter main hands
# the shell the script).
script_rows() {
    local what="scripting language (Debian's rhino)" folder=$nb/launch-rhino
    local jars=/usr/share/java/js.jar:/usr/share/java/jline.jar
    if [ ! -f /usr/share/java/js.jar ] || [ ! -x /usr/bin/rhino ]; then
        reason="rhino is not installed (scripts/setup.sh installs it)"
        unmeasured_row "$what: wall, archive / rhino-script" -
        return
    fi
    step "$what, $rounds rounds"
    rm -rf "$folder"
    mkdir -p "$folder/lib"
    quiet "$jdk/bin/javac" -cp $jars -d "$folder/adapter" bench/ScriptMain.java
    quiet "$jdk/bin/jar" --create --file "$folder/lib/script-main.jar" -C "$folder/adapter" .
    rm -rf "$folder/adapter"
    cp bench/bench.js "$folder/"
    app_launchers "$folder" rhino.jsa ScriptMain \
        "-Dbench.script=bench.js -Djava.class.path=lib/script-main.jar:$jars"
    app_rows "$what" "$folder" rhino.jsa rhino-script /usr/bin/rhino "$folder/bench.js"
}
script_rows

# 1d. A program with a window: Debian's Swing editor, timed to its first
# window under Xvfb: an agent (bench/FirstWindow.java) ends each start when
# a window shows, given to the editor's script through JAVA_TOOL_OPTIONS and
# to the launcher in its options.
editor_rows() {
    local what="Swing editor to its first window (Debian's jedit)" folder=$nb/launch-jedit
    local jar=/usr/share/jedit/jedit.jar display xvfb
    if [ ! -f $jar ] || [ ! -x /usr/bin/jedit ] || ! command -v Xvfb >/dev/null; then
        reason="jedit or Xvfb is not installed (scripts/setup.sh installs them)"
        unmeasured_row "$what: wall, archive / jedit-script" -
        return
    fi
    step "$what, $rounds rounds"
    rm -rf "$folder"
    mkdir -p "$folder/lib"
    quiet "$jdk/bin/javac" -cp $jar -d "$folder/adapter" bench/EditorMain.java bench/FirstWindow.java
    printf 'Premain-Class: FirstWindow\n' >"$folder/agent.mf"
    quiet "$jdk/bin/jar" --create --file "$folder/lib/first-window.jar" --manifest "$folder/agent.mf" \
        -C "$folder/adapter" FirstWindow.class
    quiet "$jdk/bin/jar" --create --file "$folder/lib/editor-main.jar" -C "$folder/adapter" .
    rm -rf "$folder/adapter" "$folder/agent.mf"
    app_launchers "$folder" jedit.jsa EditorMain \
        "-javaagent:lib/first-window.jar -Djava.class.path=lib/editor-main.jar:$jar"
    # The same archive and class path, the adapter watching for the window.
    cp $native/launcher/conlauncher "$folder/app-train"
    printf 'java_jvmpath=%s\njava_options=%s\njava_mainclass=EditorMain\n' "$libjvm" \
        "-XX:SharedArchiveFile=jedit.jsa -Dbench.watch=yes -Djava.class.path=lib/editor-main.jar:$jar" \
        >"$folder/app-train.properties"
    # A display of its own, the first free number from 90.
    display=90
    while [ -e /tmp/.X$display-lock ] || [ -e /tmp/.X11-unix/X$display ]; do display=$((display + 1)); done
    Xvfb :$display -screen 0 1280x1024x24 -nolisten tcp >>"$log" 2>&1 &
    xvfb=$!
    # A failed step ends the script: the display goes with it.
    trap "kill $xvfb 2>/dev/null" EXIT
    local i
    for i in $(seq 50); do [ -e /tmp/.X11-unix/X$display ] && break; sleep 0.1; done
    DISPLAY=:$display app_rows "$what" "$folder" jedit.jsa jedit-script \
        /usr/bin/env "JAVA_TOOL_OPTIONS=-javaagent:$folder/lib/first-window.jar" /usr/bin/jedit \
        -nosplash -noserver -nosettings
    kill $xvfb
    wait $xvfb 2>/dev/null || true
    trap - EXIT
}
editor_rows

# 2. The hot routines.
step "configuration scan and option split"
measure "$nb/hot_routines" --benchmark_format=csv --benchmark_repetitions=10 --benchmark_min_time=0.05 \
    --benchmark_enable_random_interleaving=true --benchmark_report_aggregates_only=true
csv=$result
# Median CPU time in nanoseconds of one benchmark.
cpu_ns() {
    awk -F, -v n="\"BM_$1_median\"" '$1 == n {
        f = $4; u = $5; gsub(/"/, "", u)
        if (u == "us") f *= 1e3; else if (u == "ms") f *= 1e6; else if (u == "s") f *= 1e9
        print f }' <<<"$csv"
}
gbps() { awk -v b="$1" -v t="$2" 'BEGIN { printf "%.2f", b / t }'; }
scan=$(cpu_ns loadJvmArguments); read_ns=$(cpu_ns readConfigFile); search=$(cpu_ns fillLaunchSettings)
what="loadJvmArguments, 40960 B, keys at the end"
if figures "$scan" "$read_ns"; then
    row "$what" "$(gbps 40960 "$scan") GB/s" \
        "fopen+fread+fclose $(gbps 40960 "$read_ns") GB/s" "$(ratio "$scan" "$read_ns")" ">= 1 GB/s" \
        "$(ge "$(gbps 40960 "$scan")" 1)"
else
    unmeasured_row "$what" ">= 1 GB/s"
fi
what="  of it the three key searches, in memory"
if figures "$search"; then
    row "$what" "$(gbps 40960 "$search") GB/s" - - - -
else
    unmeasured_row "$what" -
fi
reset=$(cpu_ns optionTextReset); both=$(cpu_ns resetAndBuildVmOptions)
split=$(awk -v a="$both" -v b="$reset" 'BEGIN { print a - b }')
what="buildVmOptions, 4095 B, 128 words (reset subtracted)"
if figures "$reset" "$both" "$split"; then
    row "$what" "$(gbps 4095000 "$split") MB/s" \
        "4 KiB reset $(printf '%.0f' "$reset") ns" "$(ratio "$split" "$reset")" ">= 500 MB/s" \
        "$(ge "$(gbps 4095000 "$split")" 500)"
else
    unmeasured_row "$what" ">= 500 MB/s"
fi

# 3. The launcher's own cost with the stand-in VM, Linux then Wine.
step "stand-in VM on Linux, $rounds rounds"
standin=$root/$native/tests/standin/standin_vm.so
launch_folder "$nb/launch-standin" $native/launcher/conlauncher '\n' "$standin" app.jar org.example.Main
measure "$nb/run_pairs" "$rounds" "$warmup" \
    conlauncher "$nb/launch-standin/conlauncher" :: \
    floor "$nb/jvm_floor" "$standin" org/example/Main -Djava.class.path=app.jar
compare_rows "$result" "stand-in VM, Linux" conlauncher floor 1.10 cpu -

# Windows paths of files on the Linux side: the prefix's drive C: or else
# drive Z:, which shows the whole Linux tree.
winpath() {
    local path=$1
    case $path in
        "${WINEPREFIX:-/-}/drive_c/"*) path=C:${path#"$WINEPREFIX/drive_c"} ;;
        *) path=Z:$path ;;
    esac
    printf '%s' "$path" | tr / '\\'
}

# The Windows launcher with a real VM under Wine, against the floor built for
# the same Windows: one folder as a user ships it, both programs started in
# it with the same VM library, options and class. Needs WINDOWS_TEST_VM.
#   real_vm_wine_rows WORK WIDTH LOADER
# WORK: the Windows work folder holding conlauncher.exe, jvm_floor.exe and
# run_pairs.exe; WIDTH: the VM of WINDOWS_TEST_VM to use (win32, win64);
# LOADER: the Wine loader for that width.
real_vm_wine_rows() {
    local work=$1 subfolder=$2 loader=$3
    local what="launch, real VM ($subfolder), Wine" vm=${WINDOWS_TEST_VM:-}/$subfolder/jvm.dll
    if [ -z "${WINDOWS_TEST_VM:-}" ] || [ ! -f "$vm" ]; then
        row "$what: wall, conlauncher / floor" "not measured: give WINDOWS_TEST_VM=DIR" - - "<= 1.02" -
        return
    fi
    step "real VM ($subfolder) under Wine, $rounds rounds"
    local folder=$work/launch-realvm
    rm -rf "$folder"
    mkdir -p "$folder/jre/bin"
    cp "$vm" "$folder/jre/bin/jvm.dll"
    chmod u+w "$folder/jre/bin/jvm.dll"
    cp "$work/conlauncher.exe" "$folder/"
    "$jdk/bin/javac" --release 8 -d "$folder/classes" bench/BenchMain.java
    local options="-Davian.bootstrap=jvm.dll -Djava.class.path=classes"
    printf 'java_jvmpath=jre\\bin\\jvm.dll\r\njava_options=%s\r\njava_mainclass=BenchMain\r\n' \
        "$options" >"$folder/conlauncher.properties"
    # Started in the folder, so that the floor resolves the same relative paths.
    # shellcheck disable=SC2086
    measure in_folder "$folder" "$loader" "$work/run_pairs.exe" "$rounds" "$warmup" \
        conlauncher "$(winpath "$folder/conlauncher.exe")" :: \
        floor "$(winpath "$work/jvm_floor.exe")" 'jre\bin\jvm.dll' BenchMain $options
    compare_rows "$result" "$what" conlauncher floor 1.02 cpu none
}

in_folder() { (cd "$1" && shift && "$@"); }

# The Windows rows of one width: stand-in launch, real VM, sizes and imports,
# bridge.
windows_rows() {
    local width=$1 bits tree wb objdump dll result
    case $width in win32) bits=32 objdump=i686-w64-mingw32-objdump ;;
                   win64) bits=64 objdump=x86_64-w64-mingw32-objdump ;; esac
    tree=$root/build/bench-$width
    (
    export LAUNCHER_WINE_ARCH=$width
    # The rig first: the environment then names the display a fresh rig made.
    bash scripts/wine-rig.sh start
    # shellcheck source=wine-env.sh
    . scripts/wine-env.sh
    wine=$LAUNCHER_WINE
    # The programs run from the prefix's drive C:, where Windows reads plain
    # names whatever the checkout's folder is called.
    wb=$WINEPREFIX/drive_c/bench
    rm -rf "$wb"
    mkdir -p "$wb"
    cp "$tree/launcher/conlauncher.exe" "$tree/bench/run_pairs.exe" "$tree/bench/jvm_floor.exe" "$wb/"

    step "stand-in VM under $bits-bit Wine, $rounds rounds"
    mkdir -p "$wb/launch-standin"
    cp "$tree/tests/standin/standin_vm.dll" "$wb/launch-standin/"
    dll=$(winpath "$wb/launch-standin/standin_vm.dll")
    launch_folder "$wb/launch-standin" "$wb/conlauncher.exe" '\r\n' "$dll" app.jar org.example.Main
    measure "$wine" "$wb/run_pairs.exe" "$rounds" "$warmup" \
        conlauncher "$(winpath "$wb/launch-standin/conlauncher.exe")" :: \
        floor "$(winpath "$wb/jvm_floor.exe")" "$dll" org/example/Main -Djava.class.path=app.jar
    compare_rows "$result" "stand-in VM, Wine $bits-bit" conlauncher floor 1.10 cpu none

    real_vm_wine_rows "$wb" "$width" "$wine"

    step "$bits-bit Windows deliverables"
    size_rows "$objdump" "$tree/launcher/guilauncher.exe" 52
    size_rows "$objdump" "$tree/launcher/conlauncher.exe" 52
    size_rows "$objdump" "$tree/bridge/pageloom2_win32.dll" 48

    if [ -x "$tree/bench/bridge_rate.exe" ] && [ -x "$tree/tests/bridge/bridge_dictionary_standin.exe" ]; then
        step "bridge under $bits-bit Wine"
        cp "$tree/bench/bridge_rate.exe" "$tree/bridge/pageloom2_win32.dll" \
            "$tree/tests/bridge/bridge_dictionary_standin.exe" "$wb/"
        SORVIK_STANDIN_LOG=$(winpath "$wb/standin.log") measure "$wine" "$wb/bridge_rate.exe" \
            "$(winpath "$wb/pageloom2_win32.dll")" "$(winpath "$wb/bridge_dictionary_standin.exe")" \
            "$(winpath "$wb/jvm_floor.exe")" "$rounds" 100
        rm -f "$wb/standin.log"
        qps() { awk -v l="$1" '$1 == l { print $3 }' <<<"$result"; }
        secs() { awk -v l="$1" '$1 == l { print $2 }' <<<"$result"; }
        ratio_row "bridge message channel, Wine $bits-bit: bridge / the calls every query makes" \
            "$(qps message-bridge) q/s" "$(qps message-handoff) q/s" \
            "$(secs message-bridge)" "$(secs message-handoff)" "<= 1.15"
        ratio_row "  the calls every query makes / bare SendMessageA" \
            "$(qps message-handoff) q/s" "$(qps message-bare) q/s" \
            "$(secs message-handoff)" "$(secs message-bare)" -
        ratio_row "bridge start channel, Wine $bits-bit: bridge / bare WinExec" \
            "$(qps start-bridge) q/s" "$(qps start-bare) q/s" \
            "$(secs start-bridge)" "$(secs start-bare)" -
    else
        row "bridge message channel, Wine $bits-bit" "not measured" - - "<= 1.15" -
    fi
    printf '%s\n' "${rows[@]}" >"$tree/rows"
    )
    # The rows were gathered in a subshell, which keeps the rig's environment.
    mapfile -t rows <"$tree/rows"
}

# Size, strip state and imports of one Windows file.
system_dlls=" kernel32.dll user32.dll gdi32.dll advapi32.dll shell32.dll msvcrt.dll ntdll.dll "
size_rows() {
    local objdump=$1 file=$2 limit_kib=$3 name size imports foreign stripped
    name=$(basename "$file")
    if [ ! -f "$file" ]; then
        row "$name: size" "not built" - - "<= $limit_kib KiB" no
        return
    fi
    size=$(stat -c %s "$file")
    stripped=yes
    "$objdump" -f "$file" | grep -q HAS_SYMS && stripped=no
    row "$name ($bits-bit): size, stripped=$stripped" "$size B" "$((limit_kib * 1024)) B" \
        "$(ratio "$size" $((limit_kib * 1024)))" "<= $limit_kib KiB, stripped" \
        "$( [ "$(le "$size" $((limit_kib * 1024)))" = yes ] && [ $stripped = yes ] && echo yes || echo no)"
    imports=$("$objdump" -p "$file" | awk '/DLL Name:/ { printf "%s ", $3 }')
    foreign=""
    for d in $imports; do
        case "$system_dlls" in *" $(tr 'A-Z' 'a-z' <<<"$d") "*) ;; *) foreign="$foreign $d" ;; esac
    done
    row "  imports" "${imports% }" - - "system DLLs only" "$([ -z "$foreign" ] && echo yes || echo "no:$foreign")"
}

windows_rows win32
windows_rows win64

echo
{
    printf 'what\tfigure\treference\tratio\ttarget\tmet\n'
    printf '%s\n' "${rows[@]}"
} | column -t -s $'\t'
echo
echo "median of $rounds interleaved rounds after $warmup warm-up rounds; JDK $jdk; $(nproc) CPUs, load $(cut -d' ' -f1-3 /proc/loadavg)"
# A figure that should be there and is not fails the run, once the table is out.
missing=$(printf '%s\n' "${rows[@]}" | awk -F'\t' '($2 ~ /^not measured: / || $2 == "not built") && $6 == "no"' | wc -l)
if [ "$missing" -gt 0 ]; then
    echo "bench: $missing row(s) without their figure (log: $log)" >&2
    exit 1
fi
