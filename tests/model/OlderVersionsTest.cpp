// Records of older module versions, hand-written in our own text syntax: the
// fields that a version lacks keep their defaults.
#include "RecordFiles.h"
#include "model/XebData.h"

#include <gtest/gtest.h>

#include <limits>

using namespace Vexal;
using namespace Vexal::Data;
using ModelTest::ReadOne;
using ModelTest::TextModule;

namespace
{

// ReadText wraps the values in a text module for the given version, reads that module back through
// the record's Read with the same version, and returns the record. Passing in a start record lets
// a test seed fields the version does not store and then check what the read leaves in them.
template <class R> R ReadText(int version, const std::string& values, R record = R())
{
    ReadOne(false, TextModule(version, values),
            [&](FileIO::CDataFile& f) { record.Read(f, version); });
    return record;
}

TEST(GeneralOlderVersions, Version2CarriesTheLegacySandMethodAfterTheLoadCase)
{
    // The bending axis and layered flags are seeded opposite to the values expected after the
    // read. The assertions therefore show that Read sets them itself, although the version 2 text
    // carries no value for them.
    RuzXebGeneral start;
    start.m_bBendingAxis = false;
    start.m_bLayeredSoil = true;
    // The six values are, in order: increment type, increments, soil model, soil E factor, load
    // case and legacy sand method. The stored 3 for the load case comes back as 1.
    const RuzXebGeneral g = ReadText(2, "1 5 2 0.7 3 1", start);
    EXPECT_EQ(g.m_nIncrementType, 1);
    EXPECT_EQ(g.m_nIncrements.Value(), 5);
    EXPECT_EQ(g.m_nSoilModel, 2);
    EXPECT_EQ(g.m_dFactorSoilE.Value(), 0.7);
    EXPECT_EQ(g.m_nLoadCase, 1); // any value other than 0
    EXPECT_EQ(g.m_nLegacySandMethod, 1);
    EXPECT_TRUE(g.m_bBendingAxis);
    EXPECT_FALSE(g.m_bLayeredSoil.Value());
}

TEST(GeneralOlderVersions, Version3StopsAfterTheLoadCaseWithLaterFieldsAtTheirDefaults)
{
    RuzXebGeneral start;
    start.m_bBendingAxis = false;
    start.m_bLayeredSoil = true;
    // Version 3 has only five values, ending at the load case. The legacy sand method reads 0, and
    // the later fields must equal those of a default-constructed record.
    const RuzXebGeneral g = ReadText(3, "0 4 1 0.9 0", start);
    EXPECT_EQ(g.m_nIncrements.Value(), 4);
    EXPECT_EQ(g.m_nLoadCase, 0);
    EXPECT_EQ(g.m_nLegacySandMethod, 0);
    EXPECT_TRUE(g.m_bBendingAxis);
    EXPECT_FALSE(g.m_bLayeredSoil.Value());
    const RuzXebGeneral d;
    EXPECT_EQ(g.m_nInputByNode.Value(), d.m_nInputByNode.Value());
    EXPECT_EQ(g.m_nMaxNodes.Value(), d.m_nMaxNodes.Value());
    EXPECT_EQ(g.m_dPushoverTolerance.Value(), d.m_dPushoverTolerance.Value());
    EXPECT_EQ(g.m_nPushoverCurveType, d.m_nPushoverCurveType);
    EXPECT_EQ(g.m_SteelCode, d.m_SteelCode);
}

TEST(GeneralOlderVersions, Version14ReadsTheLayeredFlagAsAWordButNoCodes)
{
    // The final Y is the layered-soil flag written as a word rather than a number, so the test
    // expects it to be true. No design-code values follow it in this version.
    const RuzXebGeneral g =
        ReadText<RuzXebGeneral>(14, "0 1 2 0.8 1 0 1 2.5 150 1.75 1 1e-5 500 -500 \"Loads\" 1.5 Y");
    EXPECT_FALSE(g.m_bBendingAxis);
    EXPECT_EQ(g.m_nInputByNode.Value(), 1);
    EXPECT_EQ(g.m_dMaxNodeSpacing.Value(), 2.5);
    EXPECT_EQ(g.m_nMaxNodes.Value(), 150);
    EXPECT_EQ(g.m_dSpacingRatio.Value(), 1.75);
    EXPECT_EQ(g.m_nAnalysisType.Value(), 1);
    EXPECT_EQ(g.m_dInitialLoad2.Value(), -500.0);
    EXPECT_EQ(g.m_nPushoverCurveType, 0);
    EXPECT_EQ(g.m_dReservedFactor.Value(), 1.5);
    EXPECT_TRUE(g.m_bLayeredSoil.Value());
    EXPECT_EQ(g.GetConcreteCodeName(), "");
    EXPECT_EQ(g.m_SteelCode.m_nCode, SteelDesignCode::BS5950);
}

TEST(SoilOlderVersions, Version1LeavesTheCalculationFlagAndLaterFieldsAtDefaults)
{
    // A version 1 soil holds the quoted name, the ID 3 and top node 2 first. The calculation flag
    // is not in this layout, so it stays false, and rock strength and top level equal those of a
    // default record.
    const RuzXebSoil s = ReadText<RuzXebSoil>(1, "\"Sand\" 3 2 3 1e7 18000 1 2 0 0 0.5 2e7 33");
    EXPECT_EQ(s.Name(), "Sand");
    EXPECT_EQ(s.m_ID.GetID(), 3);
    EXPECT_EQ(s.m_nTopNode.Value(), 2);
    EXPECT_EQ(s.m_nSoilType, ToStored(SoilType::SandReese));
    EXPECT_EQ(s.m_dUnitWeight.Value(), 18000.0);
    EXPECT_FALSE(s.m_bCalcKqKc.Value());
    EXPECT_EQ(s.m_dKc.Value(), 2.0);
    EXPECT_EQ(s.m_dFrictionAngle.Value(), 33.0);
    const RuzXebSoil d;
    EXPECT_EQ(s.m_dRockStrength.Value(), d.m_dRockStrength.Value());
    EXPECT_EQ(s.m_dTopLevel.Value(), d.m_dTopLevel.Value());
    EXPECT_EQ(s.m_nDrained.Value(), 1);
}

TEST(SoilOlderVersions, Version2ReadsTheFlagAsAnIntegerAndNoRockOrLevel)
{
    // In version 2 the calculation flag is an integer and reads as true. The rock values and top
    // level are not in this layout, so they come back 0.
    const RuzXebSoil s =
        ReadText<RuzXebSoil>(2, "\"Clay\" 0 1 1 0.01 17000 1 0 0 40000 100 0 0 25");
    EXPECT_TRUE(s.m_bCalcKqKc.Value());
    EXPECT_EQ(s.m_dCohesionTop.Value(), 40000.0);
    EXPECT_EQ(s.m_dCohesionGradient.Value(), 100.0);
    EXPECT_EQ(s.m_dRockStrength.Value(), 0.0);
    EXPECT_EQ(s.m_dAlphaR.Value(), 0.0);
    EXPECT_EQ(s.m_dKrm.Value(), 0.0);
    EXPECT_EQ(s.m_dEir.Value(), 0.0);
    EXPECT_EQ(s.m_dTopLevel.Value(), 0.0);
    EXPECT_EQ(s.m_nDrained.Value(), 1);
}

TEST(ActionsOlderVersions, LoadVersion2HasNoLevelTypeOrEffect)
{
    // The node comes first, then force, moment and soil displacement in parentheses. Level, load
    // type and load effect have no field in this version.
    const RuzLoadData l = ReadText<RuzLoadData>(2, "5 ( 100 50 0.01 )");
    EXPECT_EQ(l.GetNode(), 5);
    EXPECT_EQ(l.GetForce(), 100.0);
    EXPECT_EQ(l.GetMoment(), 50.0);
    EXPECT_EQ(l.GetSoilDisplacement(), 0.01);
    EXPECT_EQ(l.GetLevel(), 0.0);
    EXPECT_EQ(l.m_nLoadType.Value(), 1);
    EXPECT_EQ(l.m_nLoadEffect.Value(), 1);
}

TEST(ActionsOlderVersions, RestraintLayoutsByVersion)
{
    // Version 2 holds the node, then the lateral and rotational stiffness and a third value in
    // parentheses, with no level. Versions 3 and 4 insert the level after the node.
    const RuzPointData v2 = ReadText<RuzPointData>(2, "3 ( 1e6 2e6 0 )");
    EXPECT_EQ(v2.GetNode(), 3);
    EXPECT_EQ(v2.GetLevel(), 0.0);
    EXPECT_EQ(v2.GetLateralStiffness(), 1e6);
    const RuzPointData v3 = ReadText<RuzPointData>(3, "3 -2.5 ( 1e6 2e6 0 )");
    EXPECT_EQ(v3.GetLevel(), -2.5);
    EXPECT_EQ(v3.GetRotationalStiffness(), 2e6);
    const RuzPointData v4 = ReadText<RuzPointData>(4, "3 -4 ( 1 2 3 )");
    EXPECT_EQ(v4.GetLevel(), -4.0);
    EXPECT_EQ(v4.m_v3[2], 3.0);
}

TEST(ActionsOlderVersions, SurchargeVersion1HoldsThreeSinglePrecisionNumbers)
{
    // Version 1 reads each value as a float. The expected values are therefore the float rounding
    // of the text widened to double; a plain -1.1 would differ by that rounding.
    const RuzXebSurcharge s = ReadText<RuzXebSurcharge>(1, "-1.1 2000.3 0.1");
    EXPECT_EQ(s.GetLevel(), static_cast<double>(-1.1f));
    EXPECT_EQ(s.GetPressure(), static_cast<double>(2000.3f));
    EXPECT_EQ(s.m_v3[2], static_cast<double>(0.1f));
}

TEST(PushoverOlderVersions, DataVersion1TakesTheLoadNodeAndLevelFromTheDisplacement)
{
    // The load is seeded with 77 and must keep it. The single node 12 and level -3 fill both the
    // displacement and the load fields.
    RuzXebPushoverData start;
    start.m_dLoad = 77.0;
    const RuzXebPushoverData p = ReadText(1, "0.05 12 -3", start);
    EXPECT_EQ(p.m_dDisplacement.Value(), 0.05);
    EXPECT_EQ(p.m_nDispNode.Value(), 12);
    EXPECT_EQ(p.m_nLoadNode.Value(), 12);
    EXPECT_EQ(p.m_dDispLevel.Value(), -3.0);
    EXPECT_EQ(p.m_dLoadLevel.Value(), -3.0);
    EXPECT_EQ(p.m_dLoad.Value(), 77.0);
}

TEST(PushoverOlderVersions, DataVersion0HasNoLoad)
{
    // Version 0 holds a separate node and level for the displacement and for the load, but no load
    // value, so the load stays 0.
    const RuzXebPushoverData p = ReadText<RuzXebPushoverData>(0, "0.02 4 6 -1 -2");
    EXPECT_EQ(p.m_nDispNode.Value(), 4);
    EXPECT_EQ(p.m_nLoadNode.Value(), 6);
    EXPECT_EQ(p.m_dDispLevel.Value(), -1.0);
    EXPECT_EQ(p.m_dLoadLevel.Value(), -2.0);
    EXPECT_EQ(p.m_dLoad.Value(), 0.0);
}

TEST(PushoverOlderVersions, ResultVersion1KeepsRotationZeroAndNoValues)
{
    // Version 1 gives the load, a middle value and the target. Rotation stays 0 and no section
    // values are read.
    const RuzXebPushoverResult r = ReadText<RuzXebPushoverResult>(1, "250 0.01 2");
    EXPECT_EQ(r.m_dLoad.Value(), 250.0);
    EXPECT_EQ(r.m_nTarget.Value(), 2);
    EXPECT_EQ(r.m_dRotation.Value(), 0.0);
    EXPECT_TRUE(r.m_vSectionValues.empty());
}

TEST(ResultsOlderVersions, Version3HasNoLevelNoRotationAndNoAdjustments)
{
    // The third header number counts the node results, two here at seven numbers each. Next come a
    // message count with one quoted line, then a rest-force count with one force. With no level in
    // this layout, every node level reads as the largest finite double.
    const RuzXebResult r = ReadText<RuzXebResult>(
        3, "0 0 2  0.01 100 10 9 5 1 0  0.02 200 20 19 6 1 1  1 \"line\"  1 50 -25");
    ASSERT_EQ(r.m_vNodeResults.size(), 2u);
    for (const RuzXebNodeResult& n : r.m_vNodeResults)
    {
        EXPECT_EQ(n.m_dLevel.Value(), 1.7976931348623157e308);
        EXPECT_EQ(n.m_dRotation.Value(), 0.0);
    }
    EXPECT_EQ(r.m_vNodeResults[1].m_dMoment.Value(), 200.0);
    EXPECT_EQ(r.m_vNodeResults[1].m_nState.Value(), 1);
    EXPECT_EQ(r.m_vMessages, std::vector<std::string>{"line"});
    ASSERT_EQ(r.m_vRestForces.size(), 1u);
    EXPECT_EQ(r.m_vRestForces[0].m_dMoment.Value(), -25.0);
    EXPECT_TRUE(r.m_vPYAdjustments.empty());
}

TEST(ResultsOlderVersions, Version5HasRotationButNoLevelAndNoAdjustments)
{
    // The first header number is the termination. Each node now has an eighth number, its rotation
    // 0.003. The two trailing zeros are the empty message and rest-force counts.
    const RuzXebResult r = ReadText<RuzXebResult>(5, "1 0 1  0.01 100 10 9 5 1 0 0.003  0  0");
    ASSERT_EQ(r.m_vNodeResults.size(), 1u);
    EXPECT_EQ(r.m_nTermination.Value(), 1);
    EXPECT_EQ(r.m_vNodeResults[0].m_dLevel.Value(), RuzXebNodeResult::kLevelNotStored);
    EXPECT_EQ(r.m_vNodeResults[0].m_dRotation.Value(), 0.003);
    EXPECT_TRUE(r.m_vPYAdjustments.empty());
}

TEST(ResultsOlderVersions, Version6ReadsAdjustmentsWithWordFlags)
{
    // After the three header zeros and the empty message and rest-force counts, 2 counts the
    // adjustments. Each adjustment is an N or Y word followed by nine numbers: the unadjusted Pu
    // comes first, the real depth third and the adjusted Pu above ninth.
    const RuzXebResult r =
        ReadText<RuzXebResult>(6, "0 0 0 0 0 2 N 1 2 3 4 5 6 7 8 9 Y 9 8 7 6 5 4 3 2 1");
    ASSERT_EQ(r.m_vPYAdjustments.size(), 2u);
    EXPECT_FALSE(r.m_vPYAdjustments[0].m_bApplies.Value());
    EXPECT_EQ(r.m_vPYAdjustments[0].m_dUnadjustedPu.Value(), 1.0);
    EXPECT_EQ(r.m_vPYAdjustments[0].m_dRealDepth.Value(), 3.0);
    EXPECT_EQ(r.m_vPYAdjustments[0].m_dAdjustedPuAbove.Value(), 9.0);
    EXPECT_TRUE(r.m_vPYAdjustments[1].m_bApplies.Value());
}

TEST(PartialFactorOlderVersions, Version1ReadsSixSinglePrecisionFactors)
{
    // The six factors in parentheses are read as floats, so each is compared with its float
    // rounding. Favourable permanent is the first factor and friction angle the sixth. Then come
    // 1.35 and the unfavourable variable 1.5, user-set 0 read as false, and use 1.
    const RuzXebPartialFactor p =
        ReadText<RuzXebPartialFactor>(1, "\"Old\" ( 1.1 0 1.25 1.3 1.4 1.2 ) 1.35 1.5 0 1");
    EXPECT_EQ(p.Name(), "Old");
    EXPECT_EQ(p.Get(RuzXebPartialFactor::FavourablePermanent), static_cast<double>(1.1f));
    EXPECT_EQ(p.Get(RuzXebPartialFactor::FrictionAngle), static_cast<double>(1.2f));
    EXPECT_EQ(p.m_dUnfavVariable.Value(), 1.5);
    EXPECT_FALSE(p.m_bUserSet.Value());
    EXPECT_EQ(p.m_nUse.Value(), 1);
}

TEST(PileOlderVersions, SectionVersion4ReadsNoBarInputs)
{
    // The current layout without the bar-input count.
    const std::string text = ModelTest::WriteOne(
        false,
        [](FileIO::CDataFile& f)
        {
            // The pieces are written by hand: the base section, then width, EI and the
            // moment-curvature number. Writing stops where a current record would put the
            // bar-input count.
            RuzPileSect s("Old", 0.6, 2e8, 0);
            s.CSection::Write(f, true);
            f.WriteDouble(s.m_dWidth);
            f.WriteDouble(s.m_dEI);
            f.WriteInt(s.m_nMomentCurvature);
        },
        false);
    RuzPileSect back;
    // Reading as version 4 must stop without looking for a count, which leaves the bar inputs
    // empty.
    ReadOne(false, text, [&](FileIO::CDataFile& f) { back.Read(f, 4); });
    EXPECT_EQ(back.Name(), "Old");
    EXPECT_EQ(back.GetUserWidth(), 0.6);
    EXPECT_EQ(back.GetUserEI(), 2e8);
    EXPECT_TRUE(back.m_vBarInputs.empty());
}

TEST(PileOlderVersions, SectionWithBarInputsWritesTheirCount)
{
    RuzPileSect with("S", 1, 1, 0);
    auto bars = CBarInput::Parse("RING 12*0.025");
    ASSERT_TRUE(bars);
    // Three copies of one parsed bar input, so the written count should be 3 against 0 for the
    // section without them.
    with.m_vBarInputs.assign(3, *bars);
    const RuzPileSect without("S", 1, 1, 0);
    const std::string w3 = ModelTest::WriteOne(
        false, [&](FileIO::CDataFile& f) { with.Write(f); }, false);
    const std::string w0 = ModelTest::WriteOne(
        false, [&](FileIO::CDataFile& f) { without.Write(f); }, false);
    EXPECT_NE(w0.find(" 0 0 ;"), std::string::npos) << w0; // table 0, count 0, no inputs
    // The count 3 follows the table number 0, and the three inputs come after it.
    EXPECT_NE(w3.find(" 0 3 "), std::string::npos) << w3;
}

TEST(MomentCurvature, MadeFromATableKeepsItsPointsInOrder)
{
    // The two dimension values given here must come back unchanged from GetTable, along with the
    // name and the three rows.
    CTableD t(130, 112, 0);
    t.SetName("Pile A");
    t.SetPoint(0, {0.0, 0.0});
    t.SetPoint(1, {0.01, 100.0});
    t.SetPoint(2, {0.02, 150.0});
    const CRuzMomentCurvature m(t);
    const std::vector<std::pair<double, double>> expected = {{0, 0}, {0.01, 100}, {0.02, 150}};
    EXPECT_EQ(m.m_vPoints, expected);
    EXPECT_EQ(m.Name(), "Pile A");
    // The written text puts the quoted name, then the point count 3, then each point as an x and y
    // pair in parentheses, in table order.
    const std::string text = ModelTest::WriteOne(false, [&](FileIO::CDataFile& f) { m.Write(f); });
    EXPECT_NE(text.find("5 \"Pile A\" 3 ( 0 0 ) ( 0.01 100 ) ( 0.02 150 )"), std::string::npos)
        << text;
    const CTableD back = m.GetTable();
    EXPECT_EQ(back.XDimension(), 130);
    EXPECT_EQ(back.YDimension(), 112);
    EXPECT_EQ(back.Name(), "Pile A");
    ASSERT_EQ(back.NumRows(), 3);
    EXPECT_EQ(back.GetPoint(2).y, 150.0);
}

} // namespace
