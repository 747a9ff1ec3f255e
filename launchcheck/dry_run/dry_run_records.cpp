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
    std::size_t keyLength = static_cast<std::size_t>(equals - line) - 1;
    if (keyLength >= sizeof key)
        return false;
    std::memcpy(key, line + 1, keyLength);
    key[keyLength] = '\0';
    value = equals + 1;
    valueLength = length - keyLength - 2;
    return true;
}
