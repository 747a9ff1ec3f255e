// The bridge DLL as the VM drives it, against the stand-in dictionary program.
//
// Each case: copy the stand-in into a scratch folder as d.exe (the dictionary)
// and o.exe (some other program), start the ones the case needs, then load
// the DLL, look the export up by its plain name and call it the stdcall way
// through a JNIEnv whose table holds only the three array functions. What the
// dictionary received or was started with is read back from the stand-ins' log.
#include <gtest/gtest.h>

#include <jni.h>
#include <windows.h>

#include "standin_log.h"
#include "test_support.h"

#include <cctype>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

namespace {

constexpr char kExportName[] =
    "Java_org_tessal_pageloom2_ui_impl_actions_QuerySorvikAction_win32QuerySorvik";
constexpr char kShareName[] = "Sorvik_ShareName";

using QueryFunction = jint(JNICALL*)(JNIEnv*, jobject, jbyteArray, jbyteArray);

// A fault in the DLL (a read past an array, a call through an empty JNI
// entry) ends the run at once with its address, instead of in Wine's debugger.
LONG WINAPI reportFault(EXCEPTION_POINTERS* fault)
{
    std::fprintf(stderr, "fault %08lx at %p reading or writing %p\n",
                 fault->ExceptionRecord->ExceptionCode, fault->ExceptionRecord->ExceptionAddress,
                 reinterpret_cast<void*>(fault->ExceptionRecord->ExceptionInformation[1]));
    std::fflush(stderr);
    ExitProcess(3);
}

const bool g_faultsReported = (SetUnhandledExceptionFilter(reportFault), true);

// ---- the VM's side ----------------------------------------------------------

struct FakeArray {
    std::string bytes;
    bool criticalFails = false;
};

struct Event {
    enum Kind { Length, Get, Release } kind;
    const FakeArray* array;
    bool askedIsCopy;
    jint mode;
    bool sameAddress;
    bool operator==(const Event& other) const
    {
        return kind == other.kind && array == other.array;
    }
};

std::ostream& operator<<(std::ostream& out, const Event& event)
{
    static const char* names[] = {"GetArrayLength", "GetPrimitiveArrayCritical",
                                  "ReleasePrimitiveArrayCritical"};
    return out << names[event.kind] << "(" << event.array << ")";
}

// The environment handed to the DLL; the fake functions find their VM
// through it, since the JNIEnv is its first member.
struct FakeVm {
    JNIEnv env;
    JNINativeInterface_ table;
    std::vector<Event> events;
    int openRegions = 0;
    bool overlapped = false;
    bool unknownArray = false;
    std::vector<const FakeArray*> known;
    // Runs once, inside the first critical region.
    std::function<void()> insideFirstRegion;
    // The array bytes sit at the end of a page followed by an inaccessible
    // one, so a read past an array's length faults at once.
    char* pages = nullptr;
    char* region = nullptr;
    const FakeArray* regionArray = nullptr;
};

FakeVm* vmOf(JNIEnv* env)
{
    return reinterpret_cast<FakeVm*>(env);
}

const FakeArray* arrayOf(FakeVm* vm, jarray array)
{
    const FakeArray* fake = reinterpret_cast<const FakeArray*>(array);
    bool found = false;
    for (const FakeArray* known : vm->known)
        found = found || known == fake;
    if (!found)
        vm->unknownArray = true;
    return fake;
}

jsize JNICALL fakeGetArrayLength(JNIEnv* env, jarray array)
{
    FakeVm* vm = vmOf(env);
    const FakeArray* fake = arrayOf(vm, array);
    vm->events.push_back({Event::Length, fake, false, 0, true});
    return static_cast<jsize>(fake->bytes.size());
}

void* JNICALL fakeGetPrimitiveArrayCritical(JNIEnv* env, jarray array, jboolean* isCopy)
{
    FakeVm* vm = vmOf(env);
    const FakeArray* fake = arrayOf(vm, array);
    vm->events.push_back({Event::Get, fake, isCopy != nullptr, 0, true});
    if (vm->openRegions > 0)
        vm->overlapped = true;
    if (fake->criticalFails)
        return nullptr;
    ++vm->openRegions;
    if (vm->insideFirstRegion) {
        vm->insideFirstRegion();
        vm->insideFirstRegion = nullptr;
    }
    const DWORD page = 4096;
    vm->pages = static_cast<char*>(VirtualAlloc(nullptr, 2 * page, MEM_COMMIT, PAGE_READWRITE));
    DWORD old = 0;
    VirtualProtect(vm->pages + page, page, PAGE_NOACCESS, &old);
    vm->region = vm->pages + page - fake->bytes.size();
    fake->bytes.copy(vm->region, fake->bytes.size());
    vm->regionArray = fake;
    return vm->region;
}

void JNICALL fakeReleasePrimitiveArrayCritical(JNIEnv* env, jarray array, void* address,
                                               jint mode)
{
    FakeVm* vm = vmOf(env);
    const FakeArray* fake = arrayOf(vm, array);
    const bool same = address == vm->region && fake == vm->regionArray;
    vm->events.push_back({Event::Release, fake, false, mode, same});
    if (vm->region != nullptr && std::string(vm->region, fake->bytes.size()) != fake->bytes)
        ADD_FAILURE() << "the bridge wrote into the array";
    --vm->openRegions;
    if (vm->pages != nullptr)
        VirtualFree(vm->pages, 0, MEM_RELEASE);
    vm->pages = vm->region = nullptr;
    vm->regionArray = nullptr;
}

QueryFunction bridgeQuery()
{
    static QueryFunction query = [] {
        HMODULE module = LoadLibraryW(wideText(buildTreePath(BRIDGE_DLL)).c_str());
        if (module == nullptr)
            return QueryFunction(nullptr);
        return reinterpret_cast<QueryFunction>(
            reinterpret_cast<void*>(GetProcAddress(module, kExportName)));
    }();
    return query;
}

#if defined(__i386__)
// Calls the export with the arguments pushed right to left and reports how
// far the stack pointer moved: a stdcall callee pops its 16 bytes itself.
jint callStdcall(QueryFunction function, JNIEnv* env, jbyteArray program, jbyteArray word,
                 int* stackDrift)
{
    jint result;
    std::uintptr_t before, after;
    asm volatile(
        "movl %%esp, %1\n\t"
        "pushl %6\n\t"
        "pushl %5\n\t"
        "pushl $0\n\t"
        "pushl %4\n\t"
        "call *%3\n\t"
        "movl %%esp, %2\n\t"
        "movl %1, %%esp\n\t"
        : "=a"(result), "=&S"(before), "=&D"(after)
        : "b"(function), "m"(env), "m"(program), "m"(word)
        : "ecx", "edx", "memory", "cc");
    *stackDrift = static_cast<int>(before - after);
    return result;
}
#else
// x64 has one calling convention, and the caller owns the stack.
jint callStdcall(QueryFunction function, JNIEnv* env, jbyteArray program, jbyteArray word,
                 int* stackDrift)
{
    *stackDrift = 0;
    return function(env, nullptr, program, word);
}
#endif

struct QueryResult {
    jint value = -1;
    std::vector<Event> events;
};

// Plays the VM for one call; nullptr for an array means a null reference.
QueryResult query(FakeArray* program, FakeArray* word,
                  std::function<void()> insideFirstRegion = nullptr)
{
    QueryFunction function = bridgeQuery();
    EXPECT_NE(function, nullptr) << "no export " << kExportName;
    if (function == nullptr)
        return {};
    FakeVm vm{};
    vm.table.GetArrayLength = fakeGetArrayLength;
    vm.table.GetPrimitiveArrayCritical = fakeGetPrimitiveArrayCritical;
    vm.table.ReleasePrimitiveArrayCritical = fakeReleasePrimitiveArrayCritical;
    vm.env.functions = &vm.table;
    vm.known = {program, word};
    vm.insideFirstRegion = std::move(insideFirstRegion);
    int drift = -1;
    QueryResult result;
    result.value = callStdcall(function, &vm.env, reinterpret_cast<jbyteArray>(program),
                               reinterpret_cast<jbyteArray>(word), &drift);
    result.events = vm.events;
    EXPECT_EQ(drift, 0) << "the export does not clean its own arguments off the stack";
    EXPECT_FALSE(vm.overlapped) << "two critical regions were open at once";
    EXPECT_EQ(vm.openRegions, 0) << "a critical region was left open";
    EXPECT_FALSE(vm.unknownArray) << "a JNI call got an array it was never given";
    for (const Event& event : vm.events) {
        EXPECT_FALSE(event.askedIsCopy) << event;
        EXPECT_EQ(event.mode, 0) << event;
        EXPECT_TRUE(event.sameAddress) << event << " released another address";
    }
    return result;
}

// The full conversation with the VM: both lengths, then one region after the other.
std::vector<Event> fullCopy(const FakeArray* program, const FakeArray* word)
{
    return {{Event::Length, program, false, 0, true}, {Event::Length, word, false, 0, true},
            {Event::Get, program, false, 0, true},    {Event::Release, program, false, 0, true},
            {Event::Get, word, false, 0, true},       {Event::Release, word, false, 0, true}};
}

// ---- the dictionary's side ---------------------------------------------------

std::string describe(const std::string& bytes)
{
    std::string text;
    for (unsigned char c : bytes) {
        if (c >= 0x20 && c < 0x7f) {
            text += static_cast<char>(c);
        } else {
            char escaped[8];
            std::snprintf(escaped, sizeof escaped, "\\x%02x", c);
            text += escaped;
        }
    }
    return text;
}

// The dictionary stand-in of this build, or the one BRIDGE_DICTIONARY_STANDIN
// names (a build-tree path): a stand-in of the other width shows that the
// two widths understand each other's mapping.
std::string dictionaryStandin()
{
    // Read wide: a checkout folder's name may hold letters the ANSI code page lacks.
    const wchar_t* other = _wgetenv(L"BRIDGE_DICTIONARY_STANDIN");
    return buildTreePath(other != nullptr && *other != L'\0' ? utf8Text(other) : STANDIN_EXE);
}

class BridgeQuery : public ::testing::Test {
protected:
    std::string folder, logPath, dictionary, other;

