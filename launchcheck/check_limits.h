// The check's own limits met on the way (a buffer, a depth). What lies
// beyond one is not known before the VM runs: the prediction never rests on
// it, and the report lists each limit met among its unknowns.
#pragma once

constexpr int maxLimitNotes = 16;

struct CheckLimits {
    int count;
    const char* notes[maxLimitNotes];  // the check's own words, static texts
};

// Records a limit met; a text already recorded is not recorded again.
void noteCheckLimit(CheckLimits& limits, const char* note);

// One line for each limit met.
void reportCheckLimits(const CheckLimits& limits);
