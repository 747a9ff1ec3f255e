// pe_release_stamp: the time stamp and the checksum of Windows files (PE32
// and PE32+), for the build machine. make dist runs it on every Windows file
// of dist/ (through scripts/pe-stamp.sh); every tool that changes a built
// Windows file ends with it, so that each file's checksum follows the one
// rule of pe_checksum.cpp.
//
//   pe_release_stamp TIME FILE...        writes TIME (seconds since 1970)
//       into the file header's TimeDateStamp, then the checksum
//   pe_release_stamp --checksum FILE...  writes the checksum only
//   pe_release_stamp --verify FILE...    prints each file's stored time
//       stamp and checksum; exit status 1 when a checksum is not the
//       computed one
//
// A file it cannot take stops the run with one line naming it and exit
// status 1; the files before it are done. Only the 8 bytes of the two
// fields are ever written, in place.
#include <cerrno>
#include <cstdarg>
#include <cstdint>
#include <cstdio>
#include <cstring>

#include "le_bytes.h"
#include "pe_checksum.h"
#include "pe_headers.h"

namespace {

// Any launcher, bridge or tool, signed, with room to spare; a stated limit,
// since the file is held whole in a fixed buffer.
constexpr std::size_t maxFile = 64u << 20;
std::uint8_t g_file[maxFile];
PeHeaders g_layout;
std::uint32_t g_checksumAt;

// The file header's TimeDateStamp, counted from the PE signature.
constexpr std::uint32_t timeStampFromPe = 8;

enum class Mode { stamp, checksum, verify };

// One line naming the file (or the value) refused; exit status 1.
__attribute__((format(printf, 1, 2))) int refuse(const char* format, ...)
{
    std::fputs("pe_release_stamp: ", stderr);
    va_list list;
    va_start(list, format);
    std::vfprintf(stderr, format, list);
    va_end(list);
    std::fputc('\n', stderr);
    return 1;
}

// TIME: a whole number of seconds that fits the 32-bit field.
bool parseTime(const char* text, std::uint32_t& time)
{
    std::uint64_t value = 0;
    std::size_t length = 0;
    for (; text[length] != '\0'; ++length) {
        if (text[length] < '0' || text[length] > '9' || length >= 10)
            return false;
        value = value * 10 + static_cast<std::uint64_t>(text[length] - '0');
    }
    if (length == 0 || value > 0xFFFFFFFFu)
        return false;
    time = static_cast<std::uint32_t>(value);
    return true;
}

bool timeIsDigits(const char* text)
{
    if (*text == '\0')
        return false;
    for (; *text != '\0'; ++text)
        if (*text < '0' || *text > '9')
            return false;
    return true;
}

// Reads the whole file and its headers; refuses (status 1) what it cannot.
int readFile(const char* path, std::size_t& size)
{
    size = 0;
    std::FILE* file = std::fopen(path, "rb");
    if (file == nullptr)
        return refuse("%s: cannot read: %s", path, std::strerror(errno));
    size = std::fread(g_file, 1, maxFile, file);
    const bool failed = std::ferror(file) != 0;
    const int why = errno;
    std::fclose(file);
    // A folder opens on Linux and fails at the first read.
    if (failed)
        return refuse("%s: cannot read: %s", path, std::strerror(why));
    if (size == maxFile)
        return refuse("%s: larger than %lu bytes, the most a Windows file may have here", path,
                      static_cast<unsigned long>(maxFile - 1));
    if (size < 0x40 || g_file[0] != 'M' || g_file[1] != 'Z')
        return refuse("%s: not a Windows program (no MZ header)", path);
    switch (readPeHeaders(memorySource(g_file, size), g_layout)) {
    case PeRead::ok:
        // The loader reads headers cut by the file's end as zeros; the
        // fields written here must lie in the file.
        if (!g_layout.headersInFile)
            return refuse("%s: cut short: its headers or a section run past its end", path);
        g_checksumAt = static_cast<std::uint32_t>(g_layout.checksumOffset);
        return 0;
    case PeRead::notPe: return refuse("%s: not a Windows program (no PE signature)", path);
    case PeRead::truncated:
        return refuse("%s: cut short: its headers or a section run past its end", path);
    case PeRead::malformed: break;
    }
    return refuse("%s: Windows would not load it: %s", path, peRuleText(g_layout.rule));
}

// Writes the two fields from the buffer into the file, in place.
bool writeFields(const char* path, bool withTime)
{
    std::FILE* file = std::fopen(path, "r+b");
    if (file == nullptr)
        return false;
    bool ok = true;
    if (withTime) {
        const long at = static_cast<long>(g_layout.peAt + timeStampFromPe);
        ok = std::fseek(file, at, SEEK_SET) == 0 && std::fwrite(g_file + at, 1, 4, file) == 4;
    }
    const long at = static_cast<long>(g_checksumAt);
    ok = ok && std::fseek(file, at, SEEK_SET) == 0 && std::fwrite(g_file + at, 1, 4, file) == 4;
    return std::fclose(file) == 0 && ok;
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc < 3) {
        std::fprintf(stderr, "pe_release_stamp: usage: pe_release_stamp TIME|--checksum|--verify FILE...\n");
        return 1;
    }
    Mode mode = Mode::stamp;
    std::uint32_t time = 0;
    if (std::strcmp(argv[1], "--checksum") == 0) {
        mode = Mode::checksum;
    } else if (std::strcmp(argv[1], "--verify") == 0) {
        mode = Mode::verify;
    } else if (!timeIsDigits(argv[1])) {
        return refuse("TIME is no whole number of seconds: %s", argv[1]);
    } else if (!parseTime(argv[1], time)) {
        return refuse("TIME beyond 32 bits: %s", argv[1]);
    }

    int status = 0;
    for (int i = 2; i < argc; ++i) {
        const char* path = argv[i];
        std::size_t size = 0;
        if (readFile(path, size) != 0)
            return 1;
        const std::uint32_t stored = leRead32(g_file + g_checksumAt);
        if (mode == Mode::verify) {
            const std::uint32_t computed = peChecksum(g_file, size, g_checksumAt);
            std::printf("%s: time stamp %lu, checksum %08lx", path,
                        static_cast<unsigned long>(leRead32(g_file + g_layout.peAt + timeStampFromPe)),
                        static_cast<unsigned long>(stored));
            if (stored == computed) {
                std::printf(" (correct)\n");
            } else {
                std::printf(" (wrong: computed %08lx)\n", static_cast<unsigned long>(computed));
                status = 1;
            }
            continue;
        }
        if (mode == Mode::stamp)
            lePut32(g_file + g_layout.peAt + timeStampFromPe, time);
        lePut32(g_file + g_checksumAt, peChecksum(g_file, size, g_checksumAt));
        if (!writeFields(path, mode == Mode::stamp))
            return refuse("%s: cannot write", path);
    }
    if (std::fflush(stdout) != 0)
        return 1;
    return status;
}
