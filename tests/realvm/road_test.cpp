#include <gtest/gtest.h>
TEST(RealVmRoad, Placeholder) {}
