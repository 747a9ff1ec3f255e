// The plain build: the printed message, the debugger line and the exit
// status are all there is.
#include "failure_notice.h"

void showFailureNotice()
{
}
