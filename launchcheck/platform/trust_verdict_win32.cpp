// WinVerifyTrust, as a user's double-click would have Windows judge the
// file, less the two parts that need a person or the network: no dialog
// (WTD_UI_NONE) and no revocation lookup (WTD_REVOKE_NONE). wintrust.dll is
// loaded here, at run time, so the check's imports stay those of every
// Windows.
#include "trust_verdict.h"

#include <windows.h>
#include <softpub.h>
#include <wintrust.h>

#include "platform/system_library_win32.h"

namespace {

// Authenticode's policy (softpub.h's WINTRUST_ACTION_GENERIC_VERIFY_V2).
const GUID authenticodePolicy = WINTRUST_ACTION_GENERIC_VERIFY_V2;

using VerifyTrust = LONG(WINAPI*)(HWND, GUID*, LPVOID);

// Codes are unsigned, as in TrustVerdict: a failure such as 0x800B0100 is negative as a LONG, and
// both sides must be converted alike to compare equal.
struct Named {
    unsigned long code;
    const char* name;
    const char* symbol;
};

// The # operator takes the argument as spelled, before expansion, so one entry yields both the
// constant's value and its name as text.
#define VERDICT(symbol, name) {static_cast<unsigned long>(symbol), name, #symbol}
constexpr Named verdicts[] = {
    VERDICT(ERROR_SUCCESS, "valid"),
    VERDICT(TRUST_E_NOSIGNATURE, "no signature"),
    VERDICT(TRUST_E_BAD_DIGEST, "bad digest"),
    VERDICT(CERT_E_UNTRUSTEDROOT, "untrusted root"),
    VERDICT(CERT_E_CHAINING, "untrusted root: the chain reaches no root it has"),
    VERDICT(CERT_E_EXPIRED, "expired certificate"),
    VERDICT(TRUST_E_EXPLICIT_DISTRUST, "explicitly distrusted"),
    VERDICT(TRUST_E_SUBJECT_NOT_TRUSTED, "not trusted"),
    VERDICT(TRUST_E_SUBJECT_FORM_UNKNOWN, "a file of no form it knows"),
    VERDICT(TRUST_E_PROVIDER_UNKNOWN, "no provider for the file"),
    VERDICT(TRUST_E_NO_SIGNER_CERT, "no signer's certificate"),
    VERDICT(TRUST_E_CERT_SIGNATURE, "a certificate's signature does not verify"),
    VERDICT(TRUST_E_BASIC_CONSTRAINTS, "a basic constraint of the chain broken"),
    VERDICT(TRUST_E_SYSTEM_ERROR, "a system error while verifying"),
    VERDICT(CRYPT_E_FILE_ERROR, "the file cannot be read"),
    VERDICT(CERT_E_WRONG_USAGE, "a certificate not meant for signing code"),
};
#undef VERDICT

// Wine's ntdll exports wine_get_version and the one in Windows does not, so the export alone tells
// them apart.
bool underWine()
{
    HMODULE ntdll = GetModuleHandleW(L"ntdll.dll");
    return ntdll != nullptr && GetProcAddress(ntdll, "wine_get_version") != nullptr;
}

}  // namespace

// Each early return leaves asked false, with wine already filled in. The static path buffer means
// that calls must not overlap.
TrustVerdict askTrustVerdict(const char* path)
{
    TrustVerdict verdict{false, underWine(), 0, "", nullptr};
    static wchar_t widePath[32768];
    if (MultiByteToWideChar(CP_ACP, 0, path, -1, widePath, 32768) <= 0)
        return verdict;
    HMODULE library = loadSystemLibrary(L"wintrust.dll");
    if (library == nullptr)
        return verdict;
    auto verify = reinterpret_cast<VerifyTrust>(
        reinterpret_cast<void*>(GetProcAddress(library, "WinVerifyTrust")));
    if (verify == nullptr)
        return verdict;
    WINTRUST_FILE_INFO file = {};
    file.cbStruct = sizeof file;
    file.pcwszFilePath = widePath;
    WINTRUST_DATA data = {};
    data.cbStruct = sizeof data;
    data.dwUIChoice = WTD_UI_NONE;
    data.fdwRevocationChecks = WTD_REVOKE_NONE;
    data.dwUnionChoice = WTD_CHOICE_FILE;
    data.pFile = &file;
    data.dwStateAction = WTD_STATEACTION_VERIFY;
    // The function takes a pointer to a GUID that is not const, so it gets a local copy of the
    // constant.
    GUID policy = authenticodePolicy;
    // INVALID_HANDLE_VALUE in place of a window tells WinVerifyTrust that no interactive user is
    // present.
    const LONG result = verify(static_cast<HWND>(INVALID_HANDLE_VALUE), &policy, &data);
    // The verify action leaves state attached to data, which is released only by a second call
    // with the same structure and the close action. The verdict is the first call's result, so the
    // second one's is not kept.
    data.dwStateAction = WTD_STATEACTION_CLOSE;
    verify(static_cast<HWND>(INVALID_HANDLE_VALUE), &policy, &data);
    verdict.asked = true;
    verdict.code = static_cast<unsigned long>(result);
    // A code that the table lacks keeps this name and a null symbol, with the number still in
    // code.
    verdict.name = "another verdict";
    for (const Named& known : verdicts) {
        if (known.code == verdict.code) {
            verdict.name = known.name;
            verdict.symbol = known.symbol;
        }
    }
    return verdict;
}
