// What the dictionary stand-in (dictionary_standin.cpp) records, read back by
// the tests that drive the bridge: one record per start and per message.
#pragma once

#include <windows.h>

#include <cstddef>
#include <string>
#include <vector>

struct LogRecord {
    std::string kind;          // "start" or "copydata"
    DWORD pid = 0;
    HWND window = nullptr;     // start
    std::string published;     // start
    std::string arguments;     // start: what WinMain was handed
    std::string image;         // start: the program file that ran
    unsigned long dwData = 0;  // copydata
    unsigned long cbData = 0;  // copydata
    std::string bytes;         // start: the command line; copydata: the word
};

// Whether any process publishes "Sorvik_ShareName" right now.
bool dictionaryMappingExists();

// The records of the log at logPath, in order; only those of kind when given.
std::vector<LogRecord> readStandinLog(const std::string& logPath, const std::string& kind = "");

// Bounded wait (10 s) for the count-th start record, counted from 1; a test
// failure and an empty record when it does not come.
LogRecord waitForStart(const std::string& logPath, std::size_t count);

// Starts program (a copy of the stand-in) in folder with "/publish:mode" and
// returns its start record, once its mapping is up.
LogRecord runStandin(const std::string& logPath, const std::string& program,
                     const std::string& mode, const std::string& folder);

// Closes every stand-in the log knows of, ending any that will not close.
void closeStandins(const std::string& logPath);
