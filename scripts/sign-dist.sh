#!/usr/bin/env bash
# Signs every Windows file of dist/ (both widths: launchers, bridge DLL,
# launch check) with Authenticode, SHA-256, through Debian's osslsigncode.
# make dist runs it, the values taken from the environment as they stand:
#
#   SIGN_PKCS12=FILE          the key and its certificates in a PKCS#12 file,
#   SIGN_PKCS11_MODULE=FILE   or the key on a token reached through this
#                             PKCS#11 module, with
#     SIGN_KEY_ID=ID          the key's CKA_ID in hex digits (or a whole
#                             pkcs11: URI) and
#     SIGN_CERT=FILE          its certificate (PEM or DER; may hold the chain)
#   SIGN_PASSWORD_FILE=FILE   the PKCS#12 file's password or the token's PIN,
#                             the file's first line (never a command line)
#   SIGN_TIMESTAMP_URL=URL    an RFC 3161 time stamp server (optional)
#   PRODUCT_NAME              the signature's description, when given
#
#   bash scripts/sign-dist.sh --check        refuses bad values before a build
#   bash scripts/sign-dist.sh TIME DIST      signs DIST's Windows files
#
# Nothing is set: nothing is done. Each file is signed into a copy under
# build/sign and the copy verified with osslsigncode; only when every copy
# verifies do they replace the files in DIST. A refusal is one line naming
# the variable, and DIST keeps its unsigned files. Without a time stamp
# server the signing time is TIME (scripts/release-time.sh), so the same key
# and the same files give the same signed bytes.
set -u
root=$(cd "$(dirname "$0")/.." && pwd)
work=$root/build/sign
log=$work/osslsigncode.log
variables="SIGN_PKCS12 SIGN_PKCS11_MODULE SIGN_KEY_ID SIGN_CERT SIGN_PASSWORD_FILE SIGN_TIMESTAMP_URL"

refuse() { echo "$*" >&2; exit 1; }

wanted=""
for v in $variables; do
    [ -n "${!v:-}" ] && wanted=yes
done
[ -n "$wanted" ] || exit 0

# A file a variable names: there, a file, and readable.
need_file() {
    local variable=$1 path=${!1:-}
    [ -n "$path" ] || refuse "$variable: not given (${2})"
    [ -e "$path" ] || refuse "$variable: no such file: $path"
    [ -f "$path" ] || refuse "$variable: not a file: $path"
    [ -r "$path" ] || refuse "$variable: cannot be read: $path"
}

unwanted() {
    for v in "$@"; do
        [ -z "${!v:-}" ] || refuse "$v: belongs to a key on a token (SIGN_PKCS11_MODULE), not to SIGN_PKCS12"
    done
}