    void SetUp() override
    {
        ASSERT_NE(bridgeQuery(), nullptr) << "cannot load " << BRIDGE_DLL << " or find "
                                          << kExportName;
        folder = makeScratchFolder(
            std::string("b-") + ::testing::UnitTest::GetInstance()->current_test_info()->name());
        logPath = joinPath(folder, "log");
        dictionary = joinPath(folder, "d.exe");
        other = joinPath(folder, "o.exe");
        // The cases without blanks expect the line unquoted.
        ASSERT_EQ(folder.find_first_of(" \t\""), std::string::npos) << folder;
        copyFile(dictionaryStandin(), dictionary);
        copyFile(dictionaryStandin(), other);
        SetEnvironmentVariableA("SORVIK_STANDIN_LOG", logPath.c_str());
        closeAbandonedStandins();
        ASSERT_FALSE(mappingExists()) << "a mapping of an earlier run is still there";
    }

    void TearDown() override
    {
        closeStandins();
        EXPECT_FALSE(mappingExists()) << "the mapping outlived its stand-ins";
    }

    // A copy of the dictionary as d.exe in a new subfolder of that name.
    std::string placeDictionary(const std::string& folderName) const
    {
        const std::string home = joinPath(folder, folderName);
        makeFolder(home);
        const std::string program = joinPath(home, "d.exe");
        copyFile(dictionaryStandin(), program);
        return program;
    }

