/*
 * Reads this process's soft stack limit with getrlimit; bytes holds a size only when the result is
 * StackLimit::bytes, and is zero otherwise.
 */
#include "stack_limit.h"

#include <sys/resource.h>

StackLimit shellStackLimit(unsigned long long& bytes)
{
    bytes = 0;
    struct rlimit limit;
    if (getrlimit(RLIMIT_STACK, &limit) != 0)
        return StackLimit::unknown;
    if (limit.rlim_cur == RLIM_INFINITY)
        return StackLimit::unlimited;
    bytes = static_cast<unsigned long long>(limit.rlim_cur);
    return StackLimit::bytes;
}
