#include "engine/MomentCurvature.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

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

namespace
{

// The curvature lookup of the law gives the table's own answers and range errors.
TEST(MomentCurvatureLaw, CurvatureLookupAnswersAsTheTable)
{
    struct Law
    {
        std::vector<double> kappa, moment;
    };
    const Law laws[] = {
        {{0.0, 2e-3, 1.0}, {0.0, 2e6, 2e6 + 1e8 * (1.0 - 2e-3)}},          // bilinear
        {{0.0, 1e-3, 2e-3, 3e-3}, {0.0, 100.0, 100.0, 150.0}},             // a flat step
        {{0.0, 1e-3, 2e-3, 3e-3}, {0.0, 100.0, 80.0, 150.0}},              // softening: two answers
        {{0.0, 1e-3, 2e-3}, {0.0, 100.0, 100.0 + 1e-11}},                  // a sliver
        {{0.0, 1e-4, 5e-4, 2e-3, 8e-3}, {0.0, 40.0, 150.0, 210.0, 230.0}}, // rising, four spans
        {{-1e-3, 0.0, 1e-3}, {-50.0, 0.0, 50.0}},                          // rising through zero
    };
    for (const Law& l : laws)
    {
        const CMomentCurvatureLaw law(l.kappa, l.moment);
        std::vector<double> probes{std::nan(""), -1.0, 1e30};
        for (double m : l.moment)
            for (double f : {-1e-9, 0.0, 1e-9, 0.37})
                probes.push_back(m * (1.0 + f) + f);
        for (double y : probes)
        {
            SCOPED_TRACE(y);
            double expected = 0.0, got = 0.0;
            int expectedCode = -1, gotCode = -1;
            try
            {
                expected = law.Table().GetXAtY(y);
            }
            catch (const Range& e)
            {
                expectedCode = e.Code();
            }
            try
            {
                got = law.CurvatureAtMoment(y);
            }
            catch (const Range& e)
            {
                gotCode = e.Code();
            }
            EXPECT_EQ(gotCode, expectedCode);
            if (expectedCode < 0)
            {
                EXPECT_EQ(got, expected);
            }
        }
    }
}

} // namespace
