// Configuration text -> the configuration hints. The input is the text as
// the launcher delivers it (NUL bytes included); each hint reads it for each
// key, the value of each key is judged as a class name, and the cut at the
// first NUL is explained. Their report lines go to /dev/null: what is
// checked here is that no read passes the text's end (the sanitizers) and
// that each hint is repeatable.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <initializer_list>

#include "config_hints.h"
#include "fuzz_check.h"
#include "launch_config.h"
#include "launch_settings.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static bool quiet = std::freopen("/dev/null", "w", stdout) != nullptr;
    FUZZ_CHECK(quiet);
    const char* text = reinterpret_cast<const char*>(data);
    std::size_t length = strnlen(text, size);
    reportTextCut(text, size, length);
    static char value[LaunchSettings::optionsCapacity];
    for (const char* key : {"java_jvmpath", "java_options", "java_mainclass"}) {
        bool misspelt = reportMisspeltKey(text, length, key);
        FUZZ_CHECK(misspelt == reportMisspeltKey(text, length, key));
        bool inComment = reportKeyInComment(text, length, key);
        FUZZ_CHECK(inComment == reportKeyInComment(text, length, key));
        if (findKeyValue(text, length, key, value, sizeof value)) {
            ClassNameKind kind = reportClassName(value);
            const char* why = nullptr;
            FUZZ_CHECK(classNameKind(value, why) == kind);
            FUZZ_CHECK((why == nullptr) == (kind == ClassNameKind::javaName));
            // A class name holds no blank, no '=' and is never empty.
            if (kind == ClassNameKind::javaName)
                FUZZ_CHECK(value[0] != '\0' && std::strpbrk(value, " \t=") == nullptr);
            // Only an array no VM takes as a main class.
            if (kind == ClassNameKind::refused)
                FUZZ_CHECK(value[0] == '[');
        }
    }
    return 0;
}
