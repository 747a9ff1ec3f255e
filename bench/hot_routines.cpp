// Throughput of the launcher's two loops over text: the configuration scan
// (read, translate, three key searches) and the option split, both on inputs
// at their capacity, in bytes per second of input.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include <unistd.h>

#include "launch_config.h"
#include "launch_settings.h"
#include "vm_options.h"

namespace {

// A configuration file of exactly configTextCapacity bytes whose keys stand
// at its very end, behind ordinary note lines, so every search runs the
// whole text and stops at each 'j' it meets on the way.
std::string configText()
{
    const std::string keys =
        "java_jvmpath=/usr/lib/jvm/java-17-openjdk-amd64/lib/server/libjvm.so\n"
        "java_options=-Xmx256m -Djava.class.path=app.jar\n"
        "java_mainclass=org.example.app.Main\n";
    const std::string note = "# Adjust the settings below to this machine; this line only pads.\n";
    std::string text;
    while (text.size() + note.size() + keys.size() <= configTextCapacity)
        text += note;
    text += std::string(configTextCapacity - keys.size() - text.size() - 1, '#') + "\n";
    return text + keys;
}

std::string g_configFile;

void writeConfigFile()
{
    const char* folder = std::getenv("TMPDIR");
    g_configFile = std::string(folder ? folder : "/tmp") + "/hot_routines_" +
                   std::to_string(static_cast<long>(::getpid())) + ".properties";
    std::string text = configText();
    std::FILE* file = std::fopen(g_configFile.c_str(), "wb");
    if (file == nullptr || std::fwrite(text.data(), 1, text.size(), file) != text.size()) {
        std::fprintf(stderr, "cannot write %s\n", g_configFile.c_str());
        std::exit(1);
    }
    std::fclose(file);
    std::snprintf(g_pathBuffer, sizeof g_pathBuffer, "%s", g_configFile.c_str());
}

void BM_loadJvmArguments(benchmark::State& state)
{
    for (auto _ : state) {
        StepStatus status = loadJvmArguments();
        benchmark::DoNotOptimize(status);
        if (status != stepOk)
            state.SkipWithError("keys not found");
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * configTextCapacity);
}

// The floor of the routine above: the same file opened, read and closed.
void BM_readConfigFile(benchmark::State& state)
{
    static char area[configTextCapacity];
    for (auto _ : state) {
        std::FILE* file = std::fopen(g_pathBuffer, "rb");
        std::size_t got = std::fread(area, 1, sizeof area, file);
        std::fclose(file);
        benchmark::DoNotOptimize(got);
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * configTextCapacity);
}

// The three key searches alone, over the text already in memory.
void BM_fillLaunchSettings(benchmark::State& state)
{
    std::string text = configText();
    for (auto _ : state) {
        StepStatus status = fillLaunchSettings(text.data(), text.size());
        benchmark::DoNotOptimize(status);
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * configTextCapacity);
}

// 128 words of 31 bytes and 127 blanks: 4095 bytes, the whole option text,
// and as many words as the record array holds.
std::string optionText()
{
    std::string text;
    for (int i = 0; i < maxVmOptions; ++i) {
        char word[32];
        std::snprintf(word, sizeof word, "-Dbench.option.%03d=abcdefghijkl", i);
        if (i > 0)
            text += ' ';
        text += word;
    }
    return text;
}

// The split rewrites the text, so each round puts it back first; this is
// that reset alone, subtracted from the next figure.
void BM_optionTextReset(benchmark::State& state)
{
    std::string text = optionText();
    for (auto _ : state) {
        std::memcpy(LaunchSettings::java_options, text.c_str(), text.size() + 1);
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) *
                            static_cast<int64_t>(text.size()));
}

void BM_resetAndBuildVmOptions(benchmark::State& state)
{
    std::string text = optionText();
    JavaVMOption records[maxVmOptions];
    for (auto _ : state) {
        std::memcpy(LaunchSettings::java_options, text.c_str(), text.size() + 1);
        benchmark::ClobberMemory();
        buildVmOptions(records);
        benchmark::DoNotOptimize(records);
        benchmark::ClobberMemory();
    }
    if (g_vmInitArgs.nOptions != maxVmOptions)
        state.SkipWithError("wrong word count");
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) *
                            static_cast<int64_t>(text.size()));
}

}  // namespace

BENCHMARK(BM_loadJvmArguments);
BENCHMARK(BM_readConfigFile);
BENCHMARK(BM_fillLaunchSettings);
BENCHMARK(BM_optionTextReset);
BENCHMARK(BM_resetAndBuildVmOptions);

int main(int argc, char** argv)
{
    writeConfigFile();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    std::remove(g_configFile.c_str());
    return 0;
}
