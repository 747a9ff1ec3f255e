/*
 * Carries findings from the child to the check, one line each: writeRecord prints and flushes a
 * record, readRecord splits a line into key and value in place, and unescapeRecord turns that
 * value back into its bytes.
 */
#include "dry_run_records.h"

#include <cstdio>
#include <cstring>

#include "report.h"

void writeRecord(const char* key, const char* value)
{
    std::printf("%c%s=", recordMark, key);
    reportEscaped(value, std::strlen(value));
    std::printf("\n");
    std::fflush(stdout);
}

bool readRecord(const char* line, std::size_t length, char (&key)[32], const char*& value,
                std::size_t& valueLength)
{
    if (length < 2 || line[0] != recordMark)
        return false;
    const char* equals = static_cast<const char*>(std::memchr(line, '=', length));
    if (equals == nullptr)
        return false;
    // The mark fills index 0, so the subtraction cannot wrap. After the mark, "main=static" makes
    // 12 bytes: key length 4, value length 6.
    std::size_t keyLength = static_cast<std::size_t>(equals - line) - 1;
    if (keyLength >= sizeof key)
        return false;
    std::memcpy(key, line + 1, keyLength);
    key[keyLength] = '\0';
    value = equals + 1;
    valueLength = length - keyLength - 2;
    return true;
}

namespace {

int hexDigit(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

}  // namespace

void unescapeRecord(const char* value, std::size_t length, char* out, std::size_t capacity)
{
    std::size_t used = 0;
    for (std::size_t i = 0; i < length && used + 1 < capacity; ++i) {
        char c = value[i];
        // Takes upper-case digits only: \x3D becomes 3 * 16 + 13 = 61; a cut or malformed sequence
        // is copied unchanged.
        if (c == '\\' && i + 3 < length && value[i + 1] == 'x' && hexDigit(value[i + 2]) >= 0 &&
            hexDigit(value[i + 3]) >= 0) {
            c = static_cast<char>(hexDigit(value[i + 2]) * 16 + hexDigit(value[i + 3]));
            i += 3;
        }
        out[used++] = c;
    }
    out[used] = '\0';
}
