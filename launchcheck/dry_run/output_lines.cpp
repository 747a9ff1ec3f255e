/*
 * Cuts a stream of bytes into lines in one static buffer, so a part line survives between calls;
 * start comes before a child's first bytes, finish after its last.
 */
#include "output_lines.h"

namespace {

char g_line[4096];
std::size_t g_lineLength;

}  // namespace

void startOutputLines()
{
    g_lineLength = 0;
}

void takeOutputBytes(const char* bytes, std::size_t count, LineSink sink)
{
    for (std::size_t i = 0; i < count; ++i) {
        if (bytes[i] == '\n') {
            std::size_t length = g_lineLength;
            // Looks in the buffer, so a CR that came in an earlier call is found too.
            if (length > 0 && g_line[length - 1] == '\r')
                --length;
            sink(g_line, length);
            g_lineLength = 0;
            continue;
        }
        if (g_lineLength == sizeof g_line) {
            sink(g_line, g_lineLength);
            g_lineLength = 0;
        }
        g_line[g_lineLength++] = bytes[i];
    }
}

void finishOutputLines(LineSink sink)
{
    if (g_lineLength > 0)
        sink(g_line, g_lineLength);
    g_lineLength = 0;
}
