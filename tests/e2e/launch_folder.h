// End-to-end rig: the real launcher executables copied into a scratch folder
// of their own, under names that share one configuration file, started from
// an unrelated folder with the stand-in VM library configured.
#pragma once

#include <string>
#include <vector>

#include "test_support.h"

enum class Build { console, windowed };

struct LaunchFolder {
    std::string folder;      // native path of the folder holding both programs
    std::string configPath;  // the configuration file both of them read
    std::string program(Build build) const;
};

// Both launchers in a fresh folder named after the running test (plus
// suffix): viewer.exe and viewer_c.exe on Windows; on Linux viewer.bin and
// viewer_c.bin, since the underscore rule needs an ending to stand before
// (viewer_c alone reads viewer_c.properties).
LaunchFolder makeLaunchFolder(const std::string& suffix = "");

// A file of the three entries, LF line ends.
std::string configuration(const std::string& jvmPath, const std::string& options,
                          const std::string& mainClass);
void writeConfiguration(const LaunchFolder& folder, const std::string& bytes);

// Runs one build from a folder that is not its own, with these arguments.
// Nothing may ever reach standard error.
ProgramRun launch(const LaunchFolder& folder, Build build,
                  const std::vector<std::string>& arguments = {});

#ifdef _WIN32
// Runs one build with exactly this command line.
ProgramRun launchCommandLine(const LaunchFolder& folder, Build build,
                             const std::string& commandLine);
#endif

// Native paths of the built stand-in libraries.
std::string standinVm();
std::string standinVmWithoutCreate();
std::string standinVmWithoutDefaults();
// The platform's file name ending of a shared library: ".so" or ".dll".
std::string libraryExtension();

// What a launch prints. The launcher writes through the C runtime, whose
// text-mode standard output on Windows turns each line feed into CR LF; the
// stand-in writes its bytes unchanged.
std::string launcherLine(const std::string& text);
std::string currentDirectoryLine(const LaunchFolder& folder);
std::string cannotLoadArguments(const LaunchFolder& folder);
std::string cannotLoadLibrary(const std::string& configuredPath);
std::string cannotCreateJvm();
std::string callMainFailed();
// The stand-in's report of JNI_CreateJavaVM; words as it prints them, with
// \xNN escapes.
std::string vmCreated(const std::vector<std::string>& words);
// The stand-in's report of a main class found, main run with null, VM destroyed.
std::string mainRan(const std::string& slashedClass);

// A setting read by the stand-in VM (never by the launcher), in force for
// the guard's lifetime; an empty value removes it.
class StandinSetting {
public:
    StandinSetting(const std::string& name, const std::string& value);
    ~StandinSetting();
    StandinSetting(const StandinSetting&) = delete;
    StandinSetting& operator=(const StandinSetting&) = delete;

private:
    std::string name_;
};

// "console" or "windowed", for parameterised test names.
std::string buildName(Build build);
