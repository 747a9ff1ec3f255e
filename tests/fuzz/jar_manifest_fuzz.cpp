// A jar's bytes -> its manifest's Main-Class and Class-Path. The reader
// walks the zip's end record and central directory and inflates the
// manifest entry; whatever the bytes, no read passes the input, no write a
// buffer, every field ends inside itself, and reading twice gives the same.
// The inflater is also fed the input as a raw deflate stream of its own.
#include <cstddef>
#include <cstdint>
#include <cstring>

#include "byte_source.h"
#include "fuzz_check.h"
#include "inflate.h"
#include "jar_manifest.h"

namespace {

JarManifest g_first;
JarManifest g_second;
unsigned char g_out[4096];

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    ByteSource source = memorySource(data, size);
    JarRead first = readJarManifest(source, g_first);
    FUZZ_CHECK(std::memchr(g_first.mainClass, 0, sizeof g_first.mainClass) != nullptr);
    FUZZ_CHECK(std::memchr(g_first.classPath, 0, sizeof g_first.classPath) != nullptr);
    FUZZ_CHECK(jarReadText(first)[0] != '\0');
    JarRead second = readJarManifest(source, g_second);
    FUZZ_CHECK(first == second);
    FUZZ_CHECK(std::strcmp(g_first.mainClass, g_second.mainClass) == 0);
    FUZZ_CHECK(std::strcmp(g_first.classPath, g_second.classPath) == 0);
    if (first != JarRead::ok)
        FUZZ_CHECK(g_first.mainClass[0] == '\0' && g_first.classPath[0] == '\0');
    std::size_t written = 0;
    InflateResult inflated = inflateRaw(data, size, g_out, sizeof g_out, written);
    FUZZ_CHECK(written <= sizeof g_out);
    if (inflated != InflateResult::ok)
        FUZZ_CHECK(written == 0);
    return 0;
}
