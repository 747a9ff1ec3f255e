#include "pe_signature.h"

#include <cstring>

#include "certificate_table.h"
#include "der_reader.h"

namespace {

constexpr std::size_t certificateHeaderSize = 8;
constexpr std::uint16_t certificateRevision2 = 0x0200;
constexpr std::uint16_t certificatePkcsSignedData = 0x0002;

// 1.2.840.113549.1.7.2, 1.3.6.1.4.1.311.2.1.4, 2.16.840.1.101.3.4.2.1, 1.3.14.3.2.26
constexpr unsigned char oidSignedData[] = {0x2a, 0x86, 0x48, 0x86, 0xf7, 0x0d, 0x01, 0x07, 0x02};
constexpr unsigned char oidIndirectData[] = {0x2b, 0x06, 0x01, 0x04, 0x01,
                                             0x82, 0x37, 0x02, 0x01, 0x04};
constexpr unsigned char oidSha256[] = {0x60, 0x86, 0x48, 0x01, 0x65, 0x03, 0x04, 0x02, 0x01};
constexpr unsigned char oidSha1[] = {0x2b, 0x0e, 0x03, 0x02, 0x1a};

struct NamePart {
    unsigned char oid[9];
    std::size_t length;
    const char* label;
};

constexpr NamePart nameParts[] = {
    {{0x55, 0x04, 0x03}, 3, "CN"},
    {{0x55, 0x04, 0x0b}, 3, "OU"},
    {{0x55, 0x04, 0x0a}, 3, "O"},
    {{0x55, 0x04, 0x07}, 3, "L"},
    {{0x55, 0x04, 0x08}, 3, "ST"},
    {{0x55, 0x04, 0x06}, 3, "C"},
    {{0x55, 0x04, 0x05}, 3, "serialNumber"},
    {{0x2a, 0x86, 0x48, 0x86, 0xf7, 0x0d, 0x01, 0x09, 0x01}, 9, "emailAddress"},
};

constexpr unsigned derBmpString = 0x1e;

// Appends to a NUL-terminated text of the subject; sets the cut flag
// instead of passing its end.
void append(PeSignature& signature, const char* text, std::size_t length)
{
    std::size_t used = std::strlen(signature.subject);
    if (length >= sizeof signature.subject - used) {
        length = sizeof signature.subject - 1 - used;
        signature.subjectCut = true;
    }
    std::memcpy(signature.subject + used, text, length);
    signature.subject[used + length] = '\0';
}

// A BMPString (UTF-16 big-endian, as X.509 has it) appended as UTF-8.
void appendBmp(PeSignature& signature, const DerSpan& text)
{
    for (std::size_t i = 0; i + 1 < text.length; i += 2) {
        unsigned unit = static_cast<unsigned>(text.at[i]) << 8 | text.at[i + 1];
        char bytes[3];
        std::size_t length;
        if (unit < 0x80) {
            bytes[0] = static_cast<char>(unit);
            length = 1;
        } else if (unit < 0x800) {
            bytes[0] = static_cast<char>(0xc0 | unit >> 6);
            bytes[1] = static_cast<char>(0x80 | (unit & 0x3f));
            length = 2;
        } else {
            bytes[0] = static_cast<char>(0xe0 | unit >> 12);
            bytes[1] = static_cast<char>(0x80 | (unit >> 6 & 0x3f));
            bytes[2] = static_cast<char>(0x80 | (unit & 0x3f));
            length = 3;
        }
        append(signature, bytes, length);
    }
}

// A Name (SEQUENCE OF SET OF {type, value}) as "CN=..., O=...".
bool appendName(PeSignature& signature, DerSpan name)
{
    bool first = true;
    while (name.length > 0) {
        DerElement relative;
        if (!derExpect(name, derSet, relative))
            return false;
        DerSpan parts = relative.contents;
        while (parts.length > 0) {
            DerElement part, type, value;
            if (!derExpect(parts, derSequence, part))
                return false;
            DerSpan inner = part.contents;
            if (!derExpect(inner, derOid, type) || !derNext(inner, value))
                return false;
            const char* label = nullptr;
            for (const NamePart& known : nameParts)
                if (derIs(type, known.oid, known.length))
                    label = known.label;
            char dotted[64];
            if (label == nullptr)
                label = derOidText(type.contents, dotted, sizeof dotted) ? dotted : "?";
            if (!first)
                append(signature, ", ", 2);
            first = false;
            append(signature, label, std::strlen(label));
            append(signature, "=", 1);
            if (value.tag == derBmpString)
                appendBmp(signature, value.contents);
            else
                append(signature, reinterpret_cast<const char*>(value.contents.at),
                       value.contents.length);
        }
    }
    return true;
}

// The signer's certificate among certificates: the one whose issuer and
// serial number are those the signer names. Its subject goes to signature.
void findSubject(DerSpan certificates, const DerElement& issuer, const DerElement& serial,
                 PeSignature& signature)
{
    while (certificates.length > 0) {
        DerElement certificate, tbs, field, version, own, ownIssuer, validity, subject;
        if (!derNext(certificates, certificate))
            return;
        if (certificate.tag != derSequence)
            continue;  // an attribute certificate or another choice
        DerSpan body = certificate.contents;
        if (!derExpect(body, derSequence, tbs))
            continue;
        DerSpan fields = tbs.contents;
        derExpect(fields, derContext0, version);
        if (!derExpect(fields, derInteger, own) || !derExpect(fields, derSequence, field) ||
            !derExpect(fields, derSequence, ownIssuer) || !derExpect(fields, derSequence, validity) ||
            !derExpect(fields, derSequence, subject))
            continue;
        if (own.whole.length != serial.whole.length ||
            std::memcmp(own.whole.at, serial.whole.at, own.whole.length) != 0 ||
            ownIssuer.whole.length != issuer.whole.length ||
            std::memcmp(ownIssuer.whole.at, issuer.whole.at, issuer.whole.length) != 0)
            continue;
        signature.subject[0] = '\0';
        signature.subjectCut = false;
        if (!appendName(signature, subject.contents)) {
            signature.subject[0] = '\0';
            signature.subjectCut = false;
        }
        return;
    }
}

PeSigned takeApart(const unsigned char* bytes, std::size_t length, PeSignature& signature)
{
    DerSpan input = {bytes, length};
    DerElement content, type, explicitData, signedData, version, algorithms, inner;
    if (!derExpect(input, derSequence, content))
        return PeSigned::unreadable;
    DerSpan span = content.contents;
    if (!derExpect(span, derOid, type) || !derIs(type, oidSignedData, sizeof oidSignedData) ||
        !derExpect(span, derContext0, explicitData))
        return PeSigned::unreadable;
    span = explicitData.contents;
    if (!derExpect(span, derSequence, signedData))
        return PeSigned::unreadable;
    span = signedData.contents;
    if (!derExpect(span, derInteger, version) || !derExpect(span, derSet, algorithms) ||
        !derExpect(span, derSequence, inner))
        return PeSigned::unreadable;

    // SpcIndirectDataContent: the signed digest of the file.
    DerSpan indirect = inner.contents;
    DerElement innerType, innerExplicit, data, attribute, digestInfo, algorithm, algorithmOid, digest;
    if (!derExpect(indirect, derOid, innerType) ||
        !derIs(innerType, oidIndirectData, sizeof oidIndirectData) ||
        !derExpect(indirect, derContext0, innerExplicit))
        return PeSigned::unreadable;
    DerSpan indirectData = innerExplicit.contents;
    if (!derExpect(indirectData, derSequence, data))
        return PeSigned::unreadable;
    DerSpan dataFields = data.contents;
    if (!derExpect(dataFields, derSequence, attribute) ||
        !derExpect(dataFields, derSequence, digestInfo))
        return PeSigned::unreadable;
    DerSpan digestFields = digestInfo.contents;
    if (!derExpect(digestFields, derSequence, algorithm) ||
        !derExpect(digestFields, derOctetString, digest))
        return PeSigned::unreadable;
    DerSpan algorithmFields = algorithm.contents;
    if (!derExpect(algorithmFields, derOid, algorithmOid) || digest.contents.length > peDigestCapacity)
        return PeSigned::unreadable;
    signature.digestKind = derIs(algorithmOid, oidSha256, sizeof oidSha256) ? PeDigestKind::sha256
                           : derIs(algorithmOid, oidSha1, sizeof oidSha1) ? PeDigestKind::sha1
                                                                          : PeDigestKind::other;
    signature.digestLength = digest.contents.length;
    std::memcpy(signature.digest, digest.contents.at, digest.contents.length);

    // The certificates and the CRLs (both optional), then the first signer.
    DerElement certificates = {}, crls, signers, signer, signerVersion, issuerSerial, issuer, serial;
    bool haveCertificates = derExpect(span, derContext0, certificates);
    derExpect(span, derContext1, crls);
    if (!derExpect(span, derSet, signers))
        return PeSigned::unreadable;
    DerSpan signerList = signers.contents;
    if (!derExpect(signerList, derSequence, signer))
        return PeSigned::unreadable;
    DerSpan signerFields = signer.contents;
    if (!derExpect(signerFields, derInteger, signerVersion) ||
        !derExpect(signerFields, derSequence, issuerSerial))
        return PeSigned::unreadable;
    DerSpan names = issuerSerial.contents;
    if (!derExpect(names, derSequence, issuer) || !derExpect(names, derInteger, serial))
        return PeSigned::unreadable;
    if (haveCertificates)
        findSubject(certificates.contents, issuer, serial, signature);
    return PeSigned::found;
}

}  // namespace

