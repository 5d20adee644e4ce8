/*
 * Checks the soil models (clay, Reese and API sand, weak and strong rock p-y curves, and the
 * equivalent depths) against worked examples and edge cases. ExpectPrinted compares a computed
 * value with a figure printed to a given number of significant digits. ExpectCurve applies it to
 * each point of a curve after the origin. Integrate is a midpoint rule: its result is the integral
 * that each equivalent-depth function must turn back into the depth it was taken over.
 */
#include "engine/SoilModels.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace Vexal::Engine;

namespace
{

// Compares with the number of significant digits printed in a worked example.
void ExpectPrinted(double actual, double printed, int digits)
{
    // The power of ten of the printed value's leading digit, e.g. 10 for 26.3; a printed zero
    // gives 0 here, so its comparison is exact.
    const double magnitude = std::pow(10.0, std::floor(std::log10(std::abs(printed))));
    // Half a unit in the last printed digit: 26.3 to 3 digits gives 0.5·10·10⁻² = 0.05; the 1.0001
    // factor admits values that sit exactly on that half unit.
    const double halfUnit = 0.5 * magnitude * std::pow(10.0, 1 - digits);
    EXPECT_NEAR(actual, printed, halfUnit * 1.0001) << "printed " << printed;
}

// One printed curve point, with the number of significant digits printed for each coordinate.
struct Point
{
    double y, p;
    int yDigits, pDigits;
};

void ExpectCurve(const PYCurve& c, std::initializer_list<Point> points)
{
    // The lists leave out the curve's first point, the origin, so the curve holds one point more
    // than is listed.
    ASSERT_EQ(c.count, static_cast<int>(points.size()) + 1);
    EXPECT_EQ(c.y[0], 0.0);
    EXPECT_EQ(c.p[0], 0.0);
    int j = 1;
    for (const Point& pt : points)
    {
        SCOPED_TRACE("point " + std::to_string(j));
        ExpectPrinted(c.y[j], pt.y, pt.yDigits);
        ExpectPrinted(c.p[j], pt.p, pt.pDigits);
        ++j;
    }
}

ClayInput SoftClayExample()
{
    ClayInput in;
    in.width = 1.0;
    in.depth = 2.0;
    in.cohesion = 20.0;
    in.effectiveStress = 10.0;
    in.effectiveUnitWeight = 5.0;
    in.e50 = 0.02;
    return in;
}

TEST(ClayCurve, SoftStaticWorkedExample)
{
    const ClayInput in = SoftClayExample();
    // With J = 0.5 the ultimate pressure is 3·20 + 10 + 0.5·20·2/1 = 90, below the 9·20·1 = 180
    // limit.
    EXPECT_DOUBLE_EQ(ClayUltimatePressure(2, 10, 20, 1, ClayJ(false)), 90.0);
    // The last two points both carry the ultimate 90, so resistance is held from y = 0.4 out to
    // 2.5 m.
    ExpectCurve(ClayCurve(in), {{0.01, 26.3, 1, 3},
                                {0.05, 45, 1, 2},
                                {0.15, 64.8, 2, 3},
                                {0.4, 90, 1, 2},
                                {2.5, 90, 2, 2}});
}

TEST(ClayCurve, CyclicBranchesAndPointCounts)
{
    ClayInput in = SoftClayExample();
    in.cyclic = true;
    // x_r = 6·20·1 / (5·1 + 0.5·20) = 8 m: z = 2 lies above it.
    EXPECT_DOUBLE_EQ(ClayCriticalDepth(in), 8.0);
    PYCurve soft = ClayCurve(in);
    // Six points counting the origin; the fifth and sixth hold the reduced cyclic resistance
    // 0.72·90·2/8 = 16.2.
    EXPECT_EQ(soft.count, 6);
    EXPECT_DOUBLE_EQ(soft.y[4], 15 * 0.05);
    EXPECT_DOUBLE_EQ(soft.p[4], 0.72 * 90 * 2.0 / 8.0);
    EXPECT_DOUBLE_EQ(soft.p[5], soft.p[4]);

    in.stiff = true; // J = 0.25 in pu and x_r
    // With J = 0.25: x_r = 6·20·1 / (5·1 + 0.25·20) = 120/10 = 12 m.
    EXPECT_DOUBLE_EQ(ClayCriticalDepth(in), 120.0 / 10.0);
    PYCurve stiff = ClayCurve(in);
    EXPECT_EQ(stiff.count, 5);
    EXPECT_DOUBLE_EQ(stiff.y[3], 15 * 0.05); // no 3·y50 point
    // Half the stiff ultimate pressure: 0.5·(60 + 10 + 0.25·20·2) = 40.
    EXPECT_DOUBLE_EQ(stiff.p[2], 0.5 * (60 + 10 + 0.25 * 20 * 2));

    in.stiff = false;
    in.depth = 10.0; // below x_r: 0.72·P out to 2.5·D
    PYCurve deep = ClayCurve(in);
    // Below x_r the cyclic curve has five points, its last at 0.72·170 out to 2.5·D with D = 1.
    EXPECT_EQ(deep.count, 5);
    EXPECT_DOUBLE_EQ(deep.y[4], 2.5);
    EXPECT_DOUBLE_EQ(deep.p[4], 0.72 * 170.0); // pu = min(60 + 10 + 100, 180)
}

TEST(ClayCurve, ZeroCohesionAndUnitWeightGivesNoNaN)
{
    ClayInput in = SoftClayExample();
    in.cohesion = 0;
    in.effectiveUnitWeight = 0;
    in.effectiveStress = 0;
    in.cyclic = true;
    // With no cohesion and no stress, x_r would be 0/0; every point must still be finite.
    PYCurve c = ClayCurve(in);
    for (int j = 0; j < c.count; ++j)
        EXPECT_TRUE(std::isfinite(c.p[j]) && std::isfinite(c.y[j]));
}

TEST(ReeseSand, StaticWorkedExample)
{
    const SandAngles a = MakeSandAngles(35);
    ExpectPrinted(a.ka, 0.27099, 5);
    ExpectPrinted(ReeseWedgePressure(3, 30, 1, a, 0.4), 369.92, 5);
    ExpectPrinted(ReeseFlowPressure(30, a, 0.4), 1613.80, 6);
    // The A and B factors read at depth over width 3 for a static curve.
    EXPECT_DOUBLE_EQ(ReeseA(3, 1, false), 1.1);
    EXPECT_DOUBLE_EQ(ReeseB(3, 1, false), 0.71);

    ReeseInput in;
    in.width = 1;
    in.depth = 3;
    in.stress = 30;
    in.phiDegrees = 35;
    in.k0 = 0.4;
    in.k1 = 16000;
    // The two intermediate displacements of the printed example were worked out with
    // y_m rounded to 0.016667; with y_m = D/60 exactly they differ by 1e-7 and 2e-7,
    // so they are compared to four digits (their resistances to all five).
    ExpectCurve(ReeseCurve(in), {{0.0022852, 109.69, 5, 5},
                                 {0.0058806, 166.17, 4, 5},
                                 {0.0094761, 204.93, 4, 5},
                                 {0.016667, 262.64, 5, 5},
                                 {0.0375, 406.91, 3, 5}});
    // The two displacements compared to four digits above are checked here within tolerances just
    // above their 1e-7 and 2e-7 gaps.
    const PYCurve c = ReeseCurve(in);
    EXPECT_NEAR(c.y[2], 0.0058806, 1.5e-7);
    EXPECT_NEAR(c.y[3], 0.0094761, 2.5e-7);
}

TEST(ReeseSand, InterpolatesTheFactorsAndKeepsTheLastColumn)
{
    // Between columns the factors are interpolated linearly: depth over width 1.5 lies midway
    // between 2.1 and 1.5.
    EXPECT_DOUBLE_EQ(ReeseA(1.5, 1, false), (2.1 + 1.5) / 2);
    EXPECT_DOUBLE_EQ(ReeseB(2.5, 1, true), (0.8 + 0.69) / 2);
    // Beyond the table's last column the last value, 0.88, is kept.
    EXPECT_DOUBLE_EQ(ReeseA(7, 1, true), 0.88);
}

TEST(ReeseSand, StiffNearSurfaceGivesThreePointsAndNoStressAZeroCurve)
{
    ReeseInput in;
    in.width = 1;
    in.depth = 0.05;
    in.stress = 0.5;
    in.phiDegrees = 35;
    in.k0 = 0.4;
    in.k1 = 100; // k1·z small: y_k beyond y_m
    PYCurve c = ReeseCurve(in);
    // Only the origin, y_m = D/60 and y_u = 3D/80 remain when y_k lies beyond y_m.
    EXPECT_EQ(c.count, 3);
    EXPECT_DOUBLE_EQ(c.y[1], 1.0 / 60);
    EXPECT_DOUBLE_EQ(c.y[2], 3.0 / 80);

    in.stress = 0;
    c = ReeseCurve(in);
    // With no stress the curve holds just the origin.
    EXPECT_EQ(c.count, 1);
}

TEST(ApiSand, WorkedExample)
{
    ExpectPrinted(ApiC1(35), 2.9774, 5);
    ExpectPrinted(ApiC2(35), 3.4577, 5);
    ExpectPrinted(ApiC3(35), 53.605, 5);
    ExpectPrinted(ApiModulus(35, false), 38652, 5);
    ExpectPrinted(ApiModulus(35, true), 23676, 5);
    ExpectPrinted(ApiModulus(29, false), 2545.6, 5);
    // At 29° the static and cyclic moduli match, and below 29° the modulus stays at its 29° value.
    ExpectPrinted(ApiModulus(29, true), 2545.6, 5);
    ApiSandInput in;
    in.width = 1;
    in.depth = 3;
    in.effectiveStress = 30;
    in.phiDegrees = 35;
    const ApiSandCoefficients c = ApiSand(in);
    ExpectPrinted(c.pus, 371.70, 5);
    ExpectPrinted(c.pud, 1608.16, 6);
    ExpectPrinted(c.pu, 371.70, 5);
    // The static A = 3 − 0.8·z/D gives 0.6 at z = 3, so the 0.9 floor applies; the unit weight is
    // the stress over the depth, 30/3.
    EXPECT_DOUBLE_EQ(c.a, 0.9);
    EXPECT_DOUBLE_EQ(c.unitWeight, 10.0);
    EXPECT_DOUBLE_EQ(c.h, 3.0);
    // Shallow static A.
    EXPECT_DOUBLE_EQ(ApiFactorA(1, 1, false), 2.2);
    EXPECT_DOUBLE_EQ(ApiFactorA(1, 1, true), 0.9);
}

TEST(ApiSand, FrictionBelow29UsesPolynomialsButModulusAt29)
{
    EXPECT_DOUBLE_EQ(ApiModulus(22, false), ApiModulus(29, false));
    EXPECT_DOUBLE_EQ(ApiModulus(25, true), ApiModulus(29, true));
    EXPECT_NE(ApiC1(22), ApiC1(29));
}

TEST(ApiSand, PressureIsTanhAndZeroWithoutResistance)
{
    ApiSandCoefficients c;
    c.a = 0.9;
    c.pu = 100;
    c.k = 20000;
    c.h = 2;
    const double g = 90;
    // The pressure is A·pu·tanh(k·H·y / (A·pu)); a large y gives A·pu = 90.
    EXPECT_DOUBLE_EQ(ApiSandPressure(c, 0.001), g * std::tanh(20000 * 2 * 0.001 / g));
    EXPECT_NEAR(ApiSandPressure(c, 1.0), 90, 1e-9);
    c.pu = 0;
    EXPECT_EQ(ApiSandPressure(c, 0.0), 0.0);
    EXPECT_EQ(ApiSandPressure(c, 0.01), 0.0);
    c.pu = 100;
    c.h = 0; // node 0 with the adjustment: no resistance
    EXPECT_EQ(ApiSandPressure(c, 0.01), 0.0);
}

TEST(RockCurves, WeakRockWorkedExample)
{
    RockInput in;
    in.width = 1;
    in.depthBelowRockTop = 1.5;
    in.strength = 5000;
    in.alpha = 1;
    in.krm = 0.0005;
    in.modulus = 100000;
    // α·q·D·(1 + 1.4·z/D) = 5000·(1 + 2.1) = 15500.
    EXPECT_DOUBLE_EQ(WeakRockUltimate(1.5, in), 15500);
    const PYCurve c = WeakRockCurve(in);
    ExpectPrinted(c.y[1], 0.00020773, 5);
    ExpectCurve(c, {{0.0002077, 6232.0, 4, 5},
                    {0.0021558, 11167.6, 5, 6},
                    {0.0041039, 13117.7, 5, 6},
                    {0.0060519, 14455.5, 5, 6},
                    {0.008, 15500, 1, 5}});
}

TEST(RockCurves, WeakRockLinearBranchAndDeepRock)
{
    RockInput in;
    in.width = 1;
    in.depthBelowRockTop = 4;
    in.strength = 5000;
    in.alpha = 1;
    in.krm = 0.00005; // 16·y_rm = 0.0008 < 0.001: linear branch
    in.modulus = 100000;
    // At 4 m the 1 + 1.4·z/D term (6.6) is past its 5.2 cap, so the ultimate is 5.2·5000.
    EXPECT_DOUBLE_EQ(WeakRockUltimate(4, in), 5.2 * 5000);
    const PYCurve c = WeakRockCurve(in);
    EXPECT_EQ(c.count, 6);
    for (int j = 1; j <= 4; ++j)
        EXPECT_DOUBLE_EQ(c.y[j], 0.0008 / 5 * j);
    EXPECT_DOUBLE_EQ(c.y[5], 0.0008);
    // The first point lies on the initial line of slope 500·modulus, cut off at the ultimate
    // 26000.
    EXPECT_DOUBLE_EQ(c.p[1], std::min(26000.0, 500 * 100000 * c.y[1]));
}

TEST(RockCurves, StrongRockRatios)
{
    const PYCurve c = StrongRockCurve(2.0, 10000);
    const double ry[] = {0, 0.0002, 0.0004, 0.0011, 0.0024, 0.0024001};
    const double rp[] = {0, 0.4, 0.8, 0.87, 1, 0};
    // Each displacement is D times a ratio and each resistance is D·strength/2 times one; just
    // past 0.0024·D the resistance drops to zero.
    ASSERT_EQ(c.count, 6);
    for (int j = 0; j < 6; ++j)
    {
        EXPECT_DOUBLE_EQ(c.y[j], 2.0 * ry[j]);
        EXPECT_DOUBLE_EQ(c.p[j], 2.0 * 5000 * rp[j]);
    }
    // Failure at 0.0024·D with D = 2 gives 0.0048.
    EXPECT_DOUBLE_EQ(StrongRockFailureDisplacement(2.0), 0.0048);
}

// The equivalent depth inverts the integral of each model's resistance from 0 to h.
template <class F> double Integrate(F f, double h)
{
    // 20000 midpoint steps keep the error well within the 1e-6 relative tolerance used below.
    const int steps = 20000;
    double sum = 0;
    for (int i = 0; i < steps; ++i)
        sum += f((i + 0.5) * h / steps);
    return sum * h / steps;
}

TEST(EquivalentDepth, ClayInvertsItsIntegralAboveAndBelowCriticalDepth)
{
    const double c = 20, d = 1, g = 8, j = 0.5;
    // x_r = 120/(8 + 10) ≈ 6.67 m; h = x_r + 2 exercises the branch below the critical depth.
    const double xr = 6 * c * d / (g * d + j * c);
    auto r = [&](double z) { return ClayUltimatePressure(z, g * z, c, d, j) * d; };
    for (double h : {1.0, 3.0, xr + 2.0})
    {
        const double integral = Integrate(r, h);
        EXPECT_NEAR(ClayEquivalentDepth(integral, c, d, g, j, xr), h, 1e-6 * h) << h;
    }
    // A zero or negative integral gives a depth of 0.
    EXPECT_EQ(ClayEquivalentDepth(0, c, d, g, j, xr), 0.0);
    EXPECT_EQ(ClayEquivalentDepth(-5, c, d, g, j, xr), 0.0);
}

TEST(EquivalentDepth, ApiInvertsItsIntegral)
{
    const double phi = 35, d = 1, g = 9;
    const double c1 = ApiC1(phi), c2 = ApiC2(phi), c3 = ApiC3(phi);
    auto r = [&](double z) {
        return std::min(ApiDeepResistance(c3, d, g * z), ApiShallowResistance(c1, c2, z, d, g * z));
    };
    // The depth where the shallow resistance (c1·z + c2·D)·γz meets the deep c3·D·γz; the last h
    // lies 3 m below it.
    const double ht = (c3 - c2) * d / c1;
    for (double h : {0.5, 4.0, ht + 3.0})
        EXPECT_NEAR(ApiEquivalentDepth(Integrate(r, h), c1, c2, c3, d, g), h, 1e-6 * h) << h;
    // Below a free length the integral is 0: the depth is 0, not a negative sentinel.
    EXPECT_EQ(ApiEquivalentDepth(0, c1, c2, c3, d, g), 0.0);
}

TEST(EquivalentDepth, ReeseInvertsItsIntegral)
{
    const double phi = 35, d = 1, g = 9, k0 = 0.4, a = 1.5;
    const SandAngles ang = MakeSandAngles(phi);
    auto r = [&](double z)
    {
        return d * a *
               std::min(ReeseWedgePressure(z, g * z, d, ang, k0),
                        ReeseFlowPressure(g * z, ang, k0));
    };
    // The depths span both the wedge and flow branches, with a looser 1e-5 relative tolerance.
    for (double h : {0.5, 5.0, 40.0})
        EXPECT_NEAR(ReeseEquivalentDepth(Integrate(r, h), ang, k0, d, a, g), h, 1e-5 * h) << h;
    EXPECT_EQ(ReeseEquivalentDepth(0, ang, k0, d, a, g), 0.0);
}

} // namespace
