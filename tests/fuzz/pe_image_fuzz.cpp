// Bytes -> a PE image's headers, imports, exports and manifest. Whatever the bytes,
// the reader must stop (a bounded number of reads), agree with a plain
// reading of the header fields, and hand back only names that stand in
// the input, NUL-terminated and shorter than their field.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <initializer_list>
#include <string>

#include "byte_source.h"
#include "fuzz_check.h"
#include "image_input.h"
#include "manifest_code_page.h"
#include "pe_imports.h"
#include "pe_resources.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    ByteSource source = countedSource(data, size);
    // Large enough that no loop can go around more than the file allows.
    const std::size_t readLimit = 64 * 64 * 80 + 8 * size + 20000;

    // The manifest's scan, over the bytes as text: without the element's
    // name among them there is no code page to find.
    ManifestCodePage codePage = manifestCodePage(reinterpret_cast<const char*>(data), size);
    const std::string text(reinterpret_cast<const char*>(data), size);
    if (text.find("activeCodePage") == std::string::npos)
        FUZZ_CHECK(codePage == ManifestCodePage::system);
    // Nor one the loader reads without its namespace.
    if (text.find(windowsSettings2019) == std::string::npos)
        FUZZ_CHECK(codePage == ManifestCodePage::system || codePage == ManifestCodePage::ignored);

    static PeHeaders headers;
    PeRead read = readPeHeaders(source, headers);
    if (read != PeRead::ok)
        return 0;
    // A plain reading of the same fields.
    std::uint32_t peAt = static_cast<std::uint32_t>(field(data, size, 0x3c, 4));
    FUZZ_CHECK(data[0] == 'M' && data[1] == 'Z');
    FUZZ_CHECK(field(data, size, peAt, 4) == 0x00004550);
    FUZZ_CHECK(headers.machine == field(data, size, peAt + 4, 2));
    FUZZ_CHECK(headers.sectionCount == static_cast<int>(field(data, size, peAt + 6, 2)));
    FUZZ_CHECK(headers.sectionCount <= peMaxSections);
    std::uint32_t magic = static_cast<std::uint32_t>(field(data, size, peAt + 24, 2));
    FUZZ_CHECK(headers.plus == (magic == 0x20b));
    FUZZ_CHECK(headers.subsystem == field(data, size, peAt + 24 + 68, 2));
    // An image taken keeps the loader's rules. Mapped as it lies: every
    // section at its own file offset. Mapped section by section: each on
    // the page inside the image, its file data from a 512-byte boundary
    // and inside the file's last 512-byte block.
    if (headers.sectionAlignment % 4096 != 0) {
        FUZZ_CHECK(headers.fileAlignment == headers.sectionAlignment);
        for (int i = 0; i < headers.sectionCount; ++i)
            FUZZ_CHECK(headers.sections[i].virtualAddress == headers.sections[i].rawOffset);
    } else {
        const std::uint64_t image = (std::uint64_t{headers.sizeOfImage} + 4095) / 4096 * 4096;
        for (int i = 0; i < headers.sectionCount; ++i) {
            const PeSection& a = headers.sections[i];
            FUZZ_CHECK(a.virtualAddress % 4096 == 0);
            FUZZ_CHECK(a.virtualAddress + 0ull < image || (a.virtualSize == 0 && a.rawSize == 0));
            if (a.rawSize != 0) {
                FUZZ_CHECK(a.rawOffset % 512 == 0);
                FUZZ_CHECK(a.rawOffset < size);
            }
        }
    }

    // Every offset handed out is the rva's place in the headers or in the
    // file data of a section holding all 16 bytes, inside the file.
    for (std::uint32_t rva : {headers.imports.rva, headers.exports.rva, 0u, 0x1000u}) {
        std::uint64_t offset;
        if (!peRvaToOffset(headers, rva, 16, offset))
            continue;
        bool placed = offset == rva && rva < headers.headersSize;
        for (int i = 0; i < headers.sectionCount && !placed; ++i) {
            const PeSection& section = headers.sections[i];
            placed = rva >= section.virtualAddress &&
                     offset == std::uint64_t{section.rawOffset} + (rva - section.virtualAddress) &&
                     rva - section.virtualAddress + 16ull <= section.rawSize;
        }
        FUZZ_CHECK(placed);
        FUZZ_CHECK(offset + 16 <= size);
    }

    static PeImports imports;
    if (readPeImports(source, headers, imports)) {
        FUZZ_CHECK(imports.count >= 0 && imports.count <= peMaxImports);
        for (int i = 0; i < imports.count; ++i) {
            std::size_t length = strnlen(imports.names[i], peNameCapacity);
            FUZZ_CHECK(length < peNameCapacity);
            FUZZ_CHECK(length > 0 || inInput(data, size, ""));
            FUZZ_CHECK(inInput(data, size, imports.names[i]));
            // The imported functions: names from the input, each looked up
            // in the image's own export table (hint first, then the search).
            for (std::uint32_t index = 0; index < 64; ++index) {
                static PeImportEntry entry;
                PeThunk thunk = readPeThunk(source, headers, imports.lookups[i], index, entry);
                if (thunk == PeThunk::end || thunk == PeThunk::unreadable)
                    break;
                if (thunk == PeThunk::nameTooLong) {
                    FUZZ_CHECK(entry.name[0] == '\0');
                } else if (thunk == PeThunk::byName) {
                    FUZZ_CHECK(strnlen(entry.name, sizeof entry.name) < sizeof entry.name);
                    FUZZ_CHECK(inInput(data, size, entry.name));
                    if (findPeExport(source, headers, entry.name, entry.hint) == PeExport::found)
                        FUZZ_CHECK(inInput(data, size, entry.name));
                } else {
                    findPeOrdinal(source, headers, entry.ordinal);
                }
            }
        }
    }
    for (const char* name : {"JNI_CreateJavaVM", "JNI_GetDefaultJavaVMInitArgs"}) {
        if (findPeExport(source, headers, name) == PeExport::found)
            FUZZ_CHECK(inInput(data, size, name));
    }
    // A manifest found lies wholly inside the input, where the directory's
    // rva and the sections place it.
    PeResourceData manifest;
    if (findPeResource(source, headers, peResourceManifest, peManifestOfProgram, manifest) ==
        PeResourceFind::found) {
        FUZZ_CHECK(manifest.offset <= size && manifest.size <= size - manifest.offset);
        manifestCodePage(reinterpret_cast<const char*>(data) + manifest.offset, manifest.size);
    }
    FUZZ_CHECK(g_reads <= readLimit);
    return 0;
}
