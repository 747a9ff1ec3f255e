#!/usr/bin/env bash
# The manifest's check on both roads: the build (cmake/check_identity.cmake,
# through its build-machine judge) and launchstamp. For each row, a manifest
# and the refusal's reason (empty for a usable one): both must give that
# reason, word for word. xmllint is the second opinion on the XML: it
# refuses exactly the rows that are "not XML".
#
#   stamp_manifests.sh WORK SOURCE HOST_TOOL LAUNCHER
set -eu
work=$1 source=$2 tool=$3 launcher=$4
fail() { echo "FAIL: $*"; exit 1; }
rm -rf "$work"
mkdir -p "$work"
ns='xmlns="urn:schemas-microsoft-com:asm.v1" manifestVersion="1.0"'
bare='xmlns="urn:schemas-microsoft-com:asm.v1"'
rows=(
    "recommended|@RECOMMENDED|"
    "prefixed|<asm:assembly xmlns:asm=\"urn:schemas-microsoft-com:asm.v1\" manifestVersion=\"1.0\"/>|"
    "byte order mark|\xef\xbb\xbf<assembly $ns/>|"
    "comment, references|<?xml version=\"1.0\"?>\n<!-- c --><assembly $ns>&amp;&#x41;</assembly>\n|"
    "CDATA|<?xml version=\"1.0\"?>\n<!-- c --><assembly $ns><![CDATA[<]]>&amp;&#x41;</assembly>\n|it holds a CDATA section, for which the side-by-side parser ignores the whole manifest"
    "instruction in content|<?xml version=\"1.0\"?>\n<!-- c --><assembly $ns><?p x?><![CDATA[<]]>&amp;&#x41;</assembly>\n|it holds a processing instruction, for which the side-by-side parser ignores the whole manifest"
    "instruction before the root|<?xml version=\"1.0\"?>\n<?p x?>\n<assembly $ns/>|it holds a processing instruction, for which the side-by-side parser ignores the whole manifest"
    "instruction after the root|<assembly $ns/>\n<?p x?>\n|it holds a processing instruction, for which the side-by-side parser ignores the whole manifest"
    "text|not a manifest\n|not XML (line 1: Start tag expected, '<' not found)"
    "blanks only|   \n  |not XML (line 2: Start tag expected, '<' not found)"
    "cut|@CUT|not XML (line 9: Premature end of data in tag assembly line 8)"
    "other root|<html xmlns=\"http://www.w3.org/1999/xhtml\"/>|its root element is no assembly of urn:schemas-microsoft-com:asm.v1"
    "other namespace|<assembly xmlns=\"urn:schemas-microsoft-com:asm.v2\"/>|its root element is no assembly of urn:schemas-microsoft-com:asm.v1"
    "no namespace|<assembly/>|its root element is no assembly of urn:schemas-microsoft-com:asm.v1"
    "prefix of another namespace|<x:assembly xmlns:x=\"urn:example\" $ns/>|its root element is no assembly of urn:schemas-microsoft-com:asm.v1"
    "default of another, asm prefix unused|<assembly xmlns=\"urn:example\" xmlns:asm=\"urn:schemas-microsoft-com:asm.v1\"/>|its root element is no assembly of urn:schemas-microsoft-com:asm.v1"
    "prefixed, default of another|<asm:assembly xmlns=\"urn:example\" xmlns:asm=\"urn:schemas-microsoft-com:asm.v1\" manifestVersion=\"1.0\"/>|"
    "document type|<!DOCTYPE assembly><assembly $ns/>|it has a document type declaration, which no manifest may hold"
    "mismatch|<assembly $ns><a></b></assembly>|not XML (line 1: Opening and ending tag mismatch: a line 1 and b)"
    "extra root|<assembly $ns/><x/>|not XML (line 1: Extra content at the end of the document)"
    "attribute twice|<assembly $ns a=\"1\" a=\"2\"/>|not XML (line 1: Attribute a redefined)"
    "unquoted|<assembly $ns x=1/>|not XML (line 1: AttValue: \" or ' expected)"
    "lt in value|<assembly $ns>\n<a x=\"<\"/></assembly>|not XML (line 2: Unescaped '<' not allowed in attributes values)"
    "entity|<assembly $ns>&foo;</assembly>|not XML (line 1: Entity 'foo' not defined)"
    "char ref 0|<assembly $ns>&#0;</assembly>|not XML (line 1: xmlParseCharRef: invalid xmlChar value 0)"
    "double hyphen|<assembly $ns><!-- a\nbc -- b --></assembly>|not XML (line 2: Double hyphen within comment: <!-- a)"
    "open comment|<assembly $ns><!-- abc|not XML (line 1: Comment not terminated)"
    "open instruction|<assembly $ns><?pi abc|not XML (line 1: ParsePI: PI pi never end ...)"
    "open CDATA|<assembly $ns><![CDATA[ abc|not XML (line 1: CData section not finished)"
    "open end tag|<assembly $ns></assembly|not XML (line 1: expected '>')"
    "open start tag|<assembly|not XML (line 1: Couldn't find end of Start Tag assembly line 1)"
    "start tag cut after a value|<assembly $ns|not XML (line 1: attributes construct error)"
    "second declaration|<?xml version=\"1.0\"?>\n<?xml version=\"1.0\"?><assembly $ns/>|not XML (line 2: XML declaration allowed only at the start of the document)"
    "Latin-1|<assembly $ns>caf\xe9</assembly>|not XML (line 1: Input is not proper UTF-8, indicate encoding !)"
    "CDATA end in text|<assembly $ns>a ]]> b</assembly>|not XML (line 1: Sequence ']]>' not allowed in content)"
    "bad element name|<assembly $ns><1a/></assembly>|not XML (line 1: StartTag: invalid element name)"
    "no manifestVersion|<assembly $bare/>|its root element has no manifestVersion=\"1.0\""
    "manifestVersion 2.0|<assembly $bare manifestVersion=\"2.0\"/>|its root element has manifestVersion=\"2.0\", not \"1.0\""
    "declared UTF-16 over UTF-8|<?xml version=\"1.0\" encoding=\"UTF-16\"?><assembly $ns/>|not XML (line 1: Document labelled UTF-16 but has UTF-8 content)"
    "declared version 2.0|<?xml version=\"2.0\"?><assembly $ns/>|not XML (line 1: Unsupported version '2.0')"
    "standalone maybe|<?xml version=\"1.0\" standalone=\"maybe\"?><assembly $ns/>|not XML (line 1: standalone accepts only 'yes' or 'no')"
    "declaration without version|<?xml encoding=\"UTF-8\"?><assembly $ns/>|not XML (line 1: Malformed declaration expecting version)"
    "declaration with an unknown attribute|<?xml version=\"1.0\" foo=\"bar\"?><assembly $ns/>|not XML (line 1: parsing XML declaration: '?>' expected)"
    "declaration out of order|<?xml version=\"1.0\" standalone=\"yes\" encoding=\"UTF-8\"?><assembly $ns/>|not XML (line 1: parsing XML declaration: '?>' expected)"
    "declaration no blank|<?xml version=\"1.0\"encoding=\"UTF-8\"?><assembly $ns/>|not XML (line 1: Blank needed here)"
    "declaration whole, lower case|<?xml version='1.0' encoding='utf-8' standalone='no' ?>\n<assembly $ns/>|"
)
cat >"$work/check.cmake" <<CMAKE
include("$source/cmake/check_identity.cmake")
check_manifest_file("\${MANIFEST}" fault)
message("\${fault}")
CMAKE
index=0
for row in "${rows[@]}"; do
    IFS='|' read -r label content reason <<<"$row" || true
    file="$work/$index.manifest"
    index=$((index + 1))
    case $content in
        @RECOMMENDED) cp "$source/launcher/resources/recommended.manifest" "$file" ;;
        @CUT) head -n 8 "$source/launcher/resources/recommended.manifest" >"$file" ;;
        *) printf "${content//%/%%}" >"$file" ;;
    esac
    prefix="MANIFEST file $file is not a usable manifest: "
    build=$(cmake "-DMANIFEST=$file" -P "$work/check.cmake" 2>&1)
    expected=""
    [ -z "$reason" ] || expected="$prefix$reason"
    [ "$build" = "$expected" ] || fail "$label: the build says [$build], not [$expected]"
    rm -f "$work/out.exe"
    set +e
    said=$("$tool" "$launcher" "$work/out.exe" --manifest "$file" 2>&1)
    status=$?
    set -e
    if [ -z "$reason" ]; then
        [ "$status" -eq 0 ] && [ -z "$said" ] || fail "$label: launchstamp refused it: $said"
    else
        [ "$said" = "--manifest file $file is not a usable manifest: $reason" ] ||
            fail "$label: launchstamp says [$said], not [$reason]"
    fi
    # The second opinion: xmllint refuses what is no XML, and only that.
    if xmllint --nonet --noout "$file" 2>/dev/null; then xml=takes; else xml=refuses; fi
    case $reason in
        'not XML'*) [ "$xml" = refuses ] || fail "$label: xmllint takes it" ;;
        *) [ "$xml" = takes ] || fail "$label: xmllint refuses it" ;;
    esac
    echo "ok: $label: ${reason:-usable}"
done
