#include "platform/numeric/CubicSolve.h"

#include <gtest/gtest.h>

#include <cmath>

namespace
{

struct CubicCase
{
    const char* name;
    double c0, c1, c2, c3;
    bool threeReal;
    double expected[3]; // ascending for three real roots; [0] only otherwise
};

// (x-1)(x-2)(x-3) = x³ - 6x² + 11x - 6
// (x-2)²(x+1)     = x³ - 3x² + 4
// (x-1)³          = x³ - 3x² + 3x - 1
// x³ + x + 1: single real root -0.6823278038280193
// x³ - 8: single real root 2
// The equivalent-depth shape (-I, 0, b, a): 2h³ + 3h² - 5 = 0 has the single root h = 1
// The same shape with I = 0: 2h³ + 3h² = 0 has roots -1.5, 0, 0
const CubicCase kCases[] = {
    {"DistinctRoots", -6, 11, -6, 1, true, {1, 2, 3}},
    {"DistinctRootsScaled", -6e3, 11e3, -6e3, 1e3, true, {1, 2, 3}},
    {"DoubleRoot", 4, 0, -3, 1, true, {-1, 2, 2}},
    {"TripleRoot", -1, 3, -3, 1, true, {1, 1, 1}},
    {"SingleRoot", 1, 1, 0, 1, false, {-0.6823278038280193, 0, 0}},
    {"CubeRoot", -8, 0, 0, 1, false, {2, 0, 0}},
    {"DepthShape", -5, 0, 3, 2, false, {1, 0, 0}},
    {"DepthShapeZeroIntegral", 0, 0, 3, 2, true, {-1.5, 0, 0}},
};

class CubicSolveCases : public ::testing::TestWithParam<CubicCase>
{
};

TEST_P(CubicSolveCases, GivesTheRootsAndTheirKind)
{
    const CubicCase& c = GetParam();
    double r[3] = {NAN, NAN, NAN};
    EXPECT_EQ(Vexal::CubicSolve(c.c0, c.c1, c.c2, c.c3, r), c.threeReal);
    const int count = c.threeReal ? 3 : 1;
    for (int k = 0; k < count; ++k)
        EXPECT_NEAR(r[k], c.expected[k], 1e-7 * (1.0 + std::abs(c.expected[k]))) << "root " << k;
    // Every reported root satisfies the equation.
    for (int k = 0; k < count; ++k)
    {
        const double f = ((c.c3 * r[k] + c.c2) * r[k] + c.c1) * r[k] + c.c0;
        EXPECT_NEAR(f, 0.0,
                    1e-6 * (std::abs(c.c0) + std::abs(c.c1) + std::abs(c.c2) + std::abs(c.c3)));
    }
}

INSTANTIATE_TEST_SUITE_P(Table, CubicSolveCases, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(CubicSolve, DegenerateLeadingCoefficient)
{
    double r[3];
    // 2x² - 2 = 0
    EXPECT_TRUE(Vexal::CubicSolve(-2, 0, 2, 0, r));
    EXPECT_DOUBLE_EQ(r[0], -1.0);
    EXPECT_DOUBLE_EQ(r[1], 1.0);
    // 2x - 4 = 0
    EXPECT_FALSE(Vexal::CubicSolve(-4, 2, 0, 0, r));
    EXPECT_DOUBLE_EQ(r[0], 2.0);
    // x² + 1 = 0 has no real root
    EXPECT_FALSE(Vexal::CubicSolve(1, 0, 1, 0, r));
    EXPECT_TRUE(std::isnan(r[0]));
}

} // namespace
