// Design values under a partial-factor set, the steel code's modulus, set
// equality and the element of the partial-factor library file.
#include "model/XebData.h"

#include <gtest/gtest.h>
#include <pugixml.hpp>

#include <clocale>
#include <cmath>
#include <limits>
#include <string>

using namespace Vexal::Data;

namespace
{

// Returns a set whose factors are, in Set's argument order: favourable permanent 1.0, favourable
// variable 0.0, unfavourable permanent 1.35, unfavourable variable 1.5, unit weight 1.25, drained
// cohesion 1.25, undrained cohesion 1.4 and friction angle 1.25, the same order the library
// element below writes them in.
RuzXebPartialFactor FactorsInUse()
{
    RuzXebPartialFactor pf;
    pf.Set("DA1-2", 1.0, 0.0, 1.35, 1.5, 1.25, 1.25, 1.4, 1.25, true);
    // A non-zero use switches the design getters on; with 0 they return the characteristic values,
    // as the end of the first test shows.
    pf.m_nUse = 1;
    return pf;
}

TEST(SoilDesignValues, FactorsApplyOnlyWhenInUse)
{
    RuzXebSoil s;
    s.m_dCohesionTop = 10.0;
    s.m_dCohesionGradient = 5.0;
    s.m_dUnitWeight = 20.0;
    s.m_dFrictionAngle = 30.0;
    s.m_dRockStrength = 14.0;
    const RuzXebPartialFactor pf = FactorsInUse();

    // Drained 1 divides cohesion and its gradient by the drained cohesion factor: 10 / 1.25 = 8
    // and 5 / 1.25 = 4.
    s.m_nDrained = 1;
    EXPECT_DOUBLE_EQ(s.GetDesignCohesion(pf), 8.0);
    EXPECT_DOUBLE_EQ(s.GetDesignCohesionGradient(pf), 4.0);
    // Drained 2 takes the undrained factor 1.4 instead; rock strength is divided by the same 1.4
    // (14 / 1.4 = 10) and unit weight by its own 1.25 (20 / 1.25 = 16).
    s.m_nDrained = 2;
    EXPECT_DOUBLE_EQ(s.GetDesignCohesion(pf), 10.0 / 1.4);
    EXPECT_DOUBLE_EQ(s.GetDesignCohesionGradient(pf), 5.0 / 1.4);
    EXPECT_DOUBLE_EQ(s.GetDesignUnitWeight(pf), 16.0);
    EXPECT_DOUBLE_EQ(s.GetDesignRockStrength(pf), 10.0);
    // The angle is factored through its tangent: atan(tan 30° / 1.25) = atan(0.46188) ≈ 24.79128°.
    EXPECT_NEAR(s.GetDesignFrictionAngle(pf), 24.79128, 1e-5);
    // The plain getter stays unfactored whatever the set.
    EXPECT_DOUBLE_EQ(s.GetUnitWeight(), 20.0);

    // Exact equality below: with use 0 each design value is the stored value itself, not a product
    // with 1.
    RuzXebPartialFactor off = pf;
    off.m_nUse = 0;
    EXPECT_EQ(s.GetDesignCohesion(off), 10.0);
    EXPECT_EQ(s.GetDesignCohesionGradient(off), 5.0);
    EXPECT_EQ(s.GetDesignUnitWeight(off), 20.0);
    EXPECT_EQ(s.GetDesignFrictionAngle(off), 30.0);
    EXPECT_EQ(s.GetDesignRockStrength(off), 14.0);
}

TEST(LoadDesignValues, FactorByTypeAndEffect)
{
    RuzXebPartialFactor pf = FactorsInUse();
    RuzLoadData l;
    l.SetForce(100.0);
    l.SetMoment(50.0);
    l.SetSoilDisplacement(0.02);

    // Permanent and disturbing takes the unfavourable permanent 1.35 on force and moment (100 to
    // 135, 50 to 67.5); the soil displacement in the third slot is not factored.
    l.m_nLoadType = ToStored(LoadType::Permanent);
    l.m_nLoadEffect = ToStored(LoadEffect::Disturbing);
    Vec3 d = l.GetDesignLoad(pf);
    EXPECT_DOUBLE_EQ(d[0], 135.0);
    EXPECT_DOUBLE_EQ(d[1], 67.5);
    EXPECT_EQ(d[2], 0.02);

    // Variable and restoring takes the favourable variable 0.0, so force and moment vanish while
    // the displacement stays.
    l.m_nLoadType = ToStored(LoadType::Variable);
    l.m_nLoadEffect = ToStored(LoadEffect::Restoring);
    d = l.GetDesignLoad(pf);
    EXPECT_EQ(d[0], 0.0);
    EXPECT_EQ(d[1], 0.0);
    EXPECT_EQ(d[2], 0.02);

    // The two remaining cases: variable disturbing takes 1.5 (150) and permanent restoring takes
    // 1.0 (100).
    l.m_nLoadEffect = ToStored(LoadEffect::Disturbing);
    EXPECT_DOUBLE_EQ(l.GetDesignLoad(pf)[0], 150.0);
    l.m_nLoadType = ToStored(LoadType::Permanent);
    l.m_nLoadEffect = ToStored(LoadEffect::Restoring);
    EXPECT_DOUBLE_EQ(l.GetDesignLoad(pf)[0], 100.0);

    // With the set off, the design load is the stored vector unchanged.
    pf.m_nUse = 0;
    EXPECT_EQ(l.GetDesignLoad(pf), l.m_v3);
}

TEST(SteelCode, ModulusAndNames)
{
    SteelDesignCode c;
    // The entered modulus counts only for code 0; codes 1 and 2 have their own, and every other
    // code tried, named or not, gives 2e11.
    c.m_dE = 1.9e11;
    const std::pair<int, double> moduli[] = {{0, 1.9e11}, {1, 2.05e11}, {2, 2.1e11},
                                             {3, 2e11},   {5, 2e11},    {9, 2e11}};
    for (const auto& [code, e] : moduli)
    {
        c.m_nCode = code;
        EXPECT_EQ(c.GetE(), e) << code;
    }
    EXPECT_EQ(SteelDesignCode::GetCodeName(2), "EN 1993-1-1:2005");
    EXPECT_EQ(SteelDesignCode::GetCodeName(7), "Unknown");
    EXPECT_EQ(SteelDesignCode::GetCodeName(-1), "Unknown");
    EXPECT_EQ(SteelDesignCode().GetName(), "BS 5950");
}

// Index and text map both ways; an index without a text gives an empty string, and an unrecognised
// text leaves the stored index at 0.
TEST(PushoverCurveType, TextsBothWays)
{
    EXPECT_EQ(PushoverCurveTypeText(0), "Loads");
    EXPECT_EQ(PushoverCurveTypeText(1), "Displacements");
    EXPECT_EQ(PushoverCurveTypeText(2), "");
    RuzXebGeneral g;
    g.SetPushoverCurveType("Loads");
    EXPECT_EQ(g.m_nPushoverCurveType, 0);
    g.SetPushoverCurveType("something");
    EXPECT_EQ(g.m_nPushoverCurveType, 0);
    g.SetPushoverCurveType("Displacements");
    EXPECT_EQ(g.m_nPushoverCurveType, 1);
}

TEST(PartialFactorSet, EqualityComparesFactorsAndNameOnly)
{
    RuzXebPartialFactor a = FactorsInUse();
    RuzXebPartialFactor b = a;
    // Use, user flag and library index are left out of the comparison; the name is compared with
    // its case.
    b.m_nUse = 0;
    b.m_bUserSet = false;
    b.m_nLibraryIndex = 5;
    EXPECT_TRUE(a == b);
    b.m_sName = "da1-2";
    EXPECT_FALSE(a == b);
    b = a;
    // A NaN in the same slot of both sets makes them unequal, since NaN compares unequal to
    // itself.
    b.m_dFactors[RuzXebPartialFactor::FrictionAngle] = std::numeric_limits<double>::quiet_NaN();
    a.m_dFactors[RuzXebPartialFactor::FrictionAngle] = std::numeric_limits<double>::quiet_NaN();
    EXPECT_FALSE(a == b);
    // Clear zeroes the factors, seen both through the named member and through Get, but keeps the
    // name and the use flag.
    a.Clear();
    EXPECT_EQ(a.m_dUnfavPermanent.Value(), 0.0);
    EXPECT_EQ(a.Get(RuzXebPartialFactor::UnitWeight), 0.0);
    EXPECT_EQ(a.Name(), "DA1-2");
    EXPECT_EQ(a.m_nUse.Value(), 1);
}

TEST(PartialFactorSet, LibraryElementOfTheBuiltInSet)
{
    RuzXebPartialFactor p;
    p.Set("DA1-1", 1, 0, 1.35, 1.5, 1, 1, 1, 1, false);
    std::string out;
    // The element carries the id argument as its attribute, writes each factor with six decimals
    // in a fixed order, leaves the last Set argument out and ends with a newline.
    EXPECT_TRUE(p.WriteXml(out, 1));
    EXPECT_EQ(out, "<XebPartialFactor id=\"1\"><Name>DA1-1</Name>"
                   "<FavourablePermanentLoad>1.000000</FavourablePermanentLoad>"
                   "<FavourableVariableLoad>0.000000</FavourableVariableLoad>"
                   "<UnFavourablePermanentLoad>1.350000</UnFavourablePermanentLoad>"
                   "<UnFavourableVariableLoad>1.500000</UnFavourableVariableLoad>"
                   "<UnitWeight>1.000000</UnitWeight><DrainedCohesion>1.000000</DrainedCohesion>"
                   "<UndrainedCohesion>1.000000</UndrainedCohesion>"
                   "<FrictionAngle>1.000000</FrictionAngle></XebPartialFactor>\n");
}

TEST(PartialFactorSet, LibraryElementIgnoresADecimalCommaLocale)
{
    // The name setlocale returns may be overwritten by the next call, so it is copied before
    // switching; the locale is restored before the check so that a failure leaves the rest of the
    // run in the old locale.
    const char* old = std::setlocale(LC_ALL, nullptr);
    const std::string saved = old ? old : "C";
    if (!std::setlocale(LC_ALL, "de_DE.UTF-8")) GTEST_SKIP() << "de_DE.UTF-8 is not installed";
    RuzXebPartialFactor p;
    p.Set("L", 1, 0, 1.35, 1.5, 1, 1, 1, 1, true);
    const std::string xml = p.XmlElement(2);
    std::setlocale(LC_ALL, saved.c_str());
    // A decimal-comma locale must not turn 1.35 into 1,35 in the element.
    EXPECT_NE(xml.find("<UnFavourablePermanentLoad>1.350000<"), std::string::npos) << xml;
}

TEST(PartialFactorSet, ANameWithMarkupCharactersKeepsTheElementReadable)
{
    RuzXebPartialFactor p;
    p.Set("A&B <x> \"q\" 'a'", 1, 0, 1.35, 1.5, 1, 1, 1, 1.25, true);
    // Parsing the element back shows the markup characters of the name were escaped and come back
    // exactly as given.
    const std::string xml = "<Root>" + p.XmlElement(4) + "</Root>";
    pugi::xml_document doc;
    ASSERT_TRUE(doc.load_string(xml.c_str())) << xml;
    const pugi::xml_node e = doc.child("Root").child("XebPartialFactor");
    EXPECT_STREQ(e.attribute("id").value(), "4");
    EXPECT_EQ(std::string(e.child("Name").text().get()), "A&B <x> \"q\" 'a'");
    EXPECT_DOUBLE_EQ(e.child("FrictionAngle").text().as_double(), 1.25);
}

} // namespace
