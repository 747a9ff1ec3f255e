/*
 * Prints the check's findings to stdout as indented lines, ending with a status line that is also
 * the return value. Values taken from outside go through putEscaped, while labels and the check's
 * own words are printed as they stand. The closing functions place the warning summary from
 * warnings.h inside the status line, so warnings must be reported before them. They flush stdout
 * before returning.
 */
#include "report.h"

#include <cstdio>
#include <cstring>

#include "warnings.h"

namespace {

void putEscaped(const char* value, std::size_t length)
{
    static const char digits[] = "0123456789ABCDEF";
    for (std::size_t i = 0; i < length; ++i) {
        // Without the cast a byte such as 0xE9 could be negative where char is signed, and the
        // shift below would index outside digits.
        unsigned char c = static_cast<unsigned char>(value[i]);
        if (c >= 0x20 && c < 0x7f) {
            std::putchar(c);
            continue;
        }
        std::putchar('\\');
        std::putchar('x');
        // A CR is 0x0D: the high half picks 0 and the low half picks D, giving \x0D.
        std::putchar(digits[c >> 4]);
        std::putchar(digits[c & 15]);
    }
}

// "; N warnings: the first", before the launcher's own line, which stays last.
void putWarnings()
{
    int count = warningCount();
    if (count == 0)
        return;
    // Three warnings give "; 3 warnings: " and the first text, then "; 2 more above".
    std::printf("; %d warning%s: %s", count, count == 1 ? "" : "s", firstWarning());
    if (count > 1)
        std::printf("; %d more above", count - 1);
}

}  // namespace

void reportEscaped(const char* value, std::size_t length)
{
    putEscaped(value, length);
}

void reportHeading(const char* title)
{
    std::printf("%s\n", title);
}

void reportValue(const char* label, const char* value)
{
    reportBytes(label, value, std::strlen(value));
}

void reportBracketed(const char* label, const char* value)
{
    std::printf("  %s: [", label);
    putEscaped(value, std::strlen(value));
    std::printf("]\n");
}

void reportBytes(const char* label, const char* value, std::size_t length)
{
    std::printf("  %s: ", label);
    putEscaped(value, length);
    std::putchar('\n');
}

void reportFact(const char* label, const char* text)
{
    std::printf("  %s: %s\n", label, text);
}

void reportLength(const char* label, std::size_t length, std::size_t limit)
{
    std::printf("  %s: %lu of %lu bytes\n", label, static_cast<unsigned long>(length),
                static_cast<unsigned long>(limit));
}

void reportNote(const char* text)
{
    std::printf("  %s\n", text);
}

void reportWord(int number, const char* word)
{
    std::printf("    %3d [", number);
    putEscaped(word, std::strlen(word));
    std::printf("]\n");
}

void reportImport(int depth, const char* name, const char* where)
{
    std::printf("    ");
    for (int i = 0; i < depth; ++i)
        std::printf("  ");
    putEscaped(name, std::strlen(name));
    std::printf(": ");
    putEscaped(where, std::strlen(where));
    std::putchar('\n');
}

// For a nonzero status, message is used as a printf format with value as its one argument. No
// newline is added after it, so the format has to bring its own.
int reportStatus(int status, const char* message, const char* value)
{
    if (status == 0) {
        std::printf("status 0: nothing stands in the way of starting the VM");
        putWarnings();
        std::putchar('\n');
    } else {
        // The launcher's own line, formatted as the launcher formats it.
        std::printf("status %d", status);
        putWarnings();
        std::printf(", the launcher prints: ");
        std::printf(message, value);
    }
    std::fflush(stdout);
    return status;
}

int reportStatusWhy(int status, const char* why, const char* message, const char* value)
{
    std::printf("status %d: %s", status, why);
    putWarnings();
    // Only the branch without a message ends the line itself.
    if (message != nullptr) {
        std::printf(", the launcher prints: ");
        std::printf(message, value);
    } else {
        std::putchar('\n');
    }
    std::fflush(stdout);
    return status;
}

int reportNoPrediction(const char* why)
{
    std::printf("no status: %s\n", why);
    std::fflush(stdout);
    return checkNoPrediction;
}
