// Linux: the launcher and the VM library are ELF images. The launcher loads
// the VM with dlopen(java_jvmpath, RTLD_NOW | RTLD_GLOBAL) and looks both
// invocation functions up with dlsym; the loader then needs every library
// of the VM's DT_NEEDED list, found by the search of linux_search_order.
#include "image_check.h"

#include <stdlib.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>

#include "byte_source.h"
#include "check_files.h"
#include "check_limits.h"
#include "elf_image.h"
#include "pe_imports.h"
#include "linux_loader_state.h"
#include "linux_search_order.h"
#include "path_report.h"
#include "report.h"

namespace {

// True means only that the file could be opened; whether it is an ELF image is in image.read,
// which the caller has to test before it uses the headers. After true the caller owes a
// closeImage, after false there is nothing to close.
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

// The image must still be open, as a file that is not ELF is read again here as PE. Two of these
// texts, "a Windows image" and "no ELF image", are compared by the callers to choose their own
// wording, so they have to change together with those comparisons.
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
    // programPath resolves the links, so a launcher started through a link gets the folder of the
    // real file, which is what $ORIGIN means for the program itself. On failure out stays empty.
    if (!programPath(path, resolved, sizeof resolved))
        return false;
    char* slash = std::strrchr(resolved, '/');
    if (slash == nullptr)
        return false;
    *slash = '\0';
    // For a file directly under the root, such as "/x", cutting at the slash leaves nothing, and
    // the folder is put back as "/".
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

// The loader does not load a second copy of a library already present under the same name, so such
// a need is met without a search. Names are compared as the needed lists spell them, and of the
// launcher's libraries only those it names itself are known here, not what they need in turn.
bool loadedByLauncher(const LauncherImage& launcher, const char* name)
{
    // The dynamic loader is in the process too, though the launcher need not list it. A program
    // without an interpreter has an empty name here, which must match nothing.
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
    // The closing slash belongs to each prefix: "/lib/libm.so.6" is in a system folder,
    // "/library/libm.so.6" is not.
    return std::strncmp(path, "/lib/", 5) == 0 || std::strncmp(path, "/usr/lib/", 9) == 0 ||
           std::strncmp(path, "/lib64/", 7) == 0;
}

// A library's $ORIGIN as glibc takes it: the folder of the path it was
// opened by, made absolute from the current directory, links left as they
// are (only the program's own path is resolved).
bool openedFolder(const char* path, char (&out)[posixPathCapacity])
{
    out[0] = '\0';
    std::size_t used = 0;
    if (path[0] != '/') {
        if (getcwd(out, sizeof out) == nullptr)
            return false;
        used = std::strlen(out);
        // Leaves room for the slash added next and for a NUL; on failure out is emptied again,
        // since getcwd has already written to it.
        if (used + 1 >= sizeof out) {
            out[0] = '\0';
            return false;
        }
        // A current directory of "/" ends in a slash already.
        if (out[used - 1] != '/')
            out[used++] = '/';
    }
    std::size_t length = std::strlen(path);
    if (used + length >= sizeof out) {
        out[0] = '\0';
        return false;
    }
    std::memcpy(out + used, path, length + 1);
    // By now out is an absolute path, so a slash is found. With "/opt/app" as the current
    // directory, "lib/libjvm.so" has become "/opt/app/lib/libjvm.so" and is cut to "/opt/app/lib".
    char* slash = std::strrchr(out, '/');
    slash[slash == out ? 1 : 0] = '\0';  // "/x" keeps its slash
    return true;
}

// What the walk through the VM library's needs carries along.
struct Walk {
    // References to what checkVmLibrary was given, so a Walk must not outlive that call.
    const LauncherImage& launcher;
    LoaderState& loader;
    CheckLimits& limits;
};

constexpr char longNamesLimit[] =
    "whether the loader finds what a library needs that names a library or a run path longer "
    "than this check reads (255 and 32767 bytes): its needs are not checked;";
constexpr char neededCountLimit[] =
    "the libraries beyond the first 64 that one library needs: the check does not read them;";

// Where the loader finds a library that the object with these lists needs.
PosixResult findNeeded(const PosixSearch& search, const ObjectPaths& paths, const char* name,
                       char (&where)[posixPathCapacity])
{
    // A bare name is searched for with the run paths of the object that needs it, not with those
    // of the VM library in general; paths therefore has to belong to the level whose list is being
    // read.
    if (std::strchr(name, '/') == nullptr)
        return searchLibrary(search, &paths, name, where);
    // A name with a slash is opened as it stands.
    std::memcpy(where, name, std::strlen(name) + 1);
    // No other place is tried for such a name, so an image of another width or machine counts as
    // missing, not as otherWidth.
    return imageOfMachine(name, search.is64, search.machine) ? PosixResult::found
                                                            : PosixResult::missing;
}

// The level's dynamic section must have been read and its origin set by openedFolder before this,
// since the run paths may refer to $ORIGIN.
ObjectPaths levelPaths(const ElfLevel& level)
{
    return {level.dynamic.hasRpath, level.dynamic.hasRunpath, level.dynamic.rpath,
            level.dynamic.runpath, level.origin};
}

// Declared ahead because checkNeeded and followLibrary call each other, one level deeper each
// time.
bool checkNeeded(Walk& walk, const char* path, int depth);

// The usual mistake: the library lies beside the VM, where the loader looks
// only through a run path of $ORIGIN.
void reportIfBesideVm(const LoaderState& loader, const char* name, int depth)
{
    // The join in fileInFolder uses the separator stored in the record, so startFollowing must
    // have run. vmFolder is empty when the folder could not be told, and then there is no note.
    if (loader.vmFolder[0] != '\0' && fileInFolder(loader.followed, loader.vmFolder, name))
        reportImport(depth, "(note)",
                     "a copy lies beside the VM library, where the loader looks only "
                     "through a run path of $ORIGIN in the VM library");
}

// A library found outside the system's folders is the application's own:
// what it needs must be found as well.
bool followLibrary(Walk& walk, const char* path, int depth)
{
    // True here means that nothing was found to stop the load: a system library, one read before
    // and one too deep all count as no failure. followNow has to be asked before levels is indexed
    // below, as it refuses depths of maxFollowDepth and more.
    if (inSystemFolders(path) ||
        !followNow(walk.loader.followed, path, depth, "(its needs)", walk.limits))
        return true;
    // Each depth has its own level, because the caller is still going through the needed list and
    // run paths of the level above while this one is read.
    OpenElf& image = walk.loader.levels[depth].image;
    if (!openImage(path, image))
        return false;
    // checkNeeded reads the dynamic section from levels[depth].image, so the image is closed only
    // after it returns.
    bool ok = image.read == ElfRead::ok && checkNeeded(walk, path, depth);
    closeImage(image);
    return ok;
}

// The libraries the image of levels[depth] needs, each searched for on its
// behalf and followed.
bool checkNeeded(Walk& walk, const char* path, int depth)
{
    ElfLevel& level = walk.loader.levels[depth];
    ElfDynamic& dynamic = level.dynamic;
    if (!readElfDynamic(level.image.source, level.image.headers, dynamic)) {
        reportImport(depth, "(dynamic section)", "unreadable: the loader refuses the file");
        return false;
    }
    // Set before the next test can return, because gatherScope later uses the origin of levels[0]
    // even when the walk stopped there.
    openedFolder(path, level.origin);
    // Lists that were not read whole prove nothing missing, so this counts as a limit of the check
    // and the result stays true.
    if (dynamic.beyondCapacity) {
        reportImport(depth, "(dynamic section)",
                     "names a library or a run path longer than this check reads: its needs "
                     "are not checked");
        noteCheckLimit(walk.limits, longNamesLimit);
        return true;
    }
    ObjectPaths paths = levelPaths(level);
    bool ok = true;
    for (int i = 0; i < dynamic.neededCount; ++i) {
        const char* name = dynamic.needed[i];
        // Asked before the search, so a library the launcher brought along is neither looked up
        // nor followed, even if a copy of that name lies in a run path.
        if (loadedByLauncher(walk.launcher, name)) {
            reportImport(depth, name, "already loaded with the launcher");
            continue;
        }
        char where[posixPathCapacity];
        switch (findNeeded(walk.loader.search, paths, name, where)) {
        case PosixResult::found:
            reportImport(depth, name, where);
            // followLibrary stands on the left so that it runs even when ok is already false; the
            // other way round, the first failure would keep all later libraries from being
            // followed and reported.
            ok = followLibrary(walk, where, depth + 1) && ok;
            break;
        case PosixResult::otherWidth: {
            static char text[posixPathCapacity + 64];
            // The search leaves the path of the unsuitable file in where, which lets the line name
            // it.
            std::snprintf(text, sizeof text, "NOT FOUND (only %s, of another width)", where);
            reportImport(depth, name, text);
            ok = false;
            break;
        }
        case PosixResult::missing:
            reportImport(depth, name,
                         "NOT FOUND in the run paths, LD_LIBRARY_PATH, the loader's cache "
                         "or the system folders");
            reportIfBesideVm(walk.loader, name, depth);
            ok = false;
            break;
        }
    }
    // The libraries listed above were still checked in full; those left out are unknown, not
    // missing, so ok is not changed.
    if (dynamic.more) {
        reportImport(depth, "(more)", "further libraries are not checked");
        noteCheckLimit(walk.limits, neededCountLimit);
    }
    return ok;
}

void addToScope(ElfScope& scope, const char* path, bool& complete)
{
    // Looks for a duplicate before it looks at the room left, so a full list stays complete as
    // long as only known paths arrive. It also ends the walk of gatherScope when libraries need
    // each other in a circle.
    for (int i = 0; i < scope.count; ++i) {
        if (std::strcmp(scope.paths[i], path) == 0)
            return;
    }
    if (scope.count == maxScope) {
        complete = false;
        return;
    }
    std::memcpy(scope.paths[scope.count++], path, std::strlen(path) + 1);
}

// The libraries the VM library's handle reaches, breadth first, as dlsym
// searches them after the VM library itself. Incomplete when the check's
// limits left some out (a library that cannot be read stops the load anyway).
void gatherScope(Walk& walk)
{
    ElfScope& scope = walk.loader.scope;
    scope.count = 0;
    const ElfDynamic& own = walk.loader.levels[0].dynamic;
    bool complete = !own.beyondCapacity && !own.more;
    // The list serves as the queue and grows while it is walked, with -1 standing for the VM
    // library. If that needs A and B, and A needs C and B, the list becomes A, B, then A, B, C;
    // the walk ends after C when that adds nothing.
    for (int next = -1; next < scope.count; ++next) {
        const ElfLevel* level = &walk.loader.levels[0];  // the VM library, read already
        if (next >= 0) {
            // One level is reused for each library in turn, so its lists hold only until the next
            // round. levels[0] must not be used for this: it still holds the VM library, which is
            // open.
            ElfLevel& read = scope.level;
            if (!openImage(scope.paths[next], read.image))
                continue;
            bool readable = read.image.read == ElfRead::ok &&
                            readElfDynamic(read.image.source, read.image.headers, read.dynamic);
            // The file can be closed here because the searches below use only the lists already
            // taken into read.dynamic.
            closeImage(read.image);
            if (!readable)
                continue;
            complete = complete && !read.dynamic.beyondCapacity && !read.dynamic.more;
            openedFolder(scope.paths[next], read.origin);
            level = &read;
        }
        ObjectPaths paths = levelPaths(*level);
        for (int i = 0; i < level->dynamic.neededCount; ++i) {
            char where[posixPathCapacity];
            // Unlike checkNeeded this leaves out neither the system's libraries nor those the
            // launcher loaded, since dlsym looks through them as well. A need that is not found is
            // passed over, as checkNeeded has reported it.
            if (findNeeded(walk.loader.search, paths, level->dynamic.needed[i], where) ==
                PosixResult::found)
                addToScope(scope, where, complete);
        }
    }
    scope.gathered = true;
    scope.complete = complete;
}

// dlsym on the VM library's handle finds a name in the VM library or in
// any library it needs.
void reportExport(Walk& walk, const char* name, bool& ok)
{
    char label[64];
    std::snprintf(label, sizeof label, "exports %s", name);
    const OpenElf& image = walk.loader.levels[0].image;
    // The VM library is asked first, and in the usual case it settles the matter without the other
    // libraries being opened.
    ElfExport own = findElfExport(image.source, image.headers, name);
    if (own == ElfExport::found) {
        reportFact(label, "yes");
        return;
    }
    if (own == ElfExport::unreadable) {
        reportFact(label, "unknown: the symbol table cannot be read");
        ok = false;
        return;
    }
    ElfScope& scope = walk.loader.scope;
    // Gathered at the first name the VM library itself lacks, and kept for the next one.
    if (!scope.gathered)
        gatherScope(walk);
    for (int i = 0; i < scope.count; ++i) {
        // Borrows the image of the level gatherScope worked with, which is free again once the
        // list is complete.
        OpenElf& library = scope.level.image;
        if (!openImage(scope.paths[i], library))
            continue;
        bool found = library.read == ElfRead::ok &&
                     findElfExport(library.source, library.headers, name) == ElfExport::found;
        closeImage(library);
        if (found) {
            static char text[posixPathCapacity + 96];
            std::snprintf(text, sizeof text,
                          "yes, through %s, a library it needs (dlsym searches those as well)",
                          scope.paths[i]);
            reportFact(label, text);
            return;
        }
    }
    // An incomplete list cannot prove the function absent, so ok keeps its value and the open
    // question is noted as a limit.
    if (!scope.complete) {
        reportFact(label, "unknown: not in the library nor in the libraries it needs that the "
                          "check could list");
        noteCheckLimit(walk.limits, "whether a library the VM library needs, beyond those this "
                                    "check lists, exports an invocation function;");
        return;
    }
    // Only here, with the whole list searched in vain, is the function reported as absent and the
    // load as failing.
    reportFact(label, own == ElfExport::noTable
                          ? "no (the library has no dynamic symbol table, nor does any it needs "
                            "export it)"
                          : "no, nor does any library it needs");
    ok = false;
}

// The launcher's own search lists, on behalf of which dlopen searches.
void prepareSearch(const LauncherImage& launcher, PosixSearch& search)
{
    // Taken from the launcher as checkLauncherFile filled it, so that must have succeeded first.
    // The folder given is the real one, for $ORIGIN in the launcher's run paths.
    search.is64 = launcher.is64;
    search.machine = launcher.machine;
    search.program = {launcher.dynamic.hasRpath, launcher.dynamic.hasRunpath,
                      launcher.dynamic.rpath, launcher.dynamic.runpath, launcher.folder};
}

}  // namespace

