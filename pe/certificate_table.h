// The certificate table of a signed image (WIN_CERTIFICATE entries at the
// file offset its directory entry gives), walked whole: each entry's
// length, rounded up to 8 with zero bytes, brings the next, and the entries
// must fill the directory's size exactly, with nothing after the table.
// A signer writes it so; anything else was changed after signing (bytes
// grown inside the table, or appended after it, escape the digest).
#pragma once

#include <cstdint>

#include "pe_headers.h"

enum class PeTableWalk {
    none,          // no certificate table
    whole,         // entries filling the directory, the table ending the file
    outsideFile,   // the directory points past the file's end
    entryBroken,   // an entry shorter than its header, or past the table
    notFilled,     // the entries leave bytes of the directory unused
    padding,       // a rounding byte between entries is not zero
    bytesAfter,    // bytes follow the table
};

struct PeCertificateTable {
    PeTableWalk walk;
    std::uint64_t offset, size;       // the directory's
    int entries;                      // entries walked
    std::uint64_t filled;             // bytes the whole entries take, rounded
    std::uint64_t after;              // bytes after the table
    // The first entry: Windows reads the signature from it.
    std::uint64_t firstAt;
    std::uint32_t firstLength;        // dwLength, its 8-byte header included
    std::uint16_t firstRevision, firstType;
};

// Walks the table of the image in source, whose headers are read.
PeTableWalk walkPeCertificateTable(const ByteSource& source, const PeHeaders& headers,
                                   PeCertificateTable& table);
