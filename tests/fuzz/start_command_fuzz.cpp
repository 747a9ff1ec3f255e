// The bridge's bounds check and its start command line: "%s %s", or
// "\"%s\" %s" for a program path that holds a blank or a tab but no quote.
//
// Input: bytes 0-3 an array length for the bounds check; byte 4 the command
// buffer's size (the real 500 bytes, or anything from 0 to 635); bytes 5-6
// how many of the remaining bytes are the program path, the rest is the word.
// Both texts sit in exactly sized, zero-filled 300-byte buffers, as the query
// keeps them, and may hold zero bytes or fill their buffer entirely.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "command_line.h"
#include "fuzz_check.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size < 7)
        return 0;
    std::uint32_t raw = static_cast<std::uint32_t>(data[0]) | static_cast<std::uint32_t>(data[1]) << 8 |
                        static_cast<std::uint32_t>(data[2]) << 16 |
                        static_cast<std::uint32_t>(data[3]) << 24;
    std::int32_t arrayLength;
    std::memcpy(&arrayLength, &raw, sizeof arrayLength);
    FUZZ_CHECK(fitsTextBuffer(arrayLength) ==
               (arrayLength >= 0 && arrayLength <= static_cast<std::int32_t>(kTextBufferCapacity) - 1));

    const std::size_t capacity =
        data[4] < 0x80 ? kCommandBufferCapacity : static_cast<std::size_t>(data[4] - 0x80) * 5;
    std::size_t rest = size - 7;
    const std::uint8_t* bytes = data + 7;
    std::size_t programSize = (static_cast<std::size_t>(data[5]) | data[6] << 8) % (kTextBufferCapacity + 1);
    if (programSize > rest)
        programSize = rest;
    std::size_t wordSize = rest - programSize;
    if (wordSize > kTextBufferCapacity)
        wordSize = kTextBufferCapacity;

    std::vector<char> program(kTextBufferCapacity, '\0');
    std::vector<char> word(kTextBufferCapacity, '\0');
    std::memcpy(program.data(), bytes, programSize);
    std::memcpy(word.data(), bytes + programSize, wordSize);
    const std::size_t programLength = strnlen(program.data(), kTextBufferCapacity);
    const std::size_t wordLength = strnlen(word.data(), kTextBufferCapacity);

    // Quoted when a blank or tab could end the program name early, unless the
    // caller's own quote is there; the word is never touched.
    const std::string programText(program.data(), programLength);
    const std::string wordText(word.data(), wordLength);
    const bool quoted = programText.find_first_of(" \t") != std::string::npos &&
                        programText.find('"') == std::string::npos;
    FUZZ_CHECK(quotesProgramPath(program.data(), programLength) == quoted);
    const std::string expected =
        (quoted ? '"' + programText + '"' : programText) + ' ' + wordText;

    // An unterminated text, or a line and its zero byte that do not fit: refused.
    const bool fits = programLength < kTextBufferCapacity && wordLength < kTextBufferCapacity &&
                      capacity > 0 && expected.size() <= capacity - 1;
    std::vector<char> command(capacity, 'X');
    bool formatted = formatStartCommand(command.data(), capacity, program.data(), word.data(),
                                        kTextBufferCapacity);
    FUZZ_CHECK(formatted == fits);
    if (!formatted) {
        for (char c : command)
            FUZZ_CHECK(c == 'X');
        return 0;
    }
    FUZZ_CHECK(strnlen(command.data(), capacity) == expected.size());
    FUZZ_CHECK(std::memcmp(command.data(), expected.data(), expected.size() + 1) == 0);
    if (capacity == kCommandBufferCapacity)
        FUZZ_CHECK(expected.size() <= kCommandBufferCapacity - 1);
    return 0;
}
