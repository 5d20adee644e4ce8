#include "platform/sections/Section.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace Vexal::Data;
namespace D = Vexal::Data::Design;

TEST(SecGeomGrammar, CanonicalDescriptionsPrintBackIdentically)
{
    const char* texts[] = {"CIRCLE 1",
                           "CIRCLE 0.75",
                           "TUBE 0.5 0.01",
                           "RECT 0.6 0.4",
                           "BOX 0.8 0.6 0.05",
                           "ROUNDED 1.5 0.9",
                           "ROUNDED 0.9 1.5",
                           "RECT 1e-05 2000",
                           "ELLIPSE 0.9 0.6",
                           "ELLIPTUBE 0.9 0.6 0.02",
                           "TBEAM 0.8 1.2 0.2 0.3",
                           "TAPER 0.8 0.3 0.6",
                           "ISECTION 0.308 0.31 0.015 0.016 0.015",
                           "ISECTION 0.6 0.3 0.02 0.03 0 MINOR",
                           "USHEET 0.43 0.6 0.0112 0.009 0.009798 0.0002319",
                           "ZSHEET 0.38 0.63 0.0095 0.0095 0.009475 0.00021546 MINOR"};
    for (const char* t : texts)
    {
        std::string err;
        auto g = CSecGeom::Parse(t, 1.0, &err);
        ASSERT_TRUE(g) << t << ": " << err;
        EXPECT_EQ(g->Description(), t);
        // Through the user's unit (millimetres) and back.
        auto mm = CSecGeom::Parse(g->Description(1000.0), 1000.0);
        ASSERT_TRUE(mm) << t;
        EXPECT_EQ(mm->Description(), t);
    }
}

TEST(SecGeomGrammar, ReadsLooseSpellingAndPrintsCanonical)
{
    auto g = CSecGeom::Parse("  rect\t600   400 ", 1000.0);
    ASSERT_TRUE(g);
    EXPECT_EQ(g->Shape(), CSecGeom::ShapeRectSolid);
    EXPECT_EQ(g->Description(), "RECT 0.6 0.4");
    EXPECT_EQ(g->Description(1000.0), "RECT 600 400");
    EXPECT_DOUBLE_EQ(g->Dimension(0.0, 0), 0.6);
    EXPECT_DOUBLE_EQ(g->Dimension(0.0, 1), 0.4);
}

TEST(SecGeomGrammar, InvalidTextIsRefusedWithAReason)
{
    const char* bad[] = {"", "HEXAGON 1", "CIRCLE", "CIRCLE 1 2", "CIRCLE 0", "CIRCLE -1",
                         "CIRCLE 1,5", "CIRCLE nan", "CIRCLE inf", "TUBE 0.5 0.25", "TUBE 0.5 0",
                         "BOX 0.6 0.4 0.2", "RECT 0.6 x", "RECT 0.6 0.4 0.1", "ROUNDED 1 0",
                         "I-BEAM 0.3 0.2",
                         // flanges and root radii that leave no web, a web wider than the
                         // flanges, a flange as deep as the T, a hollow ellipse with no hole
                         "ISECTION 0.3 0.3 0.02 0.14 0.02", "ISECTION 0.3 0.2 0.1 0.02 0.06",
                         "TBEAM 0.5 0.3 0.5 0.1", "ELLIPTUBE 0.5 0.3 0.15", "RECT 0.6 0.4 MINOR",
                         "ISECTION 0.3 0.3 0.02 0.02 0.01 MAJOR",
                         "USHEET 0.43 0.6 0.0112 0.009 0.0098", "ZSHEET 0.4 0.6 0.25 0.01 1 1"};
    for (const char* t : bad)
    {
        std::string err;
        EXPECT_FALSE(CSecGeom::Parse(t, 1.0, &err)) << t;
        EXPECT_FALSE(err.empty()) << t;
    }
    EXPECT_FALSE(CSecGeom::Parse("CIRCLE 1", 0.0));
}

