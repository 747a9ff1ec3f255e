// Linux: the launcher and the VM library are ELF images. The launcher loads
// the VM with dlopen(java_jvmpath, RTLD_NOW | RTLD_GLOBAL) and looks both
// invocation functions up with dlsym; the loader then needs every library
// of the VM's DT_NEEDED list, found by the search of linux_search_order.
#include "image_check.h"

#include <stdlib.h>

#include <cstdio>
#include <cstring>

#include "byte_source.h"
#include "check_files.h"
#include "elf_image.h"
#include "pe_image.h"
#include "linux_loader_state.h"
#include "linux_search_order.h"
#include "report.h"

namespace {

bool openImage(const char* path, OpenElf& image)
{
    image.read = ElfRead::notElf;
    if (!openFileSource(path, image.source))
        return false;
    image.read = readElfHeaders(image.source, image.headers);
    return true;
}

void closeImage(OpenElf& image)
{
    closeFileSource(image.source);
}

void describeWidth(const ElfHeaders& headers, char (&out)[64])
{
    char scratch[24];
    std::snprintf(out, sizeof out, "%s (%s, %s)", elfWidthName(headers),
                  headers.is64 ? "ELF64" : "ELF32", elfMachineName(headers.machine, scratch));
}

const char* elfReadProblem(const OpenElf& image)
{
    switch (image.read) {
    case ElfRead::ok:
        return "";
    case ElfRead::notElf: {
        static PeHeaders pe;
        return readPeHeaders(image.source, pe) == PeRead::ok ? "a Windows image" : "no ELF image";
    }
    case ElfRead::truncated:
        return "an ELF image cut short: its headers end outside the file";
    case ElfRead::malformed:
        return "a damaged ELF image: its headers contradict themselves";
    case ElfRead::bigEndian:
        return "a big-endian ELF image, which this machine does not run";
    }
    return "";
}

// The folder of a file's real path; false when it cannot be told.
bool realFolder(const char* path, char (&out)[posixPathCapacity])
{
    char resolved[posixPathCapacity];
    out[0] = '\0';
    if (!programPath(path, resolved, sizeof resolved))
        return false;
    char* slash = std::strrchr(resolved, '/');
    if (slash == nullptr)
        return false;
    *slash = '\0';
    std::memcpy(out, resolved, sizeof out);
    if (out[0] == '\0')
        std::memcpy(out, "/", 2);
    return true;
}

// The file name after the last slash.
const char* baseName(const char* path)
{
    const char* slash = std::strrchr(path, '/');
    return slash != nullptr ? slash + 1 : path;
}

bool loadedByLauncher(const LauncherImage& launcher, const char* name)
{
    if (launcher.interpreterName[0] != '\0' && std::strcmp(name, launcher.interpreterName) == 0)
        return true;
    for (int i = 0; i < launcher.dynamic.neededCount; ++i) {
        if (std::strcmp(name, launcher.dynamic.needed[i]) == 0)
            return true;
    }
    return false;
}

bool inSystemFolders(const char* path)
{
    return std::strncmp(path, "/lib/", 5) == 0 || std::strncmp(path, "/usr/lib/", 9) == 0 ||
           std::strncmp(path, "/lib64/", 7) == 0;
}

bool checkNeeded(const LauncherImage& launcher, LoaderState& loader, const char* path, int depth);

// The usual mistake: the library lies beside the VM, where the loader looks
// only through a run path of $ORIGIN.
void reportIfBesideVm(const LoaderState& loader, const char* name, int depth)
{
    if (loader.vmFolder[0] != '\0' && fileInFolder(loader.followed, loader.vmFolder, name))
        reportImport(depth, "(note)",
                     "a copy lies beside the VM library, where the loader looks only "
                     "through a run path of $ORIGIN in the VM library");
}

// A library found outside the system's folders is the application's own:
// what it needs must be found as well.
bool followLibrary(const LauncherImage& launcher, LoaderState& loader, const char* path, int depth)
{
    if (inSystemFolders(path) || followAt(loader.followed, path, depth) != Follow::now)
        return true;
    OpenElf& image = loader.levels[depth].image;
    if (!openImage(path, image))
        return false;
    bool ok = image.read == ElfRead::ok && checkNeeded(launcher, loader, path, depth);
    closeImage(image);
    return ok;
}

// The libraries the image of levels[depth] needs, each searched for on its
// behalf and followed.
bool checkNeeded(const LauncherImage& launcher, LoaderState& loader, const char* path, int depth)
{
    ElfLevel& level = loader.levels[depth];
    ElfDynamic& dynamic = level.dynamic;
    if (!readElfDynamic(level.image.source, level.image.headers, dynamic)) {
        reportImport(depth, "(dynamic section)", "unreadable: the loader refuses the file");
        return false;
    }
    realFolder(path, level.origin);
    ObjectPaths paths = {dynamic.hasRpath, dynamic.hasRunpath, dynamic.rpath, dynamic.runpath,
                         level.origin};
    bool ok = true;
    for (int i = 0; i < dynamic.neededCount; ++i) {
        const char* name = dynamic.needed[i];
        if (loadedByLauncher(launcher, name)) {
            reportImport(depth, name, "already loaded with the launcher");
            continue;
        }
        char where[posixPathCapacity];
        PosixResult result;
        if (std::strchr(name, '/') != nullptr) {
            std::memcpy(where, name, std::strlen(name) + 1);
            result = imageOfMachine(name, loader.search.is64, loader.search.machine)
                         ? PosixResult::found
                         : PosixResult::missing;
        } else {
            result = searchLibrary(loader.search, &paths, name, where);
        }
        switch (result) {
        case PosixResult::found:
            reportImport(depth, name, where);
            ok = followLibrary(launcher, loader, where, depth + 1) && ok;
            break;
        case PosixResult::otherWidth: {
            static char text[posixPathCapacity + 64];
            std::snprintf(text, sizeof text, "NOT FOUND (only %s, of another width)", where);
            reportImport(depth, name, text);
            ok = false;
            break;
        }
        case PosixResult::missing:
            reportImport(depth, name,
                         "NOT FOUND in the run paths, LD_LIBRARY_PATH, the loader's cache "
                         "or the system folders");
            reportIfBesideVm(loader, name, depth);
            ok = false;
            break;
        }
    }
    if (dynamic.more)
        reportImport(depth, "(more)", "further libraries are not checked");
    return ok;
}

void reportExport(const OpenElf& image, const char* name, bool& ok)
{
    char label[64];
    std::snprintf(label, sizeof label, "exports %s", name);
    switch (findElfExport(image.source, image.headers, name)) {
    case ElfExport::found:
        reportFact(label, "yes");
        return;
    case ElfExport::missing:
        reportFact(label, "no");
        break;
    case ElfExport::noTable:
        reportFact(label, "no (the library has no dynamic symbol table)");
        break;
    case ElfExport::unreadable:
        reportFact(label, "unknown: the symbol table cannot be read");
        break;
    }
    ok = false;
}

// The launcher's own search lists, on behalf of which dlopen searches.
void prepareSearch(const LauncherImage& launcher, PosixSearch& search)
{
    search.is64 = launcher.is64;
    search.machine = launcher.machine;
    search.program = {launcher.dynamic.hasRpath, launcher.dynamic.hasRunpath,
                      launcher.dynamic.rpath, launcher.dynamic.runpath, launcher.folder};
}

}  // namespace

