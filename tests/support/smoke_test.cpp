/*
 * Checks only that the support test binary builds and runs.
 */
#include <gtest/gtest.h>
TEST(SupportBuild, Runs) { SUCCEED(); }
