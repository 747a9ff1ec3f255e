#!/usr/bin/env bash
# Builds the native launcher, compiles the demo application and starts it
# through conlauncher, so that one can see the application run inside the
# launcher's own process.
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
exit "$status"
