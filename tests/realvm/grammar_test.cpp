// A real application behind an adapter main, laid out as the guide lays
// out a folder: viewer.exe, viewer_c.exe, viewer.properties, jre\bin\jvm.dll
// (the real VM), lib\grammar.jar whose manifest says Class-Path: antlr.jar,
// and lib\antlr.jar, Debian's ANTLR 2.7.7. The happy path generates a
// parser; each way the VM itself raises the exception that ends main (a
// null dereference, a class missing from the class path or from a jar the
// manifest names) ends with status 5 and the exception's text, as a thrown
// one does, never with a fault's status; where the jar is missing, the
// launch check says that status first.
#include <gtest/gtest.h>
#include <windows.h>

#include <string>

#include "shipped_folder.h"

namespace {

const Build builds[] = {Build::console, Build::windowed};

struct GrammarFolder {
    std::string folder;
    std::string program(Build build) const
    {
        return joinPath(folder, build == Build::console ? "viewer_c.exe" : "viewer.exe");
    }
};

GrammarFolder makeGrammarFolder(const std::string& name)
{
    GrammarFolder made{makeScratchFolder(name)};
    copyFile(buildTreePath(GUILAUNCHER), made.program(Build::windowed));
    copyFile(buildTreePath(CONLAUNCHER), made.program(Build::console));
    makeFolder(joinPath(made.folder, "jre"));
    makeFolder(joinPath(made.folder, "jre\\bin"));
    makeFolder(joinPath(made.folder, "lib"));
    makeFolder(joinPath(made.folder, "out"));
    copyFile(buildTreePath(testVm()), joinPath(made.folder, shippedJvmPath));
    SetFileAttributesA(joinPath(made.folder, shippedJvmPath).c_str(), FILE_ATTRIBUTE_NORMAL);
    copyFile(buildTreePath(GRAMMAR_JAR), joinPath(made.folder, "lib\\grammar.jar"));
    copyFile(buildTreePath(ADAPTER_JAR), joinPath(made.folder, "lib\\adapter.jar"));
    copyFile(buildTreePath(ANTLR_JAR), joinPath(made.folder, "lib\\antlr.jar"));
    copyFile(buildTreePath(GRAMMAR_FILE), joinPath(made.folder, "calc.g"));
    return made;
}

void writeViewerConfiguration(const GrammarFolder& folder, const std::string& classPath,
                              const std::string& more)
{
    writeFile(joinPath(folder.folder, "viewer.properties"),
              std::string("java_jvmpath=") + shippedJvmPath +
                  "\r\njava_options=-Davian.bootstrap=jvm.dll -Djava.class.path=" + classPath +
                  " -Dgrammar.file=calc.g -Dgrammar.out=out" + more +
                  "\r\njava_mainclass=com.example.grammar.Main\r\n");
}

TEST(RealVmGrammar, TheToolGeneratesItsParser)
{
    for (Build build : builds) {
        SCOPED_TRACE(buildName(build));
        GrammarFolder folder = makeGrammarFolder("Grammar happy " + buildName(build));
        writeViewerConfiguration(folder, "lib\\grammar.jar", "");

        ProgramRun run = runCommandLine(folder.program(build),
                                        "\"" + folder.program(build) + "\"", folder.folder);

        EXPECT_EQ(run.status, 0) << run.errorOutput;
        EXPECT_EQ(run.output, launcherLine("Current directory: " + folder.folder));
        EXPECT_EQ(applicationFile(ShippedFolder{folder.folder, ""}, "grammar-result.txt"),
                  "errors: 0\n");
        EXPECT_NE(applicationFile(ShippedFolder{folder.folder, ""}, "out\\CalcParser.java")
                      .find("public class CalcParser extends antlr.LLkParser"),
                  std::string::npos);
    }
}

// Each exception here is raised by the VM while it resolves a call site of
// a class main has not loaded yet.
TEST(RealVmGrammar, AnExceptionTheVmRaisesEndsWithStatus5AndItsText)
{
    struct Case {
        const char* what;
        const char* classPath;
        const char* more;
        bool antlrThere;
        const char* text;  // the start of the VM's account on the error stream
        bool foreseen;     // the launch check's status is the launcher's
    } cases[] = {
        // What main does with its argument no check can know.
        {"main reads its null argument", "lib\\grammar.jar", " -Dgrammar.how=args", true,
         "java.lang.NullPointerException", false},
        {"a jar of the class path missing", "lib\\adapter.jar;lib\\antlr-2.7.7.jar", "", true,
         "java.lang.NoClassDefFoundError: antlr/Tool", true},
        {"the jar the manifest names missing", "lib\\grammar.jar", "", false,
         "java.lang.NoClassDefFoundError: antlr/Tool", true},
    };
    int number = 0;
    for (const Case& c : cases) {
        for (Build build : builds) {
            SCOPED_TRACE(buildName(build) + ": " + c.what);
            GrammarFolder folder = makeGrammarFolder("Grammar crash " + std::to_string(++number));
            if (!c.antlrThere)
                DeleteFileA(joinPath(folder.folder, "lib\\antlr.jar").c_str());
            writeViewerConfiguration(folder, c.classPath, c.more);

            ProgramRun run = runCommandLine(folder.program(build),
                                            "\"" + folder.program(build) + "\"", folder.folder);

            EXPECT_EQ(run.status, 5);
            EXPECT_EQ(run.output, launcherLine("Current directory: " + folder.folder) +
                                      launcherLine("the application's main ended with an exception"));
            EXPECT_EQ(run.errorOutput.rfind(c.text, 0), 0u) << run.errorOutput;
            EXPECT_EQ(applicationFile(ShippedFolder{folder.folder, ""}, "grammar-result.txt"),
                      "<absent>");
            if (c.foreseen) {
                const std::string check = checkProgram();
                ProgramRun report = runCommandLine(
                    check, "\"" + check + "\" \"" + folder.program(build) + "\"", folder.folder);
                EXPECT_EQ(report.status, run.status) << report.output;
                const std::string last = "the launcher prints: the application's main ended with "
                                         "an exception\r\n";
                EXPECT_EQ(report.output.size() >= last.size() &&
                              report.output.compare(report.output.size() - last.size(),
                                                    last.size(), last) == 0,
                          true)
                    << report.output;
            }
        }
    }
}

}  // namespace
