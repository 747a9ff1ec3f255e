// The table of the VMs' options and the rule's verdict on each. To add an
// option: one row, its text as the VM receives it (a prefix, the whole
// word, a property's name, or an -XX flag's name and type), whether the
// rule leaves it out, and one reason; a row whose value decides carries a
// test of the value and comes before the row that keeps the rest. The
// first row that names a word decides, so a narrower text goes before a
// wider one. Words are read as the VM reads them (vm_option_parser.h): a
// flag by each of its spellings, a property by its name and the runtime's
// reading of its value. A word no row names is left out.
//
// Options that only take effect later (on a crash, when the application
// first logs or opens a socket) cannot act while the dry run's VM starts
// and looks the main class up, and go to the VM; so do the ones that only
// read a file or write to standard output. Out-of-memory actions are left
// out: the dry run's own look-ups need memory the launcher's start does
// not. Measured with HotSpot 17 where a reason says so; HotSpot 17 ignores
// -Djdk.module.* properties given as options (--upgrade-module-path= is
// their form).
#include "left_out_options.h"

#include <cstring>

#include "vm_option_parser.h"

namespace {

// The kind decides two things in matchingRow: how a word is compared with the row's text, and what
// the row's test is handed. Flag and property kinds compare the parsed name and pass the value;
// prefix, exact and noFlag compare the raw word and pass it whole. A new kind needs a case in that
// switch, and a place in flagRow and takesForm if it stands for a flag.
enum Match {
    // Takes every word that begins with the text, so a row of this kind hides any narrower row
    // placed after it unless its own test turns the word down.
    prefix,
    // The word must end where the text ends: -Xint is taken, -Xint1 is not, and with no other row
    // naming it that word counts as unclassified.
    exact,
    // The last character of the text tells the two uses apart: '=' asks for that very name,
    // anything else for names that begin with it.
    property,    // "-DNAME=": that property; "-DPREFIX.": every one below it
    // Only the on and off forms fit. Under the leftOut verdict just the + form is withheld, since
    // - turns the feature off; leftOutWhole withholds both.
    flagSwitch,  // "-XX:NAME", a switch: +NAME and -NAME
    // Both spellings give the flag a value, so a leftOut row withholds both, whatever the value
    // is.
    flagString,  // "-XX:NAME", a string: NAME=v and NAME:=v
    // The := spelling does not fit a number. A word written that way passes the flag's own row by
    // and is caught by the noFlag row at the table's end.
    flagNumber,  // "-XX:NAME", a number: NAME=v
    // Compared like a prefix, so alone it would take every -XX word. Its test, setsNoFlag, and its
    // place as the last row are what keep it to the words that set nothing.
    noFlag,      // "-XX:": an -XX word from which HotSpot sets no flag
};
// leftOutWhole: every form of the flag, none to the VM as its default (the
// VM checks the JVMCI flags together, and refuses one set without the rest).
enum Verdict { leftOut, kept, leftOutWhole };

// One line of the table. Its position is also its public number: optionRow and leftOutKind return
// it, and rowReason, rowOption and leftOutReason take it back. Inserting a row shifts the number
// of every row after it, so a number means something only within one build.
struct Row {
    // Must carry its full lead, because matchingRow skips it by a fixed count: two characters for
    // "-D" in a property row, four for "-XX:" in a flag row. A flag's text has neither sign nor
    // '=', so -XX:+UseG1GC is listed as -XX:UseG1GC.
    const char* text;
    // For a flag this must be the type HotSpot gives it. With the wrong type the flag's real form
    // would miss its row, and the last row would then keep the word as one that sets nothing.
    Match match;
    // For a switch, leftOut speaks of the + form only; leavesOut makes that distinction, so
    // reading this field alone does not settle what happens to a word.
    Verdict verdict;
    // Null: the row takes every word it names; else only those whose value
    // (a property's or a flag's; the whole word for other rows) it passes.
    bool (*when)(const char* value);
    // Points at text that lives as long as the program, so callers get it without a copy and must
    // not free it. The JVMCI reasons also serve as tags: choosesTheRuntimesJvmci compares this
    // pointer, not the characters.
    const char* reason;
};

// Case counts, as it does in the VM's own options. An empty text would match every word.
bool startsWith(const char* word, const char* text)
{
    // strncmp stops at the word's terminator, so a word shorter than the text is simply unequal
    // and nothing past its end is read.
    return std::strncmp(word, text, std::strlen(text)) == 0;
}

// The VM's own managers: "allow" and "disallow" only set whether one may
// be installed later, "default" and the empty value name the VM's own.
bool namesSecurityManagerClass(const char* value)
{
    // The empty value is checked first and counts as the VM's own manager. With "allow" the result
    // is false, so the leftOut row declines and the next row, with the same text, keeps the
    // option. With "com.example.Guard" it is true and the option is left out. The comparison is
    // exact, so "Allow" counts as a class name.
    return value[0] != '\0' && std::strcmp(value, "allow") != 0 &&
           std::strcmp(value, "disallow") != 0 && std::strcmp(value, "default") != 0;
}

// -Xlog[:what[:output[:...]]]: an output other than stdout and stderr is a
// file, written with file= or by its bare name.
bool logWritesFile(const char* word)
{
    // Skips the five characters of "-Xlog", which the row's prefix match has already proved to be
    // there. For -Xlog:gc:file=gc.log this now points at the first ':'.
    const char* what = word + 5;
    // Plain -Xlog ends here and logs to standard output, so no file is involved and the row after
    // this one keeps the word.
    if (*what != ':')
        return false;
    // Looks for the second ':', which ends the list of what to log. Starting one character on
    // matters: from the first ':' itself the search would find that one again.
    const char* output = std::strchr(what + 1, ':');
    // With no second ':' no output is named, as in -Xlog:gc, and the log goes to standard output.
    if (output == nullptr)
        return false;
    // Steps past the ':' so that output starts at the name itself, as the length and the
    // comparisons below need.
    ++output;
    // The output ends at the next ':' or at the end of the word. In -Xlog:gc:file=gc.log:time the
    // length is 11, the characters of "file=gc.log", and the decorations after it are not
    // compared.
    std::size_t length = std::strcspn(output, ":");
    // An output left empty, as in -Xlog:gc::time, means the default, which is standard output.
    if (length == 0)
        return false;
    // The length is compared as well as the text, so only the bare names count as streams:
    // "stdout.txt" begins with the same six letters but has length 10 and is a file, and so is
    // "file=stdout", whose length is 11.
    return !((length == 6 && std::strncmp(output, "stdout", 6) == 0) ||
             (length == 6 && std::strncmp(output, "stderr", 6) == 0));
}

// The flight recorder's options make the repository's folder at once when
// they name one; the VM checks the others.
bool namesRepository(const char* word)
{
    // Searches the whole word, so the repository is found wherever it stands among the
    // comma-separated settings. When it is absent the next row, which has the same text and no
    // test, keeps the option.
    return std::strstr(word, "repository=") != nullptr;
}

// The properties of the runtime's own families; any other is the
// application's, which the runtime does not read.
bool applicationProperty(const char* word)
{
    // Filled by parseProperty with the property's name alone, without "-D" and the value, so the
    // family test below cannot be swayed by what the value says.
    char name[flagNameCapacity];
    // Wanted only by parseProperty's signature; the verdict here depends on the name alone.
    const char* value = nullptr;
    // A word that cannot be read as a property is not vouched for. The "-D" row then declines it,
    // no later row takes it, and it ends up left out as unclassified.
    if (!parseProperty(word, name, sizeof name, value))
        return false;
    // Each entry ends in a dot, so it covers the family and not names that merely begin alike:
    // "java.foo" belongs to the runtime, "javafoo.x" to the application. Removing an entry widens
    // what is kept, because every property of that family without a row of its own would then go
    // to the VM.
    const char* const runtime[] = {"java.", "javax.", "jdk.", "sun.", "com.sun.", "avian.",
                                   "jvmci.", "file.", "user.", "os.", "line.", "path."};
    // Meeting a family here means that no earlier property row took the word. -Djava.foo=1 matches
    // "java.", is refused, and so falls off the end of the table as unclassified, while
    // -Dapp.port=8080 matches none and is kept.
    for (const char* family : runtime) {
        // False means "not the application's", which for the "-D" row is a refusal and not a
        // verdict: the search goes on to the rows below.
        if (startsWith(name, family))
            return false;
    }
    // Reached only when none of the families fits, which is what lets the "-D" row keep a property
    // that nobody listed.
    return true;
}

// Declared ahead because the two need each other: the table's last row points at this function,
// and the function searches the table through flagNamed.
bool setsNoFlag(const char* word);

// The reasons used by several rows are named arrays, so each has one address however many rows
// point at it. Texts written directly in a row serve one row and are not compared by address.
constexpr char agent[] = "an agent: the VM runs its premain before main";
// Shared by -agentlib:, -agentpath: and -Xrun, three spellings that each make the VM load a native
// library. None is a flag row, so neutralForm has nothing to offer and the word is dropped whole.
constexpr char nativeAgent[] = "a native agent: the VM loads the library and runs it as it starts";
// Leaving the property out means the VM starts with its own loader. The named class can still be
// checked for presence through lookUpSystemLoader, which does not initialise it.
constexpr char loaderClass[] =
    "the application's system class loader: the VM loads it and runs its static initialiser as "
    "it starts";
// Applies only to values that pass namesSecurityManagerClass; the VM's own managers are kept by
// the row that follows.
constexpr char securityManager[] =
    "a security manager class: the VM loads it and runs its code as it starts";
// Left out whatever the value, because the provider's code would run during start-up, before any
// look-up of the main class.
constexpr char fileSystem[] =
    "a default file-system provider: the VM loads it and runs its code when it first opens a file";
// Used by -XX:JVMCILibPath alone. Because this is neither jvmci nor jvmciSetting,
// choosesTheRuntimesJvmci answers false for that flag although it is left out with its family.
constexpr char nativeCompiler[] = "a compiler library: the VM loads it as it starts";
// Concerns the = form only, the way the VM receives the option. The similar -Djdk.module.
// properties are kept, since HotSpot 17 ignores them when given as options.
constexpr char moduleUpgrade[] =
    "modules in place of the VM's own: their code runs as the VM starts";
// Unlike the other module options, which only choose what is resolved or readable, a patch swaps
// the bytes of classes that start-up itself runs, so it cannot be kept as moduleChoice.
constexpr char modulePatch[] =
    "classes in place of the runtime's own: the VM runs them as it starts (measured: a patched "
    "java.base class runs before any look-up)";
// Stands on the two -Xbootclasspath rows that replace the boot path or go before it.
// replacesBootPath repeats those two texts, so a change to either row needs the same change there.
constexpr char bootPath[] =
    "a class library in place of or before the VM's own: the Windows test VM runs it as it "
    "starts (HotSpot 17 refuses the option)";
// Covers the -X forms as well as the flags LogCompilation, LogFile and LogVMOutput. For the flags
// neutralForm can give the VM an off or empty form instead of dropping the word.
constexpr char logFile[] = "a log file: the VM writes it as it starts";
// The row matches by prefix, so it takes the option with any settings or none at all.
constexpr char recording[] = "a flight recording: the VM writes it";
// Only for words that pass namesRepository; without a folder the same option is kept for the VM to
// check.
constexpr char repository[] = "the flight recorder's repository: the VM makes that folder as it starts";
// Covers naming an archive or class list, and -XX:+DynamicDumpSharedSpaces, which prepares an
// archive without naming one itself.
constexpr char classDump[] = "the VM writes the class list or class archive named";
// Given both as -Xshare:dump and as -XX:+DumpSharedSpaces. A VM started that way ends after
// writing, so the main class would not be looked up at all.
constexpr char shareDump[] = "-Xshare:dump: the VM writes its class archive and ends";
// No value of this property is exempt, unlike the DUMP_CLASS_FILES property, whose value is read
// as a boolean and tested.
constexpr char proxyDump[] = "the VM writes the classes it spins into that folder";
// The table judges words one by one and cannot see the ones inside a file, so the file as a whole
// is withheld. fileTheVmNeeds can still name it, so that its presence may be checked.
constexpr char optionsFile[] =
    "an options file: the VM takes the options in it, which are not reviewed here";
// Two flags lead here: the switch that turns saving on and the string that names the file.
constexpr char perfData[] = "the VM writes its counters to a file as it ends";
// The write happens at the VM's end, which the dry run reaches too, so acting late is no ground
// for keeping it.
constexpr char perfMap[] = "the VM writes a map of its compiled code to the temporary folder as it ends";
// Unlike options that act only on a crash, a full collection is ordinary work and can fall within
// the dry run.
constexpr char heapDumpGc[] =
    "the VM writes a heap dump at each full collection, which may come while it starts";
// This is the switch's reason. PauseAtStartupFile only names the file and is kept, since without
// the switch there is no pause to write one for.
constexpr char pauseFile[] =
    "the VM writes a pause file and waits until it is removed";
// Only the + form has this effect; -XX:-StartAttachListener goes to the VM as given.
constexpr char attachFile[] =
    "the VM makes its attach socket in the temporary folder as it starts (measured)";
// The files appear as a side effect of start-up, outside any folder the option names, so leaving
// out just a path would not help.
constexpr char oprofileFile[] =
    "the VM writes files for the profiler into the temporary folder as it starts (measured)";
// Shared by the switches that print machine code. The name alone does not reveal them:
// PrintCompilation only prints and is kept, while PrintStubCode and PrintSignatureHandlers carry
// this reason.
constexpr char disassembler[] =
    "the VM loads a disassembler library (hsdis) by its bare name, wherever the system's loader "
    "finds one (measured: from LD_LIBRARY_PATH)";
// The look-ups use exceptions as ordinary answers, such as a class that is not found, so this
// option could end the dry run on a normal result. AbortVMOnExceptionMessage can be kept because
// it has no effect without this flag.
constexpr char abortOnException[] =
    "the VM aborts on that exception, writing a crash report into the working directory, and "
    "the look-up throws";
// A string flag, so the VM can be given -XX:AllocateHeapAt= in its place, which names no folder.
constexpr char heapFile[] = "the VM makes its heap's backing file in that folder as it starts";
// Belongs to the JVMCI family by its verdict, but since it is neither jvmci nor jvmciSetting,
// choosesTheRuntimesJvmci does not count it.
constexpr char jvmciConfig[] = "the VM writes the JVMCI library's configuration to that file";
// Making a URL is something the runtime may do while it finds classes, so the handlers cannot be
// put down as something used only later by the application.
constexpr char protocolHandlers[] =
    "URL handlers of the application: the runtime loads and runs one when it first makes a URL "
    "of that protocol";
// Applies only where readsAsTrue accepts the value. Any other value falls to the next row, which
// keeps the property.
constexpr char invokeDump[] = "the runtime writes the classes it spins into a folder";
// The neighbouring avian.crash.dir and avian.heap.dump are kept because they act only on a
// failure; this one takes ordinary error output.
constexpr char errorLog[] = "the Windows test VM writes its error output to that file";

// Serves three switches and the command string. In neutral form they reach the VM as, for example,
// -XX:-ExitOnOutOfMemoryError and -XX:OnOutOfMemoryError=, which leaves the VM's behaviour at its
// plain default.
constexpr char outOfMemory[] =
    "an out-of-memory action: the dry run's own look-ups need memory the launcher's start does "
    "not, and must not run it";
// The value is a command line, so it is withheld even though it needs a crash to run; a crash of
// the dry run must not set it off.
constexpr char onError[] = "a command the VM runs on a crash";
// An unanswered question would leave the dry run hanging, with nobody at its terminal to reply.
constexpr char messageBox[] = "on a crash the VM waits for an answer on the terminal";
// ReplayDataFile is kept beside it because it only supplies the name of the file, which is not
// written while this switch is off.
constexpr char replayOnError[] = "on a compiler crash the VM writes a replay file";
// Marks the rows that turn the compiler on or run it. The address of this array is what
// choosesTheRuntimesJvmci looks for, so a row that repeats the words in a literal of its own would
// not be recognised.
constexpr char jvmci[] =
    "a JVMCI compiler: the VM loads it and its service providers from the class path, and runs "
    "them as it starts or compiles";
// A switch, so -XX:-ManagementServer may stand in its place and neither code nor port is opened.
constexpr char managementAgent[] =
    "the management agent: the VM runs its code and opens its port as it starts";
// The command inside the value is not examined: harmless ones such as exclusions are withheld with
// the rest, because telling them apart would need the VM's own command grammar.
constexpr char compileCommand[] =
    "a compiler command: print and the like make the VM load a disassembler library when it "
    "compiles, which may come while it starts";
// Follows from the verdict on CompileCommand: a file of such commands can do whatever a single one
// can, so the two rows should change together.
constexpr char compileCommandFile[] =
    "a file of compiler commands, which the VM takes as -XX:CompileCommand: print and the like "
    "load a disassembler library";
// Only the flag that names the file is withheld. The Ignore, Limit and Print flags for directives
// are kept, having no directives of the file to act on.
constexpr char directivesFile[] =
    "a file of compiler directives: PrintAssembly and the like make the VM load a disassembler "
    "library when it compiles";
// Marks the rows that tune the compiler without starting it. They go too, because one of them
// without the enabling flag makes the VM refuse to start. Like jvmci it is recognised by its
// address.
constexpr char jvmciSetting[] =
    "a setting of the JVMCI compiler, which is left out with every JVMCI flag: the VM refuses "
    "one of them without the others";
// The dry run would otherwise not come to an end by itself.
constexpr char pauseAtExit[] = "the VM waits at its end";
// Belongs to no row. leftOutReason hands it out for the kind one past the last row, the number
// leftOutKind gives to a word that nothing in the table names.
constexpr char unclassified[] =
    "not an option the check knows: left out, so that nothing of it can run (the launcher's VM "
    "takes it or skips it)";

// Kept, and why.
constexpr char onFailure[] = "acts only on a crash or an out-of-memory error";
// For a file whose contents can change only how the compilers work. Files that hold options or
// compiler commands have rows of their own and are left out, since reading those has consequences.
constexpr char readOnly[] = "the VM only reads that file";
// Holds only as long as the rows that dump an archive stay left out. Should one of them be kept,
// the rows with this reason need judging again.
constexpr char dumpOnly[] = "read only while the VM writes a class archive, which is left out";
// For string flags and -X words whose value picks a compiler mode or names methods.
// CompileCommand, close as it looks, is not among them.
constexpr char compilerSetting[] = "a setting of the compilers: no file, no code";
// For the heap and collector options that take text or a size; number and vmSwitch serve the flags
// that are plain numbers and switches.
constexpr char gcSetting[] = "a setting of the collector or memory: no file, no code";
// Some of these make the VM stop when it finds something wrong. They are kept because the
// launcher's VM would stop in the same way.
constexpr char checkSetting[] = "a setting of the VM's own checks: no file, no code";
// Before giving this reason to a new Print flag, check whether it makes the VM load the
// disassembler; those carry the disassembler reason and are left out.
constexpr char printsOnly[] = "prints to standard output or error only";
// Keeping these matters for the result: without the module path or the added modules, the main
// class might not be found where the launcher's VM finds it.
constexpr char moduleChoice[] =
    "chooses which modules resolve and what they read: their classes are only loaded, never run, "
    "before main (measured: a module on the path providing the runtime's services runs nothing)";
// The order is the whole argument. A class appended here cannot take the place of one of the
// runtime's, whereas the /p: form goes in front and is left out.
constexpr char bootAppend[] =
    "after the runtime's own classes: only names the runtime lacks are looked for there, loaded "
    "and not run";
// A library of the same name in the given folder is therefore not the one that start-up loads.
constexpr char libraryAppend[] =
    "HotSpot 17 puts it after the runtime's own folder (measured): the runtime's libraries come "
    "first";
// Covers a configuration class or file of the application's, which would be loaded only by the
// first use of the logging package.
constexpr char loggingLater[] =
    "logging starts only when the application uses it; the dry run's look-ups do not start it";
// For words that are not listed as -XX flags: -X options, a module option and properties that only
// adjust the VM.
constexpr char vmSetting[] = "a setting of the VM: no file, no code";
// For families of properties naming pool or channel classes of the application; the reading
// happens in parts of the runtime that the look-ups do not touch.
constexpr char laterUse[] = "read when the application first uses that part, never by the dry run";
// Leaving this out would not make the dry run more careful but useless on that VM, as every class
// look-up would fail.
constexpr char ownLibrary[] =
    "the Windows test VM's class library's natives: the VM's own library, without which it "
    "finds no class";
// A listener built into the VM, unlike the management agent, which runs library code and is left
// out.
constexpr char ownTrace[] = "the Windows test VM's own trace listener: no file, no code";
// These rows lean on how the dry run starts its VM, not on the flags themselves. If the dry run
// stopped passing that switch, a crash report could be written to the file that -XX:ErrorFile
// names.
constexpr char crashReport[] =
    "acts only on a crash, where the dry run's VM writes no report (-XX:+SuppressFatalErrorMessage)";
// The common reason for number flags. A number cannot name a file, a class or a command, which is
// why numbers are kept except in the JVMCI family.
constexpr char number[] = "a number the VM tunes itself by: no file, no code";
// The common reason for switches. Unlike a number, a switch can start something, so it has to be
// established flag by flag before this text is used.
constexpr char vmSwitch[] = "a switch of the VM's own workings: no file, no code";
// Keeping such a word lets the dry run's VM react as the launcher's will, including a refusal to
// start, which is a result worth finding.
constexpr char noFlagSet[] =
    "sets no flag: HotSpot skips an -XX word of that form, or refuses it where it names a flag";
// For properties that make the VM look for a symbol in the running program; they open no file on
// disk.
constexpr char imageSymbol[] = "names a part built into the program, which the launchers hold none of";

// Searched from the top, and a row whose test fails does not end the search. -Xlog:gc:gc.log stops
// at the first -Xlog row, as its output is a file; -Xlog:gc fails that test and is kept by the
// second. Order therefore carries meaning: -Xloggc: before -Xlog, -Xshare:dump before -Xshare:,
// the named properties before "-D", and the flags before the closing "-XX:".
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
    {"-Djava.system.class.loader=", property, leftOut, nullptr, loaderClass},
    {"-Djava.security.manager=", property, leftOut, namesSecurityManagerClass, securityManager},
    {"-Djava.security.manager=", property, kept, nullptr, "the VM's own manager, or none"},
    {"-Djava.nio.file.spi.DefaultFileSystemProvider=", property, leftOut, nullptr, fileSystem},
    {"-Djava.protocol.handler.pkgs=", property, leftOut, nullptr, protocolHandlers},
    {"-Djdk.internal.lambda.dumpProxyClasses=", property, leftOut, nullptr, proxyDump},
    {"-Djava.lang.invoke.MethodHandle.DUMP_CLASS_FILES=", property, leftOut, readsAsTrue, invokeDump},
    {"-Djava.lang.invoke.MethodHandle.DUMP_CLASS_FILES=", property, kept, nullptr,
     "a value other than true (Boolean.parseBoolean): the runtime writes nothing"},
    {"-Djava.class.path=", property, kept, nullptr, "the class path: its classes are looked up, never run"},
    {"-Djava.library.path=", property, kept, nullptr, "read when the application loads a library"},
    {"-Dsun.boot.library.path=", property, kept, nullptr, libraryAppend},
    {"-Djava.util.logging.", property, kept, nullptr, loggingLater},
    {"-Djava.util.concurrent.ForkJoinPool.", property, kept, nullptr, laterUse},
    {"-Djava.nio.channels.spi.", property, kept, nullptr, laterUse},
    {"-Djava.home=", property, kept, nullptr, "ignored by HotSpot 17; the Windows test VM's own folder"},
    {"-Djava.io.tmpdir=", property, kept, nullptr, vmSetting},
    {"-Dsun.java.command=", property, kept, nullptr, vmSetting},
    {"-Dsun.java.launcher=", property, kept, nullptr, vmSetting},
    {"-Davian.bootstrap=", property, kept, nullptr, ownLibrary},
    {"-Davian.error.log=", property, leftOut, nullptr, errorLog},
    {"-Davian.crash.dir=", property, kept, nullptr, onFailure},
    {"-Davian.heap.dump=", property, kept, nullptr, onFailure},
    {"-Davian.trace.port=", property, kept, nullptr, ownTrace},
    {"-Davian.reentrant=", property, kept, nullptr, vmSetting},
    {"-Davian.embed.prefix=", property, kept, nullptr, imageSymbol},
    {"-Davian.bootimage=", property, kept, nullptr, imageSymbol},
    {"-Davian.codeimage=", property, kept, nullptr, imageSymbol},
    {"-Davian.builtins=", property, kept, nullptr, imageSymbol},
    {"-Djdk.module.", property, kept, nullptr,
     "ignored by HotSpot 17 given as an option (--upgrade-module-path= is its form)"},
    {"-D", prefix, kept, applicationProperty,
     "a property of the application's: the runtime reads no property of that name"},

