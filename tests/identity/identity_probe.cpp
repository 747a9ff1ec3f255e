// Reads a Windows file's identity back the way Windows itself shows it: the
// version block through GetFileVersionInfoW and VerQueryValueW (what a
// file's Properties, Task Manager and the firewall prompt read), and the
// manifest through FindResourceW and LoadResource.
//
//   identity_probe FILE [MANIFEST_COPY]
// prints, as UTF-8 lines:
//   version block: none                     or
//   file version: A.B.C.D / product version: A.B.C.D / file type: N /
//   translation: LLLL CCCC / one "Key: [value]" line per string
//   manifest: none                          or   manifest: N bytes
// and writes the manifest's bytes to MANIFEST_COPY when there is one.
// Paths of the Linux file system are taken through Wine's drive Z:.
#include <windows.h>
#include <fcntl.h>
#include <io.h>

#include <cstdio>
#include <string>
#include <vector>

namespace {

const wchar_t* const stringKeys[] = {
    L"CompanyName",      L"FileDescription", L"FileVersion", L"InternalName",
    L"LegalCopyright",   L"OriginalFilename", L"ProductName", L"ProductVersion",
};

std::string utf8(const wchar_t* text, int length)
{
    if (length == 0)
        return "";
    const int bytes = WideCharToMultiByte(CP_UTF8, 0, text, length, nullptr, 0, nullptr, nullptr);
    std::string result(static_cast<size_t>(bytes), '\0');
    WideCharToMultiByte(CP_UTF8, 0, text, length, &result[0], bytes, nullptr, nullptr);
    return result;
}

std::wstring nativePath(const std::wstring& path)
{
    if (path.empty() || path[0] != L'/')
        return path;
    std::wstring native = L"Z:" + path;
    for (wchar_t& c : native) {
        if (c == L'/')
            c = L'\\';
    }
    return native;
}

std::string version(DWORD high, DWORD low)
{
    char text[64];
    std::snprintf(text, sizeof text, "%u.%u.%u.%u", unsigned{HIWORD(high)}, unsigned{LOWORD(high)},
                  unsigned{HIWORD(low)}, unsigned{LOWORD(low)});
    return text;
}

std::string versionBlock(const std::wstring& file)
{
    DWORD ignored = 0;
    const DWORD size = GetFileVersionInfoSizeW(file.c_str(), &ignored);
    if (size == 0)
        return "version block: none\n";
    std::vector<unsigned char> block(size);
    if (!GetFileVersionInfoW(file.c_str(), 0, size, block.data()))
        return "version block: GetFileVersionInfoW failed\n";

    std::string report;
    VS_FIXEDFILEINFO* fixed = nullptr;
    UINT length = 0;
    if (!VerQueryValueW(block.data(), L"\\", reinterpret_cast<void**>(&fixed), &length) ||
        length < sizeof *fixed || fixed->dwSignature != 0xFEEF04BD)
        return "version block: no fixed file information\n";
    report += "file version: " + version(fixed->dwFileVersionMS, fixed->dwFileVersionLS) + "\n";
    report += "product version: " + version(fixed->dwProductVersionMS, fixed->dwProductVersionLS) + "\n";
    report += "file type: " + std::to_string(fixed->dwFileType) + "\n";

    WORD* translation = nullptr;
    if (!VerQueryValueW(block.data(), L"\\VarFileInfo\\Translation",
                        reinterpret_cast<void**>(&translation), &length) ||
        length < 4)
        return report + "translation: none\n";
    wchar_t table[16];
    _snwprintf(table, 16, L"%04x%04x", translation[0], translation[1]);
    table[15] = L'\0';
    report += "translation: " + utf8(table, 4) + " " + utf8(table + 4, 4) + "\n";

    for (const wchar_t* key : stringKeys) {
        const std::wstring query = std::wstring(L"\\StringFileInfo\\") + table + L"\\" + key;
        wchar_t* value = nullptr;
        const std::string name = utf8(key, lstrlenW(key));
        if (!VerQueryValueW(block.data(), query.c_str(), reinterpret_cast<void**>(&value), &length)) {
            report += name + ": <absent>\n";
            continue;
        }
        // The length counts the terminating NUL where there is one.
        int characters = static_cast<int>(length);
        while (characters > 0 && value[characters - 1] == L'\0')
            --characters;
        report += name + ": [" + utf8(value, characters) + "]\n";
    }
    return report;
}

std::string manifest(const std::wstring& file, const wchar_t* copy)
{
    HMODULE image = LoadLibraryExW(file.c_str(), nullptr,
                                   LOAD_LIBRARY_AS_DATAFILE | LOAD_LIBRARY_AS_IMAGE_RESOURCE);
    if (image == nullptr)
        return "manifest: the file does not load as data\n";
    std::string report = "manifest: none\n";
    HRSRC found = FindResourceW(image, MAKEINTRESOURCEW(1), MAKEINTRESOURCEW(24));
    if (found != nullptr) {
        const DWORD size = SizeofResource(image, found);
        HGLOBAL loaded = LoadResource(image, found);
        const void* bytes = loaded != nullptr ? LockResource(loaded) : nullptr;
        if (bytes == nullptr) {
            report = "manifest: LoadResource failed\n";
        } else {
            report = "manifest: " + std::to_string(size) + " bytes\n";
            if (copy != nullptr) {
                FILE* out = _wfopen(nativePath(copy).c_str(), L"wb");
                if (out == nullptr || std::fwrite(bytes, 1, size, out) != size)
                    report += "manifest copy: not written\n";
                if (out != nullptr)
                    std::fclose(out);
            }
        }
    }
    FreeLibrary(image);
    return report;
}

}  // namespace

int main()
{
    int count = 0;
    wchar_t** arguments = CommandLineToArgvW(GetCommandLineW(), &count);
    if (arguments == nullptr || count < 2 || count > 3) {
        std::fputs("usage: identity_probe FILE [MANIFEST_COPY]\n", stderr);
        return 2;
    }
    const std::wstring file = nativePath(arguments[1]);
    const std::string report = versionBlock(file) + manifest(file, count == 3 ? arguments[2] : nullptr);
    _setmode(_fileno(stdout), _O_BINARY);
    std::fwrite(report.data(), 1, report.size(), stdout);
    return 0;
}
