// Windows: the check does not read the process's mappings there; the
// second start, with -Xshare:on, tells use from refusal.
#include "class_data_archive.h"

int archiveMapped(const char*)
{
    return -1;
}
