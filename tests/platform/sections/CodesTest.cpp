#include "platform/sections/MatHelpers.h"

#include <gtest/gtest.h>

#include <set>

using namespace Vexal::Data::Design;

TEST(ConcCode, DefaultCodeRoundTripsAndHasData)
{
    const std::string kw = CConcCode::String(7);
    EXPECT_EQ(kw, "EC2_04");
    CConcCode c(0, -1);
    EXPECT_TRUE(c.SetCode(kw));
    EXPECT_EQ(c.Code(), 7);
    EXPECT_EQ(CConcCode().Code(), 7);
    const auto* d = ConcCodePtr(c);
    ASSERT_NE(d, nullptr);
    EXPECT_FALSE(d->ConcreteGrades().empty());
    EXPECT_FALSE(d->RebarGrades().empty());
    EXPECT_FALSE(d->BarSizes().empty());
    EXPECT_EQ(d->BarSizes().size(), d->BarLabels().size());
}

TEST(ConcCode, EveryOfferedCodeHasNameKeywordAndData)
{
    const std::vector<int> expected = {3,  4,  5,  6,  7,  8,  9,  10, 11, 12, 13, 14, 15,
                                       16, 17, 18, 19, 20, 21, 22, 23, 24, 25, 26, 27, 28,
                                       30, 31, 32, 33, 34, 38, 39, 40, 42, 43, 44, 45, 46,
                                       49, 50, 51, 52, 53, 54, 55, 56, 57, 58, 59};
    EXPECT_EQ(CConcCode::OfferedCodes(), expected);
    std::set<std::string> names, keywords;
    for (int n : expected)
    {
        EXPECT_FALSE(CConcCode::CodeName(n, true).empty()) << n;
        names.insert(CConcCode::CodeName(n, true));
        const std::string kw = CConcCode::String(n);
        keywords.insert(kw);
        EXPECT_EQ(CConcCode::FromString(kw), n);
        CConcCode c(n);
        ASSERT_NE(c.Data(), nullptr) << n;
        for (const auto& g : c.Data()->ConcreteGrades())
        {
            EXPECT_GT(g.E(), 1.5e10) << g.Name();
            EXPECT_LT(g.E(), 5.0e10) << g.Name();
        }
    }
    EXPECT_EQ(names.size(), expected.size());
    EXPECT_EQ(keywords.size(), expected.size());
}

TEST(ConcCode, OldKeywordsAreKnown)
{
    for (int i = 0; i <= 35; ++i)
    {
        CConcCode c(5);
        EXPECT_TRUE(c.SetCode(CConcCode::OldConcCodeName(i))) << i;
    }
    EXPECT_EQ(CConcCode::OldConcCodeName(7), "EC2_04");
    try
    {
        CConcCode::OldConcCodeName(36);
        FAIL();
    }
    catch (const std::invalid_argument& e)
    {
        EXPECT_STREQ(e.what(), "unsupported old code num");
    }
    EXPECT_THROW(CConcCode::OldConcCodeName(-1), std::invalid_argument);
    CConcCode c;
    EXPECT_FALSE(c.SetCode("ec2_04")); // exact keywords only
    EXPECT_FALSE(c.SetCode(37));
    EXPECT_EQ(c.Code(), 7);
    EXPECT_EQ(CConcCode(0).Data(), nullptr);
    EXPECT_EQ(CConcCode(999).Code(), 0);
}

TEST(ConcCode, FamilyFormulasGiveTheStandardsValues)
{
    // EC2 C30/37: Ecm = 22 (38/10)^0.3 = 32.84 GPa; ACI 4700 sqrt(28) = 24.87 GPa.
    EXPECT_NEAR(CConcCode(7).Data()->ConcreteE(30e6), 32.837e9, 0.001e9);
    EXPECT_NEAR(CConcCode(9).Data()->ConcreteE(28e6), 24.870e9, 0.001e9);
    EXPECT_NEAR(CConcCode(5).Data()->ConcreteE(40e6), 28e9, 1.0);
}

TEST(MatHelpers, RenumberedCodeGradeStillResolvesByItsCodeNumber)
{
    Vexal::Util::CRebarHelper r;
    r.SetRebarGrades(CConcCode(7).Data(), true, true);
    ASSERT_EQ(r.NumRebarGrade(true), 3);
    EXPECT_EQ(r.RebarGradeTag(1, true), "B500B");
    EXPECT_TRUE(r.SetRebarGrade(1, 4, "B500B*", "B500B", 1, 2e11, 5e8, 0.05, 7850, 1e-5));
    ASSERT_NE(r.Find(-2), nullptr);
    EXPECT_EQ(r.Find(-2)->number, 4);
    EXPECT_EQ(r.Find(4)->name, "B500B*");
    EXPECT_EQ(r.NumberOf("B500B"), 4);
    EXPECT_EQ(r.Find(9), nullptr);
    EXPECT_FALSE(r.SetRebarGrade(3, 1, "", "", 1, 0, 0, 0, 0, 0));
    Vexal::Util::CBarHelper b;
    b.SetBarSizes(nullptr);
    EXPECT_EQ(b.NumBarSizes(), 0);
}
