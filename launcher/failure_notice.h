// What the windowed build does with its failure once the launch is over,
// beyond the message it printed: nothing, or, built with the failure
// dialog, a message box when its standard output goes nowhere. The build
// links one of the two implementations.
#pragma once

// Shows the launch's failure (failure_report.h) where the build does so;
// returns once the user has closed it, or at once.
void showFailureNotice();
