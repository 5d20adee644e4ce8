#include "engine/SoilSprings.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace Vexal::Engine;

namespace
{

TEST(PMultiplier, OrderedInsertionFirstAtALevelWinsAndEndsHold)
{
    CPMultiplierTable t;
    EXPECT_EQ(t.At(-3), 1.0);
    t.Insert(-5, 0.5);
    t.Insert(-1, 0.9);
    t.Insert(-5, 0.1); // the first factor at -5 wins
    t.Insert(-10, 0.3);
    EXPECT_DOUBLE_EQ(t.At(-20), 0.3);
    EXPECT_DOUBLE_EQ(t.At(-10), 0.3);
    EXPECT_DOUBLE_EQ(t.At(-7.5), 0.4);
    EXPECT_DOUBLE_EQ(t.At(-3), 0.7);
    EXPECT_DOUBLE_EQ(t.At(-1), 0.9);
    EXPECT_DOUBLE_EQ(t.At(5), 0.9);
}

// n uniform nodes from level 0 down, one stratum per entry of tops (1-based top nodes).
SoilSetupInput Uniform(int n, double spacing, std::vector<StratumData> strata, SoilModel mode)
{
    SoilSetupInput in;
    in.soilMode = mode;
    for (int i = 0; i < n; ++i)
        in.levels.push_back(-spacing * i);
    in.widths.assign(n, 1.0);
    in.strata = std::move(strata);
    in.stratumOfNode.assign(n, 0);
    for (int i = 0; i < n; ++i)
        for (std::size_t s = 0; s < in.strata.size(); ++s)
            if (in.strata[s].topNode <= i + 1) in.stratumOfNode[i] = static_cast<int>(s) + 1;
    in.waterPressureAtLevel = [](double) { return 0.0; };
    return in;
}

StratumData ElasticPlastic(int top)
{
    StratumData s;
    s.type = SoilType::ElasticPlastic;
    s.topNode = top;
    s.unitWeight = 20;
    s.modulus = 1e4;
    s.kq = 2;
    s.kc = 9;
    s.cohesion = 10;
    return s;
}

StratumData Clay(int top, SoilType type, double c)
{
    StratumData s;
    s.type = type;
    s.topNode = top;
    s.unitWeight = 18;
    s.cohesion = c;
    s.modulus = 0.01;
    return s;
}

TEST(SoilSprings, LengthsAndFirstSoilNode)
{
    SoilSetupInput in = Uniform(10, 1.0, {ElasticPlastic(1)}, SoilModel::ElasticPlastic);
    SoilSetup out = BuildSoilSprings(in);
    EXPECT_EQ(out.firstSoilNode, 1);
    EXPECT_DOUBLE_EQ(out.soilTopLevel, 0.0);
    EXPECT_DOUBLE_EQ(out.tributaryLength[0], 0.5);
    EXPECT_DOUBLE_EQ(out.tributaryLength[5], 1.0);
    EXPECT_DOUBLE_EQ(out.tributaryLength[9], 0.5);
    EXPECT_DOUBLE_EQ(out.elementLength[9], 0.0);

    in = Uniform(10, 1.0, {ElasticPlastic(5)}, SoilModel::ElasticPlastic);
    out = BuildSoilSprings(in);
    EXPECT_EQ(out.firstSoilNode, 5);
    EXPECT_DOUBLE_EQ(out.soilTopLevel, -3.5);
    // Nodes above the soil have no spring.
    EXPECT_EQ(out.soilStiffness[3], 0.0);
    EXPECT_GT(out.soilStiffness[4], 0.0);
}

TEST(SoilSprings, ElasticPlasticLimitAndSpringFollowThePMultiplier)
{
    SoilSetupInput in = Uniform(6, 1.0, {ElasticPlastic(1)}, SoilModel::ElasticPlastic);
    const SoilSetup plain = BuildSoilSprings(in);
    // Node 2: σ'v = 20·0.25·... walk: carried stress at node 2 is 20·2 = 40 kPa.
    EXPECT_DOUBLE_EQ(plain.soilStiffness[2], 1e4 * 1.0);
    EXPECT_DOUBLE_EQ(plain.curveForce[2], (2 * 40.0 + 9 * 10.0) * 1.0 * 1.0);
    in.pMultiplier.Insert(0, 0.5);
    const SoilSetup half = BuildSoilSprings(in);
    for (int i = 0; i < 6; ++i)
    {
        EXPECT_DOUBLE_EQ(half.soilStiffness[i], plain.soilStiffness[i] / 2);
        EXPECT_DOUBLE_EQ(half.curveForce[i], plain.curveForce[i] / 2);
    }
}

TEST(SoilSprings, SurchargeShareAndWaterAboveTheSurface)
{
    // Soil from node 3 (midway between nodes 2 and 3: level -1.5).
    SoilSetupInput in = Uniform(8, 1.0, {ElasticPlastic(3)}, SoilModel::ElasticPlastic);
    in.strata[0].kc = 0;
    in.strata[0].kq = 1;
    SoilSetup base = BuildSoilSprings(in);
    // σv at node 3 (index 2) = γ·h_a = 20·0.5.
    EXPECT_DOUBLE_EQ(base.curveForce[2], 10.0 * 1.0);

    in.surcharges = {{-2.0, 30.0}}; // exactly at node level: share h_b / T = 0.5
    SoilSetup s = BuildSoilSprings(in);
    EXPECT_DOUBLE_EQ(s.curveForce[2], (10.0 + 15.0) * 1.0);
    // Nodes wholly below the surcharge level carry it in full (it is applied per node,
    // not carried with the total stress).
    EXPECT_DOUBLE_EQ(s.curveForce[3], base.curveForce[3] + 30.0);

    in.surcharges = {{-1.5, 30.0}}; // at z_i + h_a: full share
    s = BuildSoilSprings(in);
    EXPECT_DOUBLE_EQ(s.curveForce[2], (10.0 + 30.0) * 1.0);

    // One groundwater record with zero pressure at +1: the water column above the
    // surface (2.5 m of water at 10 kN/m³) adds to the total stress.
    in.surcharges.clear();
    in.waterCase = 2;
    in.waterTableLevel = 1.0;
    in.waterUnitWeight = 10.0;
    in.waterPressureAtLevel = [](double z) { return z < 1.0 ? 10.0 * (1.0 - z) : 0.0; };
    s = BuildSoilSprings(in);
    // σ'v = γ·h_a + 25 - u(-2) = 10 + 25 - 30 = 5.
    EXPECT_DOUBLE_EQ(s.curveForce[2], 5.0);
}

TEST(SoilSprings, NegativeEffectiveStressIsADataError)
{
    SoilSetupInput in = Uniform(6, 1.0, {ElasticPlastic(1)}, SoilModel::ElasticPlastic);
    in.waterPressureAtLevel = [](double z) { return 100.0 * (1.0 - z); };
    EXPECT_EQ(BuildSoilSprings(in).status, -1);
}

TEST(SoilSprings, InitialSpringOfSpecifiedCurves)
{
    SoilSetupInput in = Uniform(3, 1.0, {}, SoilModel::SpecifiedPY);
    in.curveCounts = {2, 4, 6};
    in.curveDisp.assign(18, 0.0);
    in.curvePressure.assign(18, 0.0);
    for (int i = 0; i < 3; ++i)
        for (int j = 1; j < 6; ++j)
        {
            in.curveDisp[6 * i + j] = 0.01 * j;
            in.curvePressure[6 * i + j] = (j == 4 ? 100.0 : 10.0 * j) + (j == 5 ? 400.0 : 0.0);
        }
    const SoilSetup out = BuildSoilSprings(in);
    EXPECT_EQ(out.firstSoilNode, 1);
    // Two points: no segment is considered.
    EXPECT_EQ(out.soilStiffness[0], 0.0);
    // Four points: segments 1 and 2 (the last is ignored): slope 1000 kN/m/m.
    EXPECT_DOUBLE_EQ(out.soilStiffness[1], 1000.0 * 1.0);
    // Six points: the steep segment to point 4 counts, the last one does not.
    EXPECT_DOUBLE_EQ(out.soilStiffness[2], (100.0 - 30.0) / 0.01 * 0.5);
}

TEST(SoilSprings, GeneratedClayCurvesAndTheirSprings)
{
    SoilSetupInput in = Uniform(11, 1.0, {Clay(1, SoilType::SoftClay, 20)}, SoilModel::GeneratedPY);
    const SoilSetup out = BuildSoilSprings(in);
    ASSERT_EQ(out.status, 0);
    for (int i = 0; i < 11; ++i)
    {
        EXPECT_EQ(out.curveCounts[i], 6);
        EXPECT_GT(out.soilStiffness[i], 0.0);
        EXPECT_EQ(out.curveForce[i], 0.0);
    }
    // A soil type outside 1..6 gets soft-clay curves.
    in.strata[0].type = SoilType::NotSet;
    const SoilSetup other = BuildSoilSprings(in);
    EXPECT_EQ(other.curvePressure, out.curvePressure);
    // Without the adjustment the records keep their defaults.
    EXPECT_TRUE(out.adjustments[3].applies);
    EXPECT_EQ(out.adjustments[3].integral, -1.0);
}

TEST(SoilSprings, ApiSandSpringAndNoResistanceAtZeroStress)
{
    StratumData sand;
    sand.type = SoilType::SandApi;
    sand.topNode = 1;
    sand.unitWeight = 10;
    sand.frictionAngle = 35;
    SoilSetupInput in = Uniform(11, 1.0, {sand}, SoilModel::GeneratedPY);
    const SoilSetup out = BuildSoilSprings(in);
    ASSERT_TRUE(out.apiSand[4].has_value());
    const ApiSandCoefficients& c = *out.apiSand[4];
    EXPECT_EQ(out.curveCounts[4], 0);
    EXPECT_NEAR(out.soilStiffness[4], c.k * c.h * 1.0, 1e-6 * c.k * c.h);
    // Water at the ground: a level at or below the first water level uses the lower k.
    in.firstWaterLevel = -4.0;
    const SoilSetup wet = BuildSoilSprings(in);
    EXPECT_DOUBLE_EQ(wet.apiSand[4]->k, ApiModulus(35, true));
    EXPECT_DOUBLE_EQ(wet.apiSand[3]->k, ApiModulus(35, false));

    in.strata[0].unitWeight = 0; // no stress anywhere: no resistance, no NaN
    const SoilSetup none = BuildSoilSprings(in);
    for (int i = 0; i < 11; ++i)
        EXPECT_EQ(none.soilStiffness[i], 0.0) << i;
}

// ---- Layered-soil adjustment ---------------------------------------------------

TEST(LayeredAdjustment, SameClayTwiceChangesNothing)
{
    SoilSetupInput in =
        Uniform(21, 0.5, {Clay(1, SoilType::SoftClay, 20), Clay(9, SoilType::SoftClay, 20)},
                SoilModel::GeneratedPY);
    in.layeredAdjustment = true;
    const SoilSetup out = BuildSoilSprings(in);
    for (int i = 1; i < 21; ++i)
    {
        SCOPED_TRACE(i);
        const AdjustmentValues& a = out.adjustments[i];
        EXPECT_TRUE(a.applies);
        // Node 0 enters the integral with its resistance at a quarter element depth, so
        // the equivalent depth is a few millimetres off the real one.
        EXPECT_NEAR(a.realDepth + a.additionalDepth, -in.levels[i], 0.01);
        EXPECT_NEAR(a.adjustedPu, a.unadjustedPu, 0.005 * a.unadjustedPu);
        if (i < 8)
        {
            EXPECT_EQ(a.additionalDepth, 0.0);
        }
    }
    in.layeredAdjustment = false;
    const SoilSetup off = BuildSoilSprings(in);
    for (int k = 0; k < 6 * 21; ++k)
        EXPECT_NEAR(off.curvePressure[k], out.curvePressure[k], 0.005 * (1 + off.curvePressure[k]));
}

TEST(LayeredAdjustment, SoftOverStiffLowersTheStiffClayNearItsTop)
{
    SoilSetupInput in =
        Uniform(21, 0.5, {Clay(1, SoilType::SoftClay, 10), Clay(9, SoilType::StiffClay, 100)},
                SoilModel::GeneratedPY);
    in.layeredAdjustment = true;
    const SoilSetup out = BuildSoilSprings(in);
    const AdjustmentValues& top = out.adjustments[8];
    const double depthBelowSurface = -in.levels[8];
    EXPECT_LT(top.realDepth + top.additionalDepth, depthBelowSurface);
    EXPECT_LT(top.adjustedPu, top.unadjustedPu);
    // The integral across the boundary with uniform spacing.
    const AdjustmentValues& prev = out.adjustments[7];
    EXPECT_NEAR(top.integral - prev.integral,
                (prev.adjustedPu + prev.puBelow + top.puAbove + top.adjustedPu) * 0.5 / 4, 1e-9);
}

TEST(LayeredAdjustment, RockIsNeverAdjustedAndSandBelowAFreeLengthStartsAtZero)
{
    StratumData rock;
    rock.type = SoilType::WeakRock;
    rock.topNode = 9;
    rock.unitWeight = 22;
    rock.rockStrength = 5000;
    rock.rockAlpha = 1;
    rock.rockKrm = 0.0005;
    rock.rockModulus = 1e5;
    SoilSetupInput in =
        Uniform(21, 0.5, {Clay(1, SoilType::SoftClay, 20), rock}, SoilModel::GeneratedPY);
    in.layeredAdjustment = true;
    SoilSetup out = BuildSoilSprings(in);
    for (int i = 8; i < 21; ++i)
    {
        EXPECT_FALSE(out.adjustments[i].applies);
        EXPECT_EQ(out.adjustments[i].adjustedPu, out.adjustments[i].unadjustedPu);
    }
    in.layeredAdjustment = false;
    const SoilSetup off = BuildSoilSprings(in);
    for (int k = 6 * 8; k < 6 * 21; ++k)
        EXPECT_EQ(off.curvePressure[k], out.curvePressure[k]);

    // Sand whose stratum starts below a free length: the integral above is 0, so the
    // first soil node lies half an element into the sand.
    StratumData sand;
    sand.type = SoilType::SandReese;
    sand.topNode = 5;
    sand.unitWeight = 10;
    sand.frictionAngle = 35;
    sand.k0 = 0.4;
    sand.k1 = 16000;
    SoilSetupInput free = Uniform(21, 0.5, {sand}, SoilModel::GeneratedPY);
    free.layeredAdjustment = true;
    out = BuildSoilSprings(free);
    EXPECT_FALSE(out.adjustments[3].applies);
    EXPECT_DOUBLE_EQ(out.adjustments[4].additionalDepth, 0.25);
    for (int i = 5; i < 21; ++i)
        EXPECT_NEAR(out.adjustments[i].realDepth + out.adjustments[i].additionalDepth,
                    out.soilTopLevel - free.levels[i], 1e-9);
}

} // namespace
