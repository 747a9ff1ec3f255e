#!/usr/bin/env bash
# A release as the Java team makes one, built and checked end to end:
#   reproducible: make dist in two copies of this checkout (one in a folder
#     whose name holds a blank, an apostrophe and letters outside ASCII),
#     one after the other, gives the same bytes in every file of dist/, with
#     the default values and with the identity's values and a manifest;
#     every Windows file carries the release's time stamp (the commit's, or
#     SOURCE_DATE_EPOCH) and a correct checksum, whatever the clock says;
#   signed: a throwaway certificate and key (openssl) sign the Windows files
#     from a PKCS#12 file and from a SoftHSM token; osslsigncode verifies
#     every file; signed files are the same bytes from both folders and both
#     routes; the launch check tells the signer and sees a flipped byte; the
#     signed launchers start a real Windows VM under Wine at both widths;
#     each refusal stops make dist with its one line and dist/ unsigned;
#   released: make release in both copies (one under umask 077) gives the
#     same archives and SHA256SUMS, their members in sorted order.
#
#   bash scripts/test-release.sh VM_FOLDER [BUILT]
# BUILT, when given, is a copy of this tree made by scripts/copy-checkout.sh
# in a folder whose name holds a blank, an apostrophe and letters outside
# ASCII, built already: it serves as the second folder, and the checks take
# one build less. The copies live in build/; the ones made here are removed
# once every check has passed.
set -euo pipefail
[ $# -eq 1 ] || [ $# -eq 2 ] || { echo "usage: $0 VM_FOLDER [BUILT]" >&2; exit 2; }
built=${2:-}
root=$(cd "$(dirname "$0")/.." && pwd)
vm=$(cd "$1" && pwd)
jobs=${JOBS:-$(nproc)}
outer="$root/build/release test"
plain="$outer/plain/checkout"
odd=${built:-"$outer/josé's 日本語 folder/checkout"}
results=$outer/results
keys=$outer/keys
# The copies' one commit (scripts/copy-checkout.sh): every Windows file's time stamp.
commit_time=1767225600
failures=0

fail() { echo "FAIL: $*"; failures=$((failures + 1)); }
die() { echo "FAIL: $*"; exit 1; }
windows_files=(win32/guilauncher.exe win32/conlauncher.exe win32/launchcheck.exe win32/pageloom2_win32.dll
               win64/guilauncher.exe win64/conlauncher.exe win64/launchcheck.exe win64/pageloom2_win32.dll)

rm -rf "$outer"
bash "$root/scripts/copy-checkout.sh" "$plain"
# A copy built already (by make test, in CI) serves as the second folder.
[ -n "$built" ] || bash "$root/scripts/copy-checkout.sh" "$odd"
mkdir -p "$results" "$keys"

# make dist in a copy with the given assignments; its dist/ is kept as LABEL.
dist() {
    local place=$1 label=$2
    shift 2
    echo "== make dist $* (in $place)"
    if ! make -C "$place" dist JOBS="$jobs" "$@" >"$results/$label.log" 2>&1; then
        tail -30 "$results/$label.log"
        die "make dist failed in $place"
    fi
    rm -rf "${results:?}/$label"
    cp -R "$place/dist" "$results/$label"
}

# Every file of both trees, the same names and the same bytes.
same_trees() {
    local a=$results/$1 b=$results/$2
    if ! diff <(cd "$a" && find . -type f | sort) <(cd "$b" && find . -type f | sort) >/dev/null; then
        fail "$1 and $2 hold different files"
        return
    fi
    local differing=0
    while read -r file; do
        cmp -s "$a/$file" "$b/$file" || { echo "  differs: $file"; differing=1; }
    done < <(cd "$a" && find . -type f | sort)
    [ "$differing" -eq 0 ] && echo "  same bytes: $1 and $2 ($(cd "$a" && find . -type f | wc -l) files)" ||
        fail "$1 and $2 differ"
}

# Each Windows file of a tree: the time stamp TIME and a correct checksum,
# read by the plain copy's own tool (this checkout may have no build).
stamped() {
    local tree=$results/$1 time=$2 file line
    for file in "${windows_files[@]}"; do
        line=$(bash "$plain/scripts/pe-stamp.sh" --verify "$tree/$file" 2>&1) || fail "$1/$file: $line"
        case "$line" in
            *": time stamp $time, checksum "*" (correct)") ;;
            *) fail "$1/$file: not stamped $time: $line" ;;
        esac
    done
    echo "  time stamp $time and a correct checksum: every Windows file of $1"
}

