// What the windowed launcher does with its failure once the launch is over,
// beyond the message it printed: on Windows a message box when its standard
// output goes nowhere (unless stamped off), elsewhere nothing. The build
// links one of the two implementations.
#pragma once

// Shows the launch's failure (failure_report.h) where the build does so;
// returns once the user has closed it, or at once.
void showFailureNotice();
