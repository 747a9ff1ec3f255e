#!/usr/bin/env bash
# The archive's README.txt tried step by step under Wine with the archive's
# files alone and the Windows test VM, unpacked in a folder whose name holds
# a blank and a letter outside ASCII, into an application folder with a
# blank: stamp the copies, write the configuration from the sample, check,
# start. The same application in a folder with a letter outside ASCII ends
# as the check says it will. Then the stack of main: the check's verdict on
# -Xss past the reserve, the start it predicts, and the same folder stamped
# --stack-size 64m completing the deep recursion. Last, the guide's own
# steps from the archive, each as its page writes it (below).
#   archive_walkthrough.sh WORK SOURCE WIDTH VM APP_JAR GUILAUNCHER CONLAUNCHER LAUNCHCHECK LAUNCHSTAMP DLL
set -eu
work=$1 source=$2 width=$3 vm=$4 jar=$5
shift 5
fail() { echo "FAIL: $*"; exit 1; }
[ -n "$vm" ] || { echo "skipped: no WINDOWS_TEST_VM"; exit 77; }
export LAUNCHER_WINE_ARCH=$width
# shellcheck source=../../scripts/wine-env.sh
. "$source/scripts/wine-env.sh"
rm -rf "$work"
mkdir -p "$work/dist"
# Under the names make dist gives them.
for name in guilauncher.exe conlauncher.exe launchcheck.exe launchstamp.exe pageloom2_win32.dll; do
    cp "$1" "$work/dist/$name"
    shift
done
cp "$source/demo/sample.properties" "$work/dist/"
# As make dist leaves it: a 64-bit runtime keeps its only VM in bin\server.
vm_folder=client
if [ "$width" = win64 ]; then
    vm_folder=server
    sed -i 's/^java_jvmpath=jre\\bin\\client\\/java_jvmpath=jre\\bin\\server\\/' "$work/dist/sample.properties"
fi
version=$(head -n 1 "$source/VERSION")
archive="$work/Unpacked Büro/launcher-$version-$width"
bash "$source/scripts/release-stage.sh" "$width" "$work/dist" "$archive" "$version" 1767225600
app="$work/My App"
win() { local p="Z:$1"; printf '%s' "${p//\//\\}"; }
# The application's folder, as a team lays it out: the runtime, the jar.
lay_out() {
    mkdir -p "$1/jre/bin/$vm_folder" "$1/lib"
    cp "$vm" "$1/jre/bin/$vm_folder/jvm.dll"
    cp "$jar" "$1/lib/app.jar"
}
lay_out "$app"
cd "$archive"

# Step 1: stamp the copies into the folder.
for pair in "guilauncher.exe viewer.exe" "conlauncher.exe viewer_c.exe"; do
    set -- $pair
    "$LAUNCHER_WINE" launchstamp.exe "$1" "$(win "$app/$2")" --product-name Viewer \
        --manifest recommended.manifest </dev/null || fail "step 1: launchstamp refused $1"
    [ -f "$app/$2" ] || fail "step 1: no $2"
done
cmp -s guilauncher.exe "$work/dist/guilauncher.exe" || fail "step 1: the archive's launcher changed"
# Step 3: the configuration from the sample (the test VM's own option, the
# application's main class); everything else as the sample has it.
configure() {
    sed -e 's/^java_options=/java_options=-Davian.bootstrap=jvm.dll -Ddepth=100 /' \
        -e 's/^java_mainclass=.*/java_mainclass=org.example.shipped.Recursing/' \
        sample.properties >"$1/viewer.properties"
}
configure "$app"
# The check's report, its CRs dropped, and its status.
check() {
    status=0
    "$LAUNCHER_WINE" launchcheck.exe "$@" </dev/null >"$work/check.txt" || status=$?
    report=$(tr -d '\r' <"$work/check.txt")
}
# Step 4: the check says status 0.
check "$(win "$app/viewer.exe")"
[ "$status" = 0 ] || { echo "$report"; fail "step 4: the check ends with status $status"; }
grep -q "^  failure box: shown when its output goes nowhere" <<<"$report" ||
    { echo "$report"; fail "step 4: the check tells no failure box"; }
# Step 5: the console copy runs main in its folder.
run() {
    local folder=${1:-$app}
    rm -f "$folder/recursing.txt"
    status=0
    (cd "$folder" && "$LAUNCHER_WINE" viewer_c.exe </dev/null >"$work/out.txt" 2>"$work/err.txt") || status=$?
    recorded=$(cat "$folder/recursing.txt" 2>/dev/null || echo '<absent>')
}
run
[ "$status" = 0 ] || fail "step 5: viewer_c.exe ends with status $status: $(head -c 2000 "$work/err.txt")"
[ "$recorded" = "reached 100" ] || fail "step 5: main recorded $recorded"
echo "ok: $width: README.txt's steps from the archive alone: stamped, checked (status 0), main ran"

