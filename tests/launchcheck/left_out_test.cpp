// Which option words the dry run leaves out, one row each: the kind's
// reason, or none for a word that goes to the VM.
#include <gtest/gtest.h>

#include <string>

#include "left_out_options.h"

namespace {

// Pins down how option words are sorted into those the dry run hands to the VM and those it leaves
// out, by running tables of sample words through the functions of left_out_options.h.
// leftOutKind() turns a word into a number, -1 for a word that is kept, and leftOutReason() turns
// that number into text. The later tests check what follows from being left out: the neutral form
// sent instead, the JVMCI flags handled as a group, the table of option rows behind the kinds, and
// the file a word names. The tests share no state and can run in any order.
TEST(LeftOutOptions, Table)
{
    // A word is written whole, with its value attached, because the value can decide the outcome:
    // "-Xlog:gc:stdout" is kept while "-Xlog:gc:gc.log" is left out as a log file. Near misses are
    // listed beside their partners for the same reason, as with "--patch-module", which without a
    // value is not recognised, though "--patch-module=java.base=patch" has a reason of its own.
    // When a rule changes, add both sides of it here.
    struct Case {
        const char* word;
        const char* reasonStarts;  // null: handed to the VM
    } cases[] = {
        {"-javaagent:lib/agent.jar", "an agent"},
        {"-javaagent:", "an agent"},
        {"-agentlib:jdwp=transport=dt_socket", "a native agent"},
        {"-agentpath:/opt/a.so", "a native agent"},
        {"-Xrunjdwp:transport=dt_socket", "a native agent"},
        {"-Djava.system.class.loader=org.example.Loader", "the application's system class loader"},
        {"-Djava.security.manager=org.example.Guard", "a security manager class"},
        {"-Djava.security.manager=allow", nullptr},
        {"-Djava.security.manager=disallow", nullptr},
        {"-Djava.security.manager=default", nullptr},
        {"-Djava.security.manager=", nullptr},
        {"-Djava.security.manager", nullptr},
        {"-Djava.nio.file.spi.DefaultFileSystemProvider=org.example.Fs", "a default file-system"},
        // Logging starts only when the application uses it.
        {"-Djava.util.logging.config.class=org.example.Log", nullptr},
        {"-Djava.util.logging.config.file=logging.properties", nullptr},
        {"-Djava.util.logging.manager=org.example.Manager", nullptr},
        {"-XX:JVMCILibPath=/opt/jvmci", "a compiler library"},
        {"--upgrade-module-path=mods", "modules in place"},
        {"--patch-module=java.base=patch", "classes in place of the runtime's own"},
        {"--patch-module", "not an option the check knows"},
        {"--module-path=mods", nullptr},
        {"--add-modules=ALL-MODULE-PATH", nullptr},
        {"--limit-modules=java.base", nullptr},
        {"-Xbootclasspath/p:patch", "a class library in place of or before"},
        {"-Xbootclasspath:patch", "a class library in place of or before"},
        {"-Xbootclasspath/a:extra", nullptr},
        {"-Djava.protocol.handler.pkgs=org.example", "URL handlers of the application"},
        {"-Djava.lang.invoke.MethodHandle.DUMP_CLASS_FILES=true", "the runtime writes the classes"},
        {"-Djava.lang.invoke.MethodHandle.DUMP_CLASS_FILES=false", nullptr},
        {"-Dsun.boot.library.path=lib", nullptr},
        {"-Davian.bootstrap=jvm.dll", nullptr},
        {"-Davian.error.log=errors.txt", "the Windows test VM writes its error output"},
        {"-XX:AbortVMOnException=java.lang.ClassNotFoundException", "the VM aborts on that exception"},
        {"-XX:AllocateHeapAt=/mnt/heap", "the VM makes its heap's backing file"},
        {"-XX:JVMCILibDumpJNIConfig=jni.cfg", "the VM writes the JVMCI library's configuration"},
        {"-XX:+PrintAssembly", "the VM loads a disassembler library"},
        {"-XX:-PrintAssembly", nullptr},
        {"-XX:+StartAttachListener", "the VM makes its attach socket"},
        {"-XX:+UseOprofile", "the VM writes files for the profiler"},
        {"-XX:+HeapDumpBeforeFullGC", "the VM writes a heap dump at each full collection"},
        {"-XX:+PauseAtStartup", "the VM writes a pause file"},
        {"-XX:+DumpPerfMapAtExit", "the VM writes a map of its compiled code"},
        {"-XX:+DynamicDumpSharedSpaces", "the VM writes the class list"},
        {"-XX:OnOutOfMemoryError=kill", "an out-of-memory action"},
        {"-Djdk.module.upgrade.path=mods", nullptr},
        {"-Xlog", nullptr},
        {"-Xlog:gc", nullptr},
        {"-Xlog:gc:", nullptr},
        {"-Xlog:gc:stdout", nullptr},
        {"-Xlog:gc*:stderr:time", nullptr},
        {"-Xlog:gc:file=app-gc.log", "a log file"},
        {"-Xlog:gc:gc.log", "a log file"},
        {"-Xlog:gc*:file=gc.log:time,level", "a log file"},
        {"-Xlog:disable", nullptr},
        {"-Xlogfoo", nullptr},
        {"-Xloggc:gc.log", "a log file"},
        {"-XX:LogFile=vm.log", "a log file"},
        {"-XX:+LogCompilation", "a log file"},
        {"-XX:-LogCompilation", nullptr},
        {"-XX:+LogVMOutput", "a log file"},
        {"-XX:StartFlightRecording", "a flight recording"},
        {"-XX:StartFlightRecording=duration=30s,filename=rec.jfr", "a flight recording"},
        {"-XX:FlightRecorderOptions=stackdepth=128", nullptr},
        {"-XX:FlightRecorderOptions=repository=jfr,stackdepth=128", "the flight recorder's repository"},
        {"-XX:FlightRecorderOptions:repository=jfr", "the flight recorder's repository"},
        {"-XX:ArchiveClassesAtExit=app.jsa", "the VM writes the class list"},
        {"-XX:DumpLoadedClassList=classes.lst", "the VM writes the class list"},
        {"-XX:SharedArchiveFile=app.jsa", nullptr},
        {"-Xshare:dump", "-Xshare:dump"},
        {"-Xshare:auto", nullptr},
        {"-Djdk.internal.lambda.dumpProxyClasses=out", "the VM writes the classes it spins"},
        {"-XX:+PerfDataSaveToFile", "the VM writes its counters"},
        {"-XX:VMOptionsFile=app.options", "an options file"},
        {"-XX:Flags=app.flags", "an options file"},
        {"-XX:Flags=.hotspotrc", "an options file"},
        {"-XX:+ReadVMOptionsFile", "not an option the check knows"},
        {"-XX:+HeapDumpOnOutOfMemoryError", "an out-of-memory action"},
        {"-XX:HeapDumpPath=dumps", nullptr},
        {"-XX:ErrorFile=crash.log", nullptr},
        {"-XX:+PrintCompilation", nullptr},
        {"-XX:+UnlockDiagnosticVMOptions", nullptr},
        // Every spelling HotSpot takes names its flag.
        {"-XX:DumpLoadedClassList:=classes.lst", "the VM writes the class list"},
        {"-XX:AllocateHeapAt:=heap", "the VM makes its heap's backing file"},
        {"-XX:LogFile:=vm.log", "a log file"},
        {"-XX:-HeapDumpOnOutOfMemoryError", nullptr},
        // Forms HotSpot sets nothing from: it skips or refuses them.
        {"-XX:+LogFile", nullptr},
        {"-XX:PrintAssembly=true", nullptr},
        {"-XX:+PrintAssembly=1", nullptr},
        {"-XX:MaxHeapSize:=1g", nullptr},
        {"-XX:#+PrintAssembly", nullptr},
        {"-XX:+Print.Assembly", nullptr},
        {"-XX:", nullptr},
        // Run code at compile or class-load time, or print the code made.
        {"-XX:CompileCommand=print,*Hello.main", "a compiler command"},
        {"-XX:CompileCommand=quiet", "a compiler command"},
        {"-XX:CompileCommandFile=commands.txt", "a file of compiler commands"},
        {"-XX:CompilerDirectivesFile=directives.json", "a file of compiler directives"},
        {"-XX:+PrintSignatureHandlers", "the VM loads a disassembler library"},
        {"-XX:+PrintStubCode", "the VM loads a disassembler library"},
        {"-XX:+PrintInterpreter", "the VM loads a disassembler library"},
        {"-XX:+EnableJVMCI", "a JVMCI compiler"},
        {"-XX:+UseJVMCICompiler", "a JVMCI compiler"},
        {"-XX:+BootstrapJVMCI", "a JVMCI compiler"},
        // The VM checks the JVMCI flags together: every form goes.
        {"-XX:-EnableJVMCI", "a JVMCI compiler"},
        {"-XX:JVMCIThreads=2", "a setting of the JVMCI compiler"},
        {"-XX:-PrintBootstrap", "a setting of the JVMCI compiler"},
        {"-XX:+ManagementServer", "the management agent"},
        // Out-of-memory and crash actions.
        {"-XX:+ExitOnOutOfMemoryError", "an out-of-memory action"},
        {"-XX:+CrashOnOutOfMemoryError", "an out-of-memory action"},
        {"-XX:OnError=kill -9 %p", "a command the VM runs on a crash"},
        {"-XX:+ShowMessageBoxOnError", "on a crash the VM waits"},
        // Properties as the runtime reads them.
        {"-Djava.lang.invoke.MethodHandle.DUMP_CLASS_FILES=TRUE", "the runtime writes the classes"},
        {"-Djava.lang.invoke.MethodHandle.DUMP_CLASS_FILES=True", "the runtime writes the classes"},
        {"-Djava.lang.invoke.MethodHandle.DUMP_CLASS_FILES", nullptr},
        {"-Djava.lang.invoke.MethodHandle.DUMP_CLASS_FILES=yes", nullptr},
        {"-Djdk.internal.lambda.dumpProxyClasses", "the VM writes the classes it spins"},
        {"-Djdk.internal.lambda.dumpProxyClasses=", "the VM writes the classes it spins"},
        {"-Djava.security.manager=Guard", "a security manager class"},
        {"-Djava.system.class.loaderX=Loader", "not an option the check knows"},
        {"-Djava.awt.headless=true", "not an option the check knows"},
        {"-Dfile=doc.txt", nullptr},
        {"-Dw0", nullptr},
        // Unclassified: left out.
        {"-XX:+NoSuchFlagAnywhere", "not an option the check knows"},
        {"-XX:NoSuchStringFlag=x", "not an option the check knows"},
        {"-Xnosuchoption", "not an option the check knows"},
        {"stray", "not an option the check knows"},
        {"-Djava.class.path=classes", nullptr},
        {"-Dapp.javaagent:x", nullptr},
        {"", "not an option the check knows"},
    };
    // The rows are independent of each other, so their order carries no meaning and a new one can
    // go beside its relatives.
    for (const Case& c : cases) {
        // The rows share the assertions below, so a failure message would not tell which word
        // failed without this trace.
        SCOPED_TRACE(c.word);
        // The result serves as both verdict and index: -1 means the word is kept, and a number
        // from 0 up is what leftOutReason() accepts.
        int kind = leftOutKind(c.word);
        if (c.reasonStarts == nullptr) {
            EXPECT_EQ(kind, -1);
            // A kept word has no reason to compare, and its null reasonStarts must not reach the
            // std::string constructor below.
            continue;
        }
        // An ASSERT, unlike the EXPECT above, returns from the test: a word wrongly kept stops the
        // table here, and the rows after it go unchecked until that one is put right.
        ASSERT_GE(kind, 0);
        // Copied into a std::string so that the beginning can be compared; the function answers an
        // unusable number with an empty string, not null, as the checks after the loop show.
        std::string reason = leftOutReason(kind);
        // Compares just as many characters as the row gives, so the wording after them can change
        // freely. For "an agent" the first 8 characters of the reason must match; "a native agent"
        // gives "a native" there and fails. A reason shorter than the expected beginning fails
        // too. Give enough words in a new row to tell its reason from the others.
        EXPECT_EQ(reason.compare(0, std::string(c.reasonStarts).size(), c.reasonStarts), 0)
            << reason;
    }
    // Passing on the -1 of a kept word must yield empty text, so a caller may ask for the reason
    // without testing the kind first.
    EXPECT_STREQ(leftOutReason(-1), "");
    // The number tried is one above the row count, not the count itself, and lies beyond the kinds
    // that have a reason.
    EXPECT_STREQ(leftOutReason(optionRowCount() + 1), "");
    // The table compares just the text for unknown words; this ties them to the number
    // unclassifiedKind() returns, which callers can compare against.
    EXPECT_EQ(leftOutKind("-XX:+NoSuchFlagAnywhere"), unclassifiedKind());
}

// The form a left-out flag goes to the VM in: the flag's default, so that
// the VM still refuses a locked one.
TEST(LeftOutOptions, NeutralForm)
{
    // Two patterns give a form. A switch turned on is turned off, so "+PrintAssembly" becomes
    // "-PrintAssembly"; a flag with a value keeps its name and loses the value, so
    // "LogFile=vm.log" becomes "LogFile=". The ":=" spelling comes out with a plain "=", as the
    // DumpLoadedClassList row shows. A null covers two different cases: a word that is kept as it
    // is, and a left-out word that has no neutral form.
    struct Case {
        const char* word;
        const char* form;  // null: none
    } cases[] = {
        {"-XX:+PrintAssembly", "-XX:-PrintAssembly"},
        {"-XX:+LogVMOutput", "-XX:-LogVMOutput"},
        {"-XX:LogFile=vm.log", "-XX:LogFile="},
        {"-XX:ArchiveClassesAtExit=app.jsa", "-XX:ArchiveClassesAtExit="},
        {"-XX:AbortVMOnException=java.lang.Error", "-XX:AbortVMOnException="},
        {"-XX:DumpLoadedClassList:=classes.lst", "-XX:DumpLoadedClassList="},
        {"-XX:CompileCommand=print,*.*", "-XX:CompileCommand="},
        {"-XX:+HeapDumpOnOutOfMemoryError", "-XX:-HeapDumpOnOutOfMemoryError"},
        {"-XX:OnOutOfMemoryError=kill -9 %p", "-XX:OnOutOfMemoryError="},
        // The JVMCI flags, unclassified words and properties: none.
        {"-XX:+EnableJVMCI", nullptr},
        {"-XX:JVMCILibPath=/opt/jvmci", nullptr},
        {"-XX:+NoSuchFlagAnywhere", nullptr},
        {"-Djdk.internal.lambda.dumpProxyClasses", nullptr},
        // Options files, recordings and value-decided rows have none.
        {"-XX:VMOptionsFile=app.options", nullptr},
        {"-XX:Flags=app.flags", nullptr},
        {"-XX:StartFlightRecording=filename=rec.jfr", nullptr},
        {"-XX:FlightRecorderOptions=repository=jfr", nullptr},
        // Kept, or no -XX flag.
        {"-XX:SharedArchiveFile=app.jsa", nullptr},
        {"-XX:-PrintAssembly", nullptr},
        {"-javaagent:lib/agent.jar", nullptr},
        {"-Xlog:gc:file=gc.log", nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.word);
        // The filler is a valid string that matches no row, so a call that reports success without
        // writing anything fails the comparison below. The 64 bytes leave room to spare: the
        // longest form here, "-XX:-HeapDumpOnOutOfMemoryError", takes 31 characters and its
        // terminator.
        char form[64] = "unchanged";
        bool has = neutralForm(c.word, form, sizeof form);
        // Checked for both outcomes, so a form returned where none is expected fails as well as a
        // missing one.
        EXPECT_EQ(has, c.form != nullptr);
        // The text is compared only when both sides have one. A mismatch has already been reported
        // above, and nothing is required of the buffer after a refusal.
        if (has && c.form != nullptr) {
            EXPECT_STREQ(form, c.form);
        }
    }
    // "-XX:-PrintAssembly" has 18 characters, so 18 bytes lack room for the terminator. The call
    // must refuse instead of cutting the form, since a shortened flag name would be a different
    // word to the VM.
    char small[18];
    EXPECT_FALSE(neutralForm("-XX:+PrintAssembly", small, sizeof small));
    // One byte more, 18 characters and the terminator, is the smallest size that must succeed;
    // together the two sizes catch a bound that is off by one either way.
    char exact[19];
    EXPECT_TRUE(neutralForm("-XX:+PrintAssembly", exact, sizeof exact));
}

// The JVMCI flags, which go as a whole.
TEST(LeftOutOptions, JvmciFamily)
{
    // Membership follows the flag's name and not its setting: the words cover on, off, "=" and
    // ":=" forms.
    for (const char* word : {"-XX:+EnableJVMCI", "-XX:-UseJVMCICompiler", "-XX:JVMCIThreads=2",
                             "-XX:JVMCILibPath:=/opt/jvmci", "-XX:+PrintBootstrap"})
        EXPECT_TRUE(leftOutWithItsFamily(word)) << word;
    // Words that come close without belonging: a left-out flag of another group, an unlocking
    // flag, an unknown name that merely contains "JVMCI", a member's name with no value, and a
    // property. Matching on the letters "JVMCI" alone would therefore be wrong.
    for (const char* word : {"-XX:+PrintAssembly", "-XX:+UnlockExperimentalVMOptions",
                             "-XX:+NoSuchJVMCIFlag", "-XX:JVMCIThreads", "-Djvmci.Compiler=x"})
        EXPECT_FALSE(leftOutWithItsFamily(word)) << word;
    // Those that write a file or load a library stay out of the runtime's own start too.
    EXPECT_TRUE(choosesTheRuntimesJvmci("-XX:+BootstrapJVMCI"));
    // A plain setting counts here as much as the switch above it does.
    EXPECT_TRUE(choosesTheRuntimesJvmci("-XX:JVMCIThreads=2"));
    // This one makes the VM write a file, so it is refused here although its name begins like the
    // others.
    EXPECT_FALSE(choosesTheRuntimesJvmci("-XX:JVMCILibDumpJNIConfig=jni.cfg"));
    // Shows that this predicate is narrower than leftOutWithItsFamily(), which accepts
    // JVMCILibPath: a family member can still be turned down here.
    EXPECT_FALSE(choosesTheRuntimesJvmci("-XX:JVMCILibPath=/opt/jvmci"));
    EXPECT_FALSE(choosesTheRuntimesJvmci("-XX:+PrintAssembly"));
}

// Every row has its option and one reason, and a row that keeps its option
// is no left-out kind.
TEST(LeftOutOptions, EveryRowHasItsReason)
{
    // With no rows the loop below would check nothing and pass, so an empty table has to fail
    // first.
    ASSERT_GT(optionRowCount(), 0);
    // Rows are numbered from 0 to optionRowCount() - 1, and a kind that comes from the table is
    // its row's number, which is why the same value can go to leftOutReason() below.
    for (int row = 0; row < optionRowCount(); ++row) {
        SCOPED_TRACE(rowOption(row));
        EXPECT_STRNE(rowOption(row), "");
        EXPECT_STRNE(rowReason(row), "");
        // A row that keeps its option still has text in rowReason(), yet leftOutReason() must give
        // nothing for the same number. Showing rowReason() to a user without asking rowLeavesOut()
        // would explain an omission that never happened.
        if (!rowLeavesOut(row)) {
            EXPECT_STREQ(leftOutReason(row), "");
        }
    }
    // A kept option can have a row of its own, so being kept is not the same as being absent from
    // the table.
    EXPECT_EQ(optionRow("-XX:SharedArchiveFile=app.jsa") >= 0, true);
    EXPECT_FALSE(rowLeavesOut(optionRow("-XX:SharedArchiveFile=app.jsa")));
    // For an unknown word the two lookups differ: optionRow() gives -1, while leftOutKind() gives
    // the unclassified kind, which is not negative. Testing the row for -1 therefore does not mean
    // that the word is kept.
    EXPECT_EQ(optionRow("-XX:NoSuchStringFlag=x"), -1);
    // The -1 of a failed lookup can be passed straight on and yields empty text.
    EXPECT_STREQ(rowReason(-1), "");
    // The first number past the end is answered with empty text as well, not read from beyond the
    // table.
    EXPECT_STREQ(rowOption(optionRowCount()), "");
}

// The file a left-out word needs, whose absence the VM refuses: such a
// word goes to the VM when its file is not there.
TEST(LeftOutOptions, FileTheVmNeeds)
{
    // Where the path ends depends on the option. After "-javaagent:" it stops at the first "=",
    // because the agent's own options follow, so "lib/agent.jar=verbose,x=1" gives
    // "lib/agent.jar". After "-XX:VMOptionsFile=" the rest of the word is the path, so
    // "a=b.options" stays whole. An empty path counts as no file, and so does "-agentpath:", even
    // though it names one.
    struct Case {
        const char* word;
        const char* path;  // null: no such file
    } cases[] = {
        {"-javaagent:lib/agent.jar", "lib/agent.jar"},
        {"-javaagent:lib/agent.jar=verbose,x=1", "lib/agent.jar"},
        {"-javaagent:", nullptr},
        {"-javaagent:=options", nullptr},
        {"-XX:VMOptionsFile=app.options", "app.options"},
        {"-XX:VMOptionsFile=a=b.options", "a=b.options"},
        {"-XX:Flags=app.flags", "app.flags"},
        {"-XX:VMOptionsFile=", nullptr},
        {"-agentlib:jdwp", nullptr},
        {"-agentpath:/opt/a.so", nullptr},
        {"-Djava.system.class.loader=Loader", nullptr},
        {"-Xloggc:gc.log", nullptr},
        {"", nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.word);
        // Filled beforehand so that a result of true with nothing written shows up as a wrong
        // path.
        char path[64] = "unchanged";
        bool named = fileTheVmNeeds(c.word, path, sizeof path);
        EXPECT_EQ(named, c.path != nullptr);
        // As with the neutral forms, the path is read only after a success that the row expects;
        // after a refusal its content is not relied on.
        if (named && c.path != nullptr) {
            EXPECT_STREQ(path, c.path);
        }
    }
    // A path the buffer cannot hold whole is none.
    char small[8];
    // "lib/agent.jar" needs 14 bytes with its terminator and the buffer has 8. A cut path would
    // name some other file, and the test for whether the file is there would then answer for the
    // wrong one.
    EXPECT_FALSE(fileTheVmNeeds("-javaagent:lib/agent.jar", small, sizeof small));
    // The same buffer is used again after the refusal; "a.jar" needs 6 bytes and fits.
    EXPECT_TRUE(fileTheVmNeeds("-javaagent:a.jar", small, sizeof small));
    // Confirms that the short path arrives complete, without the "-javaagent:" before it.
    EXPECT_STREQ(small, "a.jar");
}

}  // namespace
