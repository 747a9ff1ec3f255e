// The few file operations that differ by platform. Paths are UTF-8 (on
// Windows turned into UTF-16 for the wide calls, so that a folder of any
// name works).
#pragma once

#include <cstddef>
#include <cstdint>

enum class FileRead { ok, missing, folder, empty, tooLarge, unreadable };

// The whole file into buffer; tooLarge when it holds capacity bytes or more.
FileRead readWholeFile(const char* path, std::uint8_t* buffer, std::size_t capacity,
                       std::size_t& size);

// Whether both paths name the same existing file.
bool sameFile(const char* a, const char* b);

// Writes the bytes to a new file beside path, then renames it over path, so
// that no reader ever sees half a file. On failure nothing is left behind
// and why holds the system's reason.
bool replaceFile(const char* path, const std::uint8_t* data, std::size_t size, char* why,
                 std::size_t whyCapacity);

// The file's own name: what follows the path's last separator.
const char* pathBaseName(const char* path);