    // HotSpot reads these by their text: the recorder's with any tail, the
    // options files with '=' only.
    {"-XX:StartFlightRecording", prefix, leftOut, nullptr, recording},
    {"-XX:FlightRecorderOptions", prefix, leftOut, namesRepository, repository},
    {"-XX:FlightRecorderOptions", prefix, kept, nullptr, "checked by the VM; no folder named"},
    {"-XX:VMOptionsFile=", prefix, leftOut, nullptr, optionsFile},
    // A file of -XX flags (HotSpot 17 reads .hotspotrc only when named here).
    {"-XX:Flags=", prefix, leftOut, nullptr, optionsFile},

    // Every -XX flag HotSpot 17 lists (-XX:+PrintFlagsFinal, diagnostic and
    // experimental ones unlocked), by name: a switch leaves its option out
    // when on, a string flag with any value. The flight recorder's two are
    // read by their text above.
    {"-XX:AVX3Threshold", flagNumber, kept, nullptr, number},
    {"-XX:AbortVMOnCompilationFailure", flagSwitch, kept, nullptr, checkSetting},
    {"-XX:AbortVMOnException", flagString, leftOut, nullptr, abortOnException},
    {"-XX:AbortVMOnExceptionMessage", flagString, kept, nullptr, "only narrows AbortVMOnException, which is left out"},
    {"-XX:AbortVMOnSafepointTimeout", flagSwitch, kept, nullptr, checkSetting},
    {"-XX:AbortVMOnVMOperationTimeout", flagSwitch, kept, nullptr, checkSetting},
    {"-XX:AbortVMOnVMOperationTimeoutDelay", flagNumber, kept, nullptr, number},
    {"-XX:ActiveProcessorCount", flagNumber, kept, nullptr, number},
    {"-XX:AdaptiveSizeDecrementScaleFactor", flagNumber, kept, nullptr, number},
    {"-XX:AdaptiveSizeMajorGCDecayTimeScale", flagNumber, kept, nullptr, number},
    {"-XX:AdaptiveSizePolicyCollectionCostMargin", flagNumber, kept, nullptr, number},
    {"-XX:AdaptiveSizePolicyInitializingSteps", flagNumber, kept, nullptr, number},
    {"-XX:AdaptiveSizePolicyOutputInterval", flagNumber, kept, nullptr, number},
    {"-XX:AdaptiveSizePolicyWeight", flagNumber, kept, nullptr, number},
    {"-XX:AdaptiveSizeThroughPutPolicy", flagNumber, kept, nullptr, number},
    {"-XX:AdaptiveTimeWeight", flagNumber, kept, nullptr, number},
    {"-XX:AdjustStackSizeForTLS", flagSwitch, kept, nullptr, vmSwitch},
    {"-XX:AggressiveHeap", flagSwitch, kept, nullptr, vmSwitch},
    {"-XX:AggressiveUnboxing", flagSwitch, kept, nullptr, vmSwitch},
    {"-XX:AliasLevel", flagNumber, kept, nullptr, number},
    {"-XX:AlignVector", flagSwitch, kept, nullptr, vmSwitch},
    {"-XX:AllocateHeapAt", flagString, leftOut, nullptr, heapFile},
    {"-XX:AllocateInstancePrefetchLines", flagNumber, kept, nullptr, number},
    {"-XX:AllocatePrefetchDistance", flagNumber, kept, nullptr, number},
    {"-XX:AllocatePrefetchInstr", flagNumber, kept, nullptr, number},
    {"-XX:AllocatePrefetchLines", flagNumber, kept, nullptr, number},
    {"-XX:AllocatePrefetchStepSize", flagNumber, kept, nullptr, number},
    {"-XX:AllocatePrefetchStyle", flagNumber, kept, nullptr, number},
    {"-XX:AllowArchivingWithJavaAgent", flagSwitch, kept, nullptr, vmSwitch},
    {"-XX:AllowParallelDefineClass", flagSwitch, kept, nullptr, vmSwitch},
    {"-XX:AllowRedefinitionToAddDeleteMethods", flagSwitch, kept, nullptr, vmSwitch},
    {"-XX:AllowUserSignalHandlers", flagSwitch, kept, nullptr, vmSwitch},
    {"-XX:AllowVectorizeOnDemand", flagSwitch, kept, nullptr, vmSwitch},
    {"-XX:AlwaysActAsServerClassMachine", flagSwitch, kept, nullptr, vmSwitch},
    {"-XX:AlwaysAtomicAccesses", flagSwitch, kept, nullptr, vmSwitch},
    {"-XX:AlwaysCompileLoopMethods", flagSwitch, kept, nullptr, vmSwitch},
    {"-XX:AlwaysLockClassLoader", flagSwitch, kept, nullptr, vmSwitch},
    {"-XX:AlwaysPreTouch", flagSwitch, kept, nullptr, vmSwitch},
    {"-XX:AlwaysRestoreFPU", flagSwitch, kept, nullptr, vmSwitch},
    {"-XX:AlwaysSafeConstructors", flagSwitch, kept, nullptr, vmSwitch},
    {"-XX:AlwaysTenure", flagSwitch, kept, nullptr, vmSwitch},
    {"-XX:ArchiveClassesAtExit", flagString, leftOut, nullptr, classDump},
    {"-XX:ArchiveRelocationMode", flagNumber, kept, nullptr, number},
    {"-XX:ArrayAllocatorMallocLimit", flagNumber, kept, nullptr, number},
    {"-XX:ArrayCopyLoadStoreMaxElem", flagNumber, kept, nullptr, number},
    {"-XX:ArrayOperationPartialInlineSize", flagNumber, kept, nullptr, number},
    {"-XX:AsyncDeflationInterval", flagNumber, kept, nullptr, number},
    {"-XX:AsyncLogBufferSize", flagNumber, kept, nullptr, number},
    {"-XX:AutoBoxCacheMax", flagNumber, kept, nullptr, number},
    {"-XX:AvgMonitorsPerThreadEstimate", flagNumber, kept, nullptr, number},
    {"-XX:BCEATraceLevel", flagNumber, kept, nullptr, number},
    {"-XX:BackgroundCompilation", flagSwitch, kept, nullptr, vmSwitch},
    {"-XX:BaseFootPrintEstimate", flagNumber, kept, nullptr, number},
    {"-XX:BiasedLockingBulkRebiasThreshold", flagNumber, kept, nullptr, number},
    {"-XX:BiasedLockingBulkRevokeThreshold", flagNumber, kept, nullptr, number},
    {"-XX:BiasedLockingDecayTime", flagNumber, kept, nullptr, number},
    {"-XX:BiasedLockingStartupDelay", flagNumber, kept, nullptr, number},
    {"-XX:BlockLayoutByFrequency", flagSwitch, kept, nullptr, vmSwitch},
    {"-XX:BlockLayoutMinDiamondPercentage", flagNumber, kept, nullptr, number},
    {"-XX:BlockLayoutRotateLoops", flagSwitch, kept, nullptr, vmSwitch},
    {"-XX:BootstrapJVMCI", flagSwitch, leftOutWhole, nullptr, jvmci},
    {"-XX:BytecodeVerificationLocal", flagSwitch, kept, nullptr, vmSwitch},
    {"-XX:BytecodeVerificationRemote", flagSwitch, kept, nullptr, vmSwitch},
    {"-XX:C1InlineStackLimit", flagNumber, kept, nullptr, number},
    {"-XX:C1MaxInlineLevel", flagNumber, kept, nullptr, number},
    {"-XX:C1MaxInlineSize", flagNumber, kept, nullptr, number},
    {"-XX:C1MaxRecursiveInlineLevel", flagNumber, kept, nullptr, number},
    {"-XX:C1MaxTrivialSize", flagNumber, kept, nullptr, number},
    {"-XX:C1OptimizeVirtualCallProfiling", flagSwitch, kept, nullptr, vmSwitch},
    {"-XX:C1ProfileBranches", flagSwitch, kept, nullptr, vmSwitch},
    {"-XX:C1ProfileCalls", flagSwitch, kept, nullptr, vmSwitch},
    {"-XX:C1ProfileCheckcasts", flagSwitch, kept, nullptr, vmSwitch},
    {"-XX:C1ProfileInlinedCalls", flagSwitch, kept, nullptr, vmSwitch},
    {"-XX:C1ProfileVirtualCalls", flagSwitch, kept, nullptr, vmSwitch},
    {"-XX:C1UpdateMethodData", flagSwitch, kept, nullptr, vmSwitch},
    {"-XX:CICompilerCount", flagNumber, kept, nullptr, number},
    {"-XX:CICompilerCountPerCPU", flagSwitch, kept, nullptr, vmSwitch},
    {"-XX:CIPrintCompileQueue", flagSwitch, kept, nullptr, printsOnly},
    {"-XX:CITime", flagSwitch, kept, nullptr, printsOnly},
    {"-XX:CheckIntrinsics", flagSwitch, kept, nullptr, checkSetting},
    {"-XX:CheckJNICalls", flagSwitch, kept, nullptr, checkSetting},
    {"-XX:ClassUnloading", flagSwitch, kept, nullptr, vmSwitch},
    {"-XX:ClassUnloadingWithConcurrentMark", flagSwitch, kept, nullptr, vmSwitch},
    {"-XX:ClipInlining", flagSwitch, kept, nullptr, vmSwitch},
    {"-XX:CodeCacheExpansionSize", flagNumber, kept, nullptr, number},
    {"-XX:CodeCacheMinBlockLength", flagNumber, kept, nullptr, number},
    {"-XX:CodeCacheSegmentSize", flagNumber, kept, nullptr, number},
    {"-XX:CompactStrings", flagSwitch, kept, nullptr, vmSwitch},
    {"-XX:CompilationMode", flagString, kept, nullptr, compilerSetting},
    {"-XX:CompileCommand", flagString, leftOut, nullptr, compileCommand},
    {"-XX:CompileCommandFile", flagString, leftOut, nullptr, compileCommandFile},
    {"-XX:CompileOnly", flagString, kept, nullptr, compilerSetting},
    {"-XX:CompileThreshold", flagNumber, kept, nullptr, number},
    {"-XX:CompileThresholdScaling", flagNumber, kept, nullptr, number},
    {"-XX:CompilerDirectivesFile", flagString, leftOut, nullptr, directivesFile},
    {"-XX:CompilerDirectivesIgnoreCompileCommands", flagSwitch, kept, nullptr, vmSwitch},
    {"-XX:CompilerDirectivesLimit", flagNumber, kept, nullptr, number},
    {"-XX:CompilerDirectivesPrint", flagSwitch, kept, nullptr, printsOnly},
    {"-XX:CompilerThreadPriority", flagNumber, kept, nullptr, number},
    {"-XX:CompilerThreadStackSize", flagNumber, kept, nullptr, number},
    {"-XX:CompressedClassSpaceSize", flagNumber, kept, nullptr, number},
    {"-XX:ConcGCThreads", flagNumber, kept, nullptr, number},
    {"-XX:ConditionalMoveLimit", flagNumber, kept, nullptr, number},
    {"-XX:ContendedPaddingWidth", flagNumber, kept, nullptr, number},
    {"-XX:ControlIntrinsic", flagString, kept, nullptr, compilerSetting},
    {"-XX:CrashOnOutOfMemoryError", flagSwitch, leftOut, nullptr, outOfMemory},
    {"-XX:CreateCoredumpOnCrash", flagSwitch, kept, nullptr, crashReport},
    {"-XX:CriticalJNINatives", flagSwitch, kept, nullptr, vmSwitch},
    {"-XX:DTraceAllocProbes", flagSwitch, kept, nullptr, vmSwitch},
    {"-XX:DTraceMethodProbes", flagSwitch, kept, nullptr, vmSwitch},
    {"-XX:DTraceMonitorProbes", flagSwitch, kept, nullptr, vmSwitch},
    {"-XX:DebugInlinedCalls", flagSwitch, kept, nullptr, vmSwitch},
    {"-XX:DebugNonSafepoints", flagSwitch, kept, nullptr, vmSwitch},
    {"-XX:DeferInitialCardMark", flagSwitch, kept, nullptr, vmSwitch},
    {"-XX:DeoptimizeNMethodBarriersALot", flagSwitch, kept, nullptr, checkSetting},
    {"-XX:DiagnoseSyncOnValueBasedClasses", flagNumber, kept, nullptr, number},
    {"-XX:DisableAttachMechanism", flagSwitch, kept, nullptr, vmSwitch},
    {"-XX:DisableExplicitGC", flagSwitch, kept, nullptr, vmSwitch},
    {"-XX:DisableIntrinsic", flagString, kept, nullptr, compilerSetting},
    {"-XX:DisablePrimordialThreadGuardPages", flagSwitch, kept, nullptr, vmSwitch},
    {"-XX:DisplayVMOutput", flagSwitch, kept, nullptr, vmSwitch},
    {"-XX:DisplayVMOutputToStderr", flagSwitch, kept, nullptr, vmSwitch},
    {"-XX:DisplayVMOutputToStdout", flagSwitch, kept, nullptr, vmSwitch},
    {"-XX:DoEscapeAnalysis", flagSwitch, kept, nullptr, vmSwitch},
    {"-XX:DoReserveCopyInSuperWord", flagSwitch, kept, nullptr, vmSwitch},
    {"-XX:DominatorSearchLimit", flagNumber, kept, nullptr, number},
    {"-XX:DontCompileHugeMethods", flagSwitch, kept, nullptr, vmSwitch},
    {"-XX:DontYieldALot", flagSwitch, kept, nullptr, vmSwitch},
    {"-XX:DumpLoadedClassList", flagString, leftOut, nullptr, classDump},
    {"-XX:DumpPerfMapAtExit", flagSwitch, leftOut, nullptr, perfMap},
    {"-XX:DumpPrivateMappingsInCore", flagSwitch, kept, nullptr, crashReport},
    {"-XX:DumpReplayDataOnError", flagSwitch, leftOut, nullptr, replayOnError},
    {"-XX:DumpSharedMappingsInCore", flagSwitch, kept, nullptr, crashReport},
    {"-XX:DumpSharedSpaces", flagSwitch, leftOut, nullptr, shareDump},
    {"-XX:DynamicDumpSharedSpaces", flagSwitch, leftOut, nullptr, classDump},
    {"-XX:DynamicallyResizeSystemDictionaries", flagSwitch, kept, nullptr, vmSwitch},
    {"-XX:EagerJVMCI", flagSwitch, leftOutWhole, nullptr, jvmci},
    {"-XX:EagerXrunInit", flagSwitch, kept, nullptr, vmSwitch},
    {"-XX:EliminateAllocationArraySizeLimit", flagNumber, kept, nullptr, number},
    {"-XX:EliminateAllocationFieldsLimit", flagNumber, kept, nullptr, number},
    {"-XX:EliminateAllocations", flagSwitch, kept, nullptr, vmSwitch},
    {"-XX:EliminateAutoBox", flagSwitch, kept, nullptr, vmSwitch},
    {"-XX:EliminateLocks", flagSwitch, kept, nullptr, vmSwitch},
    {"-XX:EliminateNestedLocks", flagSwitch, kept, nullptr, vmSwitch},
    {"-XX:EnableContended", flagSwitch, kept, nullptr, vmSwitch},
    {"-XX:EnableDynamicAgentLoading", flagSwitch, kept, nullptr, vmSwitch},
    {"-XX:EnableJVMCI", flagSwitch, leftOutWhole, nullptr, jvmci},
    {"-XX:EnableJVMCIProduct", flagSwitch, leftOutWhole, nullptr, jvmci},
    {"-XX:EnableThreadSMRStatistics", flagSwitch, kept, nullptr, vmSwitch},
    {"-XX:EnableVectorAggressiveReboxing", flagSwitch, kept, nullptr, vmSwitch},
    {"-XX:EnableVectorReboxing", flagSwitch, kept, nullptr, vmSwitch},
    {"-XX:EnableVectorSupport", flagSwitch, kept, nullptr, vmSwitch},
    {"-XX:EpsilonElasticTLAB", flagSwitch, kept, nullptr, vmSwitch},
    {"-XX:EpsilonElasticTLABDecay", flagSwitch, kept, nullptr, vmSwitch},
    {"-XX:EpsilonMaxTLABSize", flagNumber, kept, nullptr, number},
    {"-XX:EpsilonMinHeapExpand", flagNumber, kept, nullptr, number},
    {"-XX:EpsilonPrintHeapSteps", flagNumber, kept, nullptr, number},
    {"-XX:EpsilonTLABDecayTime", flagNumber, kept, nullptr, number},
    {"-XX:EpsilonTLABElasticity", flagNumber, kept, nullptr, number},
    {"-XX:EpsilonUpdateCountersStep", flagNumber, kept, nullptr, number},
    {"-XX:ErgoHeapSizeLimit", flagNumber, kept, nullptr, number},
    {"-XX:ErrorFile", flagString, kept, nullptr, crashReport},
    {"-XX:ErrorFileToStderr", flagSwitch, kept, nullptr, crashReport},
    {"-XX:ErrorFileToStdout", flagSwitch, kept, nullptr, crashReport},
    {"-XX:ErrorLogPrintCodeLimit", flagNumber, kept, nullptr, number},
    {"-XX:ErrorLogTimeout", flagNumber, kept, nullptr, number},
    {"-XX:EscapeAnalysisTimeout", flagNumber, kept, nullptr, number},
    {"-XX:EstimateArgEscape", flagSwitch, kept, nullptr, vmSwitch},
    {"-XX:ExecutingUnitTests", flagSwitch, kept, nullptr, vmSwitch},
    {"-XX:ExitOnOutOfMemoryError", flagSwitch, leftOut, nullptr, outOfMemory},
    {"-XX:ExpandSubTypeCheckAtParseTime", flagSwitch, kept, nullptr, vmSwitch},
    {"-XX:ExplicitGCInvokesConcurrent", flagSwitch, kept, nullptr, vmSwitch},
    {"-XX:ExtendedDTraceProbes", flagSwitch, kept, nullptr, vmSwitch},
    {"-XX:ExtensiveErrorReports", flagSwitch, kept, nullptr, crashReport},
    {"-XX:ExtraSharedClassListFile", flagString, kept, nullptr, dumpOnly},
    {"-XX:FilterSpuriousWakeups", flagSwitch, kept, nullptr, vmSwitch},
    {"-XX:FlightRecorder", flagSwitch, kept, nullptr, vmSwitch},
    {"-XX:FoldStableValues", flagSwitch, kept, nullptr, vmSwitch},
    {"-XX:ForceTimeHighResolution", flagSwitch, kept, nullptr, vmSwitch},
    {"-XX:ForceUnreachable", flagSwitch, kept, nullptr, vmSwitch},
    {"-XX:FreqInlineSize", flagNumber, kept, nullptr, number},
    {"-XX:G1AdaptiveIHOPNumInitialSamples", flagNumber, kept, nullptr, number},
    {"-XX:G1ConcMarkStepDurationMillis", flagNumber, kept, nullptr, number},
    {"-XX:G1ConcRSHotCardLimit", flagNumber, kept, nullptr, number},
    {"-XX:G1ConcRSLogCacheSize", flagNumber, kept, nullptr, number},
    {"-XX:G1ConcRefinementGreenZone", flagNumber, kept, nullptr, number},
    {"-XX:G1ConcRefinementRedZone", flagNumber, kept, nullptr, number},
    {"-XX:G1ConcRefinementServiceIntervalMillis", flagNumber, kept, nullptr, number},
    {"-XX:G1ConcRefinementThreads", flagNumber, kept, nullptr, number},
    {"-XX:G1ConcRefinementThresholdStep", flagNumber, kept, nullptr, number},
    {"-XX:G1ConcRefinementYellowZone", flagNumber, kept, nullptr, number},
    {"-XX:G1ConfidencePercent", flagNumber, kept, nullptr, number},
    {"-XX:G1EagerReclaimHumongousObjects", flagSwitch, kept, nullptr, vmSwitch},
    {"-XX:G1EagerReclaimHumongousObjectsWithStaleRefs", flagSwitch, kept, nullptr, vmSwitch},
    {"-XX:G1EagerReclaimRemSetThreshold", flagNumber, kept, nullptr, number},
    {"-XX:G1ExpandByPercentOfAvailable", flagNumber, kept, nullptr, number},
    {"-XX:G1HeapRegionSize", flagNumber, kept, nullptr, number},
    {"-XX:G1HeapWastePercent", flagNumber, kept, nullptr, number},
    {"-XX:G1LastPLABAverageOccupancy", flagNumber, kept, nullptr, number},
    {"-XX:G1MaxNewSizePercent", flagNumber, kept, nullptr, number},
    {"-XX:G1MixedGCCountTarget", flagNumber, kept, nullptr, number},
    {"-XX:G1MixedGCLiveThresholdPercent", flagNumber, kept, nullptr, number},
    {"-XX:G1NewSizePercent", flagNumber, kept, nullptr, number},
    {"-XX:G1OldCSetRegionThresholdPercent", flagNumber, kept, nullptr, number},
    {"-XX:G1PeriodicGCInterval", flagNumber, kept, nullptr, number},
    {"-XX:G1PeriodicGCInvokesConcurrent", flagSwitch, kept, nullptr, vmSwitch},
    {"-XX:G1PeriodicGCSystemLoadThreshold", flagNumber, kept, nullptr, number},
    {"-XX:G1RSetRegionEntries", flagNumber, kept, nullptr, number},
    {"-XX:G1RSetSparseRegionEntries", flagNumber, kept, nullptr, number},
    {"-XX:G1RSetUpdatingPauseTimePercent", flagNumber, kept, nullptr, number},
    {"-XX:G1RebuildRemSetChunkSize", flagNumber, kept, nullptr, number},
    {"-XX:G1RefProcDrainInterval", flagNumber, kept, nullptr, number},
    {"-XX:G1ReservePercent", flagNumber, kept, nullptr, number},
    {"-XX:G1SATBBufferEnqueueingThresholdPercent", flagNumber, kept, nullptr, number},
    {"-XX:G1SATBBufferSize", flagNumber, kept, nullptr, number},
    {"-XX:G1SummarizeRSetStatsPeriod", flagNumber, kept, nullptr, number},
    {"-XX:G1UpdateBufferSize", flagNumber, kept, nullptr, number},
    {"-XX:G1UseAdaptiveConcRefinement", flagSwitch, kept, nullptr, vmSwitch},
    {"-XX:G1UseAdaptiveIHOP", flagSwitch, kept, nullptr, vmSwitch},
    {"-XX:G1UsePreventiveGC", flagSwitch, kept, nullptr, vmSwitch},
    {"-XX:G1UseReferencePrecleaning", flagSwitch, kept, nullptr, vmSwitch},
    {"-XX:G1VerifyHeapRegionCodeRoots", flagSwitch, kept, nullptr, vmSwitch},
    {"-XX:G1VerifyRSetsDuringFullGC", flagSwitch, kept, nullptr, vmSwitch},
    {"-XX:GCDrainStackTargetSize", flagNumber, kept, nullptr, number},
    {"-XX:GCHeapFreeLimit", flagNumber, kept, nullptr, number},
    {"-XX:GCLockerEdenExpansionPercent", flagNumber, kept, nullptr, number},
    {"-XX:GCLockerRetryAllocationCount", flagNumber, kept, nullptr, number},
    {"-XX:GCParallelVerificationEnabled", flagSwitch, kept, nullptr, vmSwitch},
    {"-XX:GCPauseIntervalMillis", flagNumber, kept, nullptr, number},
    {"-XX:GCTimeLimit", flagNumber, kept, nullptr, number},
    {"-XX:GCTimeRatio", flagNumber, kept, nullptr, number},
    {"-XX:GuaranteedAsyncDeflationInterval", flagNumber, kept, nullptr, number},
    {"-XX:GuaranteedSafepointInterval", flagNumber, kept, nullptr, number},
    {"-XX:HandshakeALot", flagSwitch, kept, nullptr, vmSwitch},
    {"-XX:HandshakeTimeout", flagNumber, kept, nullptr, number},
    {"-XX:HeapBaseMinAddress", flagNumber, kept, nullptr, number},
    {"-XX:HeapDumpAfterFullGC", flagSwitch, leftOut, nullptr, heapDumpGc},
    {"-XX:HeapDumpBeforeFullGC", flagSwitch, leftOut, nullptr, heapDumpGc},
    {"-XX:HeapDumpGzipLevel", flagNumber, kept, nullptr, number},
    {"-XX:HeapDumpOnOutOfMemoryError", flagSwitch, leftOut, nullptr, outOfMemory},
    {"-XX:HeapDumpPath", flagString, kept, nullptr, "only names where a heap dump goes, which the dry run never makes"},
    {"-XX:HeapFirstMaximumCompactionCount", flagNumber, kept, nullptr, number},
    {"-XX:HeapMaximumCompactionInterval", flagNumber, kept, nullptr, number},
    {"-XX:HeapSearchSteps", flagNumber, kept, nullptr, number},
    {"-XX:HeapSizePerGCThread", flagNumber, kept, nullptr, number},
    {"-XX:HotMethodDetectionLimit", flagNumber, kept, nullptr, number},
    {"-XX:IdealizeClearArrayNode", flagSwitch, kept, nullptr, vmSwitch},
    {"-XX:IgnoreEmptyClassPaths", flagSwitch, kept, nullptr, vmSwitch},
    {"-XX:IgnoreUnrecognizedVMOptions", flagSwitch, kept, nullptr, vmSwitch},
    {"-XX:ImplicitNullChecks", flagSwitch, kept, nullptr, vmSwitch},
    {"-XX:IncreaseFirstTierCompileThresholdAt", flagNumber, kept, nullptr, number},
    {"-XX:IncrementalInline", flagSwitch, kept, nullptr, vmSwitch},
    {"-XX:IncrementalInlineForceCleanup", flagSwitch, kept, nullptr, vmSwitch},
    {"-XX:IncrementalInlineMH", flagSwitch, kept, nullptr, vmSwitch},
    {"-XX:IncrementalInlineVirtual", flagSwitch, kept, nullptr, vmSwitch},
    {"-XX:InitArrayShortSize", flagNumber, kept, nullptr, number},
    {"-XX:InitialCodeCacheSize", flagNumber, kept, nullptr, number},
    {"-XX:InitialHeapSize", flagNumber, kept, nullptr, number},
    {"-XX:InitialRAMFraction", flagNumber, kept, nullptr, number},
    {"-XX:InitialRAMPercentage", flagNumber, kept, nullptr, number},
    {"-XX:InitialSurvivorRatio", flagNumber, kept, nullptr, number},
    {"-XX:InitialTenuringThreshold", flagNumber, kept, nullptr, number},
    {"-XX:InitiatingHeapOccupancyPercent", flagNumber, kept, nullptr, number},
    {"-XX:InjectGCWorkerCreationFailure", flagSwitch, kept, nullptr, vmSwitch},
    {"-XX:Inline", flagSwitch, kept, nullptr, vmSwitch},
    {"-XX:InlineArrayCopy", flagSwitch, kept, nullptr, vmSwitch},
    {"-XX:InlineCacheBufferSize", flagNumber, kept, nullptr, number},
    {"-XX:InlineClassNatives", flagSwitch, kept, nullptr, vmSwitch},
    {"-XX:InlineDataFile", flagString, kept, nullptr, readOnly},
    {"-XX:InlineFrequencyCount", flagNumber, kept, nullptr, number},
    {"-XX:InlineMathNatives", flagSwitch, kept, nullptr, vmSwitch},
    {"-XX:InlineNIOCheckIndex", flagSwitch, kept, nullptr, vmSwitch},
    {"-XX:InlineNatives", flagSwitch, kept, nullptr, vmSwitch},
    {"-XX:InlineObjectCopy", flagSwitch, kept, nullptr, vmSwitch},
    {"-XX:InlineObjectHash", flagSwitch, kept, nullptr, vmSwitch},
    {"-XX:InlineReflectionGetCallerClass", flagSwitch, kept, nullptr, vmSwitch},
    {"-XX:InlineSmallCode", flagNumber, kept, nullptr, number},
    {"-XX:InlineSynchronizedMethods", flagSwitch, kept, nullptr, vmSwitch},
    {"-XX:InlineThreadNatives", flagSwitch, kept, nullptr, vmSwitch},
    {"-XX:InlineUnsafeOps", flagSwitch, kept, nullptr, vmSwitch},
    {"-XX:IntelJccErratumMitigation", flagSwitch, kept, nullptr, vmSwitch},
    {"-XX:InteriorEntryAlignment", flagNumber, kept, nullptr, number},
    {"-XX:InterpreterProfilePercentage", flagNumber, kept, nullptr, number},
    {"-XX:JVMCICounterSize", flagNumber, leftOutWhole, nullptr, jvmciSetting},
    {"-XX:JVMCICountersExcludeCompiler", flagSwitch, leftOutWhole, nullptr, jvmciSetting},
    {"-XX:JVMCIEventLogLevel", flagNumber, leftOutWhole, nullptr, jvmciSetting},
    {"-XX:JVMCIHostThreads", flagNumber, leftOutWhole, nullptr, jvmciSetting},
    {"-XX:JVMCILibDumpJNIConfig", flagString, leftOutWhole, nullptr, jvmciConfig},
    {"-XX:JVMCILibPath", flagString, leftOutWhole, nullptr, nativeCompiler},
    {"-XX:JVMCINMethodSizeLimit", flagNumber, leftOutWhole, nullptr, jvmciSetting},
    {"-XX:JVMCIPrintProperties", flagSwitch, leftOutWhole, nullptr, jvmci},
    {"-XX:JVMCIThreads", flagNumber, leftOutWhole, nullptr, jvmciSetting},
    {"-XX:JVMCITraceLevel", flagNumber, leftOutWhole, nullptr, jvmciSetting},
    {"-XX:JavaMonitorsInStackTrace", flagSwitch, kept, nullptr, vmSwitch},
    {"-XX:JavaPriority10_To_OSPriority", flagNumber, kept, nullptr, number},
    {"-XX:JavaPriority1_To_OSPriority", flagNumber, kept, nullptr, number},
    {"-XX:JavaPriority2_To_OSPriority", flagNumber, kept, nullptr, number},
    {"-XX:JavaPriority3_To_OSPriority", flagNumber, kept, nullptr, number},
    {"-XX:JavaPriority4_To_OSPriority", flagNumber, kept, nullptr, number},
    {"-XX:JavaPriority5_To_OSPriority", flagNumber, kept, nullptr, number},
    {"-XX:JavaPriority6_To_OSPriority", flagNumber, kept, nullptr, number},
    {"-XX:JavaPriority7_To_OSPriority", flagNumber, kept, nullptr, number},
    {"-XX:JavaPriority8_To_OSPriority", flagNumber, kept, nullptr, number},
    {"-XX:JavaPriority9_To_OSPriority", flagNumber, kept, nullptr, number},
    {"-XX:LargePageHeapSizeThreshold", flagNumber, kept, nullptr, number},
    {"-XX:LargePageSizeInBytes", flagNumber, kept, nullptr, number},
    {"-XX:LiveNodeCountInliningCutoff", flagNumber, kept, nullptr, number},
    {"-XX:LoadExecStackDllInVMThread", flagSwitch, kept, nullptr, vmSwitch},
    {"-XX:LogCompilation", flagSwitch, leftOut, nullptr, logFile},
    {"-XX:LogEvents", flagSwitch, kept, nullptr, printsOnly},
    {"-XX:LogEventsBufferEntries", flagNumber, kept, nullptr, number},
    {"-XX:LogFile", flagString, leftOut, nullptr, logFile},
    {"-XX:LogTouchedMethods", flagSwitch, kept, nullptr, printsOnly},
    {"-XX:LogVMOutput", flagSwitch, leftOut, nullptr, logFile},
    {"-XX:LoopMaxUnroll", flagNumber, kept, nullptr, number},
    {"-XX:LoopOptsCount", flagNumber, kept, nullptr, number},
    {"-XX:LoopPercentProfileLimit", flagNumber, kept, nullptr, number},
    {"-XX:LoopStripMiningIter", flagNumber, kept, nullptr, number},
    {"-XX:LoopStripMiningIterShortLoop", flagNumber, kept, nullptr, number},
    {"-XX:LoopUnrollLimit", flagNumber, kept, nullptr, number},
    {"-XX:LoopUnrollMin", flagNumber, kept, nullptr, number},
    {"-XX:LoopUnswitching", flagSwitch, kept, nullptr, vmSwitch},
    {"-XX:MallocMaxTestWords", flagNumber, kept, nullptr, number},
    {"-XX:ManagementServer", flagSwitch, leftOut, nullptr, managementAgent},
    {"-XX:MarkStackSize", flagNumber, kept, nullptr, number},
    {"-XX:MarkStackSizeMax", flagNumber, kept, nullptr, number},
    {"-XX:MarkSweepAlwaysCompactCount", flagNumber, kept, nullptr, number},
    {"-XX:MarkSweepDeadRatio", flagNumber, kept, nullptr, number},
    {"-XX:MaxBCEAEstimateLevel", flagNumber, kept, nullptr, number},
    {"-XX:MaxBCEAEstimateSize", flagNumber, kept, nullptr, number},
    {"-XX:MaxDirectMemorySize", flagNumber, kept, nullptr, number},
    {"-XX:MaxFDLimit", flagSwitch, kept, nullptr, vmSwitch},
    {"-XX:MaxGCMinorPauseMillis", flagNumber, kept, nullptr, number},
    {"-XX:MaxGCPauseMillis", flagNumber, kept, nullptr, number},
    {"-XX:MaxHeapFreeRatio", flagNumber, kept, nullptr, number},
    {"-XX:MaxHeapSize", flagNumber, kept, nullptr, number},
    {"-XX:MaxInlineLevel", flagNumber, kept, nullptr, number},
    {"-XX:MaxInlineSize", flagNumber, kept, nullptr, number},
    {"-XX:MaxJNILocalCapacity", flagNumber, kept, nullptr, number},
    {"-XX:MaxJavaStackTraceDepth", flagNumber, kept, nullptr, number},
    {"-XX:MaxJumpTableSize", flagNumber, kept, nullptr, number},
    {"-XX:MaxJumpTableSparseness", flagNumber, kept, nullptr, number},
    {"-XX:MaxLabelRootDepth", flagNumber, kept, nullptr, number},
    {"-XX:MaxLoopPad", flagNumber, kept, nullptr, number},
    {"-XX:MaxMetaspaceExpansion", flagNumber, kept, nullptr, number},
    {"-XX:MaxMetaspaceFreeRatio", flagNumber, kept, nullptr, number},
    {"-XX:MaxMetaspaceSize", flagNumber, kept, nullptr, number},
    {"-XX:MaxNewSize", flagNumber, kept, nullptr, number},
    {"-XX:MaxNodeLimit", flagNumber, kept, nullptr, number},
    {"-XX:MaxRAM", flagNumber, kept, nullptr, number},
    {"-XX:MaxRAMFraction", flagNumber, kept, nullptr, number},
    {"-XX:MaxRAMPercentage", flagNumber, kept, nullptr, number},
    {"-XX:MaxRecursiveInlineLevel", flagNumber, kept, nullptr, number},
    {"-XX:MaxTenuringThreshold", flagNumber, kept, nullptr, number},
    {"-XX:MaxTrivialSize", flagNumber, kept, nullptr, number},
    {"-XX:MaxVectorSize", flagNumber, kept, nullptr, number},
    {"-XX:MetaspaceGuardAllocations", flagSwitch, kept, nullptr, vmSwitch},
    {"-XX:MetaspaceHandleDeallocations", flagSwitch, kept, nullptr, vmSwitch},
    {"-XX:MetaspaceReclaimPolicy", flagString, kept, nullptr, gcSetting},
    {"-XX:MetaspaceSize", flagNumber, kept, nullptr, number},
    {"-XX:MethodFlushing", flagSwitch, kept, nullptr, vmSwitch},
    {"-XX:MinHeapDeltaBytes", flagNumber, kept, nullptr, number},
    {"-XX:MinHeapFreeRatio", flagNumber, kept, nullptr, number},
    {"-XX:MinHeapSize", flagNumber, kept, nullptr, number},
    {"-XX:MinInliningThreshold", flagNumber, kept, nullptr, number},
    {"-XX:MinJumpTableSize", flagNumber, kept, nullptr, number},
    {"-XX:MinMetaspaceExpansion", flagNumber, kept, nullptr, number},
    {"-XX:MinMetaspaceFreeRatio", flagNumber, kept, nullptr, number},
    {"-XX:MinPassesBeforeFlush", flagNumber, kept, nullptr, number},
    {"-XX:MinRAMFraction", flagNumber, kept, nullptr, number},
    {"-XX:MinRAMPercentage", flagNumber, kept, nullptr, number},
    {"-XX:MinSurvivorRatio", flagNumber, kept, nullptr, number},
    {"-XX:MinTLABSize", flagNumber, kept, nullptr, number},
    {"-XX:MonitorDeflationMax", flagNumber, kept, nullptr, number},
    {"-XX:MonitorUnlinkBatch", flagNumber, kept, nullptr, number},
    {"-XX:MonitorUsedDeflationThreshold", flagNumber, kept, nullptr, number},
    {"-XX:MultiArrayExpandLimit", flagNumber, kept, nullptr, number},
    {"-XX:NUMAChunkResizeWeight", flagNumber, kept, nullptr, number},
    {"-XX:NUMAInterleaveGranularity", flagNumber, kept, nullptr, number},
    {"-XX:NUMAPageScanRate", flagNumber, kept, nullptr, number},
    {"-XX:NUMASpaceResizeRate", flagNumber, kept, nullptr, number},
    {"-XX:NUMAStats", flagSwitch, kept, nullptr, vmSwitch},
    {"-XX:NativeMemoryTracking", flagString, kept, nullptr, checkSetting},
    {"-XX:NeverActAsServerClassMachine", flagSwitch, kept, nullptr, vmSwitch},
    {"-XX:NeverTenure", flagSwitch, kept, nullptr, vmSwitch},
    {"-XX:NewRatio", flagNumber, kept, nullptr, number},
    {"-XX:NewSize", flagNumber, kept, nullptr, number},
    {"-XX:NewSizeThreadIncrease", flagNumber, kept, nullptr, number},
    {"-XX:NmethodSweepActivity", flagNumber, kept, nullptr, number},
    {"-XX:NoAsyncDeflationProgressMax", flagNumber, kept, nullptr, number},
    {"-XX:NodeLimitFudgeFactor", flagNumber, kept, nullptr, number},
    {"-XX:NonNMethodCodeHeapSize", flagNumber, kept, nullptr, number},
    {"-XX:NonProfiledCodeHeapSize", flagNumber, kept, nullptr, number},
    {"-XX:NumberOfLoopInstrToAlign", flagNumber, kept, nullptr, number},
    {"-XX:ObjectAlignmentInBytes", flagNumber, kept, nullptr, number},
    {"-XX:ObjectCountCutOffPercent", flagNumber, kept, nullptr, number},
    {"-XX:OldPLABSize", flagNumber, kept, nullptr, number},
    {"-XX:OldSize", flagNumber, kept, nullptr, number},
    {"-XX:OmitStackTraceInFastThrow", flagSwitch, kept, nullptr, vmSwitch},
    {"-XX:OnError", flagString, leftOut, nullptr, onError},
    {"-XX:OnOutOfMemoryError", flagString, leftOut, nullptr, outOfMemory},
    {"-XX:OnStackReplacePercentage", flagNumber, kept, nullptr, number},
    {"-XX:OptimizeExpensiveOps", flagSwitch, kept, nullptr, vmSwitch},
    {"-XX:OptimizeFill", flagSwitch, kept, nullptr, vmSwitch},
    {"-XX:OptimizePtrCompare", flagSwitch, kept, nullptr, vmSwitch},
    {"-XX:OptimizeStringConcat", flagSwitch, kept, nullptr, vmSwitch},
    {"-XX:OptoBundling", flagSwitch, kept, nullptr, vmSwitch},
    {"-XX:OptoLoopAlignment", flagNumber, kept, nullptr, number},
    {"-XX:OptoRegScheduling", flagSwitch, kept, nullptr, vmSwitch},
    {"-XX:OptoScheduling", flagSwitch, kept, nullptr, vmSwitch},
    {"-XX:PLABWeight", flagNumber, kept, nullptr, number},
    {"-XX:PSChunkLargeArrays", flagSwitch, kept, nullptr, vmSwitch},
    {"-XX:ParGCArrayScanChunk", flagNumber, kept, nullptr, number},
    {"-XX:ParallelGCBufferWastePct", flagNumber, kept, nullptr, number},
    {"-XX:ParallelGCThreads", flagNumber, kept, nullptr, number},
    {"-XX:ParallelOldDeadWoodLimiterMean", flagNumber, kept, nullptr, number},
    {"-XX:ParallelOldDeadWoodLimiterStdDev", flagNumber, kept, nullptr, number},
    {"-XX:ParallelRefProcBalancingEnabled", flagSwitch, kept, nullptr, vmSwitch},
    {"-XX:ParallelRefProcEnabled", flagSwitch, kept, nullptr, vmSwitch},
    {"-XX:PartialPeelAtUnsignedTests", flagSwitch, kept, nullptr, vmSwitch},
    {"-XX:PartialPeelLoop", flagSwitch, kept, nullptr, vmSwitch},
    {"-XX:PartialPeelNewPhiDelta", flagNumber, kept, nullptr, number},
    {"-XX:PauseAtExit", flagSwitch, leftOut, nullptr, pauseAtExit},
    {"-XX:PauseAtStartup", flagSwitch, leftOut, nullptr, pauseFile},
    {"-XX:PauseAtStartupFile", flagString, kept, nullptr, "only names the file -XX:+PauseAtStartup writes, which is left out"},
    {"-XX:PausePadding", flagNumber, kept, nullptr, number},
    {"-XX:PerBytecodeRecompilationCutoff", flagNumber, kept, nullptr, number},
    {"-XX:PerBytecodeTrapLimit", flagNumber, kept, nullptr, number},
    {"-XX:PerMethodRecompilationCutoff", flagNumber, kept, nullptr, number},
    {"-XX:PerMethodSpecTrapLimit", flagNumber, kept, nullptr, number},
    {"-XX:PerMethodTrapLimit", flagNumber, kept, nullptr, number},
    {"-XX:PerfAllowAtExitRegistration", flagSwitch, kept, nullptr, vmSwitch},
    {"-XX:PerfBypassFileSystemCheck", flagSwitch, kept, nullptr, vmSwitch},
    {"-XX:PerfDataMemorySize", flagNumber, kept, nullptr, number},
    {"-XX:PerfDataSamplingInterval", flagNumber, kept, nullptr, number},
    {"-XX:PerfDataSaveFile", flagString, leftOut, nullptr, perfData},
    {"-XX:PerfDataSaveToFile", flagSwitch, leftOut, nullptr, perfData},
    {"-XX:PerfDisableSharedMem", flagSwitch, kept, nullptr, vmSwitch},
    {"-XX:PerfMaxStringConstLength", flagNumber, kept, nullptr, number},
    {"-XX:PostLoopMultiversioning", flagSwitch, kept, nullptr, vmSwitch},
    {"-XX:PreTouchParallelChunkSize", flagNumber, kept, nullptr, number},
    {"-XX:PreferContainerQuotaForCPUCount", flagSwitch, kept, nullptr, vmSwitch},
    {"-XX:PreferInterpreterNativeStubs", flagSwitch, kept, nullptr, vmSwitch},
    {"-XX:PrefetchCopyIntervalInBytes", flagNumber, kept, nullptr, number},
    {"-XX:PrefetchFieldsAhead", flagNumber, kept, nullptr, number},
    {"-XX:PrefetchScanIntervalInBytes", flagNumber, kept, nullptr, number},
    {"-XX:PreserveAllAnnotations", flagSwitch, kept, nullptr, vmSwitch},
    {"-XX:PreserveFramePointer", flagSwitch, kept, nullptr, vmSwitch},
    {"-XX:PretenureSizeThreshold", flagNumber, kept, nullptr, number},
    {"-XX:PrintAdapterHandlers", flagSwitch, leftOut, nullptr, disassembler},
    {"-XX:PrintAssembly", flagSwitch, leftOut, nullptr, disassembler},
    {"-XX:PrintAssemblyOptions", flagString, kept, nullptr, "only a setting of the disassembler"},
    {"-XX:PrintBiasedLockingStatistics", flagSwitch, kept, nullptr, printsOnly},
    {"-XX:PrintBootstrap", flagSwitch, leftOutWhole, nullptr, jvmciSetting},
    {"-XX:PrintClassHistogram", flagSwitch, kept, nullptr, printsOnly},
    {"-XX:PrintCodeCache", flagSwitch, kept, nullptr, printsOnly},
    {"-XX:PrintCodeCacheOnCompilation", flagSwitch, kept, nullptr, printsOnly},
    {"-XX:PrintCodeHeapAnalytics", flagSwitch, kept, nullptr, printsOnly},
    {"-XX:PrintCommandLineFlags", flagSwitch, kept, nullptr, printsOnly},
    {"-XX:PrintCompilation", flagSwitch, kept, nullptr, printsOnly},
    {"-XX:PrintCompilation2", flagSwitch, kept, nullptr, printsOnly},
    {"-XX:PrintConcurrentLocks", flagSwitch, kept, nullptr, printsOnly},
    {"-XX:PrintExtendedThreadInfo", flagSwitch, kept, nullptr, printsOnly},
    {"-XX:PrintFlagsFinal", flagSwitch, kept, nullptr, printsOnly},
    {"-XX:PrintFlagsInitial", flagSwitch, kept, nullptr, printsOnly},
    {"-XX:PrintFlagsRanges", flagSwitch, kept, nullptr, printsOnly},
    {"-XX:PrintGC", flagSwitch, kept, nullptr, printsOnly},
    {"-XX:PrintGCDetails", flagSwitch, kept, nullptr, printsOnly},
    {"-XX:PrintHeapAtSIGBREAK", flagSwitch, kept, nullptr, printsOnly},
    {"-XX:PrintInlining", flagSwitch, kept, nullptr, printsOnly},
    {"-XX:PrintInterpreter", flagSwitch, leftOut, nullptr, disassembler},
    {"-XX:PrintIntrinsics", flagSwitch, kept, nullptr, printsOnly},
    {"-XX:PrintMetaspaceStatisticsAtExit", flagSwitch, kept, nullptr, printsOnly},
    {"-XX:PrintMethodData", flagSwitch, kept, nullptr, printsOnly},
    {"-XX:PrintMethodFlushingStatistics", flagSwitch, kept, nullptr, printsOnly},
    {"-XX:PrintMethodHandleStubs", flagSwitch, leftOut, nullptr, disassembler},
    {"-XX:PrintNMTStatistics", flagSwitch, kept, nullptr, printsOnly},
    {"-XX:PrintNMethods", flagSwitch, leftOut, nullptr, disassembler},
    {"-XX:PrintNativeNMethods", flagSwitch, leftOut, nullptr, disassembler},
    {"-XX:PrintOptoAssembly", flagSwitch, leftOut, nullptr, disassembler},
    {"-XX:PrintPreciseBiasedLockingStatistics", flagSwitch, kept, nullptr, printsOnly},
    {"-XX:PrintPreciseRTMLockingStatistics", flagSwitch, kept, nullptr, printsOnly},
    {"-XX:PrintSharedArchiveAndExit", flagSwitch, kept, nullptr, printsOnly},
    {"-XX:PrintSharedDictionary", flagSwitch, kept, nullptr, printsOnly},
    {"-XX:PrintSignatureHandlers", flagSwitch, leftOut, nullptr, disassembler},
    {"-XX:PrintStringTableStatistics", flagSwitch, kept, nullptr, printsOnly},
    {"-XX:PrintStubCode", flagSwitch, leftOut, nullptr, disassembler},
    {"-XX:PrintTieredEvents", flagSwitch, kept, nullptr, printsOnly},
    {"-XX:PrintTouchedMethodsAtExit", flagSwitch, kept, nullptr, printsOnly},
    {"-XX:PrintVMOptions", flagSwitch, kept, nullptr, printsOnly},
    {"-XX:PrintWarnings", flagSwitch, kept, nullptr, printsOnly},
    {"-XX:ProcessDistributionStride", flagNumber, kept, nullptr, number},
    {"-XX:ProfileDynamicTypes", flagSwitch, kept, nullptr, vmSwitch},
    {"-XX:ProfileInterpreter", flagSwitch, kept, nullptr, vmSwitch},
    {"-XX:ProfileMaturityPercentage", flagNumber, kept, nullptr, number},
    {"-XX:ProfiledCodeHeapSize", flagNumber, kept, nullptr, number},
    {"-XX:PromotedPadding", flagNumber, kept, nullptr, number},
    {"-XX:QueuedAllocationWarningCount", flagNumber, kept, nullptr, number},
    {"-XX:RTMAbortRatio", flagNumber, kept, nullptr, number},
    {"-XX:RTMAbortThreshold", flagNumber, kept, nullptr, number},
    {"-XX:RTMLockingCalculationDelay", flagNumber, kept, nullptr, number},
    {"-XX:RTMLockingThreshold", flagNumber, kept, nullptr, number},
    {"-XX:RTMRetryCount", flagNumber, kept, nullptr, number},
    {"-XX:RTMSpinLoopCount", flagNumber, kept, nullptr, number},
    {"-XX:RTMTotalCountIncrRate", flagNumber, kept, nullptr, number},
    {"-XX:RangeCheckElimination", flagSwitch, kept, nullptr, vmSwitch},
    {"-XX:ReassociateInvariants", flagSwitch, kept, nullptr, vmSwitch},
    {"-XX:RecordDynamicDumpInfo", flagSwitch, kept, nullptr, vmSwitch},
    {"-XX:ReduceBulkZeroing", flagSwitch, kept, nullptr, vmSwitch},
    {"-XX:ReduceFieldZeroing", flagSwitch, kept, nullptr, vmSwitch},
    {"-XX:ReduceInitialCardMarks", flagSwitch, kept, nullptr, vmSwitch},
    {"-XX:ReduceNumberOfCompilerThreads", flagSwitch, kept, nullptr, vmSwitch},
    {"-XX:ReduceSignalUsage", flagSwitch, kept, nullptr, vmSwitch},
    {"-XX:RefDiscoveryPolicy", flagNumber, kept, nullptr, number},
    {"-XX:ReferencesPerThread", flagNumber, kept, nullptr, number},
    {"-XX:RegisterFinalizersAtInit", flagSwitch, kept, nullptr, vmSwitch},
    {"-XX:RelaxAccessControlCheck", flagSwitch, kept, nullptr, vmSwitch},
    {"-XX:RepeatCompilation", flagNumber, kept, nullptr, number},
    {"-XX:ReplayDataFile", flagString, kept, nullptr, "only names the file -XX:+DumpReplayDataOnError writes, which is left out"},
    {"-XX:RequireSharedSpaces", flagSwitch, kept, nullptr, vmSwitch},
    {"-XX:ReservedCodeCacheSize", flagNumber, kept, nullptr, number},
    {"-XX:ResizePLAB", flagSwitch, kept, nullptr, vmSwitch},
    {"-XX:ResizeTLAB", flagSwitch, kept, nullptr, vmSwitch},
    {"-XX:RestoreMXCSROnJNICalls", flagSwitch, kept, nullptr, vmSwitch},
    {"-XX:RestrictContended", flagSwitch, kept, nullptr, vmSwitch},
    {"-XX:RestrictReservedStack", flagSwitch, kept, nullptr, vmSwitch},
    {"-XX:RewriteBytecodes", flagSwitch, kept, nullptr, vmSwitch},
    {"-XX:RewriteFrequentPairs", flagSwitch, kept, nullptr, vmSwitch},
    {"-XX:SafepointALot", flagSwitch, kept, nullptr, vmSwitch},
    {"-XX:SafepointTimeout", flagSwitch, kept, nullptr, vmSwitch},
    {"-XX:SafepointTimeoutDelay", flagNumber, kept, nullptr, number},
    {"-XX:ScavengeBeforeFullGC", flagSwitch, kept, nullptr, checkSetting},
    {"-XX:ScavengeRootsInCode", flagNumber, kept, nullptr, number},
    {"-XX:SegmentedCodeCache", flagSwitch, kept, nullptr, vmSwitch},
    {"-XX:SelfDestructTimer", flagNumber, kept, nullptr, number},
    {"-XX:SerializeVMOutput", flagSwitch, kept, nullptr, vmSwitch},
    {"-XX:SharedArchiveConfigFile", flagString, kept, nullptr, dumpOnly},
    {"-XX:SharedArchiveFile", flagString, kept, nullptr, "a class archive, read only"},
    {"-XX:SharedBaseAddress", flagNumber, kept, nullptr, number},
    {"-XX:SharedClassListFile", flagString, kept, nullptr, dumpOnly},
    {"-XX:SharedSymbolTableBucketSize", flagNumber, kept, nullptr, number},
    {"-XX:ShenandoahAdaptiveDecayFactor", flagNumber, kept, nullptr, number},
    {"-XX:ShenandoahAdaptiveInitialConfidence", flagNumber, kept, nullptr, number},
    {"-XX:ShenandoahAdaptiveInitialSpikeThreshold", flagNumber, kept, nullptr, number},
    {"-XX:ShenandoahAdaptiveSampleFrequencyHz", flagNumber, kept, nullptr, number},
    {"-XX:ShenandoahAdaptiveSampleSizeSeconds", flagNumber, kept, nullptr, number},
    {"-XX:ShenandoahAllocFailureALot", flagSwitch, kept, nullptr, vmSwitch},
    {"-XX:ShenandoahAllocSpikeFactor", flagNumber, kept, nullptr, number},
    {"-XX:ShenandoahAllocationThreshold", flagNumber, kept, nullptr, number},
    {"-XX:ShenandoahAlwaysClearSoftRefs", flagSwitch, kept, nullptr, vmSwitch},
    {"-XX:ShenandoahCASBarrier", flagSwitch, kept, nullptr, vmSwitch},
    {"-XX:ShenandoahCloneBarrier", flagSwitch, kept, nullptr, vmSwitch},
    {"-XX:ShenandoahControlIntervalAdjustPeriod", flagNumber, kept, nullptr, number},
    {"-XX:ShenandoahControlIntervalMax", flagNumber, kept, nullptr, number},
    {"-XX:ShenandoahControlIntervalMin", flagNumber, kept, nullptr, number},
    {"-XX:ShenandoahCriticalFreeThreshold", flagNumber, kept, nullptr, number},
    {"-XX:ShenandoahDegeneratedGC", flagSwitch, kept, nullptr, vmSwitch},
    {"-XX:ShenandoahElasticTLAB", flagSwitch, kept, nullptr, vmSwitch},
    {"-XX:ShenandoahEvacReserve", flagNumber, kept, nullptr, number},
    {"-XX:ShenandoahEvacReserveOverflow", flagSwitch, kept, nullptr, vmSwitch},
    {"-XX:ShenandoahEvacWaste", flagNumber, kept, nullptr, number},
    {"-XX:ShenandoahFullGCThreshold", flagNumber, kept, nullptr, number},
    {"-XX:ShenandoahGCHeuristics", flagString, kept, nullptr, gcSetting},
    {"-XX:ShenandoahGCMode", flagString, kept, nullptr, gcSetting},
    {"-XX:ShenandoahGarbageThreshold", flagNumber, kept, nullptr, number},
    {"-XX:ShenandoahGuaranteedGCInterval", flagNumber, kept, nullptr, number},
    {"-XX:ShenandoahHumongousMoves", flagSwitch, kept, nullptr, vmSwitch},
    {"-XX:ShenandoahHumongousThreshold", flagNumber, kept, nullptr, number},
    {"-XX:ShenandoahIUBarrier", flagSwitch, kept, nullptr, vmSwitch},
    {"-XX:ShenandoahImmediateThreshold", flagNumber, kept, nullptr, number},
    {"-XX:ShenandoahImplicitGCInvokesConcurrent", flagSwitch, kept, nullptr, vmSwitch},
    {"-XX:ShenandoahInitFreeThreshold", flagNumber, kept, nullptr, number},
    {"-XX:ShenandoahLearningSteps", flagNumber, kept, nullptr, number},
    {"-XX:ShenandoahLoadRefBarrier", flagSwitch, kept, nullptr, vmSwitch},
    {"-XX:ShenandoahLoopOptsAfterExpansion", flagSwitch, kept, nullptr, vmSwitch},
    {"-XX:ShenandoahMarkLoopStride", flagNumber, kept, nullptr, number},
    {"-XX:ShenandoahMarkScanPrefetch", flagNumber, kept, nullptr, number},
    {"-XX:ShenandoahMaxRegionSize", flagNumber, kept, nullptr, number},
    {"-XX:ShenandoahMaxSATBBufferFlushes", flagNumber, kept, nullptr, number},
    {"-XX:ShenandoahMinFreeThreshold", flagNumber, kept, nullptr, number},
    {"-XX:ShenandoahMinRegionSize", flagNumber, kept, nullptr, number},
    {"-XX:ShenandoahNMethodBarrier", flagSwitch, kept, nullptr, vmSwitch},
    {"-XX:ShenandoahOOMDuringEvacALot", flagSwitch, kept, nullptr, vmSwitch},
    {"-XX:ShenandoahPacing", flagSwitch, kept, nullptr, vmSwitch},
    {"-XX:ShenandoahPacingCycleSlack", flagNumber, kept, nullptr, number},
    {"-XX:ShenandoahPacingIdleSlack", flagNumber, kept, nullptr, number},
    {"-XX:ShenandoahPacingMaxDelay", flagNumber, kept, nullptr, number},
    {"-XX:ShenandoahPacingSurcharge", flagNumber, kept, nullptr, number},
    {"-XX:ShenandoahParallelRegionStride", flagNumber, kept, nullptr, number},
    {"-XX:ShenandoahRegionSampling", flagSwitch, kept, nullptr, vmSwitch},
    {"-XX:ShenandoahRegionSamplingRate", flagNumber, kept, nullptr, number},
    {"-XX:ShenandoahRegionSize", flagNumber, kept, nullptr, number},
    {"-XX:ShenandoahSATBBarrier", flagSwitch, kept, nullptr, vmSwitch},
    {"-XX:ShenandoahSATBBufferSize", flagNumber, kept, nullptr, number},
    {"-XX:ShenandoahSelfFixing", flagSwitch, kept, nullptr, vmSwitch},
    {"-XX:ShenandoahStackWatermarkBarrier", flagSwitch, kept, nullptr, vmSwitch},
    {"-XX:ShenandoahSuspendibleWorkers", flagSwitch, kept, nullptr, vmSwitch},
    {"-XX:ShenandoahTargetNumRegions", flagNumber, kept, nullptr, number},
    {"-XX:ShenandoahUncommit", flagSwitch, kept, nullptr, vmSwitch},
    {"-XX:ShenandoahUncommitDelay", flagNumber, kept, nullptr, number},
    {"-XX:ShenandoahUnloadClassesFrequency", flagNumber, kept, nullptr, number},
    {"-XX:ShenandoahVerify", flagSwitch, kept, nullptr, vmSwitch},
    {"-XX:ShenandoahVerifyLevel", flagNumber, kept, nullptr, number},
    {"-XX:ShowCodeDetailsInExceptionMessages", flagSwitch, kept, nullptr, printsOnly},
    {"-XX:ShowHiddenFrames", flagSwitch, kept, nullptr, printsOnly},
    {"-XX:ShowMessageBoxOnError", flagSwitch, leftOut, nullptr, messageBox},
    {"-XX:ShowRegistersOnAssert", flagSwitch, kept, nullptr, crashReport},
    {"-XX:ShrinkHeapInSteps", flagSwitch, kept, nullptr, vmSwitch},
    {"-XX:SoftMaxHeapSize", flagNumber, kept, nullptr, number},
    {"-XX:SoftRefLRUPolicyMSPerMB", flagNumber, kept, nullptr, number},
    {"-XX:SpecTrapLimitExtraEntries", flagNumber, kept, nullptr, number},
    {"-XX:SpecialArraysEquals", flagSwitch, kept, nullptr, vmSwitch},
    {"-XX:SpecialEncodeISOArray", flagSwitch, kept, nullptr, vmSwitch},
    {"-XX:SpecialStringCompareTo", flagSwitch, kept, nullptr, vmSwitch},
    {"-XX:SpecialStringEquals", flagSwitch, kept, nullptr, vmSwitch},
    {"-XX:SpecialStringIndexOf", flagSwitch, kept, nullptr, vmSwitch},
    {"-XX:SplitIfBlocks", flagSwitch, kept, nullptr, vmSwitch},
    {"-XX:StackRedPages", flagNumber, kept, nullptr, number},
    {"-XX:StackReservedPages", flagNumber, kept, nullptr, number},
    {"-XX:StackShadowPages", flagNumber, kept, nullptr, number},
    {"-XX:StackTraceInThrowable", flagSwitch, kept, nullptr, vmSwitch},
    {"-XX:StackYellowPages", flagNumber, kept, nullptr, number},
    {"-XX:StartAggressiveSweepingAt", flagNumber, kept, nullptr, number},
    {"-XX:StartAttachListener", flagSwitch, leftOut, nullptr, attachFile},
    {"-XX:StressCCP", flagSwitch, kept, nullptr, checkSetting},
    {"-XX:StressCodeAging", flagSwitch, kept, nullptr, checkSetting},
    {"-XX:StressGCM", flagSwitch, kept, nullptr, checkSetting},
    {"-XX:StressIGVN", flagSwitch, kept, nullptr, checkSetting},
    {"-XX:StressLCM", flagSwitch, kept, nullptr, checkSetting},
    {"-XX:StressLdcRewrite", flagSwitch, kept, nullptr, checkSetting},
    {"-XX:StressSeed", flagNumber, kept, nullptr, number},
    {"-XX:StringDeduplicationAgeThreshold", flagNumber, kept, nullptr, number},
    {"-XX:StringDeduplicationCleanupDeadMinimum", flagNumber, kept, nullptr, number},
    {"-XX:StringDeduplicationCleanupDeadPercent", flagNumber, kept, nullptr, number},
    {"-XX:StringDeduplicationGrowTableLoad", flagNumber, kept, nullptr, number},
    {"-XX:StringDeduplicationHashSeed", flagNumber, kept, nullptr, number},
    {"-XX:StringDeduplicationInitialTableSize", flagNumber, kept, nullptr, number},
    {"-XX:StringDeduplicationResizeALot", flagSwitch, kept, nullptr, vmSwitch},
    {"-XX:StringDeduplicationShrinkTableLoad", flagNumber, kept, nullptr, number},
    {"-XX:StringDeduplicationTargetTableLoad", flagNumber, kept, nullptr, number},
    {"-XX:StringTableSize", flagNumber, kept, nullptr, number},
    {"-XX:SuperWordLoopUnrollAnalysis", flagSwitch, kept, nullptr, vmSwitch},
    {"-XX:SuperWordReductions", flagSwitch, kept, nullptr, vmSwitch},
    {"-XX:SuppressFatalErrorMessage", flagSwitch, kept, nullptr, crashReport},
    {"-XX:SurvivorPadding", flagNumber, kept, nullptr, number},
    {"-XX:SurvivorRatio", flagNumber, kept, nullptr, number},
    {"-XX:SweeperThreshold", flagNumber, kept, nullptr, number},
    {"-XX:SymbolTableSize", flagNumber, kept, nullptr, number},
    {"-XX:THPStackMitigation", flagSwitch, kept, nullptr, vmSwitch},
    {"-XX:TLABAllocationWeight", flagNumber, kept, nullptr, number},
    {"-XX:TLABRefillWasteFraction", flagNumber, kept, nullptr, number},
    {"-XX:TLABSize", flagNumber, kept, nullptr, number},
    {"-XX:TLABStats", flagSwitch, kept, nullptr, vmSwitch},
    {"-XX:TLABWasteIncrement", flagNumber, kept, nullptr, number},
    {"-XX:TLABWasteTargetPercent", flagNumber, kept, nullptr, number},
    {"-XX:TargetPLABWastePct", flagNumber, kept, nullptr, number},
    {"-XX:TargetSurvivorRatio", flagNumber, kept, nullptr, number},
    {"-XX:TenuredGenerationSizeIncrement", flagNumber, kept, nullptr, number},
    {"-XX:TenuredGenerationSizeSupplement", flagNumber, kept, nullptr, number},
    {"-XX:TenuredGenerationSizeSupplementDecay", flagNumber, kept, nullptr, number},
    {"-XX:ThreadPriorityPolicy", flagNumber, kept, nullptr, number},
    {"-XX:ThreadPriorityVerbose", flagSwitch, kept, nullptr, vmSwitch},
    {"-XX:ThreadStackSize", flagNumber, kept, nullptr, number},
    {"-XX:ThresholdTolerance", flagNumber, kept, nullptr, number},
    {"-XX:Tier0BackedgeNotifyFreqLog", flagNumber, kept, nullptr, number},
    {"-XX:Tier0Delay", flagNumber, kept, nullptr, number},
    {"-XX:Tier0InvokeNotifyFreqLog", flagNumber, kept, nullptr, number},
    {"-XX:Tier0ProfilingStartPercentage", flagNumber, kept, nullptr, number},
    {"-XX:Tier23InlineeNotifyFreqLog", flagNumber, kept, nullptr, number},
    {"-XX:Tier2BackEdgeThreshold", flagNumber, kept, nullptr, number},
    {"-XX:Tier2BackedgeNotifyFreqLog", flagNumber, kept, nullptr, number},
    {"-XX:Tier2CompileThreshold", flagNumber, kept, nullptr, number},
    {"-XX:Tier2InvokeNotifyFreqLog", flagNumber, kept, nullptr, number},
    {"-XX:Tier3BackEdgeThreshold", flagNumber, kept, nullptr, number},
    {"-XX:Tier3BackedgeNotifyFreqLog", flagNumber, kept, nullptr, number},
    {"-XX:Tier3CompileThreshold", flagNumber, kept, nullptr, number},
    {"-XX:Tier3DelayOff", flagNumber, kept, nullptr, number},
    {"-XX:Tier3DelayOn", flagNumber, kept, nullptr, number},
    {"-XX:Tier3InvocationThreshold", flagNumber, kept, nullptr, number},
    {"-XX:Tier3InvokeNotifyFreqLog", flagNumber, kept, nullptr, number},
    {"-XX:Tier3LoadFeedback", flagNumber, kept, nullptr, number},
    {"-XX:Tier3MinInvocationThreshold", flagNumber, kept, nullptr, number},
    {"-XX:Tier4BackEdgeThreshold", flagNumber, kept, nullptr, number},
    {"-XX:Tier4CompileThreshold", flagNumber, kept, nullptr, number},
    {"-XX:Tier4InvocationThreshold", flagNumber, kept, nullptr, number},
    {"-XX:Tier4LoadFeedback", flagNumber, kept, nullptr, number},
    {"-XX:Tier4MinInvocationThreshold", flagNumber, kept, nullptr, number},
    {"-XX:TieredCompilation", flagSwitch, kept, nullptr, vmSwitch},
    {"-XX:TieredCompileTaskTimeout", flagNumber, kept, nullptr, number},
    {"-XX:TieredOldPercentage", flagNumber, kept, nullptr, number},
    {"-XX:TieredRateUpdateMaxTime", flagNumber, kept, nullptr, number},
    {"-XX:TieredRateUpdateMinTime", flagNumber, kept, nullptr, number},
    {"-XX:TieredStopAtLevel", flagNumber, kept, nullptr, number},
    {"-XX:TimeLinearScan", flagSwitch, kept, nullptr, vmSwitch},
    {"-XX:TimerSlack", flagNumber, kept, nullptr, number},
    {"-XX:TraceCompilerThreads", flagSwitch, kept, nullptr, printsOnly},
    {"-XX:TraceJVMTI", flagString, kept, nullptr, printsOnly},
    {"-XX:TraceSpilling", flagSwitch, kept, nullptr, printsOnly},
    {"-XX:TraceTypeProfile", flagSwitch, kept, nullptr, printsOnly},
    {"-XX:TrackedInitializationLimit", flagNumber, kept, nullptr, number},
    {"-XX:TrapBasedNullChecks", flagSwitch, kept, nullptr, vmSwitch},
    {"-XX:TrapBasedRangeChecks", flagSwitch, kept, nullptr, vmSwitch},
    {"-XX:TrimNativeHeapInterval", flagNumber, kept, nullptr, number},
    {"-XX:TrustFinalNonStaticFields", flagSwitch, kept, nullptr, vmSwitch},
    {"-XX:TypeProfileArgsLimit", flagNumber, kept, nullptr, number},
    {"-XX:TypeProfileLevel", flagNumber, kept, nullptr, number},
    {"-XX:TypeProfileMajorReceiverPercent", flagNumber, kept, nullptr, number},
    {"-XX:TypeProfileParmsLimit", flagNumber, kept, nullptr, number},
    {"-XX:TypeProfileWidth", flagNumber, kept, nullptr, number},
    {"-XX:UnguardOnExecutionViolation", flagNumber, kept, nullptr, number},
    {"-XX:UnlockDiagnosticVMOptions", flagSwitch, kept, nullptr, vmSwitch},
    {"-XX:UnlockExperimentalVMOptions", flagSwitch, kept, nullptr, vmSwitch},
    {"-XX:UseAES", flagSwitch, kept, nullptr, vmSwitch},
    {"-XX:UseAESCTRIntrinsics", flagSwitch, kept, nullptr, vmSwitch},
    {"-XX:UseAESIntrinsics", flagSwitch, kept, nullptr, vmSwitch},
    {"-XX:UseAVX", flagNumber, kept, nullptr, number},
    {"-XX:UseAdaptiveGenerationSizePolicyAtMajorCollection", flagSwitch, kept, nullptr, vmSwitch},
    {"-XX:UseAdaptiveGenerationSizePolicyAtMinorCollection", flagSwitch, kept, nullptr, vmSwitch},
    {"-XX:UseAdaptiveNUMAChunkSizing", flagSwitch, kept, nullptr, vmSwitch},
    {"-XX:UseAdaptiveSizeDecayMajorGCCost", flagSwitch, kept, nullptr, vmSwitch},
    {"-XX:UseAdaptiveSizePolicy", flagSwitch, kept, nullptr, vmSwitch},
    {"-XX:UseAdaptiveSizePolicyFootprintGoal", flagSwitch, kept, nullptr, vmSwitch},
    {"-XX:UseAdaptiveSizePolicyWithSystemGC", flagSwitch, kept, nullptr, vmSwitch},
    {"-XX:UseAddressNop", flagSwitch, kept, nullptr, vmSwitch},
    {"-XX:UseAdler32Intrinsics", flagSwitch, kept, nullptr, vmSwitch},
    {"-XX:UseBASE64Intrinsics", flagSwitch, kept, nullptr, vmSwitch},
    {"-XX:UseBMI1Instructions", flagSwitch, kept, nullptr, vmSwitch},
    {"-XX:UseBMI2Instructions", flagSwitch, kept, nullptr, vmSwitch},
    {"-XX:UseBiasedLocking", flagSwitch, kept, nullptr, vmSwitch},
    {"-XX:UseBimorphicInlining", flagSwitch, kept, nullptr, vmSwitch},
    {"-XX:UseBootstrapCallInfo", flagNumber, kept, nullptr, number},
    {"-XX:UseCLMUL", flagSwitch, kept, nullptr, vmSwitch},
    {"-XX:UseCMoveUnconditionally", flagSwitch, kept, nullptr, vmSwitch},
    {"-XX:UseCRC32CIntrinsics", flagSwitch, kept, nullptr, vmSwitch},
    {"-XX:UseCRC32Intrinsics", flagSwitch, kept, nullptr, vmSwitch},
    {"-XX:UseCharacterCompareIntrinsics", flagSwitch, kept, nullptr, vmSwitch},
    {"-XX:UseCodeAging", flagSwitch, kept, nullptr, vmSwitch},
    {"-XX:UseCodeCacheFlushing", flagSwitch, kept, nullptr, vmSwitch},
    {"-XX:UseCompiler", flagSwitch, kept, nullptr, vmSwitch},
    {"-XX:UseCompressedClassPointers", flagSwitch, kept, nullptr, vmSwitch},
    {"-XX:UseCompressedOops", flagSwitch, kept, nullptr, vmSwitch},
    {"-XX:UseCondCardMark", flagSwitch, kept, nullptr, vmSwitch},
    {"-XX:UseContainerCpuShares", flagSwitch, kept, nullptr, vmSwitch},
    {"-XX:UseContainerSupport", flagSwitch, kept, nullptr, vmSwitch},
    {"-XX:UseCopySignIntrinsic", flagSwitch, kept, nullptr, vmSwitch},
    {"-XX:UseCountLeadingZerosInstruction", flagSwitch, kept, nullptr, vmSwitch},
    {"-XX:UseCountTrailingZerosInstruction", flagSwitch, kept, nullptr, vmSwitch},
    {"-XX:UseCountedLoopSafepoints", flagSwitch, kept, nullptr, vmSwitch},
    {"-XX:UseCounterDecay", flagSwitch, kept, nullptr, vmSwitch},
    {"-XX:UseCpuAllocPath", flagSwitch, kept, nullptr, vmSwitch},
    {"-XX:UseCriticalCompilerThreadPriority", flagSwitch, kept, nullptr, vmSwitch},
    {"-XX:UseCriticalJavaThreadPriority", flagSwitch, kept, nullptr, vmSwitch},
    {"-XX:UseDivMod", flagSwitch, kept, nullptr, vmSwitch},
    {"-XX:UseDynamicNumberOfCompilerThreads", flagSwitch, kept, nullptr, vmSwitch},
    {"-XX:UseDynamicNumberOfGCThreads", flagSwitch, kept, nullptr, vmSwitch},
    {"-XX:UseEmptySlotsInSupers", flagSwitch, kept, nullptr, vmSwitch},
    {"-XX:UseEpsilonGC", flagSwitch, kept, nullptr, vmSwitch},
    {"-XX:UseFMA", flagSwitch, kept, nullptr, vmSwitch},
    {"-XX:UseFPUForSpilling", flagSwitch, kept, nullptr, vmSwitch},
    {"-XX:UseFastJNIAccessors", flagSwitch, kept, nullptr, vmSwitch},
    {"-XX:UseFastStosb", flagSwitch, kept, nullptr, vmSwitch},
    {"-XX:UseFastUnorderedTimeStamps", flagSwitch, kept, nullptr, vmSwitch},
    {"-XX:UseG1GC", flagSwitch, kept, nullptr, vmSwitch},
    {"-XX:UseGCOverheadLimit", flagSwitch, kept, nullptr, vmSwitch},
    {"-XX:UseGHASHIntrinsics", flagSwitch, kept, nullptr, vmSwitch},
    {"-XX:UseHeavyMonitors", flagSwitch, kept, nullptr, vmSwitch},
    {"-XX:UseHugeTLBFS", flagSwitch, kept, nullptr, vmSwitch},
    {"-XX:UseIncDec", flagSwitch, kept, nullptr, vmSwitch},
    {"-XX:UseInlineCaches", flagSwitch, kept, nullptr, vmSwitch},
    {"-XX:UseInlineDepthForSpeculativeTypes", flagSwitch, kept, nullptr, vmSwitch},
    {"-XX:UseInterpreter", flagSwitch, kept, nullptr, vmSwitch},
    {"-XX:UseJVMCICompiler", flagSwitch, leftOutWhole, nullptr, jvmci},
    {"-XX:UseJVMCINativeLibrary", flagSwitch, leftOutWhole, nullptr, jvmci},
    {"-XX:UseJumpTables", flagSwitch, kept, nullptr, vmSwitch},
    {"-XX:UseKNLSetting", flagSwitch, kept, nullptr, vmSwitch},
    {"-XX:UseLargePages", flagSwitch, kept, nullptr, vmSwitch},
    {"-XX:UseLargePagesIndividualAllocation", flagSwitch, kept, nullptr, vmSwitch},
    {"-XX:UseLibmIntrinsic", flagSwitch, kept, nullptr, vmSwitch},
    {"-XX:UseLinuxPosixThreadCPUClocks", flagSwitch, kept, nullptr, vmSwitch},
    {"-XX:UseLoopCounter", flagSwitch, kept, nullptr, vmSwitch},
    {"-XX:UseLoopInvariantCodeMotion", flagSwitch, kept, nullptr, vmSwitch},
    {"-XX:UseLoopPredicate", flagSwitch, kept, nullptr, vmSwitch},
    {"-XX:UseMD5Intrinsics", flagSwitch, kept, nullptr, vmSwitch},
    {"-XX:UseMathExactIntrinsics", flagSwitch, kept, nullptr, vmSwitch},
    {"-XX:UseMaximumCompactionOnSystemGC", flagSwitch, kept, nullptr, vmSwitch},
    {"-XX:UseMontgomeryMultiplyIntrinsic", flagSwitch, kept, nullptr, vmSwitch},
    {"-XX:UseMontgomerySquareIntrinsic", flagSwitch, kept, nullptr, vmSwitch},
    {"-XX:UseMulAddIntrinsic", flagSwitch, kept, nullptr, vmSwitch},
    {"-XX:UseMultiplyToLenIntrinsic", flagSwitch, kept, nullptr, vmSwitch},
    {"-XX:UseNUMA", flagSwitch, kept, nullptr, vmSwitch},
    {"-XX:UseNUMAInterleaving", flagSwitch, kept, nullptr, vmSwitch},
    {"-XX:UseNewCode", flagSwitch, kept, nullptr, vmSwitch},
    {"-XX:UseNewCode2", flagSwitch, kept, nullptr, vmSwitch},
    {"-XX:UseNewCode3", flagSwitch, kept, nullptr, vmSwitch},
    {"-XX:UseNewLongLShift", flagSwitch, kept, nullptr, vmSwitch},
    {"-XX:UseNotificationThread", flagSwitch, kept, nullptr, vmSwitch},
    {"-XX:UseOnStackReplacement", flagSwitch, kept, nullptr, vmSwitch},
    {"-XX:UseOnlyInlinedBimorphic", flagSwitch, kept, nullptr, vmSwitch},
    {"-XX:UseOprofile", flagSwitch, leftOut, nullptr, oprofileFile},
    {"-XX:UseOptoBiasInlining", flagSwitch, kept, nullptr, vmSwitch},
    {"-XX:UsePSAdaptiveSurvivorSizePolicy", flagSwitch, kept, nullptr, vmSwitch},
    {"-XX:UseParallelGC", flagSwitch, kept, nullptr, vmSwitch},
    {"-XX:UsePerfData", flagSwitch, kept, nullptr, vmSwitch},
    {"-XX:UsePopCountInstruction", flagSwitch, kept, nullptr, vmSwitch},
    {"-XX:UseProfiledLoopPredicate", flagSwitch, kept, nullptr, vmSwitch},
    {"-XX:UseRTMDeopt", flagSwitch, kept, nullptr, vmSwitch},
    {"-XX:UseRTMForStackLocks", flagSwitch, kept, nullptr, vmSwitch},
    {"-XX:UseRTMLocking", flagSwitch, kept, nullptr, vmSwitch},
    {"-XX:UseRTMXendForLockBusy", flagSwitch, kept, nullptr, vmSwitch},
    {"-XX:UseSHA", flagSwitch, kept, nullptr, vmSwitch},
    {"-XX:UseSHA1Intrinsics", flagSwitch, kept, nullptr, vmSwitch},
    {"-XX:UseSHA256Intrinsics", flagSwitch, kept, nullptr, vmSwitch},
    {"-XX:UseSHA3Intrinsics", flagSwitch, kept, nullptr, vmSwitch},
    {"-XX:UseSHA512Intrinsics", flagSwitch, kept, nullptr, vmSwitch},
    {"-XX:UseSHM", flagSwitch, kept, nullptr, vmSwitch},
    {"-XX:UseSSE", flagNumber, kept, nullptr, number},
    {"-XX:UseSSE42Intrinsics", flagSwitch, kept, nullptr, vmSwitch},
    {"-XX:UseSerialGC", flagSwitch, kept, nullptr, vmSwitch},
    {"-XX:UseSharedSpaces", flagSwitch, kept, nullptr, vmSwitch},
    {"-XX:UseShenandoahGC", flagSwitch, kept, nullptr, vmSwitch},
    {"-XX:UseSignalChaining", flagSwitch, kept, nullptr, vmSwitch},
    {"-XX:UseSignumIntrinsic", flagSwitch, kept, nullptr, vmSwitch},
    {"-XX:UseSquareToLenIntrinsic", flagSwitch, kept, nullptr, vmSwitch},
    {"-XX:UseStoreImmI16", flagSwitch, kept, nullptr, vmSwitch},
    {"-XX:UseStringDeduplication", flagSwitch, kept, nullptr, vmSwitch},
    {"-XX:UseSubwordForMaxVector", flagSwitch, kept, nullptr, vmSwitch},
    {"-XX:UseSuperWord", flagSwitch, kept, nullptr, vmSwitch},
    {"-XX:UseSwitchProfiling", flagSwitch, kept, nullptr, vmSwitch},
    {"-XX:UseTLAB", flagSwitch, kept, nullptr, vmSwitch},
    {"-XX:UseThreadPriorities", flagSwitch, kept, nullptr, vmSwitch},
    {"-XX:UseTransparentHugePages", flagSwitch, kept, nullptr, vmSwitch},
    {"-XX:UseTypeProfile", flagSwitch, kept, nullptr, vmSwitch},
    {"-XX:UseTypeSpeculation", flagSwitch, kept, nullptr, vmSwitch},
    {"-XX:UseUnalignedAccesses", flagSwitch, kept, nullptr, vmSwitch},
    {"-XX:UseUnalignedLoadStores", flagSwitch, kept, nullptr, vmSwitch},
    {"-XX:UseVectorCmov", flagSwitch, kept, nullptr, vmSwitch},
    {"-XX:UseVectorMacroLogic", flagSwitch, kept, nullptr, vmSwitch},
    {"-XX:UseVectorStubs", flagSwitch, kept, nullptr, vmSwitch},
    {"-XX:UseVectorizedMismatchIntrinsic", flagSwitch, kept, nullptr, vmSwitch},
    {"-XX:UseVtableBasedCHA", flagSwitch, kept, nullptr, vmSwitch},
    {"-XX:UseXMMForArrayCopy", flagSwitch, kept, nullptr, vmSwitch},
    {"-XX:UseXMMForObjInit", flagSwitch, kept, nullptr, vmSwitch},
    {"-XX:UseXmmI2D", flagSwitch, kept, nullptr, vmSwitch},
    {"-XX:UseXmmI2F", flagSwitch, kept, nullptr, vmSwitch},
    {"-XX:UseXmmLoadAndClearUpper", flagSwitch, kept, nullptr, vmSwitch},
    {"-XX:UseXmmRegToRegMoveAll", flagSwitch, kept, nullptr, vmSwitch},
    {"-XX:UseZGC", flagSwitch, kept, nullptr, vmSwitch},
    {"-XX:VMThreadPriority", flagNumber, kept, nullptr, number},
    {"-XX:VMThreadStackSize", flagNumber, kept, nullptr, number},
    {"-XX:ValueMapInitialSize", flagNumber, kept, nullptr, number},
    {"-XX:ValueMapMaxLoopSize", flagNumber, kept, nullptr, number},
    {"-XX:ValueSearchLimit", flagNumber, kept, nullptr, number},
    {"-XX:VerifyAdapterCalls", flagSwitch, kept, nullptr, checkSetting},
    {"-XX:VerifyAfterGC", flagSwitch, kept, nullptr, checkSetting},
    {"-XX:VerifyArchivedFields", flagNumber, kept, nullptr, number},
    {"-XX:VerifyBeforeExit", flagSwitch, kept, nullptr, checkSetting},
    {"-XX:VerifyBeforeGC", flagSwitch, kept, nullptr, checkSetting},
    {"-XX:VerifyBeforeIteration", flagSwitch, kept, nullptr, checkSetting},
    {"-XX:VerifyDuringGC", flagSwitch, kept, nullptr, checkSetting},
    {"-XX:VerifyDuringStartup", flagSwitch, kept, nullptr, checkSetting},
    {"-XX:VerifyGCLevel", flagNumber, kept, nullptr, number},
    {"-XX:VerifyGCStartAt", flagNumber, kept, nullptr, number},
    {"-XX:VerifyGCType", flagString, kept, nullptr, checkSetting},
    {"-XX:VerifyMethodHandles", flagSwitch, kept, nullptr, checkSetting},
    {"-XX:VerifyObjectStartArray", flagSwitch, kept, nullptr, checkSetting},
    {"-XX:VerifyReceiverTypes", flagSwitch, kept, nullptr, checkSetting},
    {"-XX:VerifyRememberedSets", flagSwitch, kept, nullptr, checkSetting},
    {"-XX:VerifySharedSpaces", flagSwitch, kept, nullptr, checkSetting},
    {"-XX:VerifyStringTableAtExit", flagSwitch, kept, nullptr, checkSetting},
    {"-XX:VerifySubSet", flagString, kept, nullptr, checkSetting},
    {"-XX:WhiteBoxAPI", flagSwitch, kept, nullptr, checkSetting},
    {"-XX:WorkStealingHardSpins", flagNumber, kept, nullptr, number},
    {"-XX:WorkStealingSleepMillis", flagNumber, kept, nullptr, number},
    {"-XX:WorkStealingSpinToYieldRatio", flagNumber, kept, nullptr, number},
    {"-XX:WorkStealingYieldsBeforeSleep", flagNumber, kept, nullptr, number},
    {"-XX:YoungGenerationSizeIncrement", flagNumber, kept, nullptr, number},
    {"-XX:YoungGenerationSizeSupplement", flagNumber, kept, nullptr, number},
    {"-XX:YoungGenerationSizeSupplementDecay", flagNumber, kept, nullptr, number},
    {"-XX:YoungPLABSize", flagNumber, kept, nullptr, number},
    {"-XX:ZAllocationSpikeTolerance", flagNumber, kept, nullptr, number},
    {"-XX:ZCollectionInterval", flagNumber, kept, nullptr, number},
    {"-XX:ZFragmentationLimit", flagNumber, kept, nullptr, number},
    {"-XX:ZMarkStackSpaceLimit", flagNumber, kept, nullptr, number},
    {"-XX:ZProactive", flagSwitch, kept, nullptr, vmSwitch},
    {"-XX:ZStatisticsInterval", flagNumber, kept, nullptr, number},
    {"-XX:ZStressRelocateInPlace", flagSwitch, kept, nullptr, vmSwitch},
    {"-XX:ZUncommit", flagSwitch, kept, nullptr, vmSwitch},
    {"-XX:ZUncommitDelay", flagNumber, kept, nullptr, number},
    {"-XX:ZVerifyForwarding", flagSwitch, kept, nullptr, vmSwitch},
    {"-XX:ZVerifyMarking", flagSwitch, kept, nullptr, vmSwitch},
    {"-XX:ZVerifyObjects", flagSwitch, kept, nullptr, vmSwitch},
    {"-XX:ZVerifyRoots", flagSwitch, kept, nullptr, vmSwitch},
    {"-XX:ZVerifyViews", flagSwitch, kept, nullptr, vmSwitch},
    {"-XX:ZeroTLAB", flagSwitch, kept, nullptr, vmSwitch},
    {"-XX:hashCode", flagNumber, kept, nullptr, number},