# The same application in a folder named with a letter outside ASCII (in
# the ANSI code page): the launcher ends with the status the check names.
other="$work/Mein Büro"
cp -r "$app" "$other"
check "$(win "$other/viewer_c.exe")"
checked=$status
run "$other"
[ "$status" = "$checked" ] || { echo "$report"; fail "in $other the check says status $checked, the launcher ends with $status"; }
echo "ok: $width: in a folder named Mein Büro the check says status $checked and the launcher ends with it (main recorded $recorded)"

# -Xss64m past the 2 MiB reserve: the check's verdict, and the start it predicts.
sed -i 's/-Ddepth=100 /-Xss64m -Ddepth=100000 /' "$app/viewer.properties"
check --no-dry-run "$(win "$app/viewer_c.exe")"
grep -qF "reserve in the launcher's header: 2 MiB (2097152 bytes)" <<<"$report" ||
    { echo "$report"; fail "the check tells another reserve"; }
grep -qF "give main that stack with launchstamp --stack-size 64m (make dist STACK_SIZE=64m)" <<<"$report" ||
    { echo "$report"; fail "the check's advice names no launchstamp --stack-size"; }
# With the dry run, the VM's failure at its first calls is the status.
check "$(win "$app/viewer_c.exe")"
[ "$status" = 5 ] || { echo "$report"; fail "-Xss64m past the reserve: the check says status $status, not 5"; }
grep -q "lacks Class.forName" <<<"$report" && { echo "$report"; fail "the check blames the class library"; }
check_status=$status
run
[ "$status" != 0 ] || fail "-Xss64m with the 2 MiB reserve: status 0, main recorded $recorded"
plain_status=$status plain_recorded=$recorded
# Stamped with the deeper stack, the same folder completes.
"$LAUNCHER_WINE" launchstamp.exe conlauncher.exe "$(win "$app/viewer_c.exe")" --product-name Viewer \
    --manifest recommended.manifest --stack-size 64m </dev/null || fail "launchstamp --stack-size refused"
check --no-dry-run "$(win "$app/viewer_c.exe")"
grep -qF "reserve in the launcher's header: 64 MiB (67108864 bytes)" <<<"$report" ||
    { echo "$report"; fail "stamped --stack-size 64m, the check tells another reserve"; }
run
[ "$status" = 0 ] && [ "$recorded" = "reached 100000" ] ||
    fail "stamped --stack-size 64m: status $status, main recorded $recorded"
[ "$plain_status" = "$check_status" ] || fail "-Xss64m past the reserve: the check says $check_status, the launcher ends with $plain_status"
echo "ok: $width: -Xss64m, 2 MiB reserve: check and launcher status $plain_status, main recorded $plain_recorded; stamped --stack-size 64m: status 0, reached 100000"

# The guide's "From the release archive" (guide/shipping-windows.txt), each
# step as the page writes it, its commands taken from the page: the archive
# unpacked in a folder named in two scripts with blanks, the team's icon and
# the manifest started from the archive's beside the tools, the copies
# stamped into a folder of its own, signed with osslsigncode, configured,
# checked against the page's sample report, started.
guide_archive="$work/Büro 日本 Tools/launcher-$version-$width"
bash "$source/scripts/release-stage.sh" "$width" "$work/dist" "$guide_archive" "$version" 1767225600
page=$guide_archive/guide/shipping-windows.txt
guide_app="$work/Guide App"
lay_out "$guide_app"
cd "$guide_archive"
# The step's lines, from its number to the next step's.
step() { sed -n "/^$1\\. \\*\\*/,/^$(($1 + 1))\\. \\*\\*/p" "$page"; }
# Step 3: the team's icon and manifest, then the page's commands, their ^
# continuations joined, into this folder's place of "C:\My App".
bash "$source/tests/format/make_icon.sh" app.ico 16 32
cp recommended.manifest app.manifest
stamps=$(step 3 | sed -n '/^   ```$/,/^   ```$/p' | grep -v '```' | sed 's/^ *//' |
    sed -e ':a' -e '/\^$/{N;s/ *\^\n */ /;ba' -e '}')
