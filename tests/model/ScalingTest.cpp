// Scaling of the model to the engine's units and back, and the guard that
// always scales back.
#include "model/XebData.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

using namespace Vexal::Data;

namespace
{

// One record of every kind, every value different.
void Fill(XebData& m)
{
    // Soil model 2 decides, per the rows, that the clay stratum's E stays at factor 1 while the
    // elastic-plastic stratum's E is scaled.
    m.m_General.m_nSoilModel = 2; // generated curves: the clay's E field is its E50 strain
    RuzXebPile node;
    node.SetLevel(-1.25);
    node.SetWidth(0.9);
    node.SetEI(3.3e8);
    m.m_vNodes.push_back(node);
    // The same record is pushed to both lists; the rows expect EI in the node list scaled by 0.001
    // but EI in the pile-level list left alone.
    m.m_vPileLevels.push_back(node);

    RuzXebSoil ep;
    ep.m_nSoilType = ToStored(SoilType::ElasticPlastic);
    ep.m_dE = 2.1e7;
    ep.m_dUnitWeight = 18500.0;
    ep.m_dKq = 3.3;
    ep.m_dKc = 4.4;
    ep.m_dCohesionTop = 12345.0;
    ep.m_dCohesionGradient = 678.0;
    ep.m_dK0 = 0.45;
    ep.m_dK1 = 2.2e7;
    ep.m_dFrictionAngle = 31.0;
    ep.m_dRockStrength = 7.7e6;
    ep.m_dAlphaR = 0.37;
    ep.m_dKrm = 5e-4;
    ep.m_dEir = 1.9e8;
    ep.m_dTopLevel = -0.5;
    m.m_vSoils.push_back(ep);
    // A copy differing only in type and E, so any difference in scaling between the two strata
    // comes from the soil type.
    RuzXebSoil clay = ep;
    clay.m_nSoilType = ToStored(SoilType::SoftClay);
    clay.m_dE = 0.007; // E50, a strain
    m.m_vSoils.push_back(clay);

    RuzCurve c;
    for (int i = 0; i < 6; ++i)
        c.Point(i) = RuzCurvePoint(1000.0 * (i + 1) + 0.1, 0.003 * i, 0.7, 1);
    m.m_vPYCurves.push_back(c);

    RuzAPI21SandPYCoeffs a;
    a.m_dC1 = 1.1;
    a.m_dUnitWeight = 9100.0;
    a.m_dPus = 11.0;
    a.m_dPud = 12.0;
    a.m_dPu = 13.0;
    a.m_dK = 1.6e7;
    a.m_dH = 3.0;
    m.m_vApiSandCoeffs.push_back(a);

    RuzPointData r;
    r.m_v3 = {1.3e6, 2.4e7, 5.5};
    r.m_dLevel = -2.0;
    m.m_vRestraints.push_back(r);

    RuzXebSurcharge s;
    s.m_v3 = {-0.3, 15000.0, 0.2};
    m.m_vSurcharges.push_back(s);

    RuzLoadData l;
    l.m_v3 = {123.0, 45.6, 0.0123};
    l.m_dLevel = -0.7;
    m.m_vLoads.push_back(l);

    m.m_vPushoverData.push_back(RuzXebPushoverData(-1, -2, 789.0, 0.045, 1, 2));
    std::vector<double> v = {1.5e5, 2.5e5};
    m.m_vPushoverResults.push_back(RuzXebPushoverResult(456.0, 0.031, 0, v, 0.004));

    m.m_General.m_dPushoverTolerance = 3e-6;
    m.m_General.m_dInitialLoad1 = 1111.0;
    m.m_General.m_dInitialLoad2 = -2222.0;

    // Level, then the two values read back as pressure and unit weight; the test expects both of
    // those scaled by 0.001 and the level untouched.
    m.m_vWater.emplace_back(-1.0, 500.0, 9810.0);

    m.m_Converge.m_dDispTolerance = 2e-6;
    m.m_Converge.m_dPressureTolerance = 150.0;
    m.m_Converge.m_dDamping = 0.8;
    m.m_Converge.m_dMaxIncrementalDisp = 1.7;

    RuzXebResult res;
    RuzXebNodeResult nr;
    nr.m_dLevel = -1.25;
    nr.m_dDeflection = 0.0042;
    nr.m_dMoment = 3456.0;
    nr.m_dShearAbove = 234.0;
    nr.m_dShearBelow = 230.0;
    nr.m_dSoilPressure = 8765.0;
    nr.m_dMomentStep = 12.0;
    nr.m_dRotation = 0.0011;
    res.m_vNodeResults.push_back(nr);
    RuzXebRestForce rf;
    rf.m_dForce = 98.0;
    rf.m_dMoment = 76.0;
    res.m_vRestForces.push_back(rf);
    RuzXebPYAdjustmentData adj;
    adj.m_dRealStress = 3000.0;
    res.m_vPYAdjustments.push_back(adj);
    m.m_vResults.push_back(res);
    // The same result goes into both lists, yet the rows expect deflection scaled by 1000 only in
    // m_vResults, with the stored copy left at factor 1.
    m.m_vStoredResults.push_back(res);

    // Concrete E is checked separately and expected to be unchanged by scaling.
    m.m_vConcreteMaterials.emplace_back("C", 3e10, 3e7);
}

using Get = std::function<double&(XebData&)>;

// One checked value: a label, an accessor returning a reference into the model, and the factor
// expected after scaling into internal units.
struct Row
{
    const char* what;
    Get value;
    double inFactor; // factor while in internal units: 0.001, 1000 or 1
};

// F turns a Pa-based value into a kPa-based one (2.0e7 becomes 2.0e4 in the last test), and D
// multiplies displacement-like values by 1000.
const double F = 0.001;
const double D = 1000.0;

// Static and fixed in order: Snapshot stores values by row index, and both tests compare entry i
// of a snapshot with Rows()[i].
const std::vector<Row>& Rows()
{
    static const std::vector<Row> rows = {
        {"node EI", [](XebData& m) -> double& { return m.m_vNodes[0].m_dEI; }, F},
        {"node level", [](XebData& m) -> double& { return m.m_vNodes[0].m_dLevel; }, 1},
        {"node width", [](XebData& m) -> double& { return m.m_vNodes[0].m_dWidth; }, 1},
        {"pile level EI", [](XebData& m) -> double& { return m.m_vPileLevels[0].m_dEI; }, 1},
        {"soil E", [](XebData& m) -> double& { return m.m_vSoils[0].m_dE.Value(); }, F},
        {"clay E50", [](XebData& m) -> double& { return m.m_vSoils[1].m_dE.Value(); }, 1},
        {"unit weight", [](XebData& m) -> double& { return m.m_vSoils[0].m_dUnitWeight.Value(); },
         F},
        {"cohesion", [](XebData& m) -> double& { return m.m_vSoils[1].m_dCohesionTop.Value(); }, F},
        {"gradient",
         [](XebData& m) -> double& { return m.m_vSoils[0].m_dCohesionGradient.Value(); }, F},
        {"K1", [](XebData& m) -> double& { return m.m_vSoils[0].m_dK1.Value(); }, F},
        {"q_ur", [](XebData& m) -> double& { return m.m_vSoils[0].m_dRockStrength.Value(); }, F},
        {"E_ir", [](XebData& m) -> double& { return m.m_vSoils[0].m_dEir.Value(); }, F},
        {"Kq", [](XebData& m) -> double& { return m.m_vSoils[0].m_dKq.Value(); }, 1},
        {"Kc", [](XebData& m) -> double& { return m.m_vSoils[0].m_dKc.Value(); }, 1},
        {"K0", [](XebData& m) -> double& { return m.m_vSoils[0].m_dK0.Value(); }, 1},
        {"friction", [](XebData& m) -> double& { return m.m_vSoils[0].m_dFrictionAngle.Value(); },
         1},
        {"alpha_r", [](XebData& m) -> double& { return m.m_vSoils[0].m_dAlphaR.Value(); }, 1},
        {"top level", [](XebData& m) -> double& { return m.m_vSoils[0].m_dTopLevel.Value(); }, 1},
        {"curve p", [](XebData& m) -> double& { return m.m_vPYCurves[0].Point(5).p; }, F},
        {"curve y", [](XebData& m) -> double& { return m.m_vPYCurves[0].Point(5).y; }, 1},
        {"sand C1", [](XebData& m) -> double& { return m.m_vApiSandCoeffs[0].m_dC1.Value(); }, 1},
        {"sand gamma",
         [](XebData& m) -> double& { return m.m_vApiSandCoeffs[0].m_dUnitWeight.Value(); }, F},
        {"sand Pus", [](XebData& m) -> double& { return m.m_vApiSandCoeffs[0].m_dPus.Value(); }, F},
        {"sand Pud", [](XebData& m) -> double& { return m.m_vApiSandCoeffs[0].m_dPud.Value(); }, F},
        {"sand Pu", [](XebData& m) -> double& { return m.m_vApiSandCoeffs[0].m_dPu.Value(); }, F},
        {"sand k", [](XebData& m) -> double& { return m.m_vApiSandCoeffs[0].m_dK.Value(); }, F},
        {"sand H", [](XebData& m) -> double& { return m.m_vApiSandCoeffs[0].m_dH.Value(); }, 1},
        {"restraint lateral", [](XebData& m) -> double& { return m.m_vRestraints[0].m_v3[0]; }, F},
        {"restraint rotational", [](XebData& m) -> double& { return m.m_vRestraints[0].m_v3[1]; },
         F},
        {"restraint third", [](XebData& m) -> double& { return m.m_vRestraints[0].m_v3[2]; }, 1},
        {"restraint level",
         [](XebData& m) -> double& { return m.m_vRestraints[0].m_dLevel.Value(); }, 1},
        {"surcharge pressure", [](XebData& m) -> double& { return m.m_vSurcharges[0].m_v3[1]; }, F},
        {"surcharge level", [](XebData& m) -> double& { return m.m_vSurcharges[0].m_v3[0]; }, 1},
        {"load force", [](XebData& m) -> double& { return m.m_vLoads[0].m_v3[0]; }, F},
        {"load moment", [](XebData& m) -> double& { return m.m_vLoads[0].m_v3[1]; }, F},
        {"soil displacement", [](XebData& m) -> double& { return m.m_vLoads[0].m_v3[2]; }, D},
        {"load level", [](XebData& m) -> double& { return m.m_vLoads[0].m_dLevel.Value(); }, 1},
        {"target displacement",
         [](XebData& m) -> double& { return m.m_vPushoverData[0].m_dDisplacement.Value(); }, D},
        {"target load", [](XebData& m) -> double& { return m.m_vPushoverData[0].m_dLoad.Value(); },
         F},
        {"target level",
         [](XebData& m) -> double& { return m.m_vPushoverData[0].m_dLoadLevel.Value(); }, 1},
        {"pushover tolerance",
         [](XebData& m) -> double& { return m.m_General.m_dPushoverTolerance.Value(); }, D},
        {"initial load 1",
         [](XebData& m) -> double& { return m.m_General.m_dInitialLoad1.Value(); }, F},
        {"initial load 2",
         [](XebData& m) -> double& { return m.m_General.m_dInitialLoad2.Value(); }, F},
        {"node spacing",
         [](XebData& m) -> double& { return m.m_General.m_dMaxNodeSpacing.Value(); }, 1},
        {"curve point displacement",
         [](XebData& m) -> double& { return m.m_vPushoverResults[0].m_dDisplacement.Value(); }, D},
        {"curve point load",
         [](XebData& m) -> double& { return m.m_vPushoverResults[0].m_dLoad.Value(); }, F},
        {"curve point moment",
         [](XebData& m) -> double& { return m.m_vPushoverResults[0].m_vSectionValues[1]; }, F},
        {"curve point rotation",
         [](XebData& m) -> double& { return m.m_vPushoverResults[0].m_dRotation.Value(); }, 1},
        {"displacement tolerance",
         [](XebData& m) -> double& { return m.m_Converge.m_dDispTolerance.Value(); }, D},
        {"pressure tolerance",
         [](XebData& m) -> double& { return m.m_Converge.m_dPressureTolerance.Value(); }, F},
        {"damping", [](XebData& m) -> double& { return m.m_Converge.m_dDamping.Value(); }, 1},
        {"largest increment",
         [](XebData& m) -> double& { return m.m_Converge.m_dMaxIncrementalDisp.Value(); }, 1},
        {"deflection",
         [](XebData& m) -> double&
         { return m.m_vResults[0].m_vNodeResults[0].m_dDeflection.Value(); },
         D},
        {"moment",
         [](XebData& m) -> double& { return m.m_vResults[0].m_vNodeResults[0].m_dMoment.Value(); },
         F},
        {"shear above",
         [](XebData& m) -> double&
         { return m.m_vResults[0].m_vNodeResults[0].m_dShearAbove.Value(); },
         F},
        {"shear below",
         [](XebData& m) -> double&
         { return m.m_vResults[0].m_vNodeResults[0].m_dShearBelow.Value(); },
         F},
        {"soil pressure",
         [](XebData& m) -> double&
         { return m.m_vResults[0].m_vNodeResults[0].m_dSoilPressure.Value(); },
         F},
        {"moment step",
         [](XebData& m) -> double&
         { return m.m_vResults[0].m_vNodeResults[0].m_dMomentStep.Value(); },
         F},
        {"rotation",
         [](XebData& m) -> double&
         { return m.m_vResults[0].m_vNodeResults[0].m_dRotation.Value(); },
         1},
        {"result level",
         [](XebData& m) -> double& { return m.m_vResults[0].m_vNodeResults[0].m_dLevel.Value(); },
         1},
        {"restraint force",
         [](XebData& m) -> double& { return m.m_vResults[0].m_vRestForces[0].m_dForce.Value(); },
         F},
        {"restraint moment",
         [](XebData& m) -> double& { return m.m_vResults[0].m_vRestForces[0].m_dMoment.Value(); },
         F},
        {"adjustment stress",
         [](XebData& m) -> double&
         { return m.m_vResults[0].m_vPYAdjustments[0].m_dRealStress.Value(); },
         1},
        {"reference deflection",
         [](XebData& m) -> double&
         { return m.m_vStoredResults[0].m_vNodeResults[0].m_dDeflection.Value(); },
         1},
    };
    return rows;
}

// Reads every row's current value in row order.
std::vector<double> Snapshot(XebData& m)
{
    std::vector<double> v;
    for (const Row& r : Rows())
        v.push_back(r.value(m));
    return v;
}

// Relative tolerance of 1e-15 times the expected value: an expected 2.1e4 allows 2.1e-11. For an
// expected 0 the tolerance is 0, so the match must be exact.
void ExpectNear(double actual, double expected, const std::string& what)
{
    EXPECT_NEAR(actual, expected, std::fabs(expected) * 1e-15) << what;
}

TEST(Scaling, InScalesEachValueByItsFactorAndOutRestoresIt)
{
    XebData m;
    Fill(m);
    const std::vector<double> before = Snapshot(m);
    // Water and concrete are read through their getters rather than rows, since the rows only hold
    // references to plain doubles.
    const double waterPressure = m.m_vWater[0].GetPressure();
    const double waterWeight = m.m_vWater[0].GetUnitWeight();
    const double concreteE = m.m_vConcreteMaterials[0].E();

    // Argument 0 scales into the engine's units and 1 scales back, as the unit-state checks after
    // each call show.
    m.ScaleToInternalUnits(0);
    EXPECT_TRUE(m.IsInInternalUnits());
    for (size_t i = 0; i < Rows().size(); ++i)
    {
        const Row& row = Rows()[i];
        // Rows with factor 1 must be left bit for bit, so they are compared exactly; the others
        // within tolerance, for example soil E 2.1e7 * 0.001 = 2.1e4.
        if (row.inFactor == 1)
            EXPECT_EQ(row.value(m), before[i]) << row.what;
        else
            ExpectNear(row.value(m), before[i] * row.inFactor, row.what);
    }
    ExpectNear(m.m_vWater[0].GetPressure(), waterPressure * F, "water pressure");
    ExpectNear(m.m_vWater[0].GetUnitWeight(), waterWeight * F, "water unit weight");
    EXPECT_EQ(m.m_vWater[0].GetLevel(), -1.0);
    EXPECT_EQ(m.m_vConcreteMaterials[0].E(), concreteE);

    m.ScaleToInternalUnits(1);
    EXPECT_FALSE(m.IsInInternalUnits());
    const std::vector<double> after = Snapshot(m);
    // Scaling by 0.001 and then by 1000 need not restore the exact double, so the way back is
    // compared within tolerance.
    for (size_t i = 0; i < Rows().size(); ++i)
        ExpectNear(after[i], before[i], Rows()[i].what);
    ExpectNear(m.m_vWater[0].GetPressure(), waterPressure, "water pressure");
}

TEST(Scaling, TheGuardScalesBackWhenTheRunThrows)
{
    XebData m;
    Fill(m);
    const std::vector<double> before = Snapshot(m);
    try
    {
        // The guard scales the model in on construction; its destructor runs while the exception
        // unwinds and must scale it back.
        ScopedInternalUnits inEngineUnits(m);
        EXPECT_TRUE(m.IsInInternalUnits());
        // Load force 123.0 * 0.001 = 0.123.
        ExpectNear(m.m_vLoads[0].GetForce(), 0.123, "force inside");
        CTableD empty(0, 0, 0);
        // A table built with zero sizes has no range to look up in, so this call raises the
        // exception that leaves the guarded block.
        empty.GetYAtX(1.0); // throws the table's range error
        // Reached only if the lookup did not throw.
        FAIL() << "no exception";
    }
    catch (const std::exception&)
    {
    }
    // The guard is destroyed by now, so the model must be back in its own units with every row
    // restored.
    EXPECT_FALSE(m.IsInInternalUnits());
    const std::vector<double> after = Snapshot(m);
    for (size_t i = 0; i < Rows().size(); ++i)
        ExpectNear(after[i], before[i], Rows()[i].what);
}

// In an elastic-plastic model every stratum's E is a modulus, also one whose
// soil type was never set: it must reach the engine in kPa like the rest.
TEST(Scaling, ElasticPlasticModelScalesTheModulusOfEveryStratum)
{
    XebData m;
    // Soil model 0 is the elastic-plastic model named in the comment above.
    m.m_General.m_nSoilModel = 0;
    RuzXebSoil unset;
    unset.m_nSoilType = ToStored(SoilType::NotSet);
    unset.m_dE = 2.0e7;
    m.m_vSoils.push_back(unset);
    RuzXebSoil clayLeftOver = unset;
    clayLeftOver.m_nSoilType = ToStored(SoilType::SoftClay);
    m.m_vSoils.push_back(clayLeftOver);
    {
        // The braces limit the guard's life, so the check after them sees the model scaled back.
        ScopedInternalUnits inEngineUnits(m);
        // 2.0e7 * 0.001 = 2.0e4, for a stratum whose soil type was never set.
        ExpectNear(m.m_vSoils[0].m_dE.Value(), 2.0e4, "type not set");
        // A clay type left on a stratum is scaled like the rest, since in model 0 E is a modulus,
        // not a strain.
        ExpectNear(m.m_vSoils[1].m_dE.Value(), 2.0e4, "soft clay type in an elastic-plastic model");
    }
    ExpectNear(m.m_vSoils[0].m_dE.Value(), 2.0e7, "scaled back");
}

} // namespace