bool checkLauncherFile(const char* path, LauncherImage& launcher)
{
    reportHeading("Launcher");
    reportValue("file", path);
    static OpenElf image;
    if (!openImage(path, image)) {
        reportFact("problem", unopenedReason(path));
        return false;
    }
    bool program = false;
    const ElfHeaders& headers = image.headers;
    if (image.read != ElfRead::ok) {
        const char* problem = elfReadProblem(image);
        reportFact("problem", std::strcmp(problem, "a Windows image") == 0
                                  ? "a Windows program: check it with the Windows build of this check"
                                  : problem);
    } else if (headers.type != 2 && !(headers.type == 3 && headers.interpreter)) {
        reportFact("problem", "no program: a library or an object file");
    } else if (!readElfDynamic(image.source, headers, launcher.dynamic)) {
        reportFact("problem", "a damaged ELF image: its dynamic section cannot be read");
    } else {
        program = true;
        char width[64];
        describeWidth(headers, width);
        reportFact("width", width);
        reportFact("subsystem", "none (an ELF program has no console or windowed mark)");
        launcher.is64 = headers.is64;
        launcher.machine = headers.machine;
        realFolder(path, launcher.folder);
        char interpreter[posixPathCapacity];
        launcher.interpreterName[0] = '\0';
        if (headers.interpreter &&
            readString(image.source, headers.interpreterOffset, interpreter, sizeof interpreter)) {
            const char* name = baseName(interpreter);
            std::size_t length = strnlen(name, sizeof launcher.interpreterName - 1);
            std::memcpy(launcher.interpreterName, name, length);
            launcher.interpreterName[length] = '\0';
        }
    }
    closeImage(image);
    return program;
}

