// The environment variables through which the VM takes options besides the
// launcher's own: the dry run's child runs without them (an agent named
// there would run its premain in the check), and the report names each.
#pragma once

// How many there are; their names by index. Constant.
int environmentOptionCount();
const char* environmentOptionName(int index);

// Why the dry run leaves them out. Constant.
const char* environmentOptionReason();