    // An -XX word of another form, or naming a flag above in a form it does
    // not take: HotSpot sets nothing from it.
    {"-XX:", noFlag, kept, setsNoFlag, noFlagSet},
};
// Counted by the compiler, so adding a row needs no other change. The value does double duty: it
// bounds the valid rows, 0 to g_rowCount - 1, and is itself the kind of an unclassified word.
constexpr int g_rowCount = sizeof g_rows / sizeof g_rows[0];

// Tells whether the text is "-XX:" and a bare flag name, which is what makes text + 4 a name. Not
// every -XX row qualifies: the recorder's and the options files' rows are prefixes, and the
// closing noFlag row has no name at all.
bool flagRow(const Row& row)
{
    // flagNamed and neutralForm both rely on this list, so a new kind of flag that is missing here
    // would be unknown to the one and get no neutral form from the other.
    return row.match == flagSwitch || row.match == flagString || row.match == flagNumber;
}

// Whether the flag row takes the form: a switch only +/-, a number only =.
bool takesForm(Match match, FlagForm form)
{
    // A switch written with a value, such as -XX:UseG1GC=true, is turned away here. Its name is
    // known, though, so setsNoFlag later lets the last row keep it.
    if (match == flagSwitch)
        return form == FlagForm::on || form == FlagForm::off;
    // value is the NAME=v spelling and reset the NAME:=v one. Both must be accepted, or writing
    // OnError with := would slip past the row that leaves it out.
    if (match == flagString)
        return form == FlagForm::value || form == FlagForm::reset;
    // What remains is a number, since matchingRow asks only about the three flag kinds. For
    // -XX:MaxRAM:=1 the form is reset, so the answer is false. A malformed word fits none of the
    // three kinds.
    return form == FlagForm::value;
}

