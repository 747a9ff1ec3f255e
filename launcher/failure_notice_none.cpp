// Outside Windows the printed message and the exit status are all there is.
#include "failure_notice.h"

void showFailureNotice()
{
}
