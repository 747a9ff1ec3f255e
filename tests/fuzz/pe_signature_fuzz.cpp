// Bytes -> a Windows image's Authenticode signature and digest, and the same
// bytes taken as the signature itself. Whatever the bytes, the readers must
// stop (a bounded number of reads), keep every text inside its buffer and
// NUL-terminated, and hand back a signed digest that stands in the input.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <initializer_list>

#include "authenticode_digest.h"
#include "byte_source.h"
#include "certificate_table.h"
#include "fuzz_check.h"
#include "image_input.h"
#include "pe_imports.h"
#include "pe_signature.h"

namespace {

bool bytesInInput(const std::uint8_t* data, std::size_t size, const unsigned char* bytes,
                  std::size_t length)
{
    if (length == 0)
        return true;
    for (std::size_t at = 0; at + length <= size; ++at)
        if (std::memcmp(data + at, bytes, length) == 0)
            return true;
    return false;
}

void checkSignature(const std::uint8_t* data, std::size_t size, PeSigned read,
                    const PeSignature& signature)
{
    FUZZ_CHECK(std::memchr(signature.subject, '\0', sizeof signature.subject) != nullptr);
    if (read != PeSigned::found) {
        FUZZ_CHECK(signature.subject[0] == '\0' && signature.digestLength == 0);
        return;
    }
    FUZZ_CHECK(signature.digestLength <= peDigestCapacity);
    FUZZ_CHECK(bytesInInput(data, size, signature.digest, signature.digestLength));
    if (signature.subjectCut)
        FUZZ_CHECK(std::strlen(signature.subject) == sizeof signature.subject - 1);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static PeSignature signature;
    checkSignature(data, size, readAuthenticode(data, size, signature), signature);

    ByteSource source = countedSource(data, size);
    static PeHeaders headers;
    if (readPeHeaders(source, headers) != PeRead::ok)
        return 0;
    static unsigned char buffer[peSignatureCapacity];
    // A small buffer too, so that the limit's refusal is reached.
    for (std::size_t capacity : {sizeof buffer, std::size_t{256}}) {
        PeSigned read = readPeSignature(source, headers, buffer, capacity, signature);
        checkSignature(data, size, read, signature);
        if (read == PeSigned::tooLarge)
            FUZZ_CHECK(headers.security.size > capacity);
    }
    // A table taken whole fills its directory exactly and ends the file.
    static PeCertificateTable table;
    const PeTableWalk walk = walkPeCertificateTable(source, headers, table);
    FUZZ_CHECK(walk == table.walk);
    if (walk == PeTableWalk::whole) {
        FUZZ_CHECK(table.entries >= 1 && table.filled == table.size && table.after == 0);
        FUZZ_CHECK(table.offset + table.size == size);
    }
    if (walk != PeTableWalk::none && walk != PeTableWalk::outsideFile)
        FUZZ_CHECK(table.offset + table.size <= size);
    unsigned char digest[sha256Size];
    peAuthenticodeSha256(source, headers, digest);
    // The headers and section table, three walks of the table (an entry's
    // header and up to 7 rounding bytes for every 8 bytes), twice the
    // certificate's body, and the digest's four runs in chunks of 4 KiB.
    FUZZ_CHECK(g_reads <= 4 + static_cast<std::size_t>(headers.sectionCount) + 2 +
                              3 * (size + 8) + 4 * (size / 4096 + 1));
    return 0;
}
