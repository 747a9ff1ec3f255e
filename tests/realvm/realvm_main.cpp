// The real-VM tests' entry point. --vm=PATH names the VM library; an empty
// one means no VM was configured, and the run ends as a skip (status 77,
// which CTest is told to read so) without running any case.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>

#include "shipped_folder.h"

int main(int argc, char** argv)
{
    ::testing::InitGoogleTest(&argc, argv);
    const char* vm = nullptr;
    for (int i = 1; i < argc; ++i) {
        if (std::strncmp(argv[i], "--vm=", 5) == 0)
            vm = argv[i] + 5;
    }
    if (vm == nullptr || *vm == '\0') {
        std::printf("skipped: no real Windows VM configured; "
                    "give WINDOWS_TEST_VM=DIR (DIR/win32/jvm.dll, DIR/win64/jvm.dll)\n");
        return 77;
    }
    setTestVm(vm);
    return RUN_ALL_TESTS();
}