check_values() {
    if [ -n "${SIGN_PKCS12:-}" ] && [ -n "${SIGN_PKCS11_MODULE:-}" ]; then
        refuse "SIGN_PKCS12: give either SIGN_PKCS12 or SIGN_PKCS11_MODULE, not both"
    elif [ -n "${SIGN_PKCS12:-}" ]; then
        need_file SIGN_PKCS12 "the PKCS#12 file"
        unwanted SIGN_KEY_ID SIGN_CERT
        need_file SIGN_PASSWORD_FILE "the file whose first line is the PKCS#12 file's password"
    elif [ -n "${SIGN_PKCS11_MODULE:-}" ]; then
        need_file SIGN_PKCS11_MODULE "the PKCS#11 module"
        [ -n "${SIGN_KEY_ID:-}" ] || refuse "SIGN_KEY_ID: not given (the key's id on the token)"
        case "$SIGN_KEY_ID" in
            pkcs11:*) ;;
            *[!0-9A-Fa-f]*) refuse "SIGN_KEY_ID: neither hex digits nor a pkcs11: URI: $SIGN_KEY_ID" ;;
            *) [ $((${#SIGN_KEY_ID} % 2)) -eq 0 ] ||
                   refuse "SIGN_KEY_ID: an odd number of hex digits: $SIGN_KEY_ID" ;;
        esac
        need_file SIGN_CERT "the key's certificate"
        need_file SIGN_PASSWORD_FILE "the file whose first line is the token's PIN"
    else
        for v in $variables; do
            [ -z "${!v:-}" ] || refuse "$v: given without a key: set SIGN_PKCS12 or SIGN_PKCS11_MODULE"
        done
    fi
    command -v osslsigncode >/dev/null 2>&1 ||
        refuse "SIGN_PKCS12: osslsigncode is missing (scripts/setup.sh installs it)"
}

# The key as osslsigncode names it: a URI, or the id's bytes each as %XX.
key_uri() {
    case "$SIGN_KEY_ID" in
        pkcs11:*) echo "$SIGN_KEY_ID" ;;
        *) echo "pkcs11:id=$(echo "$SIGN_KEY_ID" | sed 's/../%&/g')" ;;
    esac
}

# The one line for a failed signing, from what osslsigncode said.
signing_refusal() {
    local said=$1
    if grep -q 'mac verify failure\|Wrong password' "$said"; then
        echo "SIGN_PASSWORD_FILE: the password does not open SIGN_PKCS12"
    elif grep -q 'PIN incorrect\|PIN_LEN_RANGE\|Login failed' "$said"; then
        echo "SIGN_PASSWORD_FILE: the token does not take the PIN"
    elif grep -q 'Failed to extract PKCS#12\|Failed to parse PKCS#12' "$said"; then
        echo "SIGN_PKCS12: not a PKCS#12 file: $SIGN_PKCS12"
    elif grep -q 'Unable to load module\|Unable to load PKCS#11 module' "$said"; then
        echo "SIGN_PKCS11_MODULE: does not load as a PKCS#11 module: $SIGN_PKCS11_MODULE"
    elif grep -q 'object not found\|private key was not found' "$said"; then
        echo "SIGN_KEY_ID: no such key on the token: $SIGN_KEY_ID"
    elif grep -q 'key values mismatch\|consistency of a private key' "$said"; then
        echo "SIGN_CERT: not the certificate of the key SIGN_KEY_ID: $SIGN_CERT"
    elif grep -q 'No certificate found\|Failed to read certificate' "$said"; then
        echo "SIGN_CERT: holds no certificate: $SIGN_CERT"
    elif grep -q 'timestamping failed\|Failed to get data from' "$said"; then
        echo "SIGN_TIMESTAMP_URL: no time stamp from $SIGN_TIMESTAMP_URL (details: $log)"
    elif [ -n "${SIGN_PKCS12:-}" ]; then
        echo "SIGN_PKCS12: signing failed (details: $log)"
    else
        echo "SIGN_PKCS11_MODULE: signing failed (details: $log)"
    fi
}

check_values
[ "${1:-}" = --check ] && exit 0
[ $# -eq 2 ] || refuse "usage: $0 --check | TIME DIST"
time=$1
dist=$2

command=(osslsigncode sign -h sha256)
if [ -n "${SIGN_PKCS12:-}" ]; then
    command+=(-pkcs12 "$SIGN_PKCS12")
else
    command+=(-pkcs11module "$SIGN_PKCS11_MODULE" -certs "$SIGN_CERT" -key "$(key_uri)")
fi
command+=(-readpass "$SIGN_PASSWORD_FILE")
[ -n "${PRODUCT_NAME:-}" ] && command+=(-n "$PRODUCT_NAME")
if [ -n "${SIGN_TIMESTAMP_URL:-}" ]; then
    command+=(-ts "$SIGN_TIMESTAMP_URL")
else
    command+=(-time "$time")
fi

rm -rf "$work"
mkdir -p "$work"
: >"$log"
files=()
for width in win32 win64; do
    for name in guilauncher.exe conlauncher.exe launchcheck.exe launchstamp.exe pageloom2_win32.dll; do
        [ -f "$dist/$width/$name" ] || refuse "SIGN_PKCS12: $dist/$width/$name is missing: build it first"
        files+=("$width/$name")
    done
done

for file in "${files[@]}"; do
    copy=$work/$file
    mkdir -p "$(dirname "$copy")"
    said=$work/said.txt
    if ! "${command[@]}" -in "$dist/$file" -out "$copy" >"$said" 2>&1; then
        cat "$said" >>"$log"
        refusal=$(signing_refusal "$said")
        rm -rf "$work"/win32 "$work"/win64
        refuse "$refusal"
    fi
    cat "$said" >>"$log"
    # The chain is checked up to the system's authorities or a certificate
    # the signature carries itself (a self-signed one, a root given with the
    # chain): what is verified here is that the signature is whole and
    # belongs to this file. Whether Windows trusts the chain is its own call.
    anchors=$work/anchors.pem
    osslsigncode extract-signature -pem -in "$copy" -out "$work/signature.pem" >>"$log" 2>&1 &&
        openssl pkcs7 -print_certs -in "$work/signature.pem" -out "$anchors" >>"$log" 2>&1 &&
        { [ ! -f /etc/ssl/certs/ca-certificates.crt ] || cat /etc/ssl/certs/ca-certificates.crt >>"$anchors"; } &&
        osslsigncode verify -in "$copy" -CAfile "$anchors" >>"$log" 2>&1 || {
            rm -rf "$work"/win32 "$work"/win64
            refuse "$([ -n "${SIGN_PKCS12:-}" ] && echo SIGN_PKCS12 || echo SIGN_CERT): the signature of $file does not verify (details: $log)"
        }
    rm -f "$work/signature.pem" "$anchors" "$said"
done

# Every copy verified: they replace the unsigned files, each in one rename.
for file in "${files[@]}"; do
    chmod --reference="$dist/$file" "$work/$file" &&
        mv -f "$work/$file" "$dist/$file.signed" && mv -f "$dist/$file.signed" "$dist/$file" ||
        refuse "SIGN_PKCS12: cannot replace $dist/$file"
done
echo "signed: ${files[*]}"
