// Windows: the launcher and the VM library are PE images. The launcher
// loads the VM with LoadLibraryA (a relative java_jvmpath with folders taken
// against its own folder) and looks both invocation functions up with
// GetProcAddress; the loader then needs every library of the VM's import
// table, found by the search order of windows_search_order. When that
// fails for a path with a folder, the launcher loads once more with the
// runtime's folders searched, and so does this model.
#include "image_check.h"

#include <windows.h>

#include <cstdio>
#include <cstring>

#include "byte_source.h"
#include "check_files.h"
#include "check_limits.h"
#include "elf_image.h"
#include "launcher_manifest.h"
#include "launcher_version.h"
#include "path_separator.h"
#include "path_report.h"
#include "pe_imports.h"
#include "report.h"
#include "windows_loader_state.h"
#include "windows_search_order.h"

namespace {

// True means only that the file is open: the caller still has to look at image.read, and to call
// closeImage when done. Setting read to notPe first keeps an image that never opened from passing
// for a readable one.
bool openImage(const char* path, OpenPe& image)
{
    image.read = PeRead::notPe;
    if (!openFileSource(path, image.source))
        return false;
    image.read = readPeHeaders(image.source, image.headers);
    return true;
}

void closeImage(OpenPe& image)
{
    closeFileSource(image.source);
}

void describeWidth(const PeHeaders& headers, char (&out)[64])
{
    char scratch[24];
    std::snprintf(out, sizeof out, "%s (%s, %s)", peWidthName(headers),
                  headers.plus ? "PE32+" : "PE32", peMachineName(headers.machine, scratch));
}

// Cut short and malformed images share one static buffer, so the text must be used before the next
// call overwrites it. The rule named in it comes from the headers that readPeHeaders filled.
const char* peReadProblem(const OpenPe& image)
{
    static char text[160];
    switch (image.read) {
    case PeRead::ok:
        return "";
    case PeRead::notPe:
        return "no Windows image";
    case PeRead::truncated:
        std::snprintf(text, sizeof text, "a Windows image cut short, which Windows would not load: %s",
                      peRuleText(image.headers.rule));
        return text;
    case PeRead::malformed:
        std::snprintf(text, sizeof text, "a Windows image that Windows would not load: %s",
                      peRuleText(image.headers.rule));
        return text;
    }
    return "";
}

// What the format asks of the headers and the loader lets pass: said, and
// nothing refused for it.
void reportFormatNote(const PeHeaders& headers)
{
    if (headers.note == PeNote::none)
        return;
    char text[192];
    std::snprintf(text, sizeof text, "(its headers: %s)", peNoteText(headers.note));
    reportNote(text);
}

// The byte after the prefix must be a separator, so C:\Windows covers C:\Windows\a.dll but not
// C:\WindowsApps\a.dll. Case is ignored. An empty folder covers nothing; without the length test
// it would match every path that starts with a separator.
bool startsWithFolder(const char* path, const char* folder)
{
    std::size_t length = std::strlen(folder);
    return length > 0 && _strnicmp(path, folder, length) == 0 &&
           isSeparatorByte(path[length]) && !isTrailByte(path, length);
}

// This is where the walk stops: followImport does not open libraries in these folders for their
// own imports.
bool inSystemFolders(const WindowsSearch& search, const char* path)
{
    return startsWithFolder(path, search.systemFolder) ||
           startsWithFolder(path, search.windowsFolder);
}

// What the walk through the VM library's imports carries along.
struct Walk {
    // Both are references, so every level of the recursion works on the same follow record, the
    // same levels and the same noted limits.
    LoaderState& loader;
    CheckLimits& limits;
};

// This text and the two after it are clauses ending in a semicolon, like the notes of
// reportLoaderLimits; a new one should keep that form.
constexpr char longNameLimit[] =
    "whether a library exports the functions imported by names of 4096 bytes or more, longer "
    "than this check reads;";
constexpr char importCountLimit[] =
    "the libraries beyond the first 64 that one library imports: the check does not read them;";
constexpr char documentedOrder[] =
    "whether the loader takes a known DLL from the system folder as its documentation says: "
    "the check follows it, untested (Wine's loader keeps no such list);";

// Declared ahead because followImport and checkImports call each other, one level deeper each
// time.
bool checkImports(Walk& walk, int depth);

// The usual mistake: the library lies beside the VM, a folder the loader
// does not search for the VM's imports.
void reportIfBesideVm(const LoaderState& loader, const char* name, int depth)
{
    // A VM named with a folder gets a second load that looks there.
    if (loader.vmPathKind != LibraryPathKind::bareName)
        return;
    // Nothing is said when the VM lies in the launcher's own folder, since the search has looked
    // there already.
    if (_stricmp(loader.vmFolder, loader.search.applicationFolder) != 0 &&
        fileInFolder(loader.followed, loader.vmFolder, name))
        reportImport(depth, "(note)",
                     "a copy lies beside the VM library, where the loader does not look; "
                     "beside the launcher it would be found");
}

// An import found outside the system's folders is the application's own:
// its imports must be found as well.
bool followImport(Walk& walk, const char* path, int depth)
{
    // The system folders are tested first, so their libraries never reach followNow. Either way
    // out counts as success: what is not followed is not held against the VM library. depth
    // indexes levels below, so followNow has to turn away any depth past the end of that array.
    if (inSystemFolders(walk.loader.search, path) ||
        !followNow(walk.loader.followed, path, depth, "(its imports)", walk.limits))
        return true;
    // Each depth has its own slot. The importing image one level up stays open meanwhile, because
    // its next imports are read from it once this call returns.
    OpenPe& image = walk.loader.levels[depth].image;
    if (!openImage(path, image))
        return false;
    // A file that opens but is no readable image fails the import, just as an import missing
    // further down does.
    bool ok = image.read == PeRead::ok && checkImports(walk, depth);
    closeImage(image);
    return ok;
}

// Every function the image takes from the library at path must be among
// that library's exports, or the loader refuses the image. Only the
// missing ones are reported.
bool checkImportedFunctions(Walk& walk, std::uint32_t lookupRva, const char* path, int depth)
{
    LoaderState& loader = walk.loader;
    // Far more entries than any library exports: a hostile table ends here.
    constexpr std::uint32_t maxEntries = 65536;
    constexpr int maxReported = 8;
    const OpenPe& importer = loader.levels[depth].image;
    // The exporter sits in the importer's level, not the next one. It is closed again before
    // followImport opens the same file at depth + 1.
    OpenPe& exporter = loader.levels[depth].exporter;
    if (!openImage(path, exporter) || exporter.read != PeRead::ok) {
        closeImage(exporter);
        reportImport(depth + 1, "(its exports)", "unreadable: the loader refuses it");
        return false;
    }
    int missing = 0;
    bool readable = true;
    // A missing function does not end the loop, so one run lists several of them. The loop ends at
    // the table's end, at an unreadable entry or at maxEntries.
    for (std::uint32_t index = 0; index < maxEntries; ++index) {
        PeImportEntry& entry = loader.entry;
        PeThunk thunk = readPeThunk(importer.source, importer.headers, lookupRva, index, entry);
        if (thunk == PeThunk::end)
            break;
        if (thunk == PeThunk::nameTooLong) {
            // Such a name counts neither as missing nor as unreadable, so the library can still
            // pass; the limit noted here tells the reader that the answer has a gap.
            reportImport(depth + 1, "(a long name)", "longer than this check reads: not looked up");
            noteCheckLimit(walk.limits, longNameLimit);
            continue;
        }
        // Stays unreadable unless one of the two lookups runs, so no entry passes without having
        // been looked up.
        PeExport found = PeExport::unreadable;
        if (thunk == PeThunk::byName)
            found = findPeExport(exporter.source, exporter.headers, entry.name, entry.hint);
        else if (thunk == PeThunk::byOrdinal)
            found = findPeOrdinal(exporter.source, exporter.headers, entry.ordinal);
        if (thunk == PeThunk::unreadable || found == PeExport::unreadable) {
            reportImport(depth + 1, "(function table)", "unreadable: the loader refuses it");
            readable = false;
            break;
        }
        if (found == PeExport::found)
            continue;
        // A library without any export table ends up here too, and each function taken from it
        // counts as missing. With 11 missing, eight are named and the line "(more)" stands for the
        // other three.
        if (++missing <= maxReported) {
            char ordinal[24];
            std::snprintf(ordinal, sizeof ordinal, "ordinal %u", static_cast<unsigned>(entry.ordinal));
            reportImport(depth + 1, thunk == PeThunk::byName ? entry.name : ordinal,
                         "NOT EXPORTED by that library");
        }
    }
    if (missing > maxReported)
        reportImport(depth + 1, "(more)", "further functions missing there");
    closeImage(exporter);
    // Both conditions are needed: an unreadable table may break off the loop before anything was
    // counted as missing.
    return readable && missing == 0;
}

// The libraries the image of levels[depth] imports, each searched for,
// its functions looked up there, and followed.
bool checkImports(Walk& walk, int depth)
{
    LoaderState& loader = walk.loader;
    const OpenPe& image = loader.levels[depth].image;
    // Kept in this depth's level rather than in a shared buffer: followImport fills the deeper
    // levels while this loop still needs its own names and lookups.
    PeImports& imports = loader.levels[depth].imports;
    if (!readPeImports(image.source, image.headers, imports)) {
        reportImport(depth, "(import table)", "unreadable: the loader refuses the file");
        return false;
    }
    bool ok = true;
    for (int i = 0; i < imports.count; ++i) {
        char where[searchPathCapacity];
        // On the second load the VM's folder and the one above it serve at every depth, whichever
        // library is asking.
        SearchResult result =
            loader.runtimeSearch ? searchRuntimeFolders(loader.search, loader.vmFolder,
                                                        loader.aboveVmFolder, imports.names[i], where)
                                 : searchLibrary(loader.search, imports.names[i], where);
        switch (result) {
        case SearchResult::apiSet:
            reportImport(depth, imports.names[i], "an API set, resolved by the loader");
            break;
        case SearchResult::loaded:
        // Libraries already loaded and known DLLs have their exports checked but are not followed:
        // no followImport call is made for them.
        case SearchResult::known: {
            char text[searchPathCapacity + 48];
            std::snprintf(text, sizeof text, result == SearchResult::loaded
                                                 ? "%s (already loaded with the launcher)"
                                                 : "%s (a known DLL: the system's copy)",
                          where);
            reportImport(depth, imports.names[i], text);
            if (result == SearchResult::known)
                noteCheckLimit(walk.limits, documentedOrder);
            // The call stands to the left of && so that it runs even when ok is already false.
            // With the operands swapped, the first failure would silence the reports on all later
            // imports.
            ok = checkImportedFunctions(walk, imports.lookups[i], where, depth) && ok;
            break;
        }
        case SearchResult::found:
            reportImport(depth, imports.names[i], where);
            ok = checkImportedFunctions(walk, imports.lookups[i], where, depth) && ok;
            // Runs even if functions were missing above, so the library's own imports are reported
            // as well. The library becomes the importer at the next depth.
            ok = followImport(walk, where, depth + 1) && ok;
            break;
        case SearchResult::unusable: {
            char text[searchPathCapacity + 96];
            std::snprintf(text, sizeof text,
                          loader.search.passesOverOtherWidth
                              ? "NOT LOADABLE: %s is no image, or of another width as every file of that name"
                              : "NOT LOADABLE: %s, the first of that name, is of another width or no image",
                          where);
            reportImport(depth, imports.names[i], text);
            ok = false;
            break;
        }
        case SearchResult::missing:
            reportImport(depth, imports.names[i],
                         loader.runtimeSearch
                             ? "NOT FOUND in the VM's folder, the launcher's folder, "
                               "the folder above the VM's or the system folder"
                             : "NOT FOUND in the launcher's folder, the system folders, "
                               "the current directory or PATH");
            reportIfBesideVm(loader, imports.names[i], depth);
            ok = false;
            break;
        }
    }
    // Imports beyond the table's capacity leave ok as it is: they are noted as a limit, not
    // counted as a failure.
    if (imports.more) {
        reportImport(depth, "(more)", "further imports are not checked");
        noteCheckLimit(walk.limits, importCountLimit);
    }
    return ok;
}

// The four extra bytes make room for an added ".dll".
constexpr std::size_t libraryNameCapacity = libraryPathCapacity + 4;

// LoadLibraryA's file name: ".dll" added to a name whose last part has no
// full stop, a final full stop dropped. True when it holds a path (a
// separator or a drive), which the loader takes relative to the current
// directory instead of searching for it.
bool libraryFileName(const char* configured, char (&out)[libraryNameCapacity])
{
    // Five bytes are held back for ".dll" and its terminator, so the memcpy further down cannot
    // run past out.
    std::size_t length = strnlen(configured, sizeof out - 5);
    std::memcpy(out, configured, length);
    out[length] = '\0';
    // Only the part after the last separator decides about the ending: "C:\jdk.17\jvm" gets ".dll"
    // although a folder has a full stop, "jvm.dll" stays, and "jvm." becomes "jvm" with nothing
    // added.
    const std::size_t separator = lastSeparator(out, length);
    const char* last = separator == noSeparator ? out : out + separator + 1;
    if (length > 0 && out[length - 1] == '.')
        out[length - 1] = '\0';
    else if (std::strchr(last, '.') == nullptr)
        std::memcpy(out + length, ".dll", 5);
    // last differs from out exactly when a separator was found. The second test catches a drive
    // without one, as in "C:jvm.dll".
    return last != out || (out[0] != '\0' && out[1] == ':');
}

// The modules of the launcher's process when it loads the VM library: those
// every process has, and the launcher's imports. The launcher imports only
// libraries that Windows lists as known DLLs (and Wine supplies itself), so
// the copy in the system folder is the one loaded wherever there is one.
void recordLoadedModules(const LauncherImage& launcher, WindowsSearch& search)
{
    const char* always[] = {"ntdll.dll", "kernel32.dll", "kernelbase.dll"};
    // Indexes 0 to 2 are the fixed names and the launcher's imports follow, so i = 3 reads
    // imports.names[0].
    const int count = 3 + launcher.imports.count;
    for (int i = 0; i < count; ++i) {
        const char* name = i < 3 ? always[i] : launcher.imports.names[i - 3];
        char file[searchPathCapacity];
        // The folder, the backslash, the name and the terminator must fit, or snprintf would cut
        // the path and another file would be tested.
        bool inSystem = search.systemFolderKnown &&
                        std::strlen(search.systemFolder) + 1 + std::strlen(name) < sizeof file;
        if (inSystem) {
            std::snprintf(file, sizeof file, "%s\\%s", search.systemFolder, name);
            inSystem = imageOfMachine(file, search.machine);
        }
        // Without a fitting copy in the system folder the ordinary search decides, and it writes
        // its path into the same buffer. API sets, unusable files and names not found add no
        // module.
        SearchResult found = inSystem ? SearchResult::found : searchLibrary(search, name, file);
        if (found == SearchResult::found || found == SearchResult::known)
            addLoadedModule(search, name, file);
    }
}

// ok is only cleared here, never set, so an import failure found earlier survives both export
// reports.
void reportExport(const OpenPe& image, const char* name, bool& ok)
{
    char label[64];
    std::snprintf(label, sizeof label, "exports %s", name);
    switch (findPeExport(image.source, image.headers, name)) {
    case PeExport::found:
        reportFact(label, "yes");
        return;
    case PeExport::missing:
        reportFact(label, "no");
        break;
    case PeExport::noTable:
        reportFact(label, "no (the library has no export table)");
        break;
    case PeExport::unreadable:
        reportFact(label, "unknown: the export table cannot be read");
        break;
    }
    ok = false;
}

}  // namespace