// Looks at the name only, whatever the form or type, which is what setsNoFlag needs in order to
// tell a known flag in an unfitting form from a flag the table has never heard of.
bool flagNamed(const char* name)
{
    // Runs through the whole table, kept rows included, because the question is whether the flag
    // is known and not what its verdict is.
    for (const Row& row : g_rows) {
        // text + 4 skips "-XX:". flagRow is asked first so that prefix rows and other options,
        // whose fifth character starts no flag name, are not compared. The whole name must agree:
        // MaxRAM does not answer for MaxRAMFraction.
        if (flagRow(row) && std::strcmp(row.text + 4, name) == 0)
            return true;
    }
    // An unknown name keeps a well-formed word out of the last row, so that it ends as
    // unclassified and is withheld.
    return false;
}

// Meaningful only as the test of the last row. By then each flag row has turned the word down, so
// finding its name in the table proves that the form is wrong for that flag. Asked on its own
// about -XX:+UseG1GC it would also say true.
bool setsNoFlag(const char* word)
{
    // Parsed again, although the caller holds the parsed flag, because a row's test receives
    // nothing but the word.
    FlagWord flag = parseFlagWord(word);
    // Three cases: a malformed word sets nothing; a known name in the wrong form, such as
    // -XX:+MaxRAM, sets nothing; but -XX:+NoSuchFlag is well formed and unknown, so the result is
    // false and the word becomes unclassified. The form is checked first, so a malformed word's
    // name is not looked at.
    return flag.form == FlagForm::malformed || flagNamed(flag.name);
}

