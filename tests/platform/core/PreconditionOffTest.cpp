// The precondition check switched off, as in release builds.
#define XEB_CHECK_PRECONDITIONS 0
#include "platform/core/Precondition.h"

#include <gtest/gtest.h>

namespace
{

TEST(PreconditionOff, TheConditionIsNotEvaluated)
{
    int evaluated = 0;
    auto violated = [&] { return ++evaluated < 0; };
    XEB_EXPECTS(violated());
    EXPECT_EQ(evaluated, 0);
}

} // namespace
