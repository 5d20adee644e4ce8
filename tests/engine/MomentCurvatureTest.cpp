#include "engine/MomentCurvature.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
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

// Two moments on one straight piece of the table: the secant between them is the piece's
// slope, as the look-ups and the quotient give it up to rounding. Anything else is left
// to the look-ups (and their range errors).
TEST(MomentCurvatureLaw, TwoMomentsOnOnePieceHaveItsSlope)
{
    const CMomentCurvatureLaw bilinear({0.0, 2e-3, 1.0}, {0.0, 2e6, 2e6 + 1e8 * (1.0 - 2e-3)});
    const CMomentCurvatureLaw offOrigin({1e-4, 2e-3, 1.0}, {1e5, 2e6, 3e6});
    const CMomentCurvatureLaw falling({0.0, 1e-3, 2e-3}, {0.0, 2e6, 1e6});
    struct Case
    {
        const char* name;
        const CMomentCurvatureLaw& law;
        double a, b;
        bool onePiece;
    };
    for (const Case& c : {Case{"both elastic", bilinear, 5e5, 1.5e6, true},
                          Case{"both elastic, negative", bilinear, -5e5, -1.5e6, true},
                          Case{"from zero on a piece from the origin", bilinear, 0.0, 1e6, true},
                          Case{"both beyond the knee", bilinear, 2.5e6, 3e6, true},
                          Case{"across the knee", bilinear, 1.9e6, 2.1e6, false},
                          Case{"at the knee and below it", bilinear, 2e6, 1e6, false},
                          Case{"opposite signs", bilinear, -5e5, 5e5, false},
                          Case{"beyond the table", bilinear, 5e5, 2e8, false},
                          Case{"not a number", bilinear, 5e5, std::nan(""), false},
                          Case{"zero off the origin", offOrigin, 0.0, 5e5, false},
                          Case{"a table whose moments fall", falling, 5e5, 1e6, false}})
    {
        SCOPED_TRACE(c.name);
        double slope = -1.0;
        ASSERT_EQ(c.law.OnOnePiece(c.a, c.b, slope), c.onePiece);
        if (!c.onePiece) continue;
        const double ka =
            c.a == 0.0 ? 0.0 : std::copysign(c.law.CurvatureAtMoment(std::abs(c.a)), c.a);
        const double kb =
            c.b == 0.0 ? 0.0 : std::copysign(c.law.CurvatureAtMoment(std::abs(c.b)), c.b);
        EXPECT_NEAR(slope, std::abs((c.a - c.b) / (ka - kb)), 1e-12 * slope);
    }
}

// The window of a moment b holds exactly the moments a that OnOnePiece puts on one piece
// with b: tried at the edges of every piece (and a step either side), at zero of either
// sign, beyond the table and at values that are not numbers. The window over a factor
// (moments in a unit a thousand times larger, or smaller, or three times) holds exactly
// the x whose product the window holds: at each a over the factor and a step either side,
// where the product's rounding decides.
TEST(MomentCurvatureLaw, TheWindowOfAMomentHoldsTheMomentsOnItsPiece)
{
    const CMomentCurvatureLaw bilinear({0.0, 2e-3, 1.0}, {0.0, 2e6, 2e6 + 1e8 * (1.0 - 2e-3)});
    const CMomentCurvatureLaw offOrigin({1e-4, 2e-3, 1.0}, {1e5, 2e6, 3e6});
    const CMomentCurvatureLaw belowZero({-1e-3, 1e-3, 2e-3}, {-1e6, 1e6, 1.5e6});
    const CMomentCurvatureLaw falling({0.0, 1e-3, 2e-3}, {0.0, 2e6, 1e6});
    const double inf = std::numeric_limits<double>::infinity();
    for (const CMomentCurvatureLaw* law : {&bilinear, &offOrigin, &belowZero, &falling})
    {
        std::vector<double> moments = {0.0, -0.0, 1.0, 5e5, 2.5e6, 1e9, inf, std::nan("")};
        for (const auto& p : law->Table().Points())
            for (double m : {p.y, std::nextafter(p.y, -inf), std::nextafter(p.y, inf)})
                moments.push_back(m);
        const std::size_t count = moments.size();
        for (std::size_t j = 0; j < count; ++j)
            moments.push_back(-moments[j]);
        for (double b : moments)
        {
            const CMomentCurvatureLaw::PieceWindow window = law->OnePieceWindow(b);
            for (double a : moments)
            {
                if (a == 0.0 && b == 0.0) continue; // not asked of OnOnePiece
                double slope = -1.0;
                const bool onePiece = law->OnOnePiece(a, b, slope);
                SCOPED_TRACE(testing::Message() << "a " << a << ", b " << b);
                ASSERT_EQ(window.Holds(a), onePiece);
                if (onePiece) EXPECT_EQ(window.slope, slope);
                for (double factor : {1000.0, 0.001, 3.0})
                {
                    const CMomentCurvatureLaw::PieceWindow over = window.Over(factor);
                    EXPECT_EQ(over.slope, window.slope);
                    const double x = a / factor;
                    for (double y : {x, std::nextafter(x, -inf), std::nextafter(x, inf)})
                        ASSERT_EQ(over.Holds(y), window.Holds(y * factor))
                            << "x " << y << ", factor " << factor;
                }
            }
        }
    }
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