// The row that names word, or -1; flag and property words come parsed.
int matchingRow(const char* word, const FlagWord& flag)
{
    // Parsed once ahead of the loop and compared with each property row. It holds something usable
    // only when isProperty is true.
    char name[flagNameCapacity];
    // Stays null for a word that is no property. No property row can name such a word, so no test
    // is handed this null.
    const char* value = nullptr;
    // For a word of another kind this is false, which rules out all the property rows at once.
    bool isProperty = parseProperty(word, name, sizeof name, value);
    // The lowest matching index wins, which is what gives the order of the table its meaning.
    for (int i = 0; i < g_rowCount; ++i) {
        const Row& row = g_rows[i];
        // The default for exact, prefix and noFlag rows, whose tests read the word from its start,
        // as logWritesFile does when it skips "-Xlog". The other cases replace it with the value.
        const char* tested = word;
        // Starts false for each row, so that a match found for one row cannot carry over to the
        // next.
        bool names = false;
        // There is no default case, which lets a compiler that checks enum switches point out a
        // kind added to Match and forgotten here.
        switch (row.match) {
        case exact:
            // No part of the word may be left over, so the row speaks for one spelling and nothing
            // longer.
            names = std::strcmp(word, row.text) == 0;
            break;
        case prefix:
        // Shares the prefix comparison; what narrows it to words that set no flag is the test
        // applied after the switch.
        case noFlag:
            names = startsWith(word, row.text);
            break;
        case property: {
            // Skips "-D", since parseProperty's name comes without it.
            const char* rowName = row.text + 2;
            // Includes the final '=' of an exact row, hence the length - 1 below. The text after
            // "-D" must not be empty, because its last character is read; the bare "-D" row is a
            // prefix row for that reason.
            std::size_t length = std::strlen(rowName);
            // For "-Djava.home=" the row name is "java.home=", length 10: nine characters must
            // agree and name[9] must be the terminator, so java.home matches and java.home.dir
            // does not. "-Djava.util.logging." has no '=', so every name below it matches.
            // isProperty comes first to keep an unfilled name from being read.
            names = isProperty && (rowName[length - 1] == '='
                                       ? std::strncmp(name, rowName, length - 1) == 0 &&
                                             name[length - 1] == '\0'
                                       : startsWith(name, rowName));
            // The row's test judges the value, so "allow" reaches namesSecurityManagerClass and
            // not the whole -D word.
            tested = value;
            break;
        }
        // The three flag kinds share one comparison; takesForm holds what differs between them.
        case flagSwitch:
        case flagString:
        case flagNumber:
            // Both the form and the full name must fit. The form is tested first, so a malformed
            // word matches no flag row and its name is not compared.
            names = takesForm(row.match, flag.form) && std::strcmp(flag.name, row.text + 4) == 0;
            // Lets a flag row carry a test of its value, in the way the property rows do. A switch
            // has no value, so a test on a switch row would have nothing to judge.
            tested = flag.value;
            break;
        }
        // A named word whose test fails moves on to the next row. For DUMP_CLASS_FILES=false the
        // first row names it, readsAsTrue declines, and the row after it, without a test, keeps
        // the property. Hence each row with a test needs a fallback below it, or its declined
        // words become unclassified.
        if (names && (row.when == nullptr || row.when(tested)))
            return i;
    }
    // Says only that no row took the word. The policy that such a word is withheld is applied by
    // leftOutKind.
    return -1;
}

