#include "authenticode_digest.h"

namespace {

constexpr std::size_t chunkSize = 4096;

// Adds length bytes from offset to the hash; false when they are not all in the file.
bool hashRange(const ByteSource& source, std::uint64_t offset, std::uint64_t length, Sha256& hash)
{
    if (offset > source.size || length > source.size - offset)
        return false;
    unsigned char chunk[chunkSize];
    while (length > 0) {
        std::size_t take = length < chunkSize ? static_cast<std::size_t>(length) : chunkSize;
        if (!source.read(source, offset, chunk, take))
            return false;
        sha256Add(hash, chunk, take);
        offset += take;
        length -= take;
    }
    return true;
}

}  // namespace

PeDigest peAuthenticodeSha256(const ByteSource& source, const PeHeaders& headers,
                              unsigned char (&digest)[sha256Size])
{
    Sha256 hash;
    sha256Start(hash);
    // The headers, in up to three pieces around the two fields left out.
    std::uint64_t headersEnd = headers.headersSize;
    std::uint64_t checksumEnd = headers.checksumOffset + 4;
    std::uint64_t entry = headers.securityEntryOffset;
    if (checksumEnd > headersEnd || (entry != 0 && (entry < checksumEnd || entry + 8 > headersEnd)))
        return PeDigest::unreadable;
    if (!hashRange(source, 0, headers.checksumOffset, hash))
        return PeDigest::unreadable;
    if (entry == 0) {
        if (!hashRange(source, checksumEnd, headersEnd - checksumEnd, hash))
            return PeDigest::unreadable;
    } else if (!hashRange(source, checksumEnd, entry - checksumEnd, hash) ||
               !hashRange(source, entry + 8, headersEnd - (entry + 8), hash)) {
        return PeDigest::unreadable;
    }

    // Then the file in order, up to the certificate table (or the file's
    // end without one): each section's data and whatever lies between and
    // after the sections. What follows the table is not the signer's: the
    // table's walk tells of it.
    std::uint64_t end = source.size;
    if (headers.security.rva != 0 || headers.security.size != 0)
        end = headers.security.rva;
    if (end > source.size || end < headersEnd)
        return PeDigest::unreadable;
    for (int i = 0; i < headers.sectionCount; ++i) {
        const PeSection& section = headers.sections[i];
        if (section.rawSize != 0 &&
            (section.rawOffset < headersEnd || std::uint64_t{section.rawOffset} + section.rawSize > end))
            return PeDigest::unreadable;
    }
    if (!hashRange(source, headersEnd, end - headersEnd, hash))
        return PeDigest::unreadable;
    sha256Finish(hash, digest);
    return PeDigest::ok;
}
