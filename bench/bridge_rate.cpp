// Queries per second through the bridge DLL under Wine, each against its
// floor in interleaved blocks:
//   message channel: the dictionary stand-in running; the bridge's export
//     against the calls every query must make (open and map the mapping,
//     read it, unmap, close, send, raise) with no check of the peer, and
//     against a bare SendMessageA of the same WM_COPYDATA to the same window;
//   start channel: no dictionary running, the program a short-lived one; the
//     export against a bare WinExec of the same command line.
//
//   bridge_rate DLL STANDIN_EXE QUICK_EXE ROUNDS BLOCK
// prints: LABEL SECONDS_PER_BLOCK_MEDIAN QUERIES_PER_SECOND
#define _JNI_IMPLEMENTATION_
#include <jni.h>
#include <windows.h>

#include "median.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace {

struct FakeArray {
    jsize length;
    const char* bytes;
};

jsize JNICALL arrayLength(JNIEnv*, jarray array)
{
    return reinterpret_cast<FakeArray*>(array)->length;
}

void* JNICALL arrayCritical(JNIEnv*, jarray array, jboolean*)
{
    return const_cast<char*>(reinterpret_cast<FakeArray*>(array)->bytes);
}

void JNICALL releaseCritical(JNIEnv*, jarray, void*, jint) {}

typedef jint(JNICALL* QueryFunction)(JNIEnv*, jobject, jbyteArray, jbyteArray);

double now()
{
    LARGE_INTEGER frequency, counter;
    QueryPerformanceFrequency(&frequency);
    QueryPerformanceCounter(&counter);
    return static_cast<double>(counter.QuadPart) / static_cast<double>(frequency.QuadPart);
}

