// The Authenticode signature of a Windows image: whether the certificate
// table holds one, the subject of the certificate that signed, and the
// digest of the file that was signed. Read from the file through bounded
// reads into the caller's buffer and taken apart in it; nothing here
// checks the signature's cryptography or the certificate chain: that
// trust is the platform's to judge.
#pragma once

#include <cstddef>
#include <cstdint>

#include "byte_source.h"
#include "pe_headers.h"

// A signature with its chain and a time stamp runs to a few KiB; a table
// beyond this is left unread.
constexpr std::size_t peSignatureCapacity = 65536;
constexpr std::size_t peSubjectCapacity = 512;
constexpr std::size_t peDigestCapacity = 64;

enum class PeSigned {
    none,        // no certificate table
    found,       // an Authenticode signature, taken apart
    unreadable,  // a table or signature that does not hold together
    tooLarge,    // a table beyond the caller's buffer
    otherKind,   // a certificate of another kind than PKCS#7 signed data
};

enum class PeDigestKind { sha256, sha1, other };

struct PeSignature {
    PeDigestKind digestKind;
    std::size_t digestLength;
    unsigned char digest[peDigestCapacity];  // the file's digest, as signed
    // "CN=..., O=...", the parts in the certificate's order; empty when no
    // certificate of the signature is the signer's.
    char subject[peSubjectCapacity];
    bool subjectCut;  // longer than peSubjectCapacity - 1 bytes
};

// Reads the first certificate of the image's table (certificate_table.h
// walks the rest) into buffer (capacity
// bytes) and takes it apart. signature is zeroed unless the result is found.
PeSigned readPeSignature(const ByteSource& source, const PeHeaders& headers,
                         unsigned char* buffer, std::size_t capacity, PeSignature& signature);

// Takes apart a PKCS#7 SignedData of Authenticode (the contents of a
// WIN_CERTIFICATE) of length bytes. signature is zeroed first, and stays
// zeroed unless the result is found.
PeSigned readAuthenticode(const unsigned char* bytes, std::size_t length, PeSignature& signature);
