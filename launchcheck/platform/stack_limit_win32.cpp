/*
 * Answers unknown and zeroes bytes, without asking the system anything.
 */
#include "stack_limit.h"

StackLimit shellStackLimit(unsigned long long& bytes)
{
    bytes = 0;
    return StackLimit::unknown;
}
