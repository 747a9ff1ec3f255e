// manifest_check FILE: the build's judge of MANIFEST= (cmake/check_identity.cmake
// runs it), so that make dist and launchstamp refuse a manifest with the
// same line. Prints what is wrong (the end of "... is not a usable
// manifest: ") and ends with status 1, or prints nothing and ends with 0;
// status 2 when the file cannot be read whole (the build has said why
// already, or says so).
#include <cstdint>
#include <cstdio>

#include "manifest_check.h"

namespace {

std::uint8_t g_text[manifestMaxSize];
ManifestCheck g_check;

}  // namespace

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fputs("usage: manifest_check FILE\n", stderr);
        return 2;
    }
    std::FILE* file = std::fopen(argv[1], "rb");
    if (file == nullptr)
        return 2;
    const std::size_t size = std::fread(g_text, 1, manifestMaxSize, file);
    const bool failed = std::ferror(file) != 0 || size == manifestMaxSize;
    std::fclose(file);
    if (failed)
        return 2;
    checkManifestText(g_text, size, g_check);
    char reason[manifestComplaintCapacity + 64];
    std::fputs(manifestReason(g_check, reason, sizeof reason), stdout);
    return g_check.fault == ManifestFault::none ? 0 : 1;
}
