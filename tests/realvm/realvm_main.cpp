// The real-VM tests' entry point. --vm=PATH names the VM library; an empty
// one means no VM was configured, and the run ends as a skip (status 77,
// which CTest is told to read so) without running any case.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "shipped_folder.h"
#include "test_support.h"

int main(int argc, char** argv)
{
    ::testing::InitGoogleTest(&argc, argv);
    // The path as given, whatever the folder's letters.
    std::string vm;
    for (const std::string& argument : utf8Arguments()) {
        if (argument.compare(0, 5, "--vm=") == 0)
            vm = argument.substr(5);
    }
    if (vm.empty()) {
        std::printf("skipped: no real Windows VM configured; "
                    "give WINDOWS_TEST_VM=DIR (DIR/win32/jvm.dll, DIR/win64/jvm.dll)\n");
        return 77;
    }
    setTestVm(vm);
    return RUN_ALL_TESTS();
}
