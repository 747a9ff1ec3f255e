// Which option words the dry run leaves out, one row each: the kind's
// reason, or none for a word that goes to the VM.
#include <gtest/gtest.h>

#include <string>

#include "left_out_options.h"

namespace {

TEST(LeftOutOptions, Table)
{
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
        {"-XX:+HeapDumpOnOutOfMemoryError", nullptr},
        {"-XX:HeapDumpPath=dumps", nullptr},
        {"-XX:ErrorFile=crash.log", nullptr},
        {"-XX:+PrintCompilation", nullptr},
        {"-XX:+UnlockDiagnosticVMOptions", nullptr},
        {"-Djava.class.path=classes", nullptr},
        {"-Dapp.javaagent:x", nullptr},
        {"", nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.word);
        int kind = leftOutKind(c.word);
        if (c.reasonStarts == nullptr) {
            EXPECT_EQ(kind, -1);
            continue;
        }
        ASSERT_GE(kind, 0);
        std::string reason = leftOutReason(kind);
        EXPECT_EQ(reason.compare(0, std::string(c.reasonStarts).size(), c.reasonStarts), 0)
            << reason;
    }
    EXPECT_STREQ(leftOutReason(-1), "");
    EXPECT_STREQ(leftOutReason(1000), "");
}

}  // namespace
