// Option text -> option records. The input, up to its first NUL, is the option
// text. It is split once in an exactly sized heap copy with guard records on
// both sides of the array, and once where the launcher keeps it, through
// buildVmOptions; both must agree with a reference scan.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "fuzz_check.h"
#include "launch_settings.h"
#include "vm_options.h"

namespace {

constexpr int guardRecords = 4;
constexpr unsigned char guardByte = 0xA5;

struct Word {
    std::size_t start;
    std::size_t length;
};

// One flag for both quote characters; blank and tab outside quotes separate.
// `split` receives the text as the scan must leave it.
void referenceWords(const char* text, std::size_t length, std::vector<Word>& words,
                    std::string& split)
{
    words.clear();
    split.assign(text, length);
    bool inQuotes = false;
    for (std::size_t i = 0; i < length; ++i) {
        char c = text[i];
        if (c == '\'' || c == '"')
            inQuotes = !inQuotes;
        if ((c == ' ' || c == '\t') && !inQuotes) {
            split[i] = '\0';
            continue;
        }
        if (words.empty() || words.back().start + words.back().length != i)
            words.push_back({i, 0});
        ++words.back().length;
    }
}

// Whether an odd number of quote characters stands before a position; asked
// for rising positions only, so one pass serves a whole split.
struct QuoteParity {
    const char* text;
    std::size_t counted = 0;
    bool odd = false;

    bool before(std::size_t position)
    {
        for (; counted < position; ++counted)
            if (text[counted] == '\'' || text[counted] == '"')
                odd = !odd;
        return odd;
    }
};

const JavaVMOption zeroRecords[maxVmOptions] = {};

// What must hold for the records of one split of `original` into `text`.
void checkSplit(const char* original, const char* text, std::size_t length, int count,
                const JavaVMOption* records, int capacity, const std::vector<Word>& words,
                const std::string& split)
{
    FUZZ_CHECK(count >= 0);
    FUZZ_CHECK(static_cast<std::size_t>(count) == words.size());
    int recorded = count < capacity ? count : capacity;
    QuoteParity quotes{original};
    for (int r = 0; r < recorded; ++r) {
        const char* word = records[r].optionString;
        FUZZ_CHECK(records[r].extraInfo == nullptr);
        FUZZ_CHECK(word != nullptr);
        FUZZ_CHECK(word >= text && word < text + length);
        if (r > 0)
            FUZZ_CHECK(word > records[r - 1].optionString);
        std::size_t start = static_cast<std::size_t>(word - text);
        std::size_t wordLength = std::strlen(word);
        FUZZ_CHECK(wordLength > 0);
        FUZZ_CHECK(start + wordLength <= length);
        FUZZ_CHECK(start == words[r].start && wordLength == words[r].length);
        FUZZ_CHECK(std::memcmp(word, original + start, wordLength) == 0);
        // A blank or tab inside a word stands inside quotes.
        for (const char* blank = word; (blank = std::strpbrk(blank, " \t")) != nullptr; ++blank)
            FUZZ_CHECK(quotes.before(static_cast<std::size_t>(blank - text)));
    }
    FUZZ_CHECK(std::memcmp(records + recorded, zeroRecords,
                           sizeof zeroRecords[0] * static_cast<std::size_t>(capacity - recorded)) == 0);
    // Only separators became NUL; the terminator stays.
    FUZZ_CHECK(std::memcmp(text, split.c_str(), length + 1) == 0);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const char* input = reinterpret_cast<const char*>(data);
    const std::size_t length = strnlen(input, size);
    // Reused between runs: allocations would cost more than the checks.
    static std::vector<Word> words;
    static std::string split;
    referenceWords(input, length, words, split);

    // Heap copy of exactly the text and its NUL; records framed by guards.
    {
        std::vector<char> text(input, input + length);
        text.push_back('\0');
        std::vector<JavaVMOption> frame(maxVmOptions + 2 * guardRecords);
        std::memset(frame.data(), guardByte, frame.size() * sizeof frame[0]);
        JavaVMOption* records = frame.data() + guardRecords;
        int count = splitVmOptions(text.data(), records, maxVmOptions);
        checkSplit(input, text.data(), length, count, records, maxVmOptions, words, split);
        const unsigned char* bytes = reinterpret_cast<const unsigned char*>(frame.data());
        const std::size_t guardSize = guardRecords * sizeof frame[0];
        const std::size_t tail = (guardRecords + maxVmOptions) * sizeof frame[0];
        for (std::size_t i = 0; i < guardSize; ++i) {
            FUZZ_CHECK(bytes[i] == guardByte);
            FUZZ_CHECK(bytes[tail + i] == guardByte);
        }
    }

    // The launcher's own field holds at most 4095 bytes of option text.
    if (length < sizeof LaunchSettings::java_options) {
        std::memcpy(LaunchSettings::java_options, input, length);
        LaunchSettings::java_options[length] = '\0';
        JavaVMOption records[maxVmOptions];
        std::memset(records, guardByte, sizeof records);
        buildVmOptions(records);
        FUZZ_CHECK(g_vmInitArgs.version == JNI_VERSION_1_4);
        FUZZ_CHECK(g_vmInitArgs.options == records);
        FUZZ_CHECK(g_vmInitArgs.ignoreUnrecognized == JNI_TRUE);
        checkSplit(input, LaunchSettings::java_options, length, g_vmInitArgs.nOptions, records,
                   maxVmOptions, words, split);
    }
    return 0;
}