// The mapping read exactly as the bridge makes it: the whole view, four
// bytes, widened by sign extension.
HWND publishedWindow()
{
    HANDLE mapping = OpenFileMappingA(FILE_MAP_READ, FALSE, "Sorvik_ShareName");
    if (mapping == nullptr)
        return nullptr;
    void* view = MapViewOfFile(mapping, FILE_MAP_READ, 0, 0, 0);
    HWND window = nullptr;
    if (view != nullptr) {
        std::int32_t value;
        std::memcpy(&value, view, sizeof value);
        window = reinterpret_cast<HWND>(static_cast<std::intptr_t>(value));
        UnmapViewOfFile(view);
    }
    CloseHandle(mapping);
    return window;
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc != 6) {
        std::fprintf(stderr, "usage: bridge_rate DLL STANDIN_EXE QUICK_EXE ROUNDS BLOCK\n");
        return 64;
    }
    int rounds = std::atoi(argv[4]);
    int block = std::atoi(argv[5]);
    HMODULE dll = LoadLibraryA(argv[1]);
    QueryFunction query = dll ? reinterpret_cast<QueryFunction>(reinterpret_cast<void*>(GetProcAddress(
                                    dll, "Java_org_tessal_pageloom2_ui_impl_actions_QuerySorvikAction_win32QuerySorvik")))
                              : nullptr;
    if (query == nullptr) {
        std::fprintf(stderr, "bridge_rate: no export in %s\n", argv[1]);
        return 1;
    }
    JNINativeInterface_ functions = {};
    functions.GetArrayLength = arrayLength;
    functions.GetPrimitiveArrayCritical = arrayCritical;
    functions.ReleasePrimitiveArrayCritical = releaseCritical;
    JNIEnv env;
    env.functions = &functions;

    // Message channel: a running stand-in publishing its window.
    if (publishedWindow() != nullptr) {
        std::fprintf(stderr, "bridge_rate: a dictionary program is already published\n");
        return 1;
    }
    std::string line = std::string("\"") + argv[2] + "\"";
    STARTUPINFOA startup = {};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION process = {};
    if (!CreateProcessA(argv[2], &line[0], nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup,
                        &process)) {
        std::fprintf(stderr, "bridge_rate: cannot start %s\n", argv[2]);
        return 1;
    }
    // A fresh prefix takes many seconds over its first window; a stand-in
    // that ends has nothing more to publish.
    HWND window = nullptr;
    bool ended = false;
    for (int i = 0; i < 12000 && window == nullptr && !ended; ++i) {
        ended = WaitForSingleObject(process.hProcess, 10) == WAIT_OBJECT_0;
        window = publishedWindow();
    }
    if (window == nullptr) {
        DWORD status = 0;
        GetExitCodeProcess(process.hProcess, &status);
        if (ended)
            std::fprintf(stderr, "bridge_rate: the stand-in ended with status %lu and published no window\n",
                         static_cast<unsigned long>(status));
        else
            std::fprintf(stderr, "bridge_rate: the stand-in published no window within 120 s\n");
        TerminateProcess(process.hProcess, 1);
        return 1;
    }
    const char word[] = "benchmark";
    FakeArray program = {static_cast<jsize>(std::strlen(argv[2])), argv[2]};
    FakeArray wordArray = {static_cast<jsize>(sizeof word - 1), word};
    char wordCopy[300] = {};
    std::memcpy(wordCopy, word, sizeof word - 1);
    COPYDATASTRUCT record = {0, sizeof word - 1, wordCopy};
    std::vector<double> bridgeTimes, bareTimes, handOffTimes;
    for (int round = 0; round <= rounds; ++round) {
        double start = now();
        for (int i = 0; i < block; ++i)
            query(&env, nullptr, reinterpret_cast<jbyteArray>(&program),
                  reinterpret_cast<jbyteArray>(&wordArray));
        double middle = now();
        for (int i = 0; i < block; ++i)
            SendMessageA(window, WM_COPYDATA, 0, reinterpret_cast<LPARAM>(&record));
        double end = now();
        // What every query needs at least: the mapping read, the message, the raise.
        for (int i = 0; i < block; ++i) {
            HWND found = publishedWindow();
            SendMessageA(found, WM_COPYDATA, 0, reinterpret_cast<LPARAM>(&record));
            BringWindowToTop(found);
        }
        double last = now();
        if (round > 0) {  // the first round warms up
            bridgeTimes.push_back(middle - start);
            bareTimes.push_back(end - middle);
            handOffTimes.push_back(last - end);
        }
    }
    PostMessageA(window, WM_CLOSE, 0, 0);
    WaitForSingleObject(process.hProcess, 10000);
    CloseHandle(process.hThread);
    CloseHandle(process.hProcess);
    std::printf("message-bridge %.6f %.0f\n", median(bridgeTimes), block / median(bridgeTimes));
    std::printf("message-bare %.6f %.0f\n", median(bareTimes), block / median(bareTimes));
    std::printf("message-handoff %.6f %.0f\n", median(handOffTimes), block / median(handOffTimes));

    // Start channel: nothing published; the started program ends at once.
    for (int i = 0; i < 300 && publishedWindow() != nullptr; ++i)
        Sleep(10);
    FakeArray quick = {static_cast<jsize>(std::strlen(argv[3])), argv[3]};
    std::string command = std::string(argv[3]) + " " + word;
    int startBlock = block / 10 > 0 ? block / 10 : 1;
    std::vector<double> startTimes, execTimes;
    for (int round = 0; round <= rounds; ++round) {
        double start = now();
        for (int i = 0; i < startBlock; ++i)
            query(&env, nullptr, reinterpret_cast<jbyteArray>(&quick),
                  reinterpret_cast<jbyteArray>(&wordArray));
        double middle = now();
        for (int i = 0; i < startBlock; ++i)
            WinExec(command.c_str(), SW_SHOW);
        double end = now();
        if (round > 0) {
            startTimes.push_back(middle - start);
            execTimes.push_back(end - middle);
        }
    }
    std::printf("start-bridge %.6f %.0f\n", median(startTimes), startBlock / median(startTimes));
    std::printf("start-bare %.6f %.0f\n", median(execTimes), startBlock / median(execTimes));
    return 0;
}
