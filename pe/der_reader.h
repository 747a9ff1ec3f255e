// A reader of DER (the distinguished encoding of ASN.1) over bytes in
// memory, for the signature of a Windows file: one element at a time,
// each checked to lie inside its parent. Only what DER allows is taken:
// one-byte tags, definite lengths in their shortest form up to four bytes.
#pragma once

#include <cstddef>

constexpr unsigned derSequence = 0x30;
constexpr unsigned derSet = 0x31;
constexpr unsigned derInteger = 0x02;
constexpr unsigned derOctetString = 0x04;
constexpr unsigned derOid = 0x06;
// [0] and [1], constructed: explicit tags and implicit SETs.
constexpr unsigned derContext0 = 0xa0;
constexpr unsigned derContext1 = 0xa1;

// A span of bytes: what remains to be read, or an element's contents.
struct DerSpan {
    const unsigned char* at;
    std::size_t length;
};

struct DerElement {
    unsigned tag;
    DerSpan contents;
    DerSpan whole;  // tag and length bytes too
};

// Reads the element at the start of span and moves span past it. False,
// span unchanged, when span is empty or the element does not lie wholly
// inside it or is not DER.
bool derNext(DerSpan& span, DerElement& element);

// derNext, and true only when the element's tag is tag.
bool derExpect(DerSpan& span, unsigned tag, DerElement& element);

// Whether an element's contents are the given bytes (an OID's, say).
bool derIs(const DerElement& element, const unsigned char* bytes, std::size_t length);

// An OID's contents in dotted form ("2.5.4.3"), NUL-terminated; false,
// out empty, when it is no OID, has an arc beyond 32 bits or does not fit
// capacity.
bool derOidText(const DerSpan& contents, char* out, std::size_t capacity);
