// Which options stay out of the dry run. The rule is the promise of the
// check: none of the application's code runs and no file changes. Options
// that only take effect later (on an out-of-memory error, on a crash, when
// the application first starts logging) cannot act while the dry run's VM
// starts and looks the main class up, and go to the VM; so do the ones
// that only read a file or write to standard output. HotSpot 17 ignores
// -Djdk.module.* properties given as options; --upgrade-module-path= is
// their form.
#include "left_out_options.h"

#include <cstring>

namespace {

enum Match { prefix, exact };

struct LeftOut {
    const char* text;
    Match match;
    const char* reason;
};

constexpr char agent[] = "an agent: the VM runs its premain before main";
constexpr char nativeAgent[] = "a native agent: the VM loads the library and runs it as it starts";
constexpr char loaderClass[] =
    "the application's system class loader: the VM loads it and runs its static initialiser as "
    "it starts";
constexpr char securityManager[] =
    "a security manager class: the VM loads it and runs its code as it starts";
constexpr char fileSystem[] =
    "a default file-system provider: the VM loads it and runs its code when it first opens a file";
constexpr char nativeCompiler[] = "a compiler library: the VM loads it as it starts";
constexpr char moduleUpgrade[] =
    "modules in place of the VM's own: their code runs as the VM starts";
constexpr char logFile[] = "a log file: the VM writes it as it starts";
constexpr char recording[] = "a flight recording: the VM writes it";
constexpr char repository[] = "the flight recorder's repository: the VM makes that folder as it starts";
constexpr char classDump[] = "the VM writes the class list or class archive named";
constexpr char shareDump[] = "-Xshare:dump: the VM writes its class archive and ends";
constexpr char proxyDump[] = "the VM writes the classes it spins into that folder";
constexpr char optionsFile[] =
    "an options file: the VM takes the options in it, which are not reviewed here";
constexpr char perfData[] = "the VM writes its counters to a file as it ends";

const LeftOut g_leftOut[] = {
    {"-javaagent:", prefix, agent},
    {"-agentlib:", prefix, nativeAgent},
    {"-agentpath:", prefix, nativeAgent},
    // The old form of -agentlib.
    {"-Xrun", prefix, nativeAgent},
    {"-Djava.system.class.loader=", prefix, loaderClass},
    {"-Djava.nio.file.spi.DefaultFileSystemProvider=", prefix, fileSystem},
    {"-XX:JVMCILibPath=", prefix, nativeCompiler},
    {"--upgrade-module-path=", prefix, moduleUpgrade},
    {"-Xloggc:", prefix, logFile},
    {"-XX:LogFile=", prefix, logFile},
    {"-XX:+LogCompilation", exact, logFile},
    {"-XX:+LogVMOutput", exact, logFile},
    {"-XX:StartFlightRecording", prefix, recording},
    {"-XX:ArchiveClassesAtExit=", prefix, classDump},
    {"-XX:DumpLoadedClassList=", prefix, classDump},
    {"-XX:+AutoCreateSharedArchive", exact, classDump},
    {"-Xshare:dump", exact, shareDump},
    {"-XX:+DumpSharedSpaces", exact, shareDump},
    {"-Djdk.internal.lambda.dumpProxyClasses=", prefix, proxyDump},
    {"-XX:VMOptionsFile=", prefix, optionsFile},
    // A file of -XX flags (HotSpot 17 reads .hotspotrc only when named here).
    {"-XX:Flags=", prefix, optionsFile},
    {"-XX:+PerfDataSaveToFile", exact, perfData},
    {"-XX:PerfDataSaveFile=", prefix, perfData},
};
constexpr int g_leftOutCount = sizeof g_leftOut / sizeof g_leftOut[0];

// Kinds past the table's, whose values decide: the security manager,
// -Xlog, and the flight recorder's options, which make the repository's
// folder at once when they name one (and are checked by the VM otherwise).
constexpr int securityManagerKind = g_leftOutCount;
constexpr int logKind = g_leftOutCount + 1;
constexpr int repositoryKind = g_leftOutCount + 2;

bool startsWith(const char* word, const char* text)
{
    return std::strncmp(word, text, std::strlen(text)) == 0;
}

// The VM's own managers: "allow" and "disallow" only set whether one may
// be installed later, "default" and the empty value name the VM's own.
bool namesSecurityManagerClass(const char* value)
{
    return value[0] != '\0' && std::strcmp(value, "allow") != 0 &&
           std::strcmp(value, "disallow") != 0 && std::strcmp(value, "default") != 0;
}

// -Xlog[:what[:output[:...]]]: an output other than stdout and stderr is a
// file, written with file= or by its bare name.
bool logWritesFile(const char* word)
{
    const char* what = word + 5;
    if (*what == '\0')
        return false;
    if (*what != ':')
        return false;
    const char* output = std::strchr(what + 1, ':');
    if (output == nullptr)
        return false;
    ++output;
    std::size_t length = std::strcspn(output, ":");
    if (length == 0)
        return false;
    return !((length == 6 && std::strncmp(output, "stdout", 6) == 0) ||
             (length == 6 && std::strncmp(output, "stderr", 6) == 0));
}

}  // namespace

int leftOutKind(const char* word)
{
    for (int i = 0; i < g_leftOutCount; ++i) {
        const LeftOut& entry = g_leftOut[i];
        if (entry.match == exact ? std::strcmp(word, entry.text) == 0 : startsWith(word, entry.text))
            return i;
    }
    const char manager[] = "-Djava.security.manager=";
    if (startsWith(word, manager) && namesSecurityManagerClass(word + sizeof manager - 1))
        return securityManagerKind;
    if (startsWith(word, "-Xlog") && logWritesFile(word))
        return logKind;
    if (startsWith(word, "-XX:FlightRecorderOptions") && std::strstr(word, "repository=") != nullptr)
        return repositoryKind;
    return -1;
}

const char* leftOutReason(int kind)
{
    if (kind >= 0 && kind < g_leftOutCount)
        return g_leftOut[kind].reason;
    if (kind == securityManagerKind)
        return securityManager;
    if (kind == logKind)
        return logFile;
    if (kind == repositoryKind)
        return repository;
    return "";
}

bool fileTheVmNeeds(const char* word, char* path, std::size_t capacity)
{
    const char* const needing[] = {"-javaagent:", "-XX:VMOptionsFile=", "-XX:Flags="};
    for (const char* start : needing) {
        if (!startsWith(word, start))
            continue;
        const char* value = word + std::strlen(start);
        // An agent's options follow its jar after '='.
        std::size_t length = start[1] == 'j' ? std::strcspn(value, "=") : std::strlen(value);
        if (length == 0 || length >= capacity)
            return false;
        std::memcpy(path, value, length);
        path[length] = '\0';
        return true;
    }
    return false;
}