    // The same in a subfolder named start and filled up with 'l', so that the
    // path is length bytes long.
    std::string placeDictionaryAt(const std::string& start, size_t length) const
    {
        const size_t fixed = joinPath(joinPath(folder, start), "d.exe").size();
        EXPECT_LE(fixed, length);
        return placeDictionary(start + std::string(length - fixed, 'l'));
    }

    // Stand-ins of a run that died: only the tests' stand-ins use this class.
    static void closeAbandonedStandins()
    {
        for (int tries = 0; tries < 100; ++tries) {
            HWND window = FindWindowA("SorvikStandin", nullptr);
            if (window == nullptr && !mappingExists())
                return;
            if (window != nullptr)
                PostMessageA(window, WM_CLOSE, 0, 0);
            Sleep(20);
        }
    }

    static bool mappingExists() { return dictionaryMappingExists(); }

    std::vector<LogRecord> log() const { return readStandinLog(logPath); }

    std::vector<LogRecord> records(const std::string& kind) const
    {
        return readStandinLog(logPath, kind);
    }

    LogRecord waitForStart(size_t count) const { return ::waitForStart(logPath, count); }

    LogRecord runStandin(const std::string& program, const std::string& mode)
    {
        return ::runStandin(logPath, program, mode, folder);
    }

    void closeStandins()
    {
        ::closeStandins(logPath);
        DeleteFileA(logPath.c_str());
    }
};

FakeArray text(const std::string& bytes)
{
    FakeArray array;
    array.bytes = bytes;
    return array;
}

std::string lowerCase(std::string text)
{
    for (char& c : text)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return text;
}

std::string padded(const std::string& path, size_t length)
{
    return path + std::string(length - path.size(), ' ');
}

// ---- cases ---------------------------------------------------------------------

// The desktop's windows, top first, as one snapshot. Other tests' programs
// on the rig's desktop create windows meanwhile, and each new one goes on
// top, hidden or not (with the hidden IME window Wine gives each thread
// that makes one), so only the order of the two windows a case compares is
// the case's own.
BOOL CALLBACK listWindow(HWND window, LPARAM parameter)
{
    reinterpret_cast<std::vector<HWND>*>(parameter)->push_back(window);
    return TRUE;
}

std::string describeWindow(HWND window)
{
    char className[64] = {};
    GetClassNameA(window, className, sizeof className);
    DWORD owner = 0;
    GetWindowThreadProcessId(window, &owner);
    return std::string(className) + " of process " + std::to_string(owner) +
           (IsWindowVisible(window) ? ", visible" : ", hidden");
}

::testing::AssertionResult isAbove(HWND upper, HWND lower)
{
    std::vector<HWND> order;
    EnumWindows(listWindow, reinterpret_cast<LPARAM>(&order));
    std::string seen;
    for (HWND window : order) {
        if (window == upper)
            return ::testing::AssertionSuccess();
        if (window == lower)
            return ::testing::AssertionFailure() << "below it, after: " << (seen.empty() ? "none" : seen);
        if (!seen.empty())
            seen += "; ";
        seen += describeWindow(window);
    }
    return ::testing::AssertionFailure() << "neither window is on the desktop";
}

// Puts the cover on top of the dictionary and waits until it stays there.
// A raise of the dictionary finishes in its own process, after the call
// that asked for it has returned (the activation that comes with it is
// handled there when the display reports it), so under load the last
// case's raise may still land on top of a cover put up just now.
::testing::AssertionResult coverStaysAbove(HWND cover, HWND dictionary)
{
    int steady = 0;
    for (int tries = 0; tries < 200 && steady < 3; ++tries) {
        if (!isAbove(cover, dictionary)) {
            steady = 0;
            SetWindowPos(cover, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
        } else {
            ++steady;
        }
        MSG message;
        while (PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE))
            DispatchMessageA(&message);
        Sleep(20);
    }
    return isAbove(cover, dictionary);
}

TEST_F(BridgeQuery, RunningDictionaryGetsTheWordsBytesAndIsRaised)
{
    const LogRecord running = runStandin(dictionary, "window");
    ASSERT_NE(running.window, nullptr);

    std::string upper = dictionary;
    for (char& c : upper)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    const std::string dotted = joinPath(joinPath(folder, "."), "d.exe");
    const std::string word299(299, 'w');

    struct Row {
        const char* name;
        std::string program;
        std::string word;
    } rows[] = {
        {"plain word", dictionary, "hello"},
        {"empty word", dictionary, ""},
        {"last byte zero, counted and sent", dictionary, std::string("abc\0", 4)},
        {"zero inside, every byte sent", dictionary, std::string("ab\0cd", 5)},
        {"blanks and quotes", dictionary, "big \"red\"  dog"},
        {"bytes above 0x7f, unconverted", dictionary, "\xe9t\xe9\xff\x80"},
        {"299-byte word, too long for a command line", dictionary, word299},
        {"program path cut at its zero byte", dictionary + std::string("\0junk", 5), "x"},
        {"program named in other case", upper, "case"},
        {"program named through a dot folder", dotted, "dot"},
        {"program quoted by the caller", "\"" + dictionary + "\"", "quoted"},
    };

    HWND cover = CreateWindowExA(0, "STATIC", "cover", WS_OVERLAPPED | WS_VISIBLE, 0, 0, 300, 200,
                                 nullptr, nullptr, nullptr, nullptr);
    size_t delivered = 0;
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        ASSERT_TRUE(coverStaysAbove(cover, running.window));
        FakeArray program = text(row.program);
        FakeArray word = text(row.word);

        QueryResult result = query(&program, &word);

        EXPECT_EQ(result.value, TRUE) << "not BringWindowToTop's value";
        EXPECT_TRUE(isAbove(running.window, cover)) << "the dictionary was not raised";
        EXPECT_EQ(result.events, fullCopy(&program, &word));
        // SendMessageA returns only after the window handled it: no waiting.
        std::vector<LogRecord> received = records("copydata");
        ASSERT_EQ(received.size(), ++delivered);
        const LogRecord& got = received.back();
        EXPECT_EQ(got.pid, running.pid);
        EXPECT_EQ(got.dwData, 0u);
        EXPECT_EQ(got.cbData, row.word.size());
        EXPECT_EQ(describe(got.bytes), describe(row.word));
    }
    DestroyWindow(cover);
    Sleep(500);
    EXPECT_EQ(records("start").size(), 1u) << "a query started the program as well";
}