// Whether the row leaves word out: a switch only when on.
bool leavesOut(int row, const FlagWord& flag)
{
    // The row number is checked before it is used as an index. False for -1 does not mean the word
    // is kept, so callers have to treat an unnamed word separately, as leftOutKind does before it
    // asks.
    if (row < 0 || g_rows[row].verdict == kept)
        return false;
    // -XX:+PrintAssembly is left out, -XX:-PrintAssembly is not, since it asks for what the
    // verdict wants anyway. Rows that are no switches are left out in any form. leftOutWhole
    // overrides this, so even -XX:-EnableJVMCI is withheld.
    return g_rows[row].verdict == leftOutWhole || g_rows[row].match != flagSwitch ||
           flag.form == FlagForm::on;
}

}  // namespace

// Gives the row for a kept word as well as for one left out, so a caller can explain either
// verdict with rowReason. -1 means that no row names the word.
int optionRow(const char* word)
{
    // The word is parsed as a flag even if it is none; such a word simply fits no flag row.
    return matchingRow(word, parseFlagWord(word));
}

// Judges the row and not a word. For the PrintAssembly row this is true, although the word
// -XX:-PrintAssembly goes to the VM; leftOutKind gives the answer for a word.
bool rowLeavesOut(int row)
{
    // The bounds make -1 and the unclassified kind harmless arguments: both yield false. For the
    // unclassified kind that does not mean kept.
    return row >= 0 && row < g_rowCount && g_rows[row].verdict != kept;
}

