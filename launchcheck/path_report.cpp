/*
 * Prints a path as one report line, in letters when pathReportText converts it and through
 * reportValue when it does not.
 */
#include "path_report.h"

#include <cstdio>

#include "platform/check_files.h"
#include "report.h"

namespace {

// UTF-8 of the longest path either platform names, three bytes a unit.
char g_text[3 * 32768];

}  // namespace

void reportPath(const char* label, const char* path)
{
    if (!pathReportText(path, g_text, sizeof g_text)) {
        reportValue(label, path);
        return;
    }
    reportUtf8Path(label, g_text);
}

void reportUtf8Path(const char* label, const char* text)
{
    std::printf("  %s: ", label);
    for (const char* c = text; *c != '\0'; ++c) {
        // The cast keeps bytes from 0x80 up positive, so UTF-8 sequences pass unescaped, while a
        // tab (0x09) goes to reportEscaped.
        const unsigned char byte = static_cast<unsigned char>(*c);
        if (byte >= 0x20 && byte != 0x7f)
            std::putchar(byte);
        else
            reportEscaped(c, 1);
    }
    std::putchar('\n');
}