// The process settings a start searches by, changed for one case and put back.
class SearchSettings {
public:
    SearchSettings() : path_(variable("PATH")), folder_(currentFolder()) {}
    ~SearchSettings()
    {
        SetEnvironmentVariableA("PATH", path_.c_str());
        SetEnvironmentVariableA("NoDefaultCurrentDirectoryInExePath", nullptr);
        SetCurrentDirectoryW(folder_.c_str());
    }
    void appendToPath(const std::vector<std::string>& folders) const
    {
        std::string path = path_;
        for (const std::string& folder : folders)
            path += ";" + folder;
        SetEnvironmentVariableA("PATH", path.c_str());
    }

private:
    static std::string variable(const char* name)
    {
        char value[32767];
        const DWORD length = GetEnvironmentVariableA(name, value, sizeof value);
        return std::string(value, length < sizeof value ? length : 0);
    }
    // Wide: the test starts in its build folder, whose name the code page
    // may lack.
    static std::wstring currentFolder()
    {
        wchar_t folder[MAX_PATH];
        const DWORD length = GetCurrentDirectoryW(MAX_PATH, folder);
        return std::wstring(folder, length < MAX_PATH ? length : 0);
    }
    std::string path_;
    std::wstring folder_;
};

TEST_F(BridgeQuery, TheWindowIsTrustedWhenItsProgramIsTheFileTheStartLineWouldRun)
{
    // d.exe in five places.
    const std::string onPath = joinPath(folder, "onpath");
    const std::string later = joinPath(folder, "later");
    const std::string here = joinPath(folder, "here");
    placeDictionary("onpath");
    placeDictionary("later");
    placeDictionary("here");
    const std::string blanked = placeDictionary("my dict");
    const std::string bare = joinPath(folder, "d");
    auto in = [](const std::string& where) { return joinPath(where, "d.exe"); };

    struct Row {
        const char* name;
        std::string program;               // what the caller passes
        std::string runs;                  // the program whose window is published
        std::vector<std::string> path;     // folders appended to PATH
        std::string current;               // the current folder, "" unchanged
        bool noCurrentFolder;              // NoDefaultCurrentDirectoryInExePath set
        std::string starts;                // "" trusted; else the file the start runs,
                                           // or "-" when it finds none
    };
    const Row rows[] = {
        {"without .exe", bare, dictionary, {}, "", false, ""},
        {"without .exe, quoted by the caller", "\"" + bare + "\"", dictionary, {}, "", false, ""},
        {"quoted by the caller, arguments of its own after it", "\"" + dictionary + "\" /x",
         dictionary, {}, "", false, ""},
        {"a blank in the path, without .exe", blanked.substr(0, blanked.size() - 4), blanked, {},
         "", false, ""},
        {"bare name on PATH", "d.exe", in(onPath), {onPath}, "", false, ""},
        {"bare name without .exe on PATH", "d", in(onPath), {onPath}, "", false, ""},
        {"bare name on PATH, quoted by the caller", "\"d\"", in(onPath), {onPath}, "", false, ""},
        {"bare name in the current folder, before PATH", "d", in(here), {onPath}, here, false,
         ""},
        {"relative to the current folder", ".\\d", in(here), {}, here, false, ""},
        {"bare name on PATH, the current folder left out", "d", in(onPath), {onPath}, here, true,
         ""},
        {"impostor: the same name later on PATH", "d", in(later), {onPath, later}, "", false,
         in(onPath)},
        {"impostor: on PATH, but the current folder comes first", "d", in(onPath), {onPath}, here,
         false, in(here)},
        {"impostor: the current folder, left out", "d", in(here), {onPath}, here, true,
         in(onPath)},
        {"impostor: the name found nowhere", "dd", in(onPath), {onPath}, "", false, "-"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        SearchSettings settings;
        settings.appendToPath(row.path);
        if (!row.current.empty()) {
            ASSERT_TRUE(SetCurrentDirectoryA(row.current.c_str()));
        }
        if (row.noCurrentFolder)
            SetEnvironmentVariableA("NoDefaultCurrentDirectoryInExePath", "1");
        const LogRecord running = runStandin(row.runs, "window");
        ASSERT_EQ(lowerCase(running.image), lowerCase(row.runs));
        const bool trusted = row.starts.empty();

        FakeArray program = text(row.program);
        for (const char* said : {"first", "second"}) {
            FakeArray word = text(said);
            const jint value = query(&program, &word).value;
            if (!trusted) {
                if (row.starts == "-") {
                    EXPECT_LE(value, 31) << "WinExec found a file";
                } else {
                    EXPECT_GT(value, 31) << "not a successful WinExec's value";
                }
                break;
            }
            EXPECT_EQ(value, TRUE) << said;
        }
        std::vector<LogRecord> received = records("copydata");
        if (trusted) {
            std::vector<std::string> got;
            for (const LogRecord& record : received)
                got.push_back(std::to_string(record.pid) + " " + record.bytes);
            const std::string pid = std::to_string(running.pid);
            EXPECT_EQ(got, (std::vector<std::string>{pid + " first", pid + " second"}));
            Sleep(500);
            EXPECT_EQ(records("start").size(), 1u) << "a query started the program as well";
        } else {
            EXPECT_TRUE(received.empty()) << "the impostor got the word";
            if (row.starts != "-") {
                const LogRecord started = waitForStart(2);
                EXPECT_EQ(lowerCase(started.image), lowerCase(row.starts));
                EXPECT_NE(started.pid, running.pid);
            }
        }
        closeStandins();
    }
}

// A mapping of the dictionary's name made with SEC_RESERVE, two pages long,
// the running dictionary's window handle at the start of each page it commits.
// On Windows a read of a page never committed faults; Wine hands out zeros
// there, so what shows here is the result, not the fault the check avoids.
HANDLE publishReserved(HWND window, bool commitFirst, bool commitSecond)
{
    SYSTEM_INFO system;
    GetSystemInfo(&system);
    const DWORD page = system.dwPageSize;
    HANDLE mapping = CreateFileMappingA(INVALID_HANDLE_VALUE, nullptr,
                                        PAGE_READWRITE | SEC_RESERVE, 0, 2 * page, kShareName);
    if (mapping == nullptr)
        return nullptr;
    char* view = static_cast<char*>(MapViewOfFile(mapping, FILE_MAP_WRITE, 0, 0, 0));
    const std::uint32_t handle =
        static_cast<std::uint32_t>(reinterpret_cast<std::uintptr_t>(window));
    const bool commits[] = {commitFirst, commitSecond};
    for (DWORD index = 0; index < 2; ++index) {
        char* at = view + index * page;
        if (commits[index] && VirtualAlloc(at, page, MEM_COMMIT, PAGE_READWRITE) != nullptr)
            std::memcpy(at, &handle, sizeof handle);
    }
    MEMORY_BASIC_INFORMATION first;
    VirtualQuery(view, &first, sizeof first);
    EXPECT_EQ(first.State, commitFirst ? static_cast<DWORD>(MEM_COMMIT)
                                       : static_cast<DWORD>(MEM_RESERVE));
    UnmapViewOfFile(view);
    return mapping;
}

TEST_F(BridgeQuery, AHandleOnAPageNeverCommittedIsNoWindow)
{
    // The dictionary runs without a mapping of its own; the test publishes one.
    const LogRecord running = runStandin(dictionary, "none");
    struct Row {
        const char* name;
        bool commitFirst, commitSecond;
        bool handedOver;
    } rows[] = {
        {"nothing committed", false, false, false},
        {"only the second page committed", false, true, false},
        {"the first page committed", true, false, true},
    };
    size_t delivered = 0;
    size_t started = 1;
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        HANDLE mapping = publishReserved(running.window, row.commitFirst, row.commitSecond);
        ASSERT_NE(mapping, nullptr);
        FakeArray program = text(dictionary);
        // A started dictionary must not publish into the test's mapping.
        FakeArray word = text("w /publish:none");

        const jint value = query(&program, &word).value;
        CloseHandle(mapping);

        if (row.handedOver) {
            EXPECT_EQ(value, TRUE);
            ++delivered;
        } else {
            EXPECT_GT(value, 31) << "not a successful WinExec's value";
            const LogRecord start = waitForStart(++started);
            EXPECT_EQ(describe(start.bytes), describe(dictionary + " w /publish:none"));
        }
        std::vector<LogRecord> received = records("copydata");
        ASSERT_EQ(received.size(), delivered);
        if (row.handedOver) {
            EXPECT_EQ(received.back().pid, running.pid);
        }
    }
}

