/*
 * Creates, writes, copies and removes files and folders for tests whose paths outgrow the ANSI
 * limit. On Windows each path passes through wideText to a wide-character call, and a failure to
 * create, write or copy throws with the path in the message. Elsewhere the ordinary test helpers
 * and rm do the work. Removal passes over errors on both, so a destructor can call it.
 */
#include "long_paths.h"

#include <stdexcept>

#include "test_support.h"

#ifdef _WIN32
#include <windows.h>

void makeLongFolder(const std::string& path)
{
    // Makes only the last folder of the path: its parent must exist, and a folder already there
    // counts as failure.
    if (!CreateDirectoryW(wideText(path).c_str(), nullptr))
        throw std::runtime_error("cannot create " + path);
}

void writeLongFile(const std::string& path, const std::string& bytes)
{
    HANDLE file = CreateFileW(wideText(path).c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                              FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE)
        throw std::runtime_error("cannot write " + path);
    DWORD written = 0;
    BOOL ok = WriteFile(file, bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr);
    // Closed before the check, so that the throw below leaves no handle open.
    CloseHandle(file);
    if (!ok || written != bytes.size())
        throw std::runtime_error("cannot write " + path);
}

void copyLongFile(const std::string& from, const std::string& to)
{
    if (!CopyFileW(wideText(from).c_str(), wideText(to).c_str(), FALSE))
        throw std::runtime_error("cannot copy " + from + " to " + to);
}

void removeLongTree(const std::string& path)
{
    WIN32_FIND_DATAW entry;
    HANDLE find = FindFirstFileW(wideText(path + "\\*").c_str(), &entry);
    if (find != INVALID_HANDLE_VALUE) {
        do {
            std::wstring name = entry.cFileName;
            // Descending into these would loop on the folder itself and reach its parent's
            // contents.
            if (name == L"." || name == L"..")
                continue;
            std::string child = path + "\\" + utf8Text(name);
            if (entry.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)
                removeLongTree(child);
            else
                DeleteFileW(wideText(child).c_str());
        } while (FindNextFileW(find, &entry));
        FindClose(find);
    }
    // Takes only an empty folder, so the children go first.
    RemoveDirectoryW(wideText(path).c_str());
}

#else
#include <cstdlib>

void makeLongFolder(const std::string& path) { makeFolder(path); }
void writeLongFile(const std::string& path, const std::string& bytes) { writeFile(path, bytes); }
void copyLongFile(const std::string& from, const std::string& to) { copyFile(from, to); }

void removeLongTree(const std::string& path)
{
    // What is left behind goes with the scratch root at exit.
    std::string command = "rm -rf '" + path + "'";
    if (std::system(command.c_str()) != 0) {
    }
}
#endif
