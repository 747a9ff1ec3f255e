// Option text -> the option review. The input, up to its first NUL and at
// most the 4095 bytes of option text, is split as the launcher splits it and
// reviewed with both class path separators; every verdict must keep the
// promises the report relies on.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <initializer_list>

#include "fuzz_check.h"
#include "launch_settings.h"
#include "option_review.h"
#include "vm_options.h"

namespace {

constexpr int wordCapacity = (LaunchSettings::optionsCapacity + 1) / 2;

char g_text[LaunchSettings::optionsCapacity];
JavaVMOption g_words[wordCapacity];
WordReview g_reviews[wordCapacity];

// An advice text goes to snprintf with one string: at most one %s, no other %.
void checkFormat(const char* format)
{
    int conversions = 0;
    for (const char* c = format; (c = std::strchr(c, '%')) != nullptr; ++c) {
        FUZZ_CHECK(c[1] == 's');
        ++conversions;
    }
    FUZZ_CHECK(conversions <= 1);
}

void checkReview(int count, const OptionReview& review)
{
    FUZZ_CHECK(review.count == count);
    FUZZ_CHECK(review.classPathWord >= -1 && review.classPathWord < count);
    int overrides[wordCapacity] = {};
    for (int i = 0; i < count; ++i) {
        const char* word = g_words[i].optionString;
        const WordReview& r = g_reviews[i];
        FUZZ_CHECK((r.instead != nullptr) == (r.verdict == OptionVerdict::javaCommandOnly));
        if (r.instead != nullptr)
            checkFormat(r.instead);
        FUZZ_CHECK(r.quoted == (std::strpbrk(word, "'\"") != nullptr));
        // A word is cut only by a quote, and only when a word follows it.
        FUZZ_CHECK(r.cutBy == '\0' || r.cutBy == '\'' || r.cutBy == '"');
        FUZZ_CHECK(r.cutBy == '\0' || (r.quoted && i + 1 < count));
        FUZZ_CHECK(!r.wildcard || r.verdict == OptionVerdict::classPath);
        if (r.verdict == OptionVerdict::classPath)
            FUZZ_CHECK(std::strncmp(word, "-Djava.class.path=", 18) == 0);
        if (r.verdict == OptionVerdict::valueOfSkipped)
            FUZZ_CHECK(i > 0 && g_reviews[i - 1].verdict == OptionVerdict::javaCommandOnly);
        if (r.verdict == OptionVerdict::bareWord)
            FUZZ_CHECK(word[0] != '-');
        if (r.overriddenBy >= 0) {
            FUZZ_CHECK(r.overriddenBy > i && r.overriddenBy < count);
            FUZZ_CHECK(g_reviews[r.overriddenBy].verdict == r.verdict);
            ++overrides[r.overriddenBy];
            FUZZ_CHECK(overrides[r.overriddenBy] == 1);
        }
        // The class path that wins is the last one given.
        if (r.verdict == OptionVerdict::classPath)
            FUZZ_CHECK(review.classPathWord >= i);
        FUZZ_CHECK(verdictText(r.verdict)[0] != '\0');
    }
    if (review.classPathWord >= 0) {
        FUZZ_CHECK(g_reviews[review.classPathWord].verdict == OptionVerdict::classPath);
        FUZZ_CHECK(g_reviews[review.classPathWord].overriddenBy == -1);
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const char* input = reinterpret_cast<const char*>(data);
    std::size_t length = strnlen(input, size);
    if (length >= sizeof g_text)
        length = sizeof g_text - 1;
    for (char separator : {';', ':'}) {
        std::memcpy(g_text, input, length);
        g_text[length] = '\0';
        int count = splitVmOptions(g_text, g_words, wordCapacity);
        FUZZ_CHECK(count <= wordCapacity);
        OptionReview review;
        reviewOptions(g_words, count, separator, g_reviews, review);
        checkReview(count, review);
    }
    return 0;
}
