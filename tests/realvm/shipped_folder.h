// A folder laid out the way a user ships the application, with the real VM:
//   lexicon.exe          the windowed launcher, under the product's name
//   lexicon_c.exe        the console launcher beside it
//   lexicon.properties   the configuration both read (written by each case)
//   jre\bin\jvm.dll      the VM under test, copied from the configured one
//   app.jar              the application's classes (tests/realvm/app)
//   pageloom2_win32.dll  the bridge, found by System.loadLibrary
#pragma once

#include <string>

#include "test_support.h"

enum class Build { console, windowed };

// The VM library under test, as the build tree names it (set by main).
void setTestVm(const std::string& path);
const std::string& testVm();

struct ShippedFolder {
    std::string folder;      // native path (ANSI; the short form for a wide name)
    std::string longFolder;  // UTF-8, for a folder made by makeShippedFolderNamed
    std::string program(Build build) const;
    std::string longProgram(Build build) const;
};

// A fresh folder named after the running test and numbered; its name holds
// a blank, as an installation folder's often does.
ShippedFolder makeShippedFolder();

// A fresh folder of the scratch area named utf8Name, which the ANSI code
// page may lack.
ShippedFolder makeShippedFolderNamed(const std::string& utf8Name);

// Options every configuration starts with: the VM's class library lives
// inside jvm.dll itself (another VM sees one more system property), and the
// application's jar.
extern const char baseOptions[];
constexpr char shippedJvmPath[] = "jre\\bin\\jvm.dll";

// Writes lexicon.properties, CR LF line ends as a Windows editor leaves them.
void writeConfiguration(const ShippedFolder& folder, const std::string& options,
                        const std::string& mainClass,
                        const std::string& jvmPath = shippedJvmPath);

// Starts one build from an unrelated folder with exactly the command line
// "<program> <tail>" (just "<program>" for an empty tail), program quoted.
ProgramRun launch(const ShippedFolder& folder, Build build, const std::string& tail = "");

// The same without expecting the error stream empty, for a launch whose VM
// writes there.
ProgramRun launchWithErrorOutput(const ShippedFolder& folder, Build build,
                                 const std::string& tail = "");

// The same for a folder made by makeShippedFolderNamed, started by its long
// name through the wide calls, as Explorer starts it.
ProgramRun launchByLongName(const ShippedFolder& folder, Build build);

// What the launcher prints: its own lines go through the C runtime's
// text-mode standard output, which ends each with CR LF.
std::string launcherLine(const std::string& text);
std::string currentDirectoryLine(const ShippedFolder& folder);

// A file the application wrote in the folder, or "<absent>".
std::string applicationFile(const ShippedFolder& folder, const std::string& name);

std::string buildName(Build build);

// The launch check of this build, in native form.
std::string checkProgram();
