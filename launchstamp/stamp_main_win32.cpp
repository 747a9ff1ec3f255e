// The tool's entry on Windows: the wide command line, each argument turned
// into UTF-8, so that no ANSI code page stands between a path or a text and
// the tool (the version block's texts are UTF-8 on every platform).
#include <windows.h>

#include <cstdio>

#include "stamp_messages.h"
#include "stamp_run.h"

namespace {

constexpr int maxArguments = 64;
constexpr unsigned argumentCapacity = 32768;
char g_arena[maxArguments * 4096 + argumentCapacity];
char* g_arguments[maxArguments + 1];

}  // namespace

int wmain(int argc, wchar_t** argv)
{
    if (argc > maxArguments) {
        std::fputs("launchstamp: too many arguments (launchstamp --help)\n", stderr);
        return 2;
    }
    std::size_t used = 0;
    for (int i = 0; i < argc; ++i) {
        const std::size_t room = sizeof g_arena - used;
        const int cap = static_cast<int>(room < argumentCapacity ? room : argumentCapacity);
        const int bytes = WideCharToMultiByte(CP_UTF8, 0, argv[i], -1, g_arena + used, cap, nullptr, nullptr);
        if (bytes <= 0) {
            std::fprintf(stderr, stampmsg::tooLong, argumentCapacity - 1);
            return 2;
        }
        g_arguments[i] = g_arena + used;
        used += static_cast<std::size_t>(bytes);
    }
    g_arguments[argc] = nullptr;
    return runStamp(argc, g_arguments);
}
