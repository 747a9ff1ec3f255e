// Windows: the launcher's version block (resource 16, id 1), as its
// Properties, Task Manager and the firewall prompt show it.
#pragma once

#include "byte_source.h"
#include "pe_imports.h"

// The fixed versions and each text of the block, in the launcher's part of
// the report, the texts as UTF-8; nothing for a launcher without one.
void reportLauncherVersion(const ByteSource& source, const PeHeaders& headers);