identity=(PRODUCT_NAME='Lexicon Büro' PRODUCT_VERSION=2.5 COMPANY_NAME="Søren's Ølfabrik"
          MANIFEST=launcher/resources/recommended.manifest)

# --- Reproducible -----------------------------------------------------------
dist "$plain" plain-default
dist "$odd" odd-default
same_trees plain-default odd-default
stamped plain-default "$commit_time"

# --- Release archives -------------------------------------------------------
# make release in both copies (the second under another umask): the same
# archives and SHA256SUMS, the members in sorted order. Both copies sit on
# one file system, which may list their folders alike by chance, so the
# order is checked, not only compared.
for place in "$plain" "$odd"; do
    echo "== make release (in $place)"
    (cd "$place" && umask "$([ "$place" = "$odd" ] && echo 077 || echo 022)" &&
        make release JOBS="$jobs" >"$results/release.log" 2>&1) ||
        { tail -30 "$results/release.log"; die "make release failed in $place"; }
done
if [ "$(cd "$plain/release" && ls)" != "$(cd "$odd/release" && ls)" ]; then
    fail "the two releases hold other files"
else
    for file in "$plain/release"/*; do
        cmp -s "$file" "$odd/release/${file##*/}" || fail "${file##*/} differs between the two folders"
    done
fi
(cd "$plain/release" && sha256sum --check --quiet SHA256SUMS) || fail "SHA256SUMS does not match the archives"
for archive in "$plain/release"/*.zip; do
    zipinfo -1 "$archive" | LC_ALL=C sort -c || fail "${archive##*/}: members not in sorted order"
done
for archive in "$plain/release"/*.tar.gz; do
    tar -tzf "$archive" | LC_ALL=C sort -c || fail "${archive##*/}: members not in sorted order"
done
echo "  same archives and SHA256SUMS from both folders, members sorted: $(cd "$plain/release" && ls | tr '\n' ' ')"
dist "$plain" plain-identity "${identity[@]}" SOURCE_DATE_EPOCH=1700000000
dist "$odd" odd-identity "${identity[@]}" SOURCE_DATE_EPOCH=1700000000
same_trees plain-identity odd-identity
stamped plain-identity 1700000000
# Without git the time stamp is still no clock's.
mkdir -p "$outer/no git/scripts"
cp "$root/scripts/release-time.sh" "$outer/no git/scripts/"
[ "$(env -u SOURCE_DATE_EPOCH bash "$outer/no git/scripts/release-time.sh")" = 946684800 ] ||
    fail "without git the time stamp is not 946684800"

# --- Signing material ---------------------------------------------------------
openssl req -x509 -newkey rsa:2048 -nodes -days 30 -subj "/CN=Release Test Signer/O=Example Team" \
    -addext extendedKeyUsage=codeSigning -keyout "$keys/key.pem" -out "$keys/cert.pem" 2>/dev/null
openssl req -x509 -newkey rsa:2048 -nodes -days 30 -subj "/CN=Someone Else" \
    -keyout "$keys/other-key.pem" -out "$keys/other-cert.pem" 2>/dev/null
# A certificate whose issuer the signature does not carry, as when a chain
# is left out: osslsigncode signs with it, and the signature does not verify.
openssl req -x509 -newkey rsa:2048 -nodes -days 30 -subj "/CN=Unknown Issuer" \
    -addext basicConstraints=critical,CA:TRUE -keyout "$keys/issuer-key.pem" -out "$keys/issuer.pem" 2>/dev/null
