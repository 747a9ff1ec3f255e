// The table of the VMs' options and the rule's verdict on each. To add an
// option: one row, its text as the VM receives it (a prefix, or the whole
// word), whether the rule leaves it out, and one reason; a row whose value
// decides carries a test of the word and comes before the row that keeps
// the rest. The first row that names a word decides, so a narrower text
// goes before a wider one.
//
// Options that only take effect later (on an out-of-memory error, on a
// crash, when the application first logs or opens a socket) cannot act
// while the dry run's VM starts and looks the main class up, and go to the
// VM; so do the ones that only read a file or write to standard output.
// Measured with HotSpot 17 where a reason says so; HotSpot 17 ignores
// -Djdk.module.* properties given as options (--upgrade-module-path= is
// their form).
#include "left_out_options.h"

#include <cstring>

namespace {

enum Match { prefix, exact };
enum Verdict { leftOut, kept };

struct Row {
    const char* text;
    Match match;
    Verdict verdict;
    // Null: the row takes every word it names; else only those it passes.
    bool (*when)(const char* word);
    const char* reason;
};

bool startsWith(const char* word, const char* text)
{
    return std::strncmp(word, text, std::strlen(text)) == 0;
}

// The VM's own managers: "allow" and "disallow" only set whether one may
// be installed later, "default" and the empty value name the VM's own.
bool namesSecurityManagerClass(const char* word)
{
    const char* value = std::strchr(word, '=') + 1;
    return value[0] != '\0' && std::strcmp(value, "allow") != 0 &&
           std::strcmp(value, "disallow") != 0 && std::strcmp(value, "default") != 0;
}

// -Xlog[:what[:output[:...]]]: an output other than stdout and stderr is a
// file, written with file= or by its bare name.
bool logWritesFile(const char* word)
{
    const char* what = word + 5;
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

// The flight recorder's options make the repository's folder at once when
// they name one; the VM checks the others.
bool namesRepository(const char* word)
{
    return std::strstr(word, "repository=") != nullptr;
}

// Only the value true makes the runtime write its spun classes.
bool isTrue(const char* word)
{
    const char* value = std::strchr(word, '=');
    return value != nullptr && std::strcmp(value + 1, "true") == 0;
}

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
constexpr char modulePatch[] =
    "classes in place of the runtime's own: the VM runs them as it starts (measured: a patched "
    "java.base class runs before any look-up)";
constexpr char bootPath[] =
    "a class library in place of or before the VM's own: the Windows test VM runs it as it "
    "starts (HotSpot 17 refuses the option)";
constexpr char logFile[] = "a log file: the VM writes it as it starts";
constexpr char recording[] = "a flight recording: the VM writes it";
constexpr char repository[] = "the flight recorder's repository: the VM makes that folder as it starts";
constexpr char classDump[] = "the VM writes the class list or class archive named";
constexpr char shareDump[] = "-Xshare:dump: the VM writes its class archive and ends";
constexpr char proxyDump[] = "the VM writes the classes it spins into that folder";
constexpr char optionsFile[] =
    "an options file: the VM takes the options in it, which are not reviewed here";
constexpr char perfData[] = "the VM writes its counters to a file as it ends";
constexpr char perfMap[] = "the VM writes a map of its compiled code to the temporary folder as it ends";
constexpr char heapDumpGc[] =
    "the VM writes a heap dump at each full collection, which may come while it starts";
constexpr char pauseFile[] =
    "the VM writes a pause file and waits until it is removed";
constexpr char attachFile[] =
    "the VM makes its attach socket in the temporary folder as it starts (measured)";
constexpr char oprofileFile[] =
    "the VM writes files for the profiler into the temporary folder as it starts (measured)";
constexpr char disassembler[] =
    "the VM loads a disassembler library (hsdis) by its bare name, wherever the system's loader "
    "finds one (measured: from LD_LIBRARY_PATH)";
constexpr char abortOnException[] =
    "the VM aborts on that exception, writing a crash report into the working directory, and "
    "the look-up throws";
constexpr char heapFile[] = "the VM makes its heap's backing file in that folder as it starts";
constexpr char jvmciConfig[] = "the VM writes the JVMCI library's configuration to that file";
constexpr char protocolHandlers[] =
    "URL handlers of the application: the runtime loads and runs one when it first makes a URL "
    "of that protocol";
constexpr char invokeDump[] = "the runtime writes the classes it spins into a folder";
constexpr char errorLog[] = "the Windows test VM writes its error output to that file";

// Kept, and why.
constexpr char onFailure[] = "acts only on a crash or an out-of-memory error";
constexpr char readOnly[] = "the VM only reads that file";
constexpr char dumpOnly[] = "read only while the VM writes a class archive, which is left out";
constexpr char compilerSetting[] = "a setting of the compilers: no file, no code";
constexpr char gcSetting[] = "a setting of the collector or memory: no file, no code";
constexpr char checkSetting[] = "a setting of the VM's own checks: no file, no code";
constexpr char printsOnly[] = "prints to standard output or error only";
constexpr char moduleChoice[] =
    "chooses which modules resolve and what they read: their classes are only loaded, never run, "
    "before main (measured: a module on the path providing the runtime's services runs nothing)";
constexpr char bootAppend[] =
    "after the runtime's own classes: only names the runtime lacks are looked for there, loaded "
    "and not run";
constexpr char libraryAppend[] =
    "HotSpot 17 puts it after the runtime's own folder (measured): the runtime's libraries come "
    "first";
constexpr char loggingLater[] =
    "logging starts only when the application uses it; the dry run's look-ups do not start it";
constexpr char vmSetting[] = "a setting of the VM: no file, no code";
constexpr char laterUse[] = "read when the application first uses that part, never by the dry run";
constexpr char ownLibrary[] =
    "the Windows test VM's class library's natives: the VM's own library, without which it "
    "finds no class";
constexpr char ownTrace[] = "the Windows test VM's own trace listener: no file, no code";
constexpr char imageSymbol[] = "names a part built into the program, which the launchers hold none of";

const Row g_rows[] = {
    // Agents.
    {"-javaagent:", prefix, leftOut, nullptr, agent},
    {"-agentlib:", prefix, leftOut, nullptr, nativeAgent},
    {"-agentpath:", prefix, leftOut, nullptr, nativeAgent},
    // The old form of -agentlib.
    {"-Xrun", prefix, leftOut, nullptr, nativeAgent},

    // Module options, the = forms the VM takes.
    {"--patch-module=", prefix, leftOut, nullptr, modulePatch},
    {"--upgrade-module-path=", prefix, leftOut, nullptr, moduleUpgrade},
    {"--module-path=", prefix, kept, nullptr, moduleChoice},
    {"--add-modules=", prefix, kept, nullptr, moduleChoice},
    {"--limit-modules=", prefix, kept, nullptr, moduleChoice},
    {"--add-reads=", prefix, kept, nullptr, moduleChoice},
    {"--add-exports=", prefix, kept, nullptr, moduleChoice},
    {"--add-opens=", prefix, kept, nullptr, moduleChoice},
    {"--enable-native-access=", prefix, kept, nullptr, moduleChoice},
    {"--illegal-access=", prefix, kept, nullptr, "ignored by HotSpot 17: no file, no code"},
    {"--enable-preview", exact, kept, nullptr, vmSetting},

    // -X options.
    {"-Xbootclasspath/a:", prefix, kept, nullptr, bootAppend},
    {"-Xbootclasspath/p:", prefix, leftOut, nullptr, bootPath},
    {"-Xbootclasspath:", prefix, leftOut, nullptr, bootPath},
    {"-Xloggc:", prefix, leftOut, nullptr, logFile},
    {"-Xlog", prefix, leftOut, logWritesFile, logFile},
    {"-Xlog", prefix, kept, nullptr, "to standard output or error, or off"},
    {"-Xshare:dump", exact, leftOut, nullptr, shareDump},
    {"-Xshare:", prefix, kept, nullptr, "maps the runtime's own class archive, read only"},
    {"-Xcheck:", prefix, kept, nullptr, checkSetting},
    {"-Xverify", prefix, kept, nullptr, checkSetting},
    {"-Xfuture", exact, kept, nullptr, checkSetting},
    {"-Xmx", prefix, kept, nullptr, gcSetting},
    {"-Xms", prefix, kept, nullptr, gcSetting},
    {"-Xmn", prefix, kept, nullptr, gcSetting},
    {"-Xss", prefix, kept, nullptr, vmSetting},
    {"-Xnoclassgc", exact, kept, nullptr, gcSetting},
    {"-Xint", exact, kept, nullptr, compilerSetting},
    {"-Xcomp", exact, kept, nullptr, compilerSetting},
    {"-Xmixed", exact, kept, nullptr, compilerSetting},
    {"-Xbatch", exact, kept, nullptr, compilerSetting},
    {"-Xmaxjitcodesize", prefix, kept, nullptr, compilerSetting},
    {"-Xrs", exact, kept, nullptr, vmSetting},
    {"-Xusealtsigs", exact, kept, nullptr, vmSetting},
    {"-Xdebug", exact, kept, nullptr, "does nothing"},
    {"-Xnoagent", exact, kept, nullptr, "does nothing"},
    {"-Xdiag", exact, kept, nullptr, printsOnly},
    {"-Xinternalversion", exact, kept, nullptr, printsOnly},
    {"-verbose", prefix, kept, nullptr, printsOnly},

    // System properties the runtime reads as it starts.
    {"-Djava.system.class.loader=", prefix, leftOut, nullptr, loaderClass},
    {"-Djava.security.manager=", prefix, leftOut, namesSecurityManagerClass, securityManager},
    {"-Djava.security.manager", prefix, kept, nullptr, "the VM's own manager, or none"},
    {"-Djava.nio.file.spi.DefaultFileSystemProvider=", prefix, leftOut, nullptr, fileSystem},
    {"-Djava.protocol.handler.pkgs=", prefix, leftOut, nullptr, protocolHandlers},
    {"-Djdk.internal.lambda.dumpProxyClasses=", prefix, leftOut, nullptr, proxyDump},
    {"-Djava.lang.invoke.MethodHandle.DUMP_CLASS_FILES=", prefix, leftOut, isTrue, invokeDump},
    {"-Djava.class.path=", prefix, kept, nullptr, "the class path: its classes are looked up, never run"},
    {"-Djava.library.path=", prefix, kept, nullptr, "read when the application loads a library"},
    {"-Dsun.boot.library.path=", prefix, kept, nullptr, libraryAppend},
    {"-Djava.util.logging.", prefix, kept, nullptr, loggingLater},
    {"-Djava.util.concurrent.ForkJoinPool.", prefix, kept, nullptr, laterUse},
    {"-Djava.nio.channels.spi.", prefix, kept, nullptr, laterUse},
    {"-Djava.home=", prefix, kept, nullptr, "ignored by HotSpot 17; the Windows test VM's own folder"},
    {"-Djava.io.tmpdir=", prefix, kept, nullptr, vmSetting},
    {"-Dsun.java.command=", prefix, kept, nullptr, vmSetting},
    {"-Dsun.java.launcher=", prefix, kept, nullptr, vmSetting},
    {"-Davian.bootstrap=", prefix, kept, nullptr, ownLibrary},
    {"-Davian.error.log=", prefix, leftOut, nullptr, errorLog},
    {"-Davian.crash.dir=", prefix, kept, nullptr, onFailure},
    {"-Davian.heap.dump=", prefix, kept, nullptr, onFailure},
    {"-Davian.trace.port=", prefix, kept, nullptr, ownTrace},
    {"-Davian.reentrant=", prefix, kept, nullptr, vmSetting},
    {"-Davian.embed.prefix=", prefix, kept, nullptr, imageSymbol},
    {"-Davian.bootimage=", prefix, kept, nullptr, imageSymbol},
    {"-Davian.codeimage=", prefix, kept, nullptr, imageSymbol},
    {"-Davian.builtins=", prefix, kept, nullptr, imageSymbol},

    // -XX flags whose value names something: every one HotSpot 17 lists.
    {"-XX:AbortVMOnException=", prefix, leftOut, nullptr, abortOnException},
    {"-XX:AbortVMOnExceptionMessage=", prefix, kept, nullptr, "only narrows AbortVMOnException"},
    {"-XX:AllocateHeapAt=", prefix, leftOut, nullptr, heapFile},
    {"-XX:ArchiveClassesAtExit=", prefix, leftOut, nullptr, classDump},
    {"-XX:CompilationMode=", prefix, kept, nullptr, compilerSetting},
    {"-XX:CompileCommand=", prefix, kept, nullptr, compilerSetting},
    {"-XX:CompileCommandFile=", prefix, kept, nullptr, readOnly},
    {"-XX:CompileOnly=", prefix, kept, nullptr, compilerSetting},
    {"-XX:CompilerDirectivesFile=", prefix, kept, nullptr, readOnly},
    {"-XX:ControlIntrinsic=", prefix, kept, nullptr, compilerSetting},
    {"-XX:DisableIntrinsic=", prefix, kept, nullptr, compilerSetting},
    {"-XX:DumpLoadedClassList=", prefix, leftOut, nullptr, classDump},
    {"-XX:ErrorFile=", prefix, kept, nullptr, onFailure},
    {"-XX:ExtraSharedClassListFile=", prefix, kept, nullptr, dumpOnly},
    {"-XX:FlightRecorderOptions", prefix, leftOut, namesRepository, repository},
    {"-XX:FlightRecorderOptions", prefix, kept, nullptr, "checked by the VM; no folder named"},
    {"-XX:HeapDumpPath=", prefix, kept, nullptr, onFailure},
    {"-XX:InlineDataFile=", prefix, kept, nullptr, readOnly},
    {"-XX:JVMCILibDumpJNIConfig=", prefix, leftOut, nullptr, jvmciConfig},
    {"-XX:JVMCILibPath=", prefix, leftOut, nullptr, nativeCompiler},
    {"-XX:LogFile=", prefix, leftOut, nullptr, logFile},
    {"-XX:MetaspaceReclaimPolicy=", prefix, kept, nullptr, gcSetting},
    {"-XX:NativeMemoryTracking=", prefix, kept, nullptr, checkSetting},
    {"-XX:OnError=", prefix, kept, nullptr, onFailure},
    {"-XX:OnOutOfMemoryError=", prefix, kept, nullptr, onFailure},
    {"-XX:PauseAtStartupFile=", prefix, kept, nullptr, "only names the file -XX:+PauseAtStartup writes"},
    {"-XX:PerfDataSaveFile=", prefix, leftOut, nullptr, perfData},
    {"-XX:PrintAssemblyOptions=", prefix, kept, nullptr, "only a setting of the disassembler"},
    {"-XX:ReplayDataFile=", prefix, kept, nullptr, onFailure},
    {"-XX:SharedArchiveConfigFile=", prefix, kept, nullptr, dumpOnly},
    {"-XX:SharedArchiveFile=", prefix, kept, nullptr, "a class archive, read only"},
    {"-XX:SharedClassListFile=", prefix, kept, nullptr, dumpOnly},
    {"-XX:ShenandoahGCHeuristics=", prefix, kept, nullptr, gcSetting},
    {"-XX:ShenandoahGCMode=", prefix, kept, nullptr, gcSetting},
    {"-XX:StartFlightRecording", prefix, leftOut, nullptr, recording},
    {"-XX:TraceJVMTI=", prefix, kept, nullptr, printsOnly},
    {"-XX:VerifyGCType=", prefix, kept, nullptr, checkSetting},
    {"-XX:VerifySubSet=", prefix, kept, nullptr, checkSetting},
    {"-XX:VMOptionsFile=", prefix, leftOut, nullptr, optionsFile},
    // A file of -XX flags (HotSpot 17 reads .hotspotrc only when named here).
    {"-XX:Flags=", prefix, leftOut, nullptr, optionsFile},

    // -XX switches that write a file or load a library when on.
    {"-XX:+LogCompilation", exact, leftOut, nullptr, logFile},
    {"-XX:+LogVMOutput", exact, leftOut, nullptr, logFile},
    {"-XX:+AutoCreateSharedArchive", exact, leftOut, nullptr, classDump},
    {"-XX:+DynamicDumpSharedSpaces", exact, leftOut, nullptr, classDump},
    {"-XX:+DumpSharedSpaces", exact, leftOut, nullptr, shareDump},
    {"-XX:+PerfDataSaveToFile", exact, leftOut, nullptr, perfData},
    {"-XX:+DumpPerfMapAtExit", exact, leftOut, nullptr, perfMap},
    {"-XX:+HeapDumpBeforeFullGC", exact, leftOut, nullptr, heapDumpGc},
    {"-XX:+HeapDumpAfterFullGC", exact, leftOut, nullptr, heapDumpGc},
    {"-XX:+PauseAtStartup", exact, leftOut, nullptr, pauseFile},
    {"-XX:+StartAttachListener", exact, leftOut, nullptr, attachFile},
    {"-XX:+UseOprofile", exact, leftOut, nullptr, oprofileFile},
    {"-XX:+PrintAssembly", exact, leftOut, nullptr, disassembler},
    {"-XX:+PrintStubCode", exact, leftOut, nullptr, disassembler},
    {"-XX:+PrintInterpreter", exact, leftOut, nullptr, disassembler},
    {"-XX:+PrintNMethods", exact, leftOut, nullptr, disassembler},
    {"-XX:+PrintNativeNMethods", exact, leftOut, nullptr, disassembler},
    {"-XX:+PrintMethodHandleStubs", exact, leftOut, nullptr, disassembler},
};
constexpr int g_rowCount = sizeof g_rows / sizeof g_rows[0];

}  // namespace

int optionRow(const char* word)
{
    for (int i = 0; i < g_rowCount; ++i) {
        const Row& row = g_rows[i];
        bool names = row.match == exact ? std::strcmp(word, row.text) == 0 : startsWith(word, row.text);
        if (names && (row.when == nullptr || row.when(word)))
            return i;
    }
    return -1;
}

bool rowLeavesOut(int row)
{
    return row >= 0 && row < g_rowCount && g_rows[row].verdict == leftOut;
}

const char* rowReason(int row)
{
    return row >= 0 && row < g_rowCount ? g_rows[row].reason : "";
}

const char* rowOption(int row)
{
    return row >= 0 && row < g_rowCount ? g_rows[row].text : "";
}

int optionRowCount()
{
    return g_rowCount;
}

int leftOutKind(const char* word)
{
    int row = optionRow(word);
    return rowLeavesOut(row) ? row : -1;
}

const char* leftOutReason(int kind)
{
    return rowLeavesOut(kind) ? g_rows[kind].reason : "";
}

bool neutralForm(const char* word, char* out, std::size_t capacity)
{
    int row = leftOutKind(word);
    if (row < 0 || !startsWith(word, "-XX:"))
        return false;
    const char* text = g_rows[row].text;
    std::size_t length = std::strlen(text);
    bool onSwitch = startsWith(word, "-XX:+");
    bool stringFlag = text[length - 1] == '=' && std::strcmp(text, "-XX:VMOptionsFile=") != 0 &&
                      std::strcmp(text, "-XX:Flags=") != 0;
    if (onSwitch)
        length = std::strlen(word);
    if ((!onSwitch && !stringFlag) || length >= capacity)
        return false;
    std::memcpy(out, onSwitch ? word : text, length);
    out[length] = '\0';
    if (onSwitch)
        out[4] = '-';
    return true;
}

bool replacesBootPath(const char* word)
{
    return startsWith(word, "-Xbootclasspath:") || startsWith(word, "-Xbootclasspath/p:");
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
