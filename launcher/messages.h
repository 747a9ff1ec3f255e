// Every text the launcher prints, in one place: scripts and support staff
// match on them byte for byte, so they never change casually.
#pragma once

namespace msg {
constexpr char currentDirectory[] = "Current directory: %s\n";
constexpr char cannotLoadArguments[] = "Can not load jvm arguments from %s\n";
constexpr char cannotLoadLibrary[] = "Can not load jvm library from: %s\n";
// The blank before the line feed is part of the established text.
constexpr char cannotCreateJvm[] = "Can not create jvm \n";
constexpr char callMainFailed[] = "Call main class failed\n";
// Printed after the VM's own account of the exception and the shutdown.
// The VM's own words, on the error stream, when a thread's uncaught-exception
// handler throws: the exception's class and the thread's name.
// In three pieces around the two names, each printed whole however long:
// "\nException: CLASS thrown from the UncaughtExceptionHandler in thread \"NAME\"\n"
constexpr char handlerThrewBeforeClass[] = "\nException: ";
constexpr char handlerThrewBeforeThread[] = " thrown from the UncaughtExceptionHandler in thread \"";
constexpr char handlerThrewAfterThread[] = "\"\n";
constexpr char mainThrew[] = "the application's main ended with an exception\n";
// The windowed launcher's box, beside the status-1 line, for a file the
// launcher found but could not read a key from.
constexpr char configurationLabel[] = "Configuration file";
constexpr char savedAsUtf16[] =
    "saved as UTF-16: its NUL bytes end the text, so no key is found; save it as ANSI or UTF-8 text";
// A fault nothing in the process handled: its code and where it happened,
// the module's file name or, outside every module, the address.
constexpr char faultedInModule[] = "The launch faulted: exception 0x%08lX in %s\n";
constexpr char faultedOutsideModules[] =
    "The launch faulted: exception 0x%08lX at 0x%p, outside every module\n";
// Main's thread gone with no fault reported, as a stack overflow that left
// no room for any handler ends it; the status is that fault's code.
constexpr char mainThreadVanished[] =
    "The launch faulted: main's thread ended with no fault reported, as a stack overflow "
    "without room to report it ends it (exception 0x%08lX)\n";
}  // namespace msg