TEST_F(BridgeQuery, WithoutATrustedWindowTheProgramStartsWithTheExactLine)
{
    struct Row {
        const char* name;
        const char* peer;  // "" for none, else "d:MODE" or "o:MODE"
        std::string program;
        std::string word;
        std::string line;
    };
    const std::string d = dictionary;
    const std::string quotedD = "\"" + d + "\"";
    // Lines of 499 characters from paths of 230 bytes (Wine starts nothing
    // from a longer one), and from a 299-byte path the caller quoted itself.
    const std::string plainLong = placeDictionaryAt("long", 230);
    const std::string blankLong = placeDictionaryAt("long dict ", 230);
    const std::string quotedLong = padded(quotedD, 299);
    const std::string blanked = placeDictionary("my dict");
    const Row rows[] = {
        {"no mapping", "", d, "hello", d + " hello"},
        {"mapping holds 0", "d:0", d, "hello", d + " hello"},
        {"mapping names no live window", "d:dead", d, "hello", d + " hello"},
        {"mapping names another program's window", "o:window", d, "hello", d + " hello"},
        {"another program's window, path quoted by the caller", "o:window", quotedD, "hello",
         quotedD + " hello"},
        {"empty word", "", d, "", d + " "},
        {"last byte zero", "", d, std::string("abc\0", 4), d + " abc"},
        {"zero inside the word", "", d, std::string("ab\0cd", 5), d + " ab"},
        {"zero inside the program path", "", d + std::string("\0 zz", 4), "w", d + " w"},
        {"blanks and quotes unquoted", "", d, "big \"red\"  dog ", d + " big \"red\"  dog "},
        {"bytes above 0x7f", "", d, "\xe9t\xe9", d + " \xe9t\xe9"},
        {"230-byte path, 499-character line", "", plainLong, std::string(268, 'q'),
         plainLong + " " + std::string(268, 'q')},
        {"path with a blank, quoted", "", blanked, "w", "\"" + blanked + "\" w"},
        {"quotes counted, 499-character line", "", blankLong, std::string(266, 'q'),
         "\"" + blankLong + "\" " + std::string(266, 'q')},
        {"path quoted by the caller", "", quotedD, "w", quotedD + " w"},
        {"path with a blank quoted by the caller", "", "\"" + blanked + "\"", "w",
         "\"" + blanked + "\" w"},
        {"299-byte path quoted by the caller, 499-character line", "", quotedLong,
         std::string(199, 'q'), quotedLong + " " + std::string(199, 'q')},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        LogRecord peer;
        std::string peerChoice = row.peer;
        if (!peerChoice.empty())
            peer = runStandin(peerChoice[0] == 'd' ? dictionary : other, peerChoice.substr(2));
        const size_t startsBefore = records("start").size();
        FakeArray program = text(row.program);
        FakeArray word = text(row.word);

        QueryResult result = query(&program, &word);

        EXPECT_GT(result.value, 31) << "not a successful WinExec's value";
        EXPECT_EQ(result.events, fullCopy(&program, &word));
        const LogRecord started = waitForStart(startsBefore + 1);
        EXPECT_EQ(describe(started.bytes), describe(row.line));
        EXPECT_NE(started.pid, peer.pid);
        EXPECT_TRUE(records("copydata").empty()) << "an untrusted window got the word";
        closeStandins();
    }
}