[ "$(grep -c '^launchstamp ' <<<"$stamps")" = 2 ] || fail "guide step 3: not two launchstamp commands: $stamps"
app_win=$(win "$guide_app")
while read -r command; do
    eval "set -- ${command#launchstamp }"
    args=()
    for a in "$@"; do args+=("${a//C:\\My App/$app_win}"); done
    "$LAUNCHER_WINE" launchstamp.exe "${args[@]}" </dev/null || fail "guide step 3: refused: $command"
done <<<"$stamps"
[ -f "$guide_app/viewer.exe" ] && [ -f "$guide_app/viewer_c.exe" ] || fail "guide step 3: no viewer.exe and viewer_c.exe"
# The bridge DLL: the version block only.
"$LAUNCHER_WINE" launchstamp.exe pageloom2_win32.dll "$app_win\\pageloom2_win32.dll" --product-name Viewer \
    --product-version 1.2 </dev/null || fail "guide step 3: the bridge DLL's version block refused"
# Step 4: the page's osslsigncode line, in the folder, for both programs,
# with a throwaway certificate; then stamping the signed file is refused.
sign=$(step 4 | tr '\n' ' ' | grep -oE '`osslsigncode sign [^`]*`' | tr -d '`' | tr -s ' ')
[ -n "$sign" ] || fail "guide step 4: no osslsigncode line"
openssl req -x509 -newkey rsa:2048 -nodes -days 2 -subj "/CN=Example Ltd" \
    -keyout "$guide_app/key.pem" -out "$guide_app/cert.pem" >/dev/null 2>&1
for program in viewer.exe viewer_c.exe; do
    (cd "$guide_app" && eval "${sign//viewer.exe/$program}") >/dev/null ||
        fail "guide step 4: $sign failed for $program"
    osslsigncode verify -CAfile "$guide_app/cert.pem" -in "$guide_app/$program" >/dev/null 2>&1 ||
        fail "guide step 4: $program is not signed after the page's line"
done
rm -f "$guide_app/key.pem" "$guide_app/cert.pem"
refused=0
"$LAUNCHER_WINE" launchstamp.exe "$app_win\\viewer_c.exe" "$app_win\\again.exe" --product-name X </dev/null \
    >/dev/null 2>"$work/err.txt" || refused=$?
[ "$refused" = 1 ] && [ ! -f "$guide_app/again.exe" ] &&
    grep -qF "cannot be stamped: it is signed, and stamping would break the signature: stamp first, then sign" "$work/err.txt" ||
    fail "guide step 4: stamping the signed file: status $refused, $(cat "$work/err.txt")"
# Step 5: the configuration from the sample, as step 3 of the read-me.
configure "$guide_app"
# Step 6: the check says status 0, and its "Launcher" part holds each line
# of the page's sample report (the file as this folder names it, the width
# as this archive's).
check "$app_win\\viewer.exe"
[ "$status" = 0 ] || { echo "$report"; fail "guide step 6: the check ends with status $status"; }
sample=$(step 6 | sed -n '/^   ```$/,/^   ```$/p' | grep -v '```' | sed 's/^   //')
[ -n "$sample" ] || fail "guide step 6: no sample report"
while IFS= read -r line; do
    case $line in
        # The folder as the launcher's own name gives it: the short form
        # where the build tree's path holds letters outside the code page.
        "  file: "*)
            grep -q '^  file: .*\\viewer\.exe$' <<<"$report" ||
                { echo "$report"; fail "guide step 6: the report names no viewer.exe"; }
            continue ;;
        "  width: "*) continue ;;
    esac
    grep -qxF -- "$line" <<<"$report" || { echo "$report"; fail "guide step 6: the report lacks the page's line [$line]"; }
done <<<"$sample"
grep -qxF "  since signing: unchanged (the file's SHA-256 digest is the signed one)" <<<"$report" ||
    { echo "$report"; fail "guide step 6: the check does not see the signature of step 4"; }
# Step 7: the console copy starts main, and the windowed one the same.
run "$guide_app"
[ "$status" = 0 ] && [ "$recorded" = "reached 100" ] ||
    fail "guide step 7: viewer_c.exe ends with status $status, main recorded $recorded: $(head -c 2000 "$work/err.txt")"
rm -f "$guide_app/recursing.txt"
status=0
(cd "$guide_app" && "$LAUNCHER_WINE" viewer.exe </dev/null >"$work/out.txt" 2>&1) || status=$?
[ "$status" = 0 ] && [ "$(cat "$guide_app/recursing.txt" 2>/dev/null)" = "reached 100" ] ||
    fail "guide step 7: viewer.exe ends with status $status"
echo "ok: $width: the guide's steps from the archive in $guide_archive: stamped with icon, version block and manifest, signed, checked (status 0, the page's report), started"
