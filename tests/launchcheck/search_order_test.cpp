// The Windows loader model read against the loader's documented order, in
// the parts Wine's loader cannot arbitrate: a module the process has loaded
// by that name comes first, then a known DLL's copy in the system folder,
// then the folders. Each row lays out a real application folder, gives the
// model its lists and asks it for one import; the system folder is the real
// one. Last, the known DLLs as the model reads them from a real registry key.
#include <gtest/gtest.h>

#include <windows.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "test_support.h"
#include "windows_search_order.h"

namespace {

enum class Where { application, system, loadedFile, none };

struct Row {
    const char* name;                 // the imported name
    std::vector<std::string> strays;  // files beside the application, no images
    std::vector<std::string> known;
    std::vector<std::string> loaded;  // each loaded from <application>\loaded
    SearchResult result;
    Where where;
    bool secondLoad = false;  // the launcher's second load, through its own folders
};

const Row rows[] = {
    {"psapi.dll", {"psapi.dll"}, {"psapi.dll"}, {}, SearchResult::known, Where::system},
    {"PSAPI.DLL", {"psapi.dll"}, {"psapi.dll"}, {}, SearchResult::known, Where::system},
    {"psapi.dll", {"psapi.dll"}, {}, {}, SearchResult::unusable, Where::application},
    {"msvcrt.dll", {"msvcrt.dll"}, {}, {"msvcrt.dll"}, SearchResult::loaded, Where::loadedFile},
    {"MSVCRT.dll", {"msvcrt.dll"}, {}, {"msvcrt.dll"}, SearchResult::loaded, Where::loadedFile},
    {"msvcrt.dll", {}, {"msvcrt.dll"}, {"msvcrt.dll"}, SearchResult::loaded, Where::loadedFile},
    // A known DLL the system folder lacks is searched for in the folders.
    {"nowhere_known.dll", {"nowhere_known.dll"}, {"nowhere_known.dll"}, {},
     SearchResult::unusable, Where::application},
    {"api-ms-win-core-synch-l1-2-0.dll", {}, {"api-ms-win-core-synch-l1-2-0.dll"},
     {"api-ms-win-core-synch-l1-2-0.dll"}, SearchResult::apiSet, Where::none},
    // The second load searches other folders, after the same two rules.
    {"psapi.dll", {"psapi.dll"}, {"psapi.dll"}, {}, SearchResult::known, Where::system, true},
    {"msvcrt.dll", {"msvcrt.dll"}, {}, {"msvcrt.dll"}, SearchResult::loaded, Where::loadedFile,
     true},
    {"psapi.dll", {"psapi.dll"}, {}, {}, SearchResult::unusable, Where::application, true},
};

std::uint16_t ownMachine()
{
    return sizeof(void*) == 8 ? 0x8664 : 0x014c;
}

std::string lowered(std::string text)
{
    for (char& c : text)
        c = static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
    return text;
}

TEST(SearchOrder, FollowsTheDocumentedOrder)
{
    int number = 0;
    for (const Row& row : rows) {
        SCOPED_TRACE(std::string(row.name) + ", row " + std::to_string(++number));
        std::string application = makeScratchFolder("search_order_" + std::to_string(number));
        std::string loadedFolder = joinPath(application, "loaded");
        makeFolder(loadedFolder);
        for (const std::string& stray : row.strays)
            writeFile(joinPath(application, stray), "not an image");

        static WindowsSearch search;
        prepareSearch(application.c_str(), ownMachine(), sizeof(void*) == 8, search);
        ASSERT_TRUE(search.systemFolderKnown);
        search.known.count = 0;
        for (const std::string& name : row.known)
            std::snprintf(search.known.names[search.known.count++], moduleNameCapacity, "%s",
                          name.c_str());
        for (const std::string& name : row.loaded)
            addLoadedModule(search, name.c_str(), joinPath(loadedFolder, name).c_str());

        char where[searchPathCapacity];
        SearchResult result =
            row.secondLoad ? searchRuntimeFolders(search, application.c_str(), application.c_str(),
                                                  row.name, where)
                           : searchLibrary(search, row.name, where);
        EXPECT_EQ(result, row.result);
        std::string expected;
        switch (row.where) {
        case Where::application:
            expected = joinPath(application, row.name);
            break;
        case Where::system:
            expected = std::string(search.systemFolder) + "\\" + row.name;
            break;
        case Where::loadedFile:
            expected = joinPath(loadedFolder, row.loaded[0]);
            break;
        case Where::none:
            break;
        }
        EXPECT_EQ(lowered(where), lowered(expected));
    }
}

// A key of this test's own, laid out as the system's: DLL names, a folder
// value (DllDirectory) and a value of another type; the names grow by what
// the listed DLLs import from the real system folder.
TEST(SearchOrder, ReadsTheKnownDllsFromTheRegistry)
{
    const char* keyPath = "Software\\launcher-tests\\KnownDLLs";
    HKEY key;
    ASSERT_EQ(RegCreateKeyExA(HKEY_CURRENT_USER, keyPath, 0, nullptr, 0, KEY_WRITE, nullptr, &key,
                              nullptr),
              ERROR_SUCCESS);
    struct Value {
        const char* name;
        const char* text;
    } values[] = {{"psapi", "psapi.dll"}, {"DllDirectory", "%SystemRoot%\\system32"}};
    for (const Value& value : values)
        RegSetValueExA(key, value.name, 0, REG_SZ, reinterpret_cast<const BYTE*>(value.text),
                       static_cast<DWORD>(std::strlen(value.text) + 1));
    DWORD number = 1;
    RegSetValueExA(key, "number", 0, REG_DWORD, reinterpret_cast<const BYTE*>(&number),
                   sizeof number);
    RegCloseKey(key);

    char system[MAX_PATH];
    ASSERT_GT(GetSystemDirectoryA(system, sizeof system), 0u);
    static KnownDlls known;
    ASSERT_TRUE(readKnownDlls(HKEY_CURRENT_USER, keyPath, system, known));
    std::vector<std::string> names;
    for (int i = 0; i < known.count; ++i)
        names.push_back(lowered(known.names[i]));
    auto has = [&names](const char* name) {
        return std::find(names.begin(), names.end(), name) != names.end();
    };
    EXPECT_TRUE(has("psapi.dll"));
    // What psapi.dll imports there (Wine's and Windows' alike: kernel32).
    EXPECT_TRUE(has("kernel32.dll"));
    for (const std::string& name : names)
        EXPECT_EQ(name.find_first_of("\\%"), std::string::npos) << name;

    RegDeleteKeyA(HKEY_CURRENT_USER, keyPath);
    EXPECT_FALSE(readKnownDlls(HKEY_CURRENT_USER, keyPath, system, known));
    EXPECT_EQ(known.count, 0);
}

}  // namespace