bool checkLauncherFile(const char* path, LauncherImage& launcher)
{
    reportHeading("Launcher");
    reportPath("file", path);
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
        // ELF type 2 is an executable with a fixed address, type 3 a shared object. A
        // position-independent program is of type 3 as well and is told from a library by the
        // interpreter it names.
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
        // Emptied first, so that a static program, or one whose interpreter string cannot be read,
        // leaves a name that loadedByLauncher passes over.
        launcher.interpreterName[0] = '\0';
        if (headers.interpreter &&
            readString(image.source, headers.interpreterOffset, interpreter, sizeof interpreter)) {
            // Only the file name is kept, because needed lists name the loader without a folder:
            // "/lib64/ld-linux-x86-64.so.2" is stored as "ld-linux-x86-64.so.2".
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
    (void)launcherFolder;  // the current directory already
    reportHeading("VM library");
    reportPath("configured", configuredPath);
    // Search data and follow record are prepared before any return, and both have to be in place
    // before searchLibrary or checkNeeded is called.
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
        // The resolved path is for the report alone. The check goes on with file as it was
        // configured, because a library's $ORIGIN comes from the path it was opened by, links
        // included.
        if (programPath(file, resolved, sizeof resolved))
            reportPath("file", resolved);
        PathKind kind = probePath(file);
        if (kind != PathKind::file) {
            reportFact("exists", kind == PathKind::folder ? "no: a folder" : "no");
            return false;
        }
        reportFact("exists", "yes");
    } else {
        // Matters only for a bare name, as one with a slash is not looked up in the run paths.
        if (launcher.dynamic.beyondCapacity)
            noteCheckLimit(limits, "whether the loader finds the VM library through a run path "
                                   "of the launcher longer than this check reads;");
        // There is no needing library at this point, hence the null; the launcher's run paths are
        // already in loader.search. The path comes back in file both when the library is found and
        // when only one of another width is.
        switch (searchLibrary(loader.search, nullptr, configuredPath, file)) {
        case PosixResult::found:
            reportPath("file", file);
            break;
        case PosixResult::otherWidth:
            reportPath("only of another width", file);
            return false;
        case PosixResult::missing:
            reportFact("file", "NOT FOUND in the launcher's run paths, LD_LIBRARY_PATH, "
                               "the loader's cache or the system folders");
            return false;
        }
    }

    // Kept for reportIfBesideVm, which looks there for libraries the loader did not find.
    openedFolder(file, loader.vmFolder);
    // The VM library is level 0 and stays open until the end of the check, since checkNeeded and
    // reportExport both read from it.
    OpenElf& image = loader.levels[0].image;
    if (!openImage(file, image)) {
        reportFact("problem", "the file cannot be read");
        return false;
    }
    bool ok = false;
    const ElfHeaders& headers = image.headers;
    char width[64] = "";
    // The headers hold a valid class and machine only when they were read in full, so width stays
    // empty otherwise.
    if (image.read == ElfRead::ok)
        describeWidth(headers, width);
    if (image.read != ElfRead::ok) {
        const char* problem = elfReadProblem(image);
        reportFact("problem", std::strcmp(problem, "no ELF image") == 0 ? "no Linux library"
                                                                        : problem);
    } else if (headers.is64 != launcher.is64 || headers.machine != launcher.machine) {
        // The loader takes a library of its own class and machine only.
        char scratch[24];
        char text[160];
        // The class is compared first, so a 32-bit library for a 64-bit launcher is reported by
        // its width although its machine differs too.
        if (headers.is64 != launcher.is64)
            std::snprintf(text, sizeof text, "%s, but the launcher is %s-bit: the loader refuses it",
                          width, launcher.is64 ? "64" : "32");
        else
            std::snprintf(text, sizeof text,
                          "%s, but the launcher is for %s: the loader refuses a library of "
                          "another machine",
                          width, elfMachineName(launcher.machine, scratch));
        reportFact("width", text);
    } else if (headers.type != 3) {
        reportFact("problem", "no shared library, which dlopen does not load");
    } else {
        char text[96];
        std::snprintf(text, sizeof text, "%s, as the launcher", width);
        reportFact("width", text);
        reportNote("needed libraries, each where the loader finds it:");
        Walk walk = {launcher, loader, limits};
        // Depth 0 is the VM library itself; what it needs is followed from depth 1 on.
        ok = checkNeeded(walk, file, 0);
        if (!ok)
            reportNote("a library the loader cannot find stops the load");
        // The state may still hold the list of a library checked before, so it is marked stale
        // before the first export is looked up.
        loader.scope.gathered = false;
        // Both names are looked up even after a failure, so that the report is whole; reportExport
        // can turn ok to false but not back to true.
        reportExport(walk, "JNI_CreateJavaVM", ok);
        reportExport(walk, "JNI_GetDefaultJavaVMInitArgs", ok);
    }
    closeImage(image);
    return ok;
}

void reportLoaderLimits()
{
    reportNote("whether the loader accepts the parts of the file not read here "
               "(section layout, relocations);");
    reportNote("whether the library's initialisation succeeds;");
    // With RTLD_NOW an unresolved symbol makes dlopen itself fail, where lazy binding would put
    // that off until the first call.
    reportNote("whether every symbol it takes from other libraries is found (RTLD_NOW);");
    reportNote("libraries loaded later (by the VM itself);");
}
