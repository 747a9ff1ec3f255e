// The few file operations making a class-data archive needs. One
// implementation file per platform.
#pragma once

// Whether the folder at path holds nothing (false when it cannot be read).
bool folderIsEmpty(const char* path);

// Puts the file at from in place of the one at to, in one step where the
// platform allows: a reader of to sees the old file or the new one, never a
// part. False when it cannot.
bool replaceFile(const char* from, const char* to);

// This process's id, which names its temporary files apart from another's.
unsigned long processNumber();
