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
constexpr char mainThrew[] = "the application's main ended with an exception\n";
}  // namespace msg
