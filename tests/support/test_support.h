// What the tests need from the platform: scratch folders, files, and running
// a program with its output captured. Windows and Linux each have one file.
#pragma once

#include <string>
#include <vector>

struct ProgramRun {
    int status = -1;
    std::string output;       // standard output, byte for byte
    std::string errorOutput;  // standard error, byte for byte
};

// A fresh, empty folder of this test run, as an absolute native path.
std::string makeScratchFolder(const std::string& name);

// Joins a folder and a name with the platform's separator.
std::string joinPath(const std::string& folder, const std::string& name);

// A path of the build tree (given in the build's own form) in native form:
// on Windows the Wine drive that maps the Linux root.
std::string buildTreePath(const std::string& path);

void makeFolder(const std::string& path);
void writeFile(const std::string& path, const std::string& bytes);
std::string readFile(const std::string& path);
void copyFile(const std::string& from, const std::string& to);

// Runs program with its arguments, each handed over as one argument (on
// Windows quoted by the C runtime's rules), in workingFolder. Returns once
// the program has ended, with what it wrote.
ProgramRun runProgram(const std::string& program, const std::vector<std::string>& arguments,
                      const std::string& workingFolder);

#ifdef _WIN32
// Windows: runs program with exactly this command line (program name
// included), as CreateProcessA receives it.
ProgramRun runCommandLine(const std::string& program, const std::string& commandLine,
                          const std::string& workingFolder);

// The same through the wide call: program, command line and folder in
// UTF-8, for paths that the ANSI code page cannot name.
ProgramRun runCommandLineUtf8(const std::string& program, const std::string& commandLine,
                              const std::string& workingFolder);

// Creates parent\name, name in UTF-8, and returns its short form in ANSI
// bytes, by which the other helpers reach it.
std::string makeFolderUtf8(const std::string& parent, const std::string& name);

// The short form of a path given in UTF-8, in ANSI bytes.
std::string ansiShortPath(const std::string& path);

// UTF-8 text in the ANSI code page, with the code page's stand-ins for what
// it lacks (as the ANSI calls report such a path).
std::string ansiFromUtf8(const std::string& text);
#endif
