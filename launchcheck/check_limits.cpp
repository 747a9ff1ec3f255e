/*
 * Gathers distinct notes in a fixed array, keeping pointers and dropping new ones once it is full,
 * then reports them in order.
 */
#include "check_limits.h"

#include <cstring>

#include "report.h"

void noteCheckLimit(CheckLimits& limits, const char* note)
{
    for (int i = 0; i < limits.count; ++i) {
        if (std::strcmp(limits.notes[i], note) == 0)
            return;
    }
    if (limits.count < maxLimitNotes)
        limits.notes[limits.count++] = note;
}

void reportCheckLimits(const CheckLimits& limits)
{
    for (int i = 0; i < limits.count; ++i)
        reportNote(limits.notes[i]);
}