openssl req -newkey rsa:2048 -nodes -subj "/CN=Orphan Signer" -keyout "$keys/orphan-key.pem" \
    -out "$keys/orphan.csr" 2>/dev/null
printf 'extendedKeyUsage=codeSigning\n' >"$keys/orphan.ext"
openssl x509 -req -in "$keys/orphan.csr" -CA "$keys/issuer.pem" -CAkey "$keys/issuer-key.pem" \
    -CAcreateserial -days 30 -extfile "$keys/orphan.ext" -out "$keys/orphan.pem" 2>/dev/null
printf 'pass word ü\n' >"$keys/password"
printf 'not it\n' >"$keys/wrong-password"
openssl pkcs12 -export -inkey "$keys/key.pem" -in "$keys/cert.pem" -out "$keys/signer.p12" \
    -passout "file:$keys/password"
openssl pkcs12 -export -inkey "$keys/orphan-key.pem" -in "$keys/orphan.pem" -out "$keys/orphan.p12" \
    -passout "file:$keys/password"
# The token: SoftHSM's own folder and configuration, the key under id 5a17.
mkdir -p "$keys/tokens"
printf 'directories.tokendir = %s\nobjectstore.backend = file\nlog.level = ERROR\n' "$keys/tokens" \
    >"$keys/softhsm2.conf"
export SOFTHSM2_CONF=$keys/softhsm2.conf
printf '7205\n' >"$keys/pin"
printf '1111\n' >"$keys/wrong-pin"
softhsm2-util --init-token --free --label release --pin 7205 --so-pin 99887766 >/dev/null
openssl pkcs8 -topk8 -nocrypt -in "$keys/key.pem" -out "$keys/key8.pem"
softhsm2-util --import "$keys/key8.pem" --token release --label signer --id 5a17 --pin 7205 >/dev/null
module=/usr/lib/softhsm/libsofthsm2.so
[ -f "$module" ] || module=$(dpkg -L softhsm2 libsofthsm2 2>/dev/null | grep '/libsofthsm2\.so$' | head -1)
pkcs12=(SIGN_PKCS12="$keys/signer.p12" SIGN_PASSWORD_FILE="$keys/password")
pkcs11=(SIGN_PKCS11_MODULE="$module" SIGN_KEY_ID=5a17 SIGN_CERT="$keys/cert.pem"
        SIGN_PASSWORD_FILE="$keys/pin")

# --- Signed ---------------------------------------------------------------
dist "$plain" plain-pkcs12 "${identity[@]}" SOURCE_DATE_EPOCH=1700000000 "${pkcs12[@]}"
dist "$odd" odd-pkcs12 "${identity[@]}" SOURCE_DATE_EPOCH=1700000000 "${pkcs12[@]}"
dist "$plain" plain-pkcs11 "${identity[@]}" SOURCE_DATE_EPOCH=1700000000 "${pkcs11[@]}"
same_trees plain-pkcs12 odd-pkcs12
same_trees plain-pkcs12 plain-pkcs11
stamped plain-pkcs12 1700000000
for label in plain-pkcs12 plain-pkcs11; do
    for file in "${windows_files[@]}"; do
        said=$(osslsigncode verify -in "$results/$label/$file" -CAfile "$keys/cert.pem" 2>&1) ||
            { fail "$label/$file does not verify"; continue; }
        grep -q 'Message digest algorithm  : SHA256' <<<"$said" || fail "$label/$file: no SHA-256 digest"
        grep -q 'Text description: Lexicon Büro' <<<"$said" || fail "$label/$file: not described by the product's name"
        grep -q 'Subject: /CN=Release Test Signer/O=Example Team' <<<"$said" || fail "$label/$file: another signer"
        cmp -s "$results/$label/$file" "$results/plain-identity/$file" && fail "$label/$file is unsigned"
    done
    echo "  osslsigncode verifies every Windows file of $label"
