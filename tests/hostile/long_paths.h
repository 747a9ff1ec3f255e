// Files and folders at paths longer than the 260 characters that the ANSI
// file calls of Windows take; on Linux the ordinary calls reach that far.
#pragma once

#include <string>

void makeLongFolder(const std::string& path);
void writeLongFile(const std::string& path, const std::string& bytes);
void copyLongFile(const std::string& from, const std::string& to);
// Removes a folder and everything in it, as far as it can; never throws.
void removeLongTree(const std::string& path);