// True means a readable PE image that is not a DLL. Only then are the launcher's fields filled, so
// after false they must not be used.
bool checkLauncherFile(const char* path, LauncherImage& launcher)
{
    reportHeading("Launcher");
    reportPath("file", path);
    static OpenPe image;
    if (!openImage(path, image)) {
        reportFact("problem", unopenedReason(path));
        return false;
    }
    bool program = false;
    if (image.read != PeRead::ok) {
        // The file did open, so the same source is read again as ELF. That tells a Linux launcher
        // apart from a file that is no program at all.
        ElfHeaders elf;
        bool linux = readElfHeaders(image.source, elf) == ElfRead::ok;
        reportFact("problem", linux ? "a Linux program: check it with the Linux build of this check"
                                    : peReadProblem(image));
    } else if (image.headers.dll) {
        reportFact("problem", "a library, not a program");
    } else {
        program = true;
        char width[64];
        describeWidth(image.headers, width);
        reportFact("width", width);
        reportFormatNote(image.headers);
        std::uint16_t subsystem = image.headers.subsystem;
        char other[32];
        std::snprintf(other, sizeof other, "%u", static_cast<unsigned>(subsystem));
        reportFact("subsystem", subsystem == peSubsystemGui   ? "windowed (GUI): no console"
                                : subsystem == peSubsystemCui ? "console (CUI)"
                                                              : other);
        // The check names the file in its own code page; the file beside it too.
        static wchar_t widePath[32768];
        // The length -1 has the terminator converted too. When the conversion fails the path is
        // emptied, because the static buffer could otherwise still hold text from an earlier call.
        if (MultiByteToWideChar(CP_ACP, 0, path, -1, widePath, 32768) <= 0)
            widePath[0] = L'\0';
        const LauncherManifest manifest = readLauncherManifest(image.source, image.headers, widePath);
        reportLauncherManifest(manifest);
        reportLauncherVersion(image.source, image.headers);
        launcher.codePageUtf8 = manifest.codePage == ManifestCodePage::utf8;
        launcher.machine = image.headers.machine;
        launcher.is64 = image.headers.plus;
        // An unreadable table does not refuse the launcher here. It counts as importing nothing,
        // and recordLoadedModules is left with its three fixed names.
        if (!readPeImports(image.source, image.headers, launcher.imports))
            launcher.imports.count = 0;
    }
    closeImage(image);
    return program;
}

