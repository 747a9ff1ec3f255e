#!/usr/bin/env bash
# The launch check's report of a launcher's Authenticode signature, under
# Wine: the built console launcher, unsigned and signed by throwaway keys
# (openssl, osslsigncode), then spoilt. Each row is a file and the lines the
# check must print for it. The files lie on the prefix's drive C:, so that
# the check reads them by a plain name whatever the checkout's folder.
#
#   signature_rows.sh SOURCE ARCH LAUNCHCHECK CONLAUNCHER
set -euo pipefail
source_dir=$1
export LAUNCHER_WINE_ARCH=$2
launchcheck=$3
conlauncher=$4
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }
failures=0

bash "$source_dir/scripts/wine-rig.sh" start
# shellcheck source=../../scripts/wine-env.sh
. "$source_dir/scripts/wine-env.sh"
folder=signature-rows-$LAUNCHER_WINE_ARCH
work=$WINEPREFIX/drive_c/$folder
rm -rf "$work"
mkdir -p "$work/keys"
cp "$launchcheck" "$work/launchcheck.exe"
keys=$work/keys

# A signer named in several parts, outside ASCII; a chain of a CA and a
# signer it issued (the report names the signer, not the CA).
openssl req -x509 -newkey rsa:2048 -nodes -days 30 -utf8 -subj "/CN=Lexicon Büro/O=Søren's Team/C=DK" \
    -keyout "$keys/key.pem" -out "$keys/cert.pem" 2>/dev/null
openssl req -x509 -newkey rsa:2048 -nodes -days 30 -subj "/CN=Row CA" \
    -keyout "$keys/ca-key.pem" -out "$keys/ca.pem" 2>/dev/null
openssl req -newkey rsa:2048 -nodes -subj "/CN=Issued Signer/OU=Builds" \
    -keyout "$keys/leaf-key.pem" -out "$keys/leaf.csr" 2>/dev/null
openssl x509 -req -in "$keys/leaf.csr" -CA "$keys/ca.pem" -CAkey "$keys/ca-key.pem" -set_serial 7 \
    -days 20 -out "$keys/leaf.pem" 2>/dev/null
cat "$keys/leaf.pem" "$keys/ca.pem" >"$keys/chain.pem"

sign() {  # sign OUT CERTS KEY [osslsigncode options]
    local out=$1 certs=$2 key=$3
    shift 3
    osslsigncode sign -certs "$certs" -key "$key" -time 1700000000 "$@" -in "$conlauncher" \
        -out "$work/$out.exe" >/dev/null
}
cp "$conlauncher" "$work/unsigned.exe"
sign signed "$keys/cert.pem" "$keys/key.pem" -h sha256
sign chain "$keys/chain.pem" "$keys/leaf-key.pem" -h sha256
sign sha1 "$keys/cert.pem" "$keys/key.pem" -h sha1

# Spoilt copies of the signed file.
flip() {  # flip FILE OFFSET: the byte there inverted
    local byte
    byte=$(od -An -j "$2" -N 1 -tu1 "$1" | tr -d ' ')
    printf "\\$(printf '%03o' $(( (byte ^ 0xff) & 255 )))" | dd of="$1" bs=1 seek="$2" conv=notrunc status=none
}
pe=$(od -An -j 60 -N 4 -tu4 "$work/signed.exe" | tr -d ' ')
size=$(stat -c %s "$work/signed.exe")
# The certificate table's directory entry: the fifth, after the optional
# header's fixed part (96 bytes in PE32, 112 in PE32+).
magic=$(od -An -j $((pe + 24)) -N 2 -tu2 "$work/signed.exe" | tr -d ' ')
[ "$magic" = 523 ] && directories=$((pe + 24 + 112)) || directories=$((pe + 24 + 96))
table=$(od -An -j $((directories + 32)) -N 4 -tu4 "$work/signed.exe" | tr -d ' ')
cp "$work/signed.exe" "$work/code-flipped.exe"
flip "$work/code-flipped.exe" $((pe + 1024))
cp "$work/signed.exe" "$work/header-flipped.exe"
flip "$work/header-flipped.exe" $((pe + 8))  # the time stamp
cp "$work/signed.exe" "$work/checksum-flipped.exe"
flip "$work/checksum-flipped.exe" $((pe + 24 + 64))  # left out of the digest
cp "$work/signed.exe" "$work/appended.exe"
printf 'tail' >>"$work/appended.exe"
head -c $((table + 100)) "$work/signed.exe" >"$work/cut.exe"
cp "$work/signed.exe" "$work/other-kind.exe"
flip "$work/other-kind.exe" $((table + 6))  # wCertificateType
cp "$work/signed.exe" "$work/garbled.exe"
flip "$work/garbled.exe" $((table + 8))  # the PKCS#7's first tag
# 4 KiB grown inside the table: zeros after its entry, the directory's
# size grown to match (the table ends the file), so the digest still covers
# exactly what was signed.
cp "$work/signed.exe" "$work/table-grown.exe"
head -c 4096 /dev/zero >>"$work/table-grown.exe"
table_size=$(od -An -j $((directories + 36)) -N 4 -tu4 "$work/signed.exe" | tr -d ' ')
grown=$((table_size + 4096))
printf "$(printf '\\%03o\\%03o\\%03o\\%03o' $((grown & 255)) $((grown >> 8 & 255)) \
    $((grown >> 16 & 255)) $((grown >> 24 & 255)))" |
    dd of="$work/table-grown.exe" bs=1 seek=$((directories + 36)) conv=notrunc status=none

