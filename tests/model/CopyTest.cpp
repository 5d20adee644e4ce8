// Copies and clones of records are whole and share nothing with their source.
#include "model/XebData.h"

#include <gtest/gtest.h>

#include <memory>

using namespace Vexal;
using namespace Vexal::Data;

namespace
{

template <class R> void ExpectIndependentClone(R original, void (*change)(R&))
{
    const std::unique_ptr<BaseEntity> clone = original.Clone();
    const R* typed = dynamic_cast<const R*>(clone.get());
    ASSERT_NE(typed, nullptr);
    EXPECT_TRUE(*typed == original);
    R copy = original;
    change(original);
    EXPECT_FALSE(*typed == original);
    EXPECT_FALSE(copy == original);
}

TEST(RecordCopies, ClonesAreWholeAndIndependent)
{
    RuzXebSoil soil;
    soil.SetName("Sand");
    soil.m_ID.SetRef(4);
    ExpectIndependentClone<RuzXebSoil>(soil, [](RuzXebSoil& s) { s.SetName("Clay"); });

    RuzXebResult result;
    result.m_vNodeResults.resize(3);
    result.m_vMessages = {"a"};
    ExpectIndependentClone<RuzXebResult>(result, [](RuzXebResult& r)
                                         { r.m_vNodeResults[1].m_dMoment = 5.0; });

    CRuzMomentCurvature mc;
    mc.SetName("M");
    mc.m_vPoints = {{0, 0}, {1, 2}};
    ExpectIndependentClone<CRuzMomentCurvature>(mc, [](CRuzMomentCurvature& m)
                                                { m.m_vPoints[1].second = 3.0; });

    ExpectIndependentClone<CRuzXebModificationFactors>(CRuzXebModificationFactors(-1.0, 0.5),
                                                       [](CRuzXebModificationFactors& m)
                                                       { m.m_dFactor = 0.6; });

    std::vector<double> values = {1, 2};
    ExpectIndependentClone<RuzXebPushoverResult>(RuzXebPushoverResult(1, 2, 0, values, 3),
                                                 [](RuzXebPushoverResult& r)
                                                 { r.m_vSectionValues[0] = 9; });
    EXPECT_TRUE(values.empty()); // taken over by the record

    RuzXebPartialFactor pf;
    pf.Set("S", 1, 2, 3, 4, 5, 6, 7, 8, true);
    const std::unique_ptr<BaseEntity> pfClone = pf.Clone();
    EXPECT_TRUE(dynamic_cast<const RuzXebPartialFactor&>(*pfClone).SameAs(pf));
}

TEST(RecordCopies, PileSectionCloneKeepsUserValuesAndBarInputs)
{
    RuzPileSect s("Explicit", 0.8, 3e8, 2);
    auto bars = CBarInput::Parse("RING 12*0.025");
    ASSERT_TRUE(bars);
    s.m_vBarInputs.push_back(*bars);
    const std::unique_ptr<RuzPileSect> clone(s.Clone());
    EXPECT_TRUE(*clone == s);
    s.m_vBarInputs.clear();
    s.SetWidth(0.1);
    EXPECT_EQ(clone->m_vBarInputs.size(), 1u);
    EXPECT_EQ(clone->GetUserWidth(), 0.8);
    EXPECT_EQ(clone->GetMomentCurvature(), 2);

    // Through the section base, too.
    const CSection& base = *clone;
    const std::unique_ptr<CSection> again(base.Clone());
    ASSERT_NE(dynamic_cast<RuzPileSect*>(again.get()), nullptr);
    EXPECT_TRUE(*dynamic_cast<RuzPileSect*>(again.get()) == *clone);
}

TEST(RecordCopies, SectionConstructorsSetTheMemberType)
{
    EXPECT_EQ(RuzPileSect().MemberType(), MemberExplicit);
    EXPECT_EQ(RuzPileSect("E", 1, 2, 0).MemberType(), MemberExplicit);
    CSection sec("Composed");
    sec.SetMemberType(MemberExplicit);
    const RuzPileSect composed(sec);
    EXPECT_EQ(composed.MemberType(), MemberComposed);
    EXPECT_EQ(composed.GetUserWidth(), 0.0);
    EXPECT_EQ(composed.GetMomentCurvature(), 0);
    EXPECT_EQ(composed.Name(), "Composed");
}

TEST(RecordDefaults, MatchTheirTables)
{
    const RuzXebPile pile;
    EXPECT_EQ(pile.GetSection(), 1);
    EXPECT_TRUE(std::isnan(pile.GetWidth()) && std::isnan(pile.GetLevel()) &&
                std::isnan(pile.GetEI()));
    const RuzXebPYAdjustmentData adj;
    EXPECT_TRUE(adj.m_bApplies.Value());
    for (double v :
         {adj.m_dRealDepth.Value(), adj.m_dAdditionalDepth.Value(), adj.m_dRealStress.Value(),
          adj.m_dAdjustedStress.Value(), adj.m_dUnadjustedPu.Value(), adj.m_dIntegralPu.Value(),
          adj.m_dAdjustedPu.Value(), adj.m_dAdjustedPuBelow.Value(),
          adj.m_dAdjustedPuAbove.Value()})
        EXPECT_EQ(v, -1.0);
    const RuzXebSoil soil;
    EXPECT_EQ(soil.m_nSoilType, ToStored(SoilType::NotSet));
    EXPECT_EQ(soil.m_dFrictionAngle.Value(), 25.0);
    EXPECT_EQ(soil.m_nDrained.Value(), 1);
    EXPECT_TRUE(soil.m_ID.IsEmpty());
    const RuzXebConverge c;
    EXPECT_EQ(c.m_nMaxIterations.Value(), 300);
    EXPECT_EQ(c.m_dPressureTolerance.Value(), 100.0);
    const RuzXebGeneral g;
    EXPECT_EQ(g.m_nMaxNodes.Value(), 200);
    EXPECT_EQ(g.m_dInitialLoad2.Value(), -1000.0);
    EXPECT_EQ(g.m_nPushoverCurveType, 1);
    EXPECT_TRUE(g.m_bBendingAxis);
    EXPECT_EQ(g.m_SteelCode.m_nCode, 1);
    const RuzLoadData l;
    EXPECT_EQ(l.m_nLoadType.Value(), 1);
    EXPECT_TRUE(std::isnan(l.GetForce()));
    const RuzXebPushoverData p;
    EXPECT_EQ(p.m_nLoadNode.Value(), 1);
    EXPECT_EQ(p.m_nDispNode.Value(), 1);
    EXPECT_EQ(RuzXebPushoverResult().m_nTarget.Value(), 1);
    const RuzXebPartialFactor pf;
    EXPECT_TRUE(pf.m_bUserSet.Value());
    EXPECT_EQ(pf.m_nUse.Value(), 0);
}

} // namespace