TEST_F(BridgeQuery, APathWithABlankOrTabIsQuotedSoAPlantedProgramNeverRuns)
{
    // Unquoted, "<folder>\my dict\d.exe" and "<folder>\my<tab>d.exe" are
    // first tried as "<folder>\my.exe", where another program waits.
    const std::string blanked = placeDictionary("my dict");
    const std::string tabbed = joinPath(folder, "my\td.exe");
    const std::string planted = joinPath(folder, "my.exe");
    copyFile(dictionaryStandin(), planted);
    auto ranPlanted = [&] {
        for (const LogRecord& start : records("start")) {
            if (lowerCase(start.image) == lowerCase(planted))
                return true;
        }
        return false;
    };
    const std::string said = "big \"red\"  dog ";
    FakeArray word = text(said);

    // What the dictionary's start-up code made of the word, its path unquoted.
    FakeArray plainProgram = text(dictionary);
    ASSERT_GT(query(&plainProgram, &word).value, 31);
    const std::string before = waitForStart(1).arguments;
    EXPECT_EQ(describe(before), describe(said));
    closeStandins();

    FakeArray program = text(blanked);
    EXPECT_GT(query(&program, &word).value, 31);
    const LogRecord started = waitForStart(1);
    EXPECT_EQ(describe(started.bytes), describe("\"" + blanked + "\" " + said));
    EXPECT_EQ(lowerCase(started.image), lowerCase(blanked));
    EXPECT_EQ(describe(started.arguments), describe(before));
    // The started dictionary is trusted by the path with the blank, quoted
    // by the caller or not.
    FakeArray next = text("next");
    FakeArray quoted = text("\"" + blanked + "\"");
    EXPECT_EQ(query(&program, &next).value, TRUE);
    EXPECT_EQ(query(&quoted, &next).value, TRUE);
    std::vector<LogRecord> received = records("copydata");
    ASSERT_EQ(received.size(), 2u);
    EXPECT_EQ(received[0].pid, started.pid);
    EXPECT_EQ(received[1].pid, started.pid);
    EXPECT_FALSE(ranPlanted()) << "the planted program ran";
    closeStandins();

    // No file has a tab in its name: the quoted line starts nothing.
    FakeArray tabProgram = text(tabbed);
    EXPECT_LE(query(&tabProgram, &word).value, 31);
    Sleep(1500);
    EXPECT_FALSE(ranPlanted()) << "the planted program ran";
    EXPECT_EQ(records("start").size(), 0u);
}