PeSigned readAuthenticode(const unsigned char* bytes, std::size_t length, PeSignature& signature)
{
    signature = {};
    PeSigned read = takeApart(bytes, length, signature);
    // A signature that stops holding together halfway leaves nothing behind.
    if (read != PeSigned::found)
        signature = {};
    return read;
}

PeSigned readPeSignature(const ByteSource& source, const PeHeaders& headers,
                         unsigned char* buffer, std::size_t capacity, PeSignature& signature)
{
    signature = {};
    PeCertificateTable table;
    switch (walkPeCertificateTable(source, headers, table)) {
    case PeTableWalk::none:
        return PeSigned::none;
    case PeTableWalk::outsideFile:
        return PeSigned::unreadable;
    default:
        break;
    }
    // Windows takes the signature from the first entry, whatever follows it.
    if (table.entries == 0)
        return PeSigned::unreadable;
    if (table.firstRevision != certificateRevision2 || table.firstType != certificatePkcsSignedData)
        return PeSigned::otherKind;
    const std::size_t contents = table.firstLength - certificateHeaderSize;
    if (contents > capacity)
        return PeSigned::tooLarge;
    if (!source.read(source, table.firstAt + certificateHeaderSize, buffer, contents))
        return PeSigned::unreadable;
    return readAuthenticode(buffer, contents, signature);
}