TEST(SecGeomGrammar, SetFromDescThrowsAndKeepsTheOutline)
{
    CSecGeom g = CSecGeom::Rect(0.6, 0.4);
    EXPECT_THROW(g.SetFromDesc("RECT 0.6"), std::invalid_argument);
    EXPECT_EQ(g.Description(), "RECT 0.6 0.4");
    EXPECT_THROW(CSecGeom::Tube(0.5, 0.3), std::invalid_argument);
}

TEST(SecGeom, RoundEndedAreaAndMomentsMatchAStripSum)
{
    const CSecGeom g = CSecGeom::Rounded(1.5, 0.9); // w 0.9, straight 0.6, long along y
    const auto e = g.Extent();
    EXPECT_DOUBLE_EQ(e[1], 0.45);
    EXPECT_DOUBLE_EQ(e[3], 0.75);
    // Numerical integration on a fine grid.
    const int n = 1500;
    double a = 0, iyy = 0, ixx = 0;
    const double hx = 0.9 / n, hy = 1.5 / n;
    for (int i = 0; i < n; ++i)
        for (int j = 0; j < n; ++j)
        {
            const CPoint2 p(-0.45 + (i + 0.5) * hx, -0.75 + (j + 0.5) * hy);
            if (g.Contains(p))
            {
                a += hx * hy;
                ixx += p.y * p.y * hx * hy;
                iyy += p.x * p.x * hx * hy;
            }
        }
    EXPECT_NEAR(g.Area(), a, 1e-4);
    EXPECT_NEAR(g.SecondMoments()[0], ixx, 2e-5);
    EXPECT_NEAR(g.SecondMoments()[3], iyy, 2e-5);
}

namespace
{
Vexal::Util::CMatHelper Concrete(double e, int number = 1)
{
    Vexal::Util::CMatHelper m;
    m.AddMatInfo(Vexal::Util::CMatData(D::MatConcrete, number, "C", {e, 0, 0.2, 0, 2400}), true);
    return m;
}

CSection OneComponent(const CSecGeom& g, int type, int number = 1)
{
    CSection s("S");
    s.AddComponent(CSecComp(g, type, number));
    return s;
}
} // namespace

TEST(SectionStiffness, WorkedCases)
{
    const CSection circle = OneComponent(CSecGeom::Circle(1.0), D::MatConcrete);
    EXPECT_DOUBLE_EQ(circle.Width(true), 1.0);
    EXPECT_DOUBLE_EQ(circle.Width(false), 1.0);
    const auto ei = circle.EI(0.0, 0, false, Concrete(30e9));
    EXPECT_NEAR(ei[0], 1.4726e9, 0.0001e9);
    EXPECT_DOUBLE_EQ(ei[0], ei[3]);

    Vexal::Util::CMatHelper steel;
    steel.AddMatInfo(Vexal::Util::CMatData(D::MatSteel, 1, "S", {2.05e11}), true);
    const CSection tube = OneComponent(CSecGeom::Tube(0.5, 0.01), D::MatSteel);
    EXPECT_NEAR(tube.EI(0.0, 0, false, steel)[0], 9.4751e7, 0.0001e7);

    const CSection rect = OneComponent(CSecGeom::Rect(0.6, 0.4), D::MatConcrete);
    EXPECT_DOUBLE_EQ(rect.Width(true), 0.4);
    EXPECT_DOUBLE_EQ(rect.Width(false), 0.6);
    const auto r = rect.EI(0.0, 0, false, Concrete(30e9));
    EXPECT_NEAR(r[0], 2.16e8, 1.0);
    EXPECT_NEAR(r[3], 9.6e7, 1.0);
    EXPECT_DOUBLE_EQ(r[1], 0.0);
    const auto box = rect.EnclosingBox(0.0, 0);
    EXPECT_DOUBLE_EQ(box[0] - box[1], 0.6);
    EXPECT_DOUBLE_EQ(box[3] - box[2], 0.4);
}