TEST_F(BridgeQuery, AFailedStartHandsBackWinExecsValue)
{
    const std::string missing = joinPath(folder, "missing.exe");
    const std::string line = missing + " w";
    const UINT expected = WinExec(line.c_str(), SW_SHOW);
    ASSERT_LE(expected, 31u);
    FakeArray program = text(missing);
    FakeArray word = text("w");
    EXPECT_EQ(query(&program, &word).value, static_cast<jint>(expected));
}

TEST_F(BridgeQuery, InputsThatCannotBeHandedOnSendAndStartNothing)
{
    const std::string d = dictionary;
    struct Row {
        const char* name;
        bool nullProgram, nullWord;
        std::string program, word;
        bool programFails, wordFails;
        size_t eventCount;  // how far into the full conversation the call gets
        bool startOnly;     // a limit of the start channel alone
    };
    const Row rows[] = {
        {"null program", true, false, "", "w", false, false, 0, false},
        {"null word", false, true, d, "", false, false, 0, false},
        {"both null", true, true, "", "", false, false, 0, false},
        {"300-byte program", false, false, padded(d, 300), "w", false, false, 2, false},
        {"300-byte word", false, false, d, std::string(300, 'w'), false, false, 2, false},
        {"no address for the program", false, false, d, "w", true, false, 3, false},
        {"no address for the word", false, false, d, "w", false, true, 5, false},
        {"500-character line", false, false, placeDictionaryAt("long", 230),
         std::string(269, 'q'), false, false, 6, true},
        {"500-character line with the quotes", false, false,
         placeDictionaryAt("long dict ", 230), std::string(267, 'q'), false, false, 6, true},
        {"500-character line, path quoted by the caller", false, false,
         padded("\"" + d + "\"", 299), std::string(200, 'q'), false, false, 6, true},
    };
    for (bool dictionaryRunning : {true, false}) {
        SCOPED_TRACE(dictionaryRunning ? "dictionary running" : "dictionary not running");
        if (dictionaryRunning)
            runStandin(dictionary, "window");
        for (const Row& row : rows) {
            if (row.startOnly && dictionaryRunning)
                continue;
            SCOPED_TRACE(row.name);
            FakeArray program = text(row.program);
            FakeArray word = text(row.word);
            program.criticalFails = row.programFails;
            word.criticalFails = row.wordFails;

            QueryResult result = query(row.nullProgram ? nullptr : &program,
                                       row.nullWord ? nullptr : &word);

            EXPECT_EQ(result.value, 0);
            std::vector<Event> expected = fullCopy(&program, &word);
            expected.resize(row.eventCount);
            EXPECT_EQ(result.events, expected);
            EXPECT_TRUE(records("copydata").empty()) << "a word was sent";
        }
        // A start would show within this time; one wait covers every row.
        Sleep(1500);
        EXPECT_EQ(records("start").size(), dictionaryRunning ? 1u : 0u) << "a program started";
        closeStandins();
    }
}

TEST_F(BridgeQuery, PublishingTheMappingBetweenQueriesSwitchesTheChannel)
{
    FakeArray program = text(dictionary);
    FakeArray first = text("first");
    EXPECT_GT(query(&program, &first).value, 31);
    const LogRecord started = waitForStart(1);
    EXPECT_EQ(describe(started.bytes), describe(dictionary + " first"));
    EXPECT_NE(started.published, "none") << "the started program did not publish";

    FakeArray second = text("second");
    EXPECT_EQ(query(&program, &second).value, TRUE);
    std::vector<LogRecord> received = records("copydata");
    ASSERT_EQ(received.size(), 1u);
    EXPECT_EQ(received[0].pid, started.pid);
    EXPECT_EQ(received[0].bytes, "second");
    Sleep(500);
    EXPECT_EQ(records("start").size(), 1u);
}