# The second opinion: osslsigncode takes the signed file (its own key as the
# root) and refuses the spoilt ones the check calls changed.
for name in signed checksum-flipped; do
    osslsigncode verify -in "$work/$name.exe" -CAfile "$keys/cert.pem" >/dev/null 2>&1 ||
        fail "$name: osslsigncode refuses it"
done
for name in code-flipped header-flipped table-grown; do
    if osslsigncode verify -in "$work/$name.exe" -CAfile "$keys/cert.pem" >/dev/null 2>&1; then
        fail "$name: osslsigncode takes it"
    fi
done

signer='CN=Lexicon B\xC3\xBCro, O=S\xC3\xB8ren'"'"'s Team, C=DK'
trust='  (whether the signer'"'"'s certificate chain is trusted is for Windows to judge: this check does not follow it)'
unchanged="  since signing: unchanged (the file's SHA-256 digest is the signed one)"
warning="the launcher's signature no longer matches it (changed after signing): Windows takes it as a file with a bad signature; sign it again after the last change"
changed="  since signing: changed after signing: the file's SHA-256 digest no longer matches the signed one~  warning: $warning"
# What Wine's own WinVerifyTrust answers (measured; Windows would call the
# throwaway keys an untrusted root), and the note that says whose it is.
wine="~  (under Wine: this is Wine's WinVerifyTrust answering, not Windows')"
valid="~  Wine says: valid (ERROR_SUCCESS)$wine"
bad="~  Wine says: bad digest (TRUST_E_BAD_DIGEST)$wine"
none="~  Wine says: no signature (TRUST_E_NOSIGNATURE)$wine"
# file|the lines of the report's Signature part, each after a ~
rows=(
    "unsigned|~  signature: none (the launcher carries no Authenticode signature)$none"
    "signed|~  signature: Authenticode, SHA-256~  signed by: $signer~$unchanged~$trust$valid"
    "chain|~  signature: Authenticode, SHA-256~  signed by: CN=Issued Signer, OU=Builds~$unchanged~$trust$valid"
    "sha1|~  signature: Authenticode, SHA-1~  signed by: $signer~  since signing: not checked (the signature holds a SHA-1 digest; this check recomputes SHA-256 only)~$trust$valid"
    "code-flipped|~  signature: Authenticode, SHA-256~  signed by: $signer~$changed~$trust$bad"
    "header-flipped|~  signature: Authenticode, SHA-256~  signed by: $signer~$changed~$trust$bad"
    "checksum-flipped|~  signature: Authenticode, SHA-256~  signed by: $signer~$unchanged~$trust$valid"
    "appended|~  signature: Authenticode, SHA-256~  signed by: $signer~  since signing: changed after signing: 4 bytes follow the certificate table~  warning: $warning~$trust$none"
    "table-grown|~  signature: Authenticode, SHA-256~  signed by: $signer~  since signing: changed after signing: the certificate table's entries take $table_size bytes (each rounded to 8) of its $grown~  warning: $warning~$trust$valid"
    "cut|~  signature: unreadable (the certificate table does not hold an Authenticode signature that reads)~  Wine says: another verdict (0x0000007a)$wine"
    "other-kind|~  signature: not Authenticode (the certificate table holds another kind)$none"
    "garbled|~  signature: unreadable (the certificate table does not hold an Authenticode signature that reads)~  Wine says: another verdict (0x8009310b)$wine"
)
for row in "${rows[@]}"; do
    name=${row%%|*}
    expected=$(printf '%s' "${row#*|}" | tr '~' '\n' | sed 1d)
    report=$({ "$LAUNCHER_WINE" "$work/launchcheck.exe" --no-dry-run "C:\\$folder\\$name.exe" 2>&1 || true; } |
        tr -d '\r')
    said=$(printf '%s\n' "$report" | sed -n '/^Signature$/,/^[A-Z]/p' | sed '1d;$d')
    # A signature that no longer matches is named on the last line as well.
    last=$(printf '%s\n' "$report" | tail -n 1)
    case $expected in
        *"warning: $warning"*) case $last in
            *"1 warning: $warning"*) ;;
            *) fail "$name: the last line names no changed signature: $last" ;;
            esac ;;
        *) case $last in
            *"$warning"*) fail "$name: the last line names a changed signature: $last" ;;
            esac ;;
    esac
    if [ "$said" = "$expected" ]; then
        echo "ok: $name"
    else
        fail "$name: expected"
        printf '%s\n' "$expected"
        echo "  got"
        printf '%s\n' "$said"
    fi
done
[ "$failures" -eq 0 ] || exit 1
rm -rf "$work"