bool checkVmLibrary(const LauncherImage& launcher, const char* configuredPath,
                    const char* launcherFolder, LoaderState& loader, CheckLimits& limits)
{
    (void)limits;
    (void)launcherFolder;  // the current directory already
    reportHeading("VM library");
    reportValue("configured", configuredPath);
    prepareSearch(launcher, loader.search);
    startFollowing(loader.followed, false, '/');
    if (configuredPath[0] == '\0') {
        reportFact("problem", "an empty name, which the launcher does not load");
        return false;
    }
    char* file = loader.vmFile;
    if (std::strchr(configuredPath, '/') != nullptr) {
        // A name with a slash is opened as it stands, from the current directory.
        std::size_t length = strnlen(configuredPath, sizeof loader.vmFile - 1);
        std::memcpy(file, configuredPath, length);
        file[length] = '\0';
        char resolved[posixPathCapacity];
        if (programPath(file, resolved, sizeof resolved))
            reportValue("file", resolved);
        PathKind kind = probePath(file);
        if (kind != PathKind::file) {
            reportFact("exists", kind == PathKind::folder ? "no: a folder" : "no");
            return false;
        }
        reportFact("exists", "yes");
    } else {
        switch (searchLibrary(loader.search, nullptr, configuredPath, file)) {
        case PosixResult::found:
            reportValue("file", file);
            break;
        case PosixResult::otherWidth:
            reportValue("only of another width", file);
            return false;
        case PosixResult::missing:
            reportFact("file", "NOT FOUND in the launcher's run paths, LD_LIBRARY_PATH, "
                               "the loader's cache or the system folders");
            return false;
        }
    }

    realFolder(file, loader.vmFolder);
    OpenElf& image = loader.levels[0].image;
    if (!openImage(file, image)) {
        reportFact("problem", "the file cannot be read");
        return false;
    }
    bool ok = false;
    const ElfHeaders& headers = image.headers;
    char width[64] = "";
    if (image.read == ElfRead::ok)
        describeWidth(headers, width);
    if (image.read != ElfRead::ok) {
        const char* problem = elfReadProblem(image);
        reportFact("problem", std::strcmp(problem, "no ELF image") == 0 ? "no Linux library"
                                                                        : problem);
    } else if (headers.is64 != launcher.is64 || headers.machine != launcher.machine) {
        char text[160];
        std::snprintf(text, sizeof text, "%s, but the launcher is %s-bit: the loader refuses it",
                      width, launcher.is64 ? "64" : "32");
        reportFact("width", text);
    } else if (headers.type != 3) {
        reportFact("problem", "no shared library, which dlopen does not load");
    } else {
        char text[96];
        std::snprintf(text, sizeof text, "%s, as the launcher", width);
        reportFact("width", text);
        reportNote("needed libraries, each where the loader finds it:");
        ok = checkNeeded(launcher, loader, file, 0);
        if (!ok)
            reportNote("a library the loader cannot find stops the load");
        reportExport(image, "JNI_CreateJavaVM", ok);
        reportExport(image, "JNI_GetDefaultJavaVMInitArgs", ok);
    }
    closeImage(image);
    return ok;
}

void reportLoaderLimits()
{
    reportNote("whether the loader accepts the parts of the file not read here "
               "(section layout, relocations);");
    reportNote("whether the library's initialisation succeeds;");
    reportNote("whether every symbol it takes from other libraries is found (RTLD_NOW);");
    reportNote("libraries loaded later (by the VM itself);");
}