TEST(SectionStiffness, BarsAddTheirTransformedArea)
{
    CSection s = OneComponent(CSecGeom::Rect(0.6, 0.4), D::MatConcrete);
    const double d = 0.025, y = 0.25, x = 0.15;
    std::vector<CBar> bars;
    for (double sx : {-1.0, 1.0})
        for (double sy : {-1.0, 1.0})
            bars.push_back(CBar{CPoint2(sx * x, sy * y), d, -2});
    s.Component(0).SetBars(bars);
    Vexal::Util::CRebarHelper rebars;
    rebars.SetRebarGrades(D::CConcCode(7).Data(), true, true);
    const double as = 4 * M_PI * d * d / 4;
    const auto t = s.EI(0.0, 0, false, Concrete(30e9), rebars);
    EXPECT_NEAR(t[0], 2.16e8 + (200e9 - 30e9) * as * y * y, 1e-3);
    EXPECT_NEAR(t[3], 9.6e7 + (200e9 - 30e9) * as * x * x, 1e-3);

    // A bar grade that names nothing gives no stiffness at all.
    bars[2].grade = 99;
    s.Component(0).SetBars(bars);
    EXPECT_EQ(s.EI(0.0, 0, false, Concrete(30e9), rebars), (CTensor2{0, 0, 0, 0}));
}

TEST(SectionStiffness, AsymmetricBarsMoveTheCentroid)
{
    CSection s = OneComponent(CSecGeom::Rect(0.6, 0.4), D::MatConcrete);
    const double as = M_PI * 0.03 * 0.03 / 4;
    s.Component(0).SetBars({CBar{CPoint2(0.0, 0.25), 0.03, 1}});
    Vexal::Util::CRebarHelper rebars;
    rebars.AddRebarGrade(1, "R", "R", 1, 200e9, 500e6, 0.05, 7850, 1e-5);
    const double ec = 30e9, de = 170e9, a = 0.24;
    const double cy = de * as * 0.25 / (ec * a + de * as);
    const double expect =
        ec * (0.4 * 0.216 / 12 + a * cy * cy) + de * as * (0.25 - cy) * (0.25 - cy);
    EXPECT_NEAR(s.EI(0.0, 0, false, Concrete(ec), rebars)[0], expect, 1e-3);
}

TEST(SectionStiffness, UnresolvedOrVoidMaterialsGiveZero)
{
    const CTensor2 zero{0, 0, 0, 0};
    EXPECT_EQ(OneComponent(CSecGeom::Circle(1.0), D::MatVoid).EI(0, 0, false, Concrete(30e9)),
              zero);
    EXPECT_EQ(OneComponent(CSecGeom::Circle(1.0), 77).EI(0, 0, false, Concrete(30e9)), zero);
    EXPECT_EQ(
        OneComponent(CSecGeom::Circle(1.0), D::MatConcrete, 5).EI(0, 0, false, Concrete(30e9)),
        zero);
    EXPECT_EQ(
        OneComponent(CSecGeom::Circle(1.0), D::MatConcrete, -1).EI(0, 0, false, Concrete(30e9)),
        zero);
    EXPECT_EQ(OneComponent(CSecGeom(), D::MatConcrete).EI(0, 0, false, Concrete(30e9)), zero);
    EXPECT_EQ(CSection().EI(0, 0, false, Concrete(30e9)), zero);
    EXPECT_EQ(CSection().Width(true), 0.0);
    EXPECT_EQ(CSection().MaterialType(3), 0);
}

TEST(Section, CopiesAreDeepAndCloneKeepsEverything)
{
    CSection s = OneComponent(CSecGeom::Circle(1.0), D::MatConcrete);
    s.Component(0).SetCover(CCover(0.05));
    std::unique_ptr<CSection> c(s.Clone());
    EXPECT_EQ(*c, s);
    c->Component(0).SetCover(CCover(0.07));
    EXPECT_NE(*c, s);
    EXPECT_FALSE(s.SetComponent(3, CSecComp()));
    EXPECT_TRUE(s.SetComponent(1, CSecComp()));
    EXPECT_EQ(s.NumComponents(), 2);
}
