#include "engine/MomentCurvature.h"

#include <gtest/gtest.h>

using Vexal::Engine::CMomentCurvatureLaw;
using Range = Vexal::Util::CRange<double>;

namespace
{

TEST(MomentCurvatureLaw, SlopeTableTakesTheIntervalToTheRight)
{
    // Two equal curvatures in a row (not the last two): both take the next interval.
    const CMomentCurvatureLaw law({0, 1, 1, 2}, {0, 10, 20, 40});
    const auto& rows = law.SlopeTable().Points();
    ASSERT_EQ(rows.size(), 4u);
    EXPECT_DOUBLE_EQ(rows[0].y, 10);
    EXPECT_DOUBLE_EQ(rows[1].y, 20);
    EXPECT_DOUBLE_EQ(rows[2].y, 20);
    EXPECT_DOUBLE_EQ(rows[3].y, 20); // the last point: slope of the last interval
    EXPECT_DOUBLE_EQ(rows[1].x, 10);
    EXPECT_DOUBLE_EQ(law.CurvatureAtMoment(30), 1.5);
    EXPECT_DOUBLE_EQ(law.SlopeAtMoment(5), 15); // linear between the slope rows
}

TEST(MomentCurvatureLaw, RangeErrors)
{
    const CMomentCurvatureLaw law({0, 1e-3, 2e-3}, {0, 100, 150});
    try
    {
        law.CurvatureAtMoment(200);
        FAIL();
    }
    catch (const Range& e)
    {
        EXPECT_EQ(e.Code(), Range::AboveRange);
        EXPECT_EQ(e.Value(), 150);
    }
    auto expectNoInterval = [](std::vector<double> k, std::vector<double> m)
    {
        try
        {
            CMomentCurvatureLaw bad(k, m);
            FAIL();
        }
        catch (const Range& e)
        {
            EXPECT_EQ(e.Code(), Range::NoInterval);
        }
    };
    expectNoInterval({0}, {0});             // a single point
    expectNoInterval({0, 1, 1}, {0, 1, 2}); // the last interval has no width
}

} // namespace
