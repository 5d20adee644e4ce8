// The precondition check, switched on for this file whatever the build type, so that the
// check itself is tested in release builds too.
#define XEB_CHECK_PRECONDITIONS 1
#include "platform/core/Precondition.h"

#include <gtest/gtest.h>

#include <vector>

namespace
{

int Element(const std::vector<int>& v, int i)
{
    XEB_EXPECTS(i >= 0 && i < static_cast<int>(v.size()));
    return v[static_cast<std::size_t>(i)];
}

TEST(PreconditionDeathTest, AViolationAbortsNamingTheConditionAndItsPlace)
{
    const std::vector<int> v{10, 20, 30};
    EXPECT_EQ(Element(v, 2), 30);
    EXPECT_DEATH(Element(v, 3), "PreconditionTest.cpp:[0-9]+: precondition failed: i >= 0 && "
                                "i < static_cast<int>\\(v.size\\(\\)\\)");
    EXPECT_DEATH(Element(v, -1), "precondition failed");
}

} // namespace
