#!/usr/bin/env bash
# Builds the native launcher, compiles the demo application and starts it
# through conlauncher, so that one can see the application run inside the
# launcher's own process. Given WINDOWS_TEST_VM (a folder holding
# win32/jvm.dll, a real 32-bit Windows Java VM), it then lays out a Windows
# application folder and starts the windowed launcher under Wine, the
# application asking a stand-in dictionary program to look a word up.
set -euo pipefail

root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"

# The build's own chatter goes to a log; it is shown only when the build fails.
mkdir -p build
log=build/demo-build.log
echo "== Building the native launcher (log: $log)"
if ! { cmake --preset native && cmake --build --preset native -j "$(nproc)"; } >"$log" 2>&1; then
    tail -30 "$log"
    exit 1
fi

# The JDK on this machine: JAVA_HOME when it is a JDK, else the one behind javac.
if [ -n "${JAVA_HOME:-}" ] && [ -x "$JAVA_HOME/bin/javac" ]; then
    jdk=$JAVA_HOME
else
    javac_path=$(command -v javac) || { echo "demo: no javac found; install a JDK or set JAVA_HOME" >&2; exit 1; }
    jdk=$(dirname "$(dirname "$(readlink -f "$javac_path")")")
fi
jvm_library=$jdk/lib/server/libjvm.so
[ -f "$jvm_library" ] || { echo "demo: no VM library at $jvm_library" >&2; exit 1; }

app=$root/build/demo/app
rm -rf "$root/build/demo"
mkdir -p "$app/classes"
"$jdk/bin/javac" -d "$app/classes" demo/src/org/example/demo/DemoApp.java

# The copy reads conlauncher.properties beside it: on Linux only a full stop
# in the file name starts an ending, so a checkout folder may hold one.
cp build/native/launcher/conlauncher "$app/conlauncher"
cat > "$app/conlauncher.properties" <<EOF
java_jvmpath=$jvm_library
java_options=-Djava.class.path=classes -Xmx64m -Ddemo.source=configuration
java_mainclass=org.example.demo.DemoApp
EOF

arguments=(-Ddemo.greeting=Hello-from-the-command-line -Xss2m)
echo
echo "== Launch configuration, $app/conlauncher.properties"
sed 's/^/  /' "$app/conlauncher.properties"
echo
echo "== Started from $PWD:"
echo "  build/demo/app/conlauncher ${arguments[*]}"
echo
echo "== What the launcher and the application print:"
echo
set +e
"$app/conlauncher" "${arguments[@]}" &
launcher_pid=$!
wait "$launcher_pid"
status=$?
set -e
echo
echo "== The shell started the launcher as process $launcher_pid; it ended with status $status."
[ "$status" -eq 0 ] || exit "$status"

echo
if [ -z "${WINDOWS_TEST_VM:-}" ]; then
    echo "== To see the Windows launcher with a real VM under Wine too: make demo WINDOWS_TEST_VM=DIR (DIR/win32/jvm.dll)"
    exit 0
fi
vm_library=$WINDOWS_TEST_VM/win32/jvm.dll
[ -f "$vm_library" ] || { echo "demo: no VM at $vm_library" >&2; exit 1; }

echo "== Building the Windows launcher, the bridge and the stand-in dictionary (log: $log)"
if ! { cmake --preset win32 -DWINDOWS_TEST_VM="$WINDOWS_TEST_VM" &&
       cmake --build --preset win32 -j "$(nproc)" --target guilauncher pageloom2_win32 bridge_dictionary_standin
     } >>"$log" 2>&1; then
    tail -30 "$log"
    exit 1
fi

# The rig first: the environment then names the display a fresh rig made.
bash scripts/wine-rig.sh start
# shellcheck source=wine-env.sh
. scripts/wine-env.sh

# The folder as a user ships it, and the dictionary program in one of its own,
# on the prefix's drive C: where Windows programs read plain names whatever
# the checkout's folder is called.
win=$WINEPREFIX/drive_c/demo
app=$win/Lexicon
dictionary=$win/Sorvik
rm -rf "$win"
mkdir -p "$app/jre/bin" "$app/classes" "$dictionary"
"$jdk/bin/javac" --release 8 -d "$app/classes" demo/src/org/example/demo/WindowsDemoApp.java \
    demo/src/org/tessal/pageloom2/ui/impl/actions/QuerySorvikAction.java
cp build/win32/launcher/guilauncher.exe "$app/lexicon.exe"
cp build/win32/bridge/pageloom2_win32.dll "$app/"
cp "$vm_library" "$app/jre/bin/jvm.dll"
cp build/win32/tests/bridge/bridge_dictionary_standin.exe "$dictionary/sorvik.exe"
chmod u+w "$app/jre/bin/jvm.dll"

dictionary_exe=$(winepath -w "$dictionary/sorvik.exe" 2>/dev/null)
printf 'java_jvmpath=jre\\bin\\jvm.dll\r\njava_options=-Davian.bootstrap=jvm.dll -Djava.class.path=classes -Ddemo.dictionary=%s\r\njava_mainclass=org.example.demo.WindowsDemoApp\r\n' \
    "$dictionary_exe" >"$app/lexicon.properties"

echo
echo "== Launch configuration, $app/lexicon.properties"
tr -d '\r' <"$app/lexicon.properties" | sed 's/^/  /'
echo
echo "== The stand-in dictionary runs and publishes its window:"
export SORVIK_STANDIN_LOG
SORVIK_STANDIN_LOG=$(winepath -w "$dictionary/received.log" 2>/dev/null)
wine "$dictionary/sorvik.exe" </dev/null >/dev/null 2>&1 &
dictionary_pid=$!
# A fresh prefix takes a while over its first window.
for _ in $(seq 600); do [ -s "$dictionary/received.log" ] && break; sleep 0.1; done
echo "  $dictionary_exe"
arguments=(-Ddemo.greeting=Hello-from-the-command-line -Ddemo.word=serendipity)
echo
echo "== Started under Wine, from $PWD:"
echo "  wine '$(winepath -w "$app/lexicon.exe" 2>/dev/null)' ${arguments[*]}"
echo
echo "== What the windowed launcher and the application print (a file: it has no console):"
echo
set +e
wine "$app/lexicon.exe" "${arguments[@]}" </dev/null >"$win/output.txt" 2>"$win/errors.txt"
status=$?
set -e
tr -d '\r' <"$win/output.txt"
echo
echo "== The launcher ended with status $status. The dictionary received:"
# copydata <pid> <dwData> <cbData> <bytes in hex>
awk '$1 == "copydata" { print $5 }' "$dictionary/received.log" | while read -r hex; do
    printf '  WM_COPYDATA: %b\n' "$(sed 's/../\\x&/g' <<<"$hex")"
done
kill "$dictionary_pid" 2>/dev/null || true
wait "$dictionary_pid" 2>/dev/null || true
exit "$status"
