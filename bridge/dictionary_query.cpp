// The native method behind the application's dictionary action.
//
// The window is looked up before either array is touched and the hand-off
// happens after both are copied: inside a critical region the VM may stall
// its other threads, so nothing there waits on the platform.
#include <jni.h>

#include "command_line.h"
#include "dictionary_hand_off.h"
#include "dictionary_window.h"
#include "peer_check.h"

#include <cstring>

namespace {

// Copies the array's length bytes to the start of buffer; false when the VM
// yields no address for them.
bool copyArrayBytes(JNIEnv* env, jbyteArray array, jsize length, char* buffer)
{
    void* bytes = env->GetPrimitiveArrayCritical(array, nullptr);
    if (bytes == nullptr)
        return false;
    std::memcpy(buffer, bytes, static_cast<size_t>(length));
    env->ReleasePrimitiveArrayCritical(array, bytes, 0);
    return true;
}

}  // namespace

// Yields BringWindowToTop's value when the word went to a running dictionary,
// WinExec's when it was started, and 0 when the inputs cannot be handed on.
extern "C" JNIEXPORT jint JNICALL
Java_org_tessal_pageloom2_ui_impl_actions_QuerySorvikAction_win32QuerySorvik(
    JNIEnv* env, jobject, jbyteArray programArray, jbyteArray wordArray)
{
    if (programArray == nullptr || wordArray == nullptr)
        return 0;
    const jsize programLength = env->GetArrayLength(programArray);
    const jsize wordLength = env->GetArrayLength(wordArray);
    if (!fitsTextBuffer(programLength) || !fitsTextBuffer(wordLength))
        return 0;

    HWND window = findDictionaryWindow();

    char program[kTextBufferCapacity];
    char word[kTextBufferCapacity];
    std::memset(program, 0, sizeof program);
    std::memset(word, 0, sizeof word);
    if (!copyArrayBytes(env, programArray, programLength, program))
        return 0;
    if (!copyArrayBytes(env, wordArray, wordLength, word))
        return 0;

    if (window != nullptr && isDictionaryWindow(window, program))
        return handWordToWindow(window, word, static_cast<DWORD>(wordLength));
    return startDictionary(program, word, sizeof program);
}
