// The string table.
#include "platform/core/StringTable.h"

#include <gtest/gtest.h>

using namespace Vexal;

TEST(StringTable, RegisteredTextsLoadByNumber)
{
    EXPECT_TRUE(RegisterStrings({{990001, "First"}, {990002, "Second %d"}}));
    EXPECT_EQ(LoadString(990001), "First");
    EXPECT_EQ(LoadString(990002), "Second %d");
    EXPECT_TRUE(HasString(990001));
    EXPECT_EQ(LoadString(990003), "");
    EXPECT_FALSE(HasString(990003));
    EXPECT_TRUE(RegisterString(990001, "First"));  // the same text again
    EXPECT_FALSE(RegisterString(990001, "Other")); // a clash is refused
    EXPECT_EQ(LoadString(990001), "First");
}