done
# The password reached no build file, cache or log.
if grep -rlF 'pass word' "$plain/build" "$odd/build" "$results" 2>/dev/null; then
    fail "the password stands in a file of the build"
else
    echo "  the password stands in no file of either build, no cache, no log"
fi
# The signing leaves nothing behind: the unsigned build again is the first.
dist "$plain" plain-identity-again "${identity[@]}" SOURCE_DATE_EPOCH=1700000000
same_trees plain-identity plain-identity-again

# --- The launch check and the VM under Wine, at both widths -----------------
stop_rigs() {
    (cd "$plain" && bash scripts/wine-rig.sh stop || true
     LAUNCHER_WINE_ARCH=win64 bash scripts/wine-rig.sh stop || true) >/dev/null 2>&1
}
trap stop_rigs EXIT
mkdir -p "$outer/java"
cat >"$outer/java/Signed.java" <<'JAVA'
public class Signed {
    public static void main(String[] arguments) {
        System.out.println("started: " + System.getProperty("release.launcher"));
    }
}
JAVA
javac --release 8 -d "$outer/classes" "$outer/java/Signed.java"
for width in win32 win64; do
    export LAUNCHER_WINE_ARCH=$width
    unset LAUNCHER_WINE_ROOT
    (cd "$plain" && bash scripts/wine-rig.sh start) >/dev/null
    # shellcheck source=wine-env.sh
    . "$plain/scripts/wine-env.sh"
    app=$WINEPREFIX/drive_c/signed
    rm -rf "$app"
    mkdir -p "$app/jre/bin"
    cp "$results/plain-pkcs12/$width/"*.exe "$results/plain-pkcs12/$width/pageloom2_win32.dll" "$app/"
    cp "$vm/$width/jvm.dll" "$app/jre/bin/jvm.dll"
    cp -R "$outer/classes" "$app/classes"
    for launcher in conlauncher guilauncher; do
        printf 'java_jvmpath=jre\\bin\\jvm.dll\r\njava_options=-Davian.bootstrap=jvm.dll -Djava.class.path=classes -Drelease.launcher=%s\r\njava_mainclass=Signed\r\n' \
            "signed-$launcher" >"$app/$launcher.properties"
        status=0
        "$LAUNCHER_WINE" "$app/$launcher.exe" </dev/null >"$app/$launcher.out" 2>&1 || status=$?
        if [ "$status" -ne 0 ] || ! grep -q "started: signed-$launcher" "$app/$launcher.out"; then
            cat "$app/$launcher.out"
            fail "$width/$launcher.exe, signed, did not run the application (status $status)"
        else
            echo "  $width/$launcher.exe, signed, runs the application on the real VM"
        fi
    done
    # The report alone counts here, not the status it predicts.
    check() {
        { "$LAUNCHER_WINE" "$app/launchcheck.exe" --no-dry-run "$(winepath -w "$1" 2>/dev/null)" 2>&1 || true; } |
            tr -d '\r'
    }
    before=$failures
    said=$(check "$app/conlauncher.exe")
    grep -q '^  signed by: CN=Release Test Signer, O=Example Team$' <<<"$said" || fail "$width: the check names no signer: $said"
    grep -q '^  since signing: unchanged' <<<"$said" || fail "$width: the check sees a change: $said"
    grep -q 'for Windows to judge' <<<"$said" || fail "$width: the check does not leave trust to Windows"
    # One byte of the code flipped: the signed digest no longer matches.
    cp "$app/conlauncher.exe" "$app/flipped.exe"
    offset=$(( $(od -An -j 60 -N 4 -tu4 "$app/flipped.exe") + 1024 ))
    byte=$(od -An -j "$offset" -N 1 -tu1 "$app/flipped.exe" | tr -d ' ')
    printf "\\$(printf '%03o' $(( (byte ^ 0xff) & 255 )))" | dd of="$app/flipped.exe" bs=1 seek="$offset" conv=notrunc status=none
    said=$(check "$app/flipped.exe")
    grep -q '^  since signing: changed after signing: the file.s SHA-256 digest no longer matches the signed one$' <<<"$said" ||
        fail "$width: the check misses the flipped byte: $said"
    osslsigncode verify -in "$app/flipped.exe" -CAfile "$keys/cert.pem" >/dev/null 2>&1 &&
        fail "$width: osslsigncode verifies the flipped file"
    [ "$failures" -eq "$before" ] && echo "  $width launch check: names the signer, sees the flipped byte"
    (cd "$plain" && bash scripts/wine-rig.sh stop) >/dev/null 2>&1 || true