// Works for kept rows too, where leftOutReason would return the empty string.
const char* rowReason(int row)
{
    // A number outside the table, the unclassified kind included, yields the empty string and not
    // null, so the result can be printed without a check.
    return row >= 0 && row < g_rowCount ? g_rows[row].reason : "";
}

// The text as the table has it and not as the user wrote it: for -XX:OnError=cmd this is
// "-XX:OnError", and for a prefix only the prefix.
const char* rowOption(int row)
{
    // The pointer is to the table's own text, which stays valid for the program's whole run.
    return row >= 0 && row < g_rowCount ? g_rows[row].text : "";
}

// Lets a caller walk over all the rows, from 0 up to but not including this number, with
// rowOption, rowReason and rowLeavesOut.
int optionRowCount()
{
    // Equal to unclassifiedKind(), so an array indexed by kind needs one place more than this to
    // have room for unclassified words.
    return g_rowCount;
}

// The rule's verdict on one word, in three outcomes: -1 when it goes to the VM, a row number when
// that row leaves it out, and unclassifiedKind() when no row names it. Note that -1 means kept
// here but unnamed in optionRow.
int leftOutKind(const char* word)
{
    // Parsed here once and passed on, because both the search and the verdict on a switch need its
    // form.
    FlagWord flag = parseFlagWord(word);
    int row = matchingRow(word, flag);
    // This must come before leavesOut, which answers false for -1 and would let an unknown option
    // through to the VM.
    if (row < 0)
        return unclassifiedKind();
    // -XX:+UseOprofile returns its row, while -XX:-UseOprofile finds the same row and returns -1.
    return leavesOut(row, flag) ? row : -1;
}