bool checkVmLibrary(const LauncherImage& launcher, const char* configuredPath,
                    const char* launcherFolder, LoaderState& loader, CheckLimits& limits)
{
    reportHeading("VM library");
    reportPath("configured", configuredPath);
    // The order matters: recordLoadedModules reads the system folder from search and may search
    // itself, so search has to be prepared first. Both come before the VM is looked up, so that a
    // name the launcher has loaded already can be answered as such.
    prepareSearch(launcherFolder, launcher.machine, launcher.is64, loader.search);
    recordLoadedModules(launcher, loader.search);
    startFollowing(loader.followed, true, '\\');
    if (configuredPath[0] == '\0') {
        reportFact("problem", "an empty name, which LoadLibraryA does not load");
        return false;
    }
    static char resolved[libraryPathCapacity];
    // The kind found here also steers later steps: the hint about copies beside the VM needs a
    // bare name, the second load needs a path.
    loader.vmPathKind = resolveLibraryPath(configuredPath, launcherFolder, resolved);
    loader.runtimeSearch = false;
    char name[libraryNameCapacity];
    char* file = loader.vmFile;
    // A name with a path stands for one file, which must exist; a bare name goes through the
    // search. Both ways leave the full path in loader.vmFile, which all later steps use.
    if (libraryFileName(resolved, name)) {
        // The ANSI loader takes no path of MAX_PATH bytes or more.
        DWORD length = std::strlen(name) < MAX_PATH
                           ? GetFullPathNameA(name, sizeof loader.vmFile, file, nullptr)
                           : 0;
        // Zero covers both a name that is too long, which never reaches GetFullPathNameA, and a
        // failure of that call. A length of the buffer's size or more means that the result did
        // not fit. A name of 259 bytes is still passed on, one of 260 is not.
        if (length == 0 || length >= sizeof loader.vmFile) {
            reportFact("problem", "a path of 260 bytes or more, which LoadLibraryA does not take");
            return false;
        }
        reportPath("file", file);
        if (loader.vmPathKind == LibraryPathKind::inLauncherFolder)
            reportNote("(a relative path is taken in the launcher's folder only, never searched for)");
        PathKind kind = probePath(file);
        if (kind != PathKind::file) {
            reportFact("exists", kind == PathKind::folder ? "no: a folder" : "no");
            return false;
        }
        reportFact("exists", "yes");
    } else {
        reportValue("searched for", name);
        SearchResult result = searchLibrary(loader.search, name, file);
        switch (result) {
        case SearchResult::found:
            reportPath("file", file);
            break;
        case SearchResult::loaded:
        // These two go on to the checks of the image below, as a found file does; the other
        // results end the check.
        case SearchResult::known:
            reportPath("file", file);
            reportNote(result == SearchResult::loaded
                           ? "(a module the launcher has loaded already: the loader returns it)"
                           : "(a known DLL: the system's copy)");
            if (result == SearchResult::known)
                noteCheckLimit(limits, documentedOrder);
            break;
        case SearchResult::unusable:
            reportPath("file", file);
            reportFact("problem", loader.search.passesOverOtherWidth
                                      ? "no image, or of another width as every file of that name"
                                      : "the first file of that name is of another width or no image");
            return false;
        case SearchResult::apiSet:
        case SearchResult::missing:
            reportFact("file", "NOT FOUND in the launcher's folder, the system folders, "
                               "the current directory or PATH");
            return false;
        }
    }

    // The VM's own folder, for the hint on libraries that lie there.
    std::memcpy(loader.vmFolder, file, sizeof loader.vmFolder);
    // For C:\jdk\bin\server\jvm.dll the first cut gives C:\jdk\bin\server and the second
    // C:\jdk\bin. When there is nothing left to cut, the folder above is emptied so that it does
    // not repeat the VM's own.
    cutAtLastSeparator(loader.vmFolder);
    std::memcpy(loader.aboveVmFolder, loader.vmFolder, sizeof loader.aboveVmFolder);
    if (!cutAtLastSeparator(loader.aboveVmFolder))
        loader.aboveVmFolder[0] = '\0';
    if (!loader.search.systemFolderKnown)
        reportNote("(the system folder of a launcher of this width is out of this check's sight)");

    // Level 0 is the VM library. It stays open until both export lookups are done, since
    // checkImports and reportExport read from it.
    OpenPe& image = loader.levels[0].image;
    if (!openImage(file, image)) {
        reportFact("problem", "the file cannot be read");
        return false;
    }
    // Stays false for an unreadable image and for one of another machine: neither gets as far as
    // the import walk.
    bool ok = false;
    char width[64] = "";
    if (image.read == PeRead::ok)
        describeWidth(image.headers, width);
    if (image.read != PeRead::ok) {
        reportFact("problem", image.read == PeRead::notPe ? "no Windows library"
                                                          : peReadProblem(image));
    } else if (image.headers.machine != launcher.machine) {
        char text[160];
        std::snprintf(text, sizeof text, "%s, but the launcher is %s-bit: the loader refuses it",
                      width, launcher.is64 ? "64" : "32");
        reportFact("width", text);
    } else {
        char text[96];
        std::snprintf(text, sizeof text, "%s, as the launcher", width);
        reportFact("width", text);
        reportFormatNote(image.headers);
        // Only a note: an image without the DLL mark goes through the same import and export
        // checks.
        if (!image.headers.dll)
            reportNote("(a program, not a library)");
        char known[96];
        // With a count of zero the chosen text has no %d, and snprintf ignores the argument left
        // over.
        std::snprintf(known, sizeof known,
                      loader.search.known.count > 0
                          ? "%d, each taken from the system folder, as the loader's documentation says"
                          : "none listed by this system (as under Wine)",
                      loader.search.known.count);
        reportFact("known DLLs", known);
        reportNote("imports, each where the loader finds it, with any function missing there:");
        Walk walk = {loader, limits};
        ok = checkImports(walk, 0);
        if (!ok && loader.vmPathKind != LibraryPathKind::bareName) {
            if (runtimeFolderSearchAvailable()) {
                reportNote("that load fails; the launcher loads the VM once more, searching "
                           "the VM's folder, the launcher's, the folder above the VM's and "
                           "the system folder:");
                loader.runtimeSearch = true;
                // The second walk needs an empty record. Libraries left in it from the first could
                // make followNow turn them away, which followImport counts as success, and their
                // missing imports would go unnoticed.
                startFollowing(loader.followed, true, '\\');
                // Replaces the first result instead of being combined with it: one successful load
                // of the two is enough.
                ok = checkImports(walk, 0);
                loader.runtimeSearch = false;
            } else {
                reportNote("that load fails, and this system lacks AddDllDirectory for a second one");
            }
        }
        if (!ok)
            reportNote("a library the loader cannot find stops the load");
        // Both lookups run whatever the imports gave, so the report is complete even for a VM
        // library that would not load.
        reportExport(image, "JNI_CreateJavaVM", ok);
        reportExport(image, "JNI_GetDefaultJavaVMInitArgs", ok);
    }
    closeImage(image);
    return ok;
}

// Takes no result, because these gaps remain whether the check passed or failed.
void reportLoaderLimits()
{
    reportNote("whether the loader accepts the parts of the file not read here "
               "(section layout, relocations);");
    reportNote("whether the library's initialisation (DllMain) succeeds;");
    reportNote("libraries loaded later (delay-loaded or by the VM itself);");
}
