/*
 * Checks that the running program's reported path is absolute and names this test binary.
 */
#include "platform/system.h"

#include <gtest/gtest.h>

TEST(ProgramFileName, IsTheRunningTestProgram)
{
    std::string path = platform::ProgramFileName();
    ASSERT_FALSE(path.empty());
    EXPECT_EQ(path.front(), '/');
    // The name is everything after the last '/'.
    EXPECT_EQ(path.substr(path.rfind('/') + 1), "platform_tests");
}
