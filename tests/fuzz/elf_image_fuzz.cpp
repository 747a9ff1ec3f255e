// Bytes -> an ELF image's headers, needed libraries, run paths and exports.
// Whatever the bytes, the reader must stop (a bounded number of reads),
// agree with a plain reading of the header fields, and hand back only
// strings that stand in the input, NUL-terminated and inside their field.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <initializer_list>

#include "byte_source.h"
#include "elf_image.h"
#include "fuzz_check.h"
#include "image_input.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    ByteSource source = countedSource(data, size);
    const std::size_t readLimit = 8 * size + 20000;

    static ElfHeaders headers;
    if (readElfHeaders(source, headers) != ElfRead::ok)
        return 0;
    FUZZ_CHECK(std::memcmp(data, "\x7f" "ELF", 4) == 0 && data[5] == 1);
    FUZZ_CHECK(headers.is64 == (data[4] == 2));
    FUZZ_CHECK(headers.type == field(data, size, 16, 2));
    FUZZ_CHECK(headers.machine == field(data, size, 18, 2));
    FUZZ_CHECK(headers.loadCount >= 0 && headers.loadCount <= elfMaxLoads);

    static ElfDynamic dynamic;
    if (readElfDynamic(source, headers, dynamic)) {
        FUZZ_CHECK(dynamic.neededCount >= 0 && dynamic.neededCount <= elfMaxNeeded);
        for (int i = 0; i < dynamic.neededCount; ++i) {
            FUZZ_CHECK(strnlen(dynamic.needed[i], elfNameCapacity) < elfNameCapacity);
            FUZZ_CHECK(inInput(data, size, dynamic.needed[i]));
        }
        if (dynamic.hasRpath)
            FUZZ_CHECK(inInput(data, size, dynamic.rpath));
        if (dynamic.hasRunpath)
            FUZZ_CHECK(inInput(data, size, dynamic.runpath));
    }
    for (const char* name : {"JNI_CreateJavaVM", "JNI_GetDefaultJavaVMInitArgs"}) {
        if (findElfExport(source, headers, name) == ElfExport::found)
            FUZZ_CHECK(inInput(data, size, name));
    }
    FUZZ_CHECK(g_reads <= readLimit);
    return 0;
}