// A kind beyond the last row, so it cannot be confused with a row's number or with the -1 of a
// kept word.
int unclassifiedKind()
{
    // Moves up by one with each row added, so callers should ask for it and not hold on to a
    // number.
    return g_rowCount;
}

// Takes what leftOutKind returned. Passing the -1 of a kept word is allowed and gives the empty
// string.
const char* leftOutReason(int kind)
{
    // Tested first, because rowLeavesOut would reject this number as out of range and the
    // explanation would be lost.
    if (kind == g_rowCount)
        return unclassified;
    // rowLeavesOut checks the range too, so the table is indexed only with a valid row. A kept
    // row's reason is withheld here, since it would explain the opposite of what was asked.
    return rowLeavesOut(kind) ? g_rows[kind].reason : "";
}

// For a flag that is left out, writes the word that gives the VM the flag's harmless form, so that
// the flag is still named on the command line without its effect. False means that there is no
// such form or no room for it, and out is then untouched.
bool neutralForm(const char* word, char* out, std::size_t capacity)
{
    // flag.name is the bare name, without sign or value, and is what the new word is built from.
    FlagWord flag = parseFlagWord(word);
    int row = matchingRow(word, flag);
    // leavesOut comes first and is false for row -1, so the g_rows[row] that follows has a valid
    // index. Options that are no flags have no off form, a number's default is not known to the
    // table, and a leftOutWhole flag must not reach the VM in any form, since the VM would then
    // miss the rest of its family.
    if (!leavesOut(row, flag) || !flagRow(g_rows[row]) || g_rows[row].match == flagNumber ||
        g_rows[row].verdict == leftOutWhole)
        return false;
    // "-XX:-NAME" for a switch, "-XX:NAME=" (the empty value, the default's)
    // for a string flag.
    bool onSwitch = g_rows[row].match == flagSwitch;
    // Both shapes add five characters to the name: "-XX:-" in front, or "-XX:" in front and '='
    // behind. PrintAssembly has 13 letters and gives 18; OnError has 7 and gives the 12 of
    // "-XX:OnError=".
    std::size_t length = std::strlen(flag.name) + 5;
    // Equality is refused too, because the terminator needs a place of its own: 12 characters want
    // a capacity of at least 13. The check comes before the first write, so a cut-off option
    // cannot come out.
    if (length >= capacity)
        return false;
    // Five characters for a switch, the last being the minus; four for a string flag, whose name
    // follows the colon directly.
    std::memcpy(out, onSwitch ? "-XX:-" : "-XX:", onSwitch ? 5 : 4);
    // length - 5 is the length of the name again, in either shape. The terminator is not copied,
    // as a string flag still needs its '='.
    std::memcpy(out + (onSwitch ? 5 : 4), flag.name, length - 5);
    // Only for a string flag. In a switch's word the place length - 1 holds the last letter of the
    // name, which this would overwrite.
    if (!onSwitch)
        out[length - 1] = '=';
    // memcpy copied no terminator, so the word is ended here; length is within capacity by the
    // check above.
    out[length] = '\0';
    // True promises a complete word in out: -XX:+PrintAssembly has become -XX:-PrintAssembly, and
    // both -XX:OnError=cmd and -XX:OnError:=cmd have become -XX:OnError=.
    return true;
}

// True for the flags that must go together or not at all. neutralForm refuses the same words, so a
// caller can tell from this why there is no replacement.
bool leftOutWithItsFamily(const char* word)
{
    // Looked up from the word afresh, so the answer does not depend on an earlier call to
    // leftOutKind.
    FlagWord flag = parseFlagWord(word);
    int row = matchingRow(word, flag);
    // The form does not matter: -XX:-UseJVMCICompiler counts as much as the + form. A word that no
    // row names gives false, although it too is left out.
    return row >= 0 && g_rows[row].verdict == leftOutWhole;
}

// Narrower than leftOutWithItsFamily: it leaves out the flags that name a file of their own,
// JVMCILibPath and JVMCILibDumpJNIConfig, whose reasons are nativeCompiler and jvmciConfig.
bool choosesTheRuntimesJvmci(const char* word)
{
    // The lookup goes by the parsed name, so the flag's sign or value plays no part in the answer.
    FlagWord flag = parseFlagWord(word);
    int row = matchingRow(word, flag);
    // The reasons are compared as pointers, which works because the rows point at the named arrays
    // themselves. A new JVMCI row must use one of these two arrays to be counted; equal words in a
    // literal would not do.
    return row >= 0 && g_rows[row].verdict == leftOutWhole &&
           (g_rows[row].reason == jvmci || g_rows[row].reason == jvmciSetting);
}

// True for the options that put other classes in place of or before the runtime's own. The /a:
// form is not among them, because it only appends and is kept.
bool replacesBootPath(const char* word)
{
    // The colon belongs to the first text: without it -Xbootclasspath/a: would match as well.
    return startsWith(word, "-Xbootclasspath:") || startsWith(word, "-Xbootclasspath/p:");
}

// Finds the file without which the launcher's VM would not start: an options file, or the jar of a
// Java agent. Both kinds of option are left out of the dry run, so its VM would not notice that
// the file is missing. The path is only copied out, not looked for.
bool fileTheVmNeeds(const char* word, char* path, std::size_t capacity)
{
    // Set by optionsFileOf when the word names an options file; for an agent it is pointed into
    // the word itself.
    const char* value = nullptr;
    // A zero left here is caught below together with an empty value, so no empty path is returned.
    std::size_t length = 0;
    // Which of the kinds of options file it is does not matter here, only that the word names one.
    if (optionsFileOf(word, value) != OptionsFile::none) {
        // The whole rest of the word is the path, even where it contains '=', unlike the agent's
        // case below.
        length = std::strlen(value);
    } else if (startsWith(word, "-javaagent:")) {
        // An agent's options follow its jar after '='.
        value = word + 11;
        // Stops at the first '=': -javaagent:lib/a.jar=port=1 gives the nine characters of
        // lib/a.jar. Without options it runs to the end of the word.
        length = std::strcspn(value, "=");
    } else {
        // Covers native agents as well: -agentlib: gives a library's name and not a path, and
        // -agentpath: is not handled here.
        return false;
    }
    // An empty path is no file, and one that does not fit with its terminator is refused whole,
    // since a shortened path would name some other file. In both cases path is left untouched.
    if (length == 0 || length >= capacity)
        return false;
    // Copies by length because in the agent's case the path ends at '=' and not at a terminator.
    std::memcpy(path, value, length);
    // Makes path a string of its own, which stays valid however long word lives.
    path[length] = '\0';
    // True says that path holds a name, not that the file exists; that check is the caller's.
    return true;
}
