#!/usr/bin/env bash
# Installs the Debian packages that the build and the tests need, and does
# nothing (quickly) when they are all there already.
set -eu

packages="cmake g++ make g++-mingw-w64-i686 g++-mingw-w64-x86-64 wine wine32:i386 wine64 xvfb xauth icoutils \
openjdk-17-jdk-headless libgtest-dev libbenchmark-dev clang libclang-rt-14-dev procps util-linux libxml2-utils \
gcc-aarch64-linux-gnu git openssl osslsigncode softhsm2 libengine-pkcs11-openssl zip unzip locales ant libantlr-java"

missing=""
for p in $packages; do
    if ! dpkg-query -W -f='${Status}\n' "$p" 2>/dev/null | grep -q '^install ok installed'; then
        missing="$missing $p"
    fi
done
# The Japanese locale gives Wine's ANSI code page 932 (a double-byte one)
# to the tests that ask for it.
make_locales() {
    locale -a 2>/dev/null | grep -qix 'ja_JP.utf-\?8' && return 0
    if [ "$(id -u)" -ne 0 ]; then
        echo "Missing locale ja_JP.UTF-8; run as root: localedef -i ja_JP -f UTF-8 ja_JP.UTF-8"
        return 1
    fi
    localedef -i ja_JP -f UTF-8 ja_JP.UTF-8
}
if [ -z "$missing" ]; then
    make_locales
    exit 0
fi

if [ "$(id -u)" -ne 0 ]; then
    echo "Missing packages:$missing"
    echo "Run as root: dpkg --add-architecture i386 && apt-get update && apt-get install -y$missing"
    exit 1
fi

export DEBIAN_FRONTEND=noninteractive
case "$missing" in
    *:i386*)
        if ! dpkg --print-foreign-architectures | grep -qx i386; then
            dpkg --add-architecture i386
        fi ;;
esac
apt-get update -qq
apt-get install -y -qq --no-install-recommends $missing >/dev/null
make_locales