done
unset LAUNCHER_WINE_ARCH LAUNCHER_WINE_ROOT
trap - EXIT

# --- Refusals ---------------------------------------------------------------
# Each row: the line expected (its start), then the assignments. make dist
# must fail, say exactly that one line of its own, and leave dist/ unsigned.
refusals=(
    "SIGN_PASSWORD_FILE: the password does not open SIGN_PKCS12|SIGN_PKCS12=$keys/signer.p12|SIGN_PASSWORD_FILE=$keys/wrong-password"
    "SIGN_PKCS12: no such file: $keys/none.p12|SIGN_PKCS12=$keys/none.p12|SIGN_PASSWORD_FILE=$keys/password"
    "SIGN_PASSWORD_FILE: no such file: $keys/none|SIGN_PKCS12=$keys/signer.p12|SIGN_PASSWORD_FILE=$keys/none"
    "SIGN_PASSWORD_FILE: not given|SIGN_PKCS12=$keys/signer.p12"
    "SIGN_PKCS12: not a PKCS#12 file|SIGN_PKCS12=$keys/cert.pem|SIGN_PASSWORD_FILE=$keys/password"
    "SIGN_PKCS12: the signature of win32/guilauncher.exe does not verify|SIGN_PKCS12=$keys/orphan.p12|SIGN_PASSWORD_FILE=$keys/password"
    "SIGN_KEY_ID: no such key on the token: 77|SIGN_PKCS11_MODULE=$module|SIGN_KEY_ID=77|SIGN_CERT=$keys/cert.pem|SIGN_PASSWORD_FILE=$keys/pin"
    "SIGN_KEY_ID: neither hex digits nor a pkcs11: URI|SIGN_PKCS11_MODULE=$module|SIGN_KEY_ID=signer|SIGN_CERT=$keys/cert.pem|SIGN_PASSWORD_FILE=$keys/pin"
    "SIGN_PASSWORD_FILE: the token does not take the PIN|SIGN_PKCS11_MODULE=$module|SIGN_KEY_ID=5a17|SIGN_CERT=$keys/cert.pem|SIGN_PASSWORD_FILE=$keys/wrong-pin"
    "SIGN_PKCS11_MODULE: no such file: $keys/none.so|SIGN_PKCS11_MODULE=$keys/none.so|SIGN_KEY_ID=5a17|SIGN_CERT=$keys/cert.pem|SIGN_PASSWORD_FILE=$keys/pin"
    "SIGN_PKCS11_MODULE: does not load as a PKCS#11 module|SIGN_PKCS11_MODULE=$keys/cert.pem|SIGN_KEY_ID=5a17|SIGN_CERT=$keys/cert.pem|SIGN_PASSWORD_FILE=$keys/pin"
    "SIGN_CERT: no such file: $keys/none.pem|SIGN_PKCS11_MODULE=$module|SIGN_KEY_ID=5a17|SIGN_CERT=$keys/none.pem|SIGN_PASSWORD_FILE=$keys/pin"
    "SIGN_CERT: not the certificate of the key SIGN_KEY_ID|SIGN_PKCS11_MODULE=$module|SIGN_KEY_ID=5a17|SIGN_CERT=$keys/other-cert.pem|SIGN_PASSWORD_FILE=$keys/pin"
    "SIGN_PKCS12: give either SIGN_PKCS12 or SIGN_PKCS11_MODULE, not both|SIGN_PKCS12=$keys/signer.p12|SIGN_PKCS11_MODULE=$module|SIGN_PASSWORD_FILE=$keys/pin"
    "SIGN_CERT: given without a key|SIGN_CERT=$keys/cert.pem"
    "SIGN_PKCS12: not a file: $keys|SIGN_PKCS12=$keys|SIGN_PASSWORD_FILE=$keys/password"
    "SIGN_KEY_ID: belongs to a key on a token (SIGN_PKCS11_MODULE), not to SIGN_PKCS12|SIGN_PKCS12=$keys/signer.p12|SIGN_KEY_ID=5a17|SIGN_PASSWORD_FILE=$keys/password"
    "SIGN_CERT: belongs to a key on a token (SIGN_PKCS11_MODULE), not to SIGN_PKCS12|SIGN_PKCS12=$keys/signer.p12|SIGN_CERT=$keys/cert.pem|SIGN_PASSWORD_FILE=$keys/password"
    "SIGN_KEY_ID: not given|SIGN_PKCS11_MODULE=$module|SIGN_CERT=$keys/cert.pem|SIGN_PASSWORD_FILE=$keys/pin"
    "SIGN_KEY_ID: an odd number of hex digits: 5a1|SIGN_PKCS11_MODULE=$module|SIGN_KEY_ID=5a1|SIGN_CERT=$keys/cert.pem|SIGN_PASSWORD_FILE=$keys/pin"
    "SIGN_PASSWORD_FILE: not given (the file whose first line is the token's PIN)|SIGN_PKCS11_MODULE=$module|SIGN_KEY_ID=5a17|SIGN_CERT=$keys/cert.pem"
    "SIGN_CERT: holds no certificate: $keys/softhsm2.conf|SIGN_PKCS11_MODULE=$module|SIGN_KEY_ID=5a17|SIGN_CERT=$keys/softhsm2.conf|SIGN_PASSWORD_FILE=$keys/pin"
    "SIGN_TIMESTAMP_URL: no time stamp from http://127.0.0.1:9/|SIGN_PKCS12=$keys/signer.p12|SIGN_PASSWORD_FILE=$keys/password|SIGN_TIMESTAMP_URL=http://127.0.0.1:9/"
    "SOURCE_DATE_EPOCH: not a whole number of seconds: 1.5|SOURCE_DATE_EPOCH=1.5"
)
for row in "${refusals[@]}"; do
    IFS='|' read -r -a fields <<<"$row"
    expected=${fields[0]}
    assignments=("${fields[@]:1}")
    # What stood in dist/ before: the unsigned build of the identity values.
    rm -rf "$plain/dist"
    cp -R "$results/plain-identity" "$plain/dist"
    status=0
    make -C "$plain" dist JOBS="$jobs" "${identity[@]}" SOURCE_DATE_EPOCH=1700000000 "${assignments[@]}" \
        >"$results/refusal.log" 2>&1 || status=$?
    lines=$(grep -E '^(SIGN_[A-Z0-9_]+|SOURCE_DATE_EPOCH): ' "$results/refusal.log" || true)
    if [ "$status" -eq 0 ]; then
        fail "not refused: ${assignments[*]}"
    elif [ "$(printf '%s\n' "$lines" | grep -c .)" -ne 1 ] || [ "${lines#"$expected"}" = "$lines" ]; then
        fail "refusal of ${assignments[*]}: expected one line \"$expected...\", got: $lines"
    else
        rm -rf "${results:?}/refused"
        cp -R "$plain/dist" "$results/refused"
        if same_trees plain-identity refused >/dev/null && [ -z "$(ls -A "$plain/build/sign/win32" "$plain/build/sign/win64" 2>/dev/null)" ]; then
            echo "  refused: $lines"
        else
            fail "after \"$lines\" dist/ is not the unsigned build"
        fi
    fi
done

if [ "$failures" -ne 0 ]; then
    echo "== $failures check(s) failed; the copies stay in $outer"
    exit 1
fi
rm -rf "$outer"
echo "== reproducible from both folders, signed both ways, every refusal one line"