TEST_F(BridgeQuery, TheWindowIsLookedUpBeforeTheArraysAreTouched)
{
    // The dictionary runs but has not published yet; its mapping appears while
    // the bridge is inside its first critical region, too late for this query.
    const LogRecord running = runStandin(dictionary, "none");
    HANDLE mapping = nullptr;
    auto publish = [&] {
        mapping = CreateFileMappingA(INVALID_HANDLE_VALUE, nullptr, PAGE_READWRITE, 0, 64,
                                     kShareName);
        void* view = MapViewOfFile(mapping, FILE_MAP_WRITE, 0, 0, 0);
        std::uint32_t handle = static_cast<std::uint32_t>(
            reinterpret_cast<std::uintptr_t>(running.window));
        std::memcpy(view, &handle, sizeof handle);
        UnmapViewOfFile(view);
    };
    FakeArray program = text(dictionary);
    FakeArray word = text("late");

    EXPECT_GT(query(&program, &word, publish).value, 31);
    ASSERT_NE(mapping, nullptr);
    EXPECT_EQ(describe(waitForStart(2).bytes), describe(dictionary + " late"));
    EXPECT_TRUE(records("copydata").empty());
    CloseHandle(mapping);
}

}  // namespace

namespace {

// Whether the ANSI code page holds every letter of a UTF-8 text, and its
// bytes there.
bool ansiHolds(const std::string& utf8, std::string& bytes)
{
    const std::wstring wide = wideText(utf8);
    char out[MAX_PATH * 2];
    BOOL lost = FALSE;
    const int written = WideCharToMultiByte(CP_ACP, WC_NO_BEST_FIT_CHARS, wide.c_str(), -1, out,
                                            sizeof out, nullptr, &lost);
    if (written <= 0 || lost)
        return false;
    bytes = out;
    return true;
}

TEST_F(BridgeQuery, ALookAlikeOrAPrefixOfTheNamedProgramGetsNothing)
{
    // The named dictionary, present but not running, and impostors whose
    // paths read like it: a full-width D (U+FF24), which best-fit turns
    // into D, and paths that are a strict prefix of it or that it is one of.
    const std::string dict = placeDictionary("Dict");
    const std::string lookAlikeFolder = joinPath(folder, "\xEF\xBC\xA4ict");
    makeFolderUtf8(folder, "\xEF\xBC\xA4ict");
    const std::string lookAlike = joinPath(lookAlikeFolder, "d.exe");
    copyFile(dictionaryStandin(), lookAlike);
    const std::string shorter = joinPath(joinPath(folder, "Dict"), "d");
    copyFile(dictionaryStandin(), shorter);
    const std::string longer = dict + ".exe";
    copyFile(dictionaryStandin(), longer);
    const std::string shortName = joinPath(joinPath(folder, "Dict"), "d.ex");
    copyFile(dictionaryStandin(), shortName);

    struct Row {
        const char* name;
        std::string runs;   // the impostor, UTF-8
        std::string named;  // what the caller passes
    } rows[] = {
        {"full-width look-alike folder", lookAlike, dict},
        {"impostor's path a strict prefix of the named one", shorter, dict},
        {"impostor's path a strict prefix, its extension cut short", shortName, dict},
        {"the named path a strict prefix of the impostor's", longer, dict},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        const LogRecord impostor = runStandin(row.runs, "window");
        ASSERT_NE(impostor.window, nullptr);
        FakeArray program = text(row.named);
        FakeArray word = text("secret-word");

        EXPECT_GT(query(&program, &word).value, 31) << "not a successful WinExec's value";

        EXPECT_TRUE(records("copydata").empty()) << "the impostor got the word";
        const LogRecord started = waitForStart(2);
        EXPECT_EQ(lowerCase(started.image), lowerCase(row.named));
        EXPECT_NE(started.pid, impostor.pid);
        closeStandins();
    }
}

TEST_F(BridgeQuery, ADictionaryInAFolderOutsideTheCodePageGetsEveryWord)
{
    // 日本 in UTF-8: outside code page 1252, inside 932.
    const std::string home = "\xE6\x97\xA5\xE6\x9C\xAC";
    const std::string shortFolder = makeFolderUtf8(folder, home);
    const std::string longProgram = joinPath(joinPath(folder, home), "d.exe");
    copyFile(dictionaryStandin(), longProgram);
    std::vector<std::pair<const char*, std::string>> names = {
        {"named in its short form", joinPath(shortFolder, "d.exe")}};
    std::string longBytes;
    if (ansiHolds(longProgram, longBytes))
        names.push_back({"named in its long form, which the code page holds", longBytes});

    for (const auto& name : names) {
        SCOPED_TRACE(name.first);
        // Started by its long name, as a user starts it.
        const LogRecord running = runStandin(longProgram, "window");
        ASSERT_NE(running.window, nullptr);
        FakeArray program = text(name.second);
        for (const char* said : {"first", "second"}) {
            FakeArray word = text(said);
            EXPECT_EQ(query(&program, &word).value, TRUE) << said;
        }
        std::vector<LogRecord> received = records("copydata");
        ASSERT_EQ(received.size(), 2u);
        EXPECT_EQ(received[0].pid, running.pid);
        EXPECT_EQ(received[1].pid, running.pid);
        EXPECT_EQ(received[1].bytes, "second");
        Sleep(500);
        EXPECT_EQ(records("start").size(), 1u) << "a query started a second copy";
        closeStandins();
    }
}

}  // namespace
