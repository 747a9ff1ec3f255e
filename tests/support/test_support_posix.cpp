/*
 * Scratch folders, whole-file access and child processes for the tests on POSIX. Scratch folders
 * share one root, created on first use and removed at normal exit. runProgram captures standard
 * output through a pipe and standard error in a temporary file, so it can read them one after the
 * other without blocking the child.
 */
#include "test_support.h"

#include <fcntl.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <fstream>
#include <sstream>
#include <stdexcept>

namespace {

std::string root;

void removeScratchRoot()
{
    std::string command = "rm -rf '" + root + "'";
    if (std::system(command.c_str()) != 0)
        std::fprintf(stderr, "cannot remove %s\n", root.c_str());
}

std::string scratchRoot()
{
    if (root.empty()) {
        // mkdtemp replaces the X's in place, so this must be a writable array.
        char pattern[] = "/tmp/launcher-tests-XXXXXX";
        if (mkdtemp(pattern) == nullptr)
            throw std::runtime_error("mkdtemp failed");
        root = pattern;
        std::atexit(removeScratchRoot);
    }
    return root;
}

std::string drain(int fd)
{
    std::string text;
    char chunk[4096];
    ssize_t got;
    while ((got = read(fd, chunk, sizeof chunk)) > 0)
        text.append(chunk, static_cast<std::size_t>(got));
    return text;
}

}  // namespace

std::string makeScratchFolder(const std::string& name)
{
    std::string path = joinPath(scratchRoot(), name);
    // Clears an earlier folder of the same name, on which mkdir would fail. The quotes keep a name
    // with blanks one shell word.
    std::string command = "rm -rf '" + path + "'";
    if (std::system(command.c_str()) != 0)
        throw std::runtime_error("cannot clear " + path);
    makeFolder(path);
    return path;
}

std::string joinPath(const std::string& folder, const std::string& name)
{
    return folder + "/" + name;
}

std::string buildTreePath(const std::string& path)
{
    return path;
}

void makeFolder(const std::string& path)
{
    if (mkdir(path.c_str(), 0755) != 0)
        throw std::runtime_error("mkdir " + path + ": " + std::strerror(errno));
}

void writeFile(const std::string& path, const std::string& bytes)
{
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    if (!out)
        throw std::runtime_error("cannot write " + path);
}

std::string readFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

void copyFile(const std::string& from, const std::string& to)
{
    writeFile(to, readFile(from));
    // A newly written file has no execute permission, and execv needs it for a copied program.
    chmod(to.c_str(), 0755);
}

ProgramRun runProgram(const std::string& program, const std::vector<std::string>& arguments,
                      const std::string& workingFolder)
{
    int out[2];
    if (pipe(out) != 0)
        throw std::runtime_error("pipe failed");
    char errorName[] = "/tmp/launcher-stderr-XXXXXX";
    int err = mkstemp(errorName);
    if (err < 0)
        throw std::runtime_error("mkstemp failed");
    // The open descriptor keeps the file alive; without a name, it vanishes once the last
    // descriptor closes.
    unlink(errorName);

    std::vector<char*> argv;
    argv.push_back(const_cast<char*>(program.c_str()));
    for (const std::string& argument : arguments)
        argv.push_back(const_cast<char*>(argument.c_str()));
    argv.push_back(nullptr);

    pid_t child = fork();
    if (child < 0)
        throw std::runtime_error("fork failed");
    if (child == 0) {
        dup2(out[1], 1);
        dup2(err, 2);
        close(out[0]);
        close(out[1]);
        // _exit skips the atexit handlers; with exit, the child would delete the scratch root its
        // parent still uses.
        if (chdir(workingFolder.c_str()) != 0)
            _exit(126);
        execv(program.c_str(), argv.data());
        _exit(127);
    }
    // While the parent holds a write end, drain would never see the end of the pipe.
    close(out[1]);
    ProgramRun run;
    // Read before waiting: a child that fills the pipe blocks until someone reads, so waitpid
    // first could hang.
    run.output = drain(out[0]);
    close(out[0]);
    int wstatus = 0;
    waitpid(child, &wstatus, 0);
    // Exit code 3 gives 3; death by signal 11 gives 128 + 11 = 139.
    run.status = WIFEXITED(wstatus) ? WEXITSTATUS(wstatus) : 128 + WTERMSIG(wstatus);
    // The child's descriptor shares this file offset, which now stands after what it wrote.
    lseek(err, 0, SEEK_SET);
    run.errorOutput = drain(err);
    close(err);
    return run;
}
