/*
 * Tests the reinforcement generator: spacing and bend rules, circular and rectangular column
 * templates, round-ended perimeters, bar-input layers with their bundle bounds, and the section
 * pass that writes bars into components. The usual call order is ResetSecComp to load a component
 * (false without an outline), then setBarInput with parsed inputs, then a Gen method. That method
 * fills either the working component's template rebar or the general group list. GenSec and
 * GenSecComp run these steps per component and write the results back.
 */
#include "model/sections/XebReinfGen.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

using namespace Vexal::Data;
using namespace Vexal::Rebar;
namespace D = Vexal::Data::Design;

namespace
{

// Uniform cover and link bar size, design material index 1. With the defaults, a CIRCLE 1 (radius
// 0.5) puts a 25 mm bar's centre at 0.5 − 0.05 − 0.01 − 0.0125 = 0.4275.
CSecComp Concrete(const std::string& outline, double cover = 0.05, double link = 0.01)
{
    CSecComp c;
    c.SetFromDesc(outline);
    c.SetMaterialDesign(D::MatConcrete, 1);
    c.SetCover(CCover(cover));
    c.SetLink(CLink(link));
    return c;
}

// A line that fails to parse is recorded as a test failure, and a default input is returned so the
// test can go on.
CBarInput Input(const std::string& line)
{
    auto in = CBarInput::Parse(line);
    EXPECT_TRUE(in) << line;
    return in ? *in : CBarInput();
}

// Checks for NaN or infinite coordinates, which degenerate outlines could otherwise produce.
bool AllFinite(const std::vector<CBarGroup>& groups)
{
    for (const auto& g : groups)
        for (const auto& p : g.BarCoors())
            if (!std::isfinite(p.x) || !std::isfinite(p.y)) return false;
    return true;
}

// Counts bundles rather than bars, since one bundle may hold several bars.
int Bundles(const CRebar& r)
{
    int n = 0;
    for (const auto& g : r.Groups())
        n += g.NumBundles();
    return n;
}

// Exposes the general group list so that groups of foreign layers can be planted.
struct OpenGen : CXebReinfGen
{
    void SetGeneral(const std::vector<CBarGroup>& g) { m_general = g; }
};

} // namespace

TEST(SpacingRules, MinimumSpacingAndBend)
{
    // Here a 25 mm bar gets its own size and a pair of 32 mm bars 0.032·√2 ≈ 0.0453. A 10 mm bar
    // with third argument 0.010 gets 0.020. A non-zero first argument, 0.06, wins over all of
    // these.
    EXPECT_DOUBLE_EQ(CReinfGen::BarMinSpacing(0.0, 0.025, 0.020, 1, true), 0.025);
    EXPECT_DOUBLE_EQ(CReinfGen::BarMinSpacing(0.0, 0.032, 0.020, 2, true), 0.032 * std::sqrt(2.0));
    EXPECT_DOUBLE_EQ(CReinfGen::BarMinSpacing(0.0, 0.010, 0.010, 1, true), 0.020);
    EXPECT_DOUBLE_EQ(CReinfGen::BarMinSpacing(0.06, 0.025, 0.020, 1, true), 0.06);
    CXebReinfGen gen;
    ASSERT_TRUE(gen.ResetSecComp(Concrete("RECT 0.5 0.5", 0.04, 0.016)));
    // A 16 mm link gives a bend of 0.032, twice its size, but a 20 mm link gives 0.070, three and
    // a half times. A default component has no outline and is refused.
    EXPECT_DOUBLE_EQ(gen.BarMinBend(), 0.032);
    ASSERT_TRUE(gen.ResetSecComp(Concrete("RECT 0.5 0.5", 0.04, 0.020)));
    EXPECT_DOUBLE_EQ(gen.BarMinBend(), 0.070);
    EXPECT_FALSE(gen.ResetSecComp(CSecComp()));
}

TEST(CircularColumn, FirstOuterLayerRadiusAndLayerStep)
{
    // The outer layer asks for 12 bars of 0.025 and yields two groups. The first group sits at
    // 0.4275 with code 'P'; the second sits one step further in, the minimum spacing 0.025 plus
    // the bar 0.025, that is 0.05, at 0.3775.
    CSecComp c = Concrete("CIRCLE 1");
    c.BarLayout().SetType(CBarLayout::TypeColumn);
    c.BarLayout().CircCol().Outer() = CBarCircLayer{12, 0.025, 1, 2, 0.0};
    CXebReinfGen gen;
    ASSERT_TRUE(gen.GenSecComp(0, c));
    const CRebar& t = c.TemplateRebar();
    ASSERT_EQ(t.NumGroups(), 2);
    EXPECT_NEAR(t.Group(0).RefPoint(0).y, 0.4275, 1e-12);
    EXPECT_EQ(t.Group(0).Code(), 'P');
    const double step = CReinfGen::BarMinSpacing(0.0, 0.025, 0.020, 1, true) + 0.025;
    EXPECT_NEAR(t.Group(1).RefPoint(0).y, 0.4275 - step, 1e-12);
    ASSERT_EQ(t.Group(0).NumBarCoor(), 12);
    for (const auto& p : t.Group(0).BarCoors())
        EXPECT_NEAR(p.Length(), 0.4275, 1e-12);
    // The default link gets one loop round the bars.
    EXPECT_EQ(c.Link().NumZones(), 1);
    EXPECT_EQ(c.Link().NumLoops(0), 1);
}

TEST(CircularColumn, NoLayersOrBarsOutsideTheMaterialMakeNothing)
{
    // Each failing case returns false and leaves no template groups, so nothing partial survives.
    CXebReinfGen gen;
    CSecComp none = Concrete("CIRCLE 1");
    none.BarLayout().SetType(CBarLayout::TypeColumn);
    ASSERT_TRUE(gen.ResetSecComp(none));
    EXPECT_FALSE(gen.GenCircularColumn());
    EXPECT_EQ(gen.WorkingComponent().TemplateRebar().NumGroups(), 0);

    CSecComp inner = Concrete("CIRCLE 1"); // inner layers need a bore
    inner.BarLayout().SetType(CBarLayout::TypeColumn);
    inner.BarLayout().CircCol().Inner() = CBarCircLayer{8, 0.02, 1, 1, 0.0};
    ASSERT_TRUE(gen.ResetSecComp(inner));
    EXPECT_FALSE(gen.GenCircularColumn());

    // TUBE 1 0.2 has a bore of radius 0.3, so the inner layer sits at 0.3 + 0.05 + 0.01 + 0.01 =
    // 0.37.
    CSecComp tube = Concrete("TUBE 1 0.2");
    tube.BarLayout().SetType(CBarLayout::TypeColumn);
    tube.BarLayout().CircCol().Inner() = CBarCircLayer{8, 0.02, 1, 1, 0.0};
    ASSERT_TRUE(gen.ResetSecComp(tube));
    EXPECT_TRUE(gen.GenCircularColumn());
    // 0.05 cover from the bore of radius 0.3, link 0.01, half bar 0.01.
    EXPECT_NEAR(gen.WorkingComponent().TemplateRebar().Group(0).RefPoint(0).y, 0.37, 1e-12);

    // Radius 0.15 puts the first layer at 0.15 − 0.05 − 0.01 − 0.0125 = 0.0775, and steps of 0.05
    // send the third and fourth layers past the centre, so the whole column is refused.
    CSecComp tooMany = Concrete("CIRCLE 0.3");
    tooMany.BarLayout().SetType(CBarLayout::TypeColumn);
    tooMany.BarLayout().CircCol().Outer() = CBarCircLayer{8, 0.025, 1, 4, 0.0};
    ASSERT_TRUE(gen.ResetSecComp(tooMany));
    EXPECT_FALSE(gen.GenCircularColumn());
    EXPECT_EQ(gen.WorkingComponent().TemplateRebar().NumGroups(), 0);
}

TEST(RoundEnded, PerimeterBundlesPerSide)
{
    // End diameter 0.8, straight sides 1.33: arcs take 5 bundles for N 20 and N 21.
    struct Case
    {
        int n;
        int perSide;
    } cases[] = {{20, 5}, {21, 6}};
    // For both counts the first two groups keep 5 bundles, and only the last two change, from 5 to
    // 6. The first group is tagged "U1" with code 'U'.
    for (const auto& c : cases)
    {
        CXebReinfGen gen;
        ASSERT_TRUE(gen.ResetSecComp(Concrete("ROUNDED 2.13 0.8")));
        gen.setBarInput({Input("PERIMETER " + std::to_string(c.n) + "*0.025")});
        ASSERT_TRUE(gen.GenShape1028Bars()) << c.n;
        const auto& g = gen.GeneralGroups();
        ASSERT_EQ(g.size(), 4u);
        EXPECT_EQ(g[0].NumBundles(), 5);
        EXPECT_EQ(g[1].NumBundles(), 5);
        EXPECT_EQ(g[2].NumBundles(), c.perSide);
        EXPECT_EQ(g[3].NumBundles(), c.perSide);
        EXPECT_EQ(g[0].Tag(), "U1");
        EXPECT_EQ(g[0].Code(), 'U');
        EXPECT_TRUE(AllFinite(g));
        // Every bar lies inside the outline.
        const CSecGeom outline = CSecGeom::Rounded(2.13, 0.8);
        for (const auto& grp : g)
            for (const auto& p : grp.BarCoors())
                EXPECT_TRUE(outline.Contains(p));
    }
}

TEST(RoundEnded, DegenerateGeometryGivesFalseAndNoGroups)
{
    CXebReinfGen gen;
    // Covers that leave no arc.
    ASSERT_TRUE(gen.ResetSecComp(Concrete("ROUNDED 2 0.1", 0.05, 0.01)));
    gen.setBarInput({Input("PERIMETER 20*0.025")});
    EXPECT_FALSE(gen.GenShape1028Bars());
    EXPECT_TRUE(gen.GeneralGroups().empty());
    // Equal dimensions (no straight sides) put every bundle on the two arcs.
    ASSERT_TRUE(gen.ResetSecComp(Concrete("ROUNDED 1 1")));
    gen.setBarInput({Input("PERIMETER 40*0.025")});
    EXPECT_TRUE(gen.GenShape1028Bars());
    ASSERT_EQ(gen.GeneralGroups().size(), 2u);
    EXPECT_EQ(gen.GeneralGroups()[0].NumBundles() + gen.GeneralGroups()[1].NumBundles(), 40);
    EXPECT_TRUE(AllFinite(gen.GeneralGroups()));
    // No perimeter input.
    gen.setBarInput({Input("RING 12*0.025")});
    EXPECT_FALSE(gen.GenShape1028Bars());
    // A pitch instead of a count works.
    ASSERT_TRUE(gen.ResetSecComp(Concrete("ROUNDED 2.13 0.8")));
    gen.setBarInput({Input("PERIMETER 0.025 @0.2")});
    EXPECT_TRUE(gen.GenShape1028Bars());
    EXPECT_TRUE(AllFinite(gen.GeneralGroups()));
}

TEST(RectColumnTable, EveryRowObeysTheCountIdentity)
{
    // Worked identity: a row with corner 1 and all other counts zero has 4 bars. sidesFirst is set
    // exactly when lr[1] is non-zero. Pair (22, 0) yields one corner and no top or bottom bars,
    // and (6, 2) yields no side bars.
    ASSERT_EQ(RectColumnTable().size(), 82u);
    for (const auto& r : RectColumnTable())
    {
        EXPECT_EQ(r.numBar, 4 * r.corner + 2 * (r.tb[0] + r.tb[1] + r.tb[2]) +
                                2 * (r.lr[0] + r.lr[1] + r.lr[2]))
            << r.numBar << "/" << r.arrangement;
        EXPECT_EQ(r.sidesFirst, r.lr[1] > 0) << r.numBar << "/" << r.arrangement;
    }
    const auto other = RectColumnArrangement(22, 0);
    EXPECT_EQ(other.corner, 1);
    EXPECT_EQ(other.tb, (std::array<int, 3>{0, 0, 0}));
    EXPECT_EQ(RectColumnArrangement(6, 2).lr, (std::array<int, 3>{0, 0, 0}));
}

namespace
{
CSecComp RectColumn(double w, double h, int n, int a, double d = 0.02, int k = 1,
                    double cover = 0.04, double link = 0.01)
{
    // The outline string takes height before width, so the arguments are swapped here; k is the
    // bundle size.
    CSecComp c = Concrete("RECT " + std::to_string(h) + " " + std::to_string(w), cover, link);
    c.BarLayout().SetType(CBarLayout::TypeColumn);
    CBarRectCol& rc = c.BarLayout().RectCol();
    rc.SetNumBar(n);
    rc.SetArrangement(a);
    rc.SetBar(d, true);
    rc.SetNumInBundle(k);
    return c;
}
} // namespace

TEST(RectColumn, EveryRowPlacesItsBundlesInsideTheOutline)
{
    for (const auto& r : RectColumnTable())
    {
        // A 1.2 square holds every row. The allowed area shrinks by 0.1, twice the 0.04 cover plus
        // the 0.01 link.
        CSecComp c = RectColumn(1.2, 1.2, r.numBar, r.arrangement);
        CXebReinfGen gen;
        ASSERT_TRUE(gen.GenSecComp(0, c));
        EXPECT_EQ(Bundles(c.TemplateRebar()), r.numBar) << r.numBar << "/" << r.arrangement;
        const CSecGeom inner = CSecGeom::Rect(1.2 - 0.1, 1.2 - 0.1);
        for (const auto& g : c.TemplateRebar().Groups())
            for (const auto& p : g.BarCoors())
                EXPECT_TRUE(inner.Contains(p)) << r.numBar << "/" << r.arrangement;
    }
}

TEST(RectColumn, FourBarsGiveFourCornersAndTheOuterLoop)
{
    // The width is 0.4 and the height 0.6. Four corner groups ('C') are made, with one loop of 8
    // segments.
    CSecComp c = RectColumn(0.4, 0.6, 4, 0);
    CXebReinfGen gen;
    ASSERT_TRUE(gen.GenSecComp(0, c));
    ASSERT_EQ(c.TemplateRebar().NumGroups(), 4);
    for (const auto& g : c.TemplateRebar().Groups())
        EXPECT_EQ(g.Code(), 'C');
    ASSERT_EQ(c.Link().NumLoops(0), 1);
    const CLinkLoop& loop = c.Link().Loop(0, 0);
    ASSERT_EQ(loop.NumSegments(), 8);
    // Pairs of points on the bottom-left, bottom-right, top-right and top-left corners.
    const int sx[4] = {-1, 1, 1, -1}, sy[4] = {-1, -1, 1, 1};
    for (int i = 0; i < 8; ++i)
    {
        EXPECT_GT(loop.Point(i).x * sx[i / 2], 0.0) << i;
        EXPECT_GT(loop.Point(i).y * sy[i / 2], 0.0) << i;
        // The first point of each corner pair carries a bend radius of 0.02; the second carries
        // none.
        EXPECT_DOUBLE_EQ(loop.Radius(i), i % 2 == 0 ? 0.02 : 0.0);
    }
    // Bottom-left: on the left leg at the link's centre line, then on the bottom leg.
    EXPECT_NEAR(loop.Point(0).x, -0.2 + 0.04 + 0.005, 1e-12);
    EXPECT_NEAR(loop.Point(1).y, -0.3 + 0.04 + 0.005, 1e-12);
}

TEST(RectColumn, SeatedPairsCornerGroupsAndOrder)
{
    {
        // 8 bars, arrangement 3: no line groups. The top and bottom groups hold 2 bundles each,
        // seated at |x| = 0.3 − 0.04 − 0.01 − 0.01 = 0.24.
        CSecComp c = RectColumn(0.6, 0.6, 8, 3);
        CXebReinfGen gen;
        ASSERT_TRUE(gen.GenSecComp(0, c));
        int top = 0, bottom = 0;
        for (const auto& g : c.TemplateRebar().Groups())
        {
            EXPECT_NE(g.Definition(), CBarGroup::DefLine); // nothing spread between
            if (g.Code() == 'T' || g.Code() == 'B')
            {
                (g.Code() == 'T' ? top : bottom) += g.NumBundles();
                // Seated against a side leg of the link.
                EXPECT_NEAR(std::fabs(g.RefPoint(0).x), 0.3 - 0.04 - 0.01 - 0.01, 1e-12);
            }
        }
        EXPECT_EQ(top, 2);
        EXPECT_EQ(bottom, 2);
    }
    {
        // With 20 bars in arrangement 5, every group is a corner group.
        CSecComp c = RectColumn(1.0, 1.0, 20, 5);
        CXebReinfGen gen;
        ASSERT_TRUE(gen.GenSecComp(0, c));
        ASSERT_EQ(c.TemplateRebar().NumGroups(), 20);
        for (const auto& g : c.TemplateRebar().Groups())
            EXPECT_EQ(g.Code(), 'C');
    }
    {
        // With 12 bars in arrangement 8, the group right after the four corners is a side group,
        // 'L'.
        CSecComp c = RectColumn(0.8, 0.8, 12, 8);
        CXebReinfGen gen;
        ASSERT_TRUE(gen.GenSecComp(0, c));
        ASSERT_GT(c.TemplateRebar().NumGroups(), 4);
        EXPECT_EQ(c.TemplateRebar().Group(4).Code(), 'L');
    }
}

TEST(RectColumn, SquareWithEqualCoversIsSymmetric)
{
    // 16 bars of 0.025 in a 0.5 square with 0.04 covers. The corner bar lands at -0.1853033 on
    // both axes, the same value CornerBarPosition gives directly for that corner and its two edge
    // directions.
    CSecComp c = RectColumn(0.5, 0.5, 16, 0, 0.025, 1, 0.04, 0.01);
    CXebReinfGen gen;
    ASSERT_TRUE(gen.GenSecComp(0, c));
    const CBarGroup& bl = c.TemplateRebar().Group(0);
    EXPECT_NEAR(bl.RefPoint(0).x, -0.1853033, 1e-7);
    EXPECT_NEAR(bl.RefPoint(0).y, -0.1853033, 1e-7);
    const auto bend = CXebReinfGen::CornerBarPosition({-0.25, -0.25}, {1, 0}, {0, 1}, 0.01,
                                                      {0.04, 0.04}, 0.02, 0.025, 1);
    EXPECT_NEAR(bend.first.x, -0.1853033, 1e-7);
    // Every bar has its mirror images about both axes.
    std::vector<CPoint2> all;
    for (const auto& g : c.TemplateRebar().Groups())
        all.insert(all.end(), g.BarCoors().begin(), g.BarCoors().end());
    ASSERT_EQ(all.size(), 16u);
    auto has = [&](CPoint2 q)
    {
        for (const auto& p : all)
            if ((p - q).Length() < 1e-9) return true;
        return false;
    };
    for (const auto& p : all)
    {
        EXPECT_TRUE(has({-p.x, p.y}));
        EXPECT_TRUE(has({p.x, -p.y}));
        EXPECT_TRUE(has({p.y, p.x}));
    }
}

TEST(RectColumn, GeometryHelpers)
{
    // Two bars at π/4 give about 0.0245, and one bar at angle 1.0 gives 0.0275. Five bars give 0,
    // and the three-bar width is about 0.788675 times the bar size.
    EXPECT_NEAR(CornerSeatOffset(0.04, std::numbers::pi / 4, 0.025, 2), 0.0244949, 1e-7);
    EXPECT_DOUBLE_EQ(CornerSeatOffset(0.04, 1.0, 0.025, 1), 0.0275);
    EXPECT_DOUBLE_EQ(CornerSeatOffset(0.04, 1.0, 0.025, 5), 0.0);
    EXPECT_NEAR(BundleOffsetWidth(0.02, 3), 0.788675 * 0.02, 1e-8);
    EXPECT_DOUBLE_EQ(BundleOffsetWidth(0.02, 4), 0.02);
    // The direction (0, 2) is scaled to (0, 1), and the point moves in by 0.06, which equals 0.01
    // + 0.04 + half of 0.02, to y = 0.24. A zero direction gives a zero second value.
    const auto p = BundleRefPoint({0.0, 0.3}, {0.0, 2.0}, 0.01, 0.04, 0.02, 1);
    EXPECT_NEAR(p.first.y, 0.3 - 0.06, 1e-12);
    EXPECT_EQ(p.second, CPoint2(0.0, 1.0));
    EXPECT_EQ(BundleRefPoint({0.1, 0.3}, {0.0, 0.0}, 0.01, 0.04, 0.02, 1).second, CPoint2(0, 0));

    // Link corner points of a rectangle, side 0: corner 2.
    CSecComp c = RectColumn(0.4, 0.6, 4, 0, 0.02, 1, 0.04, 0.01);
    // Unequal covers make each term of the corner points traceable. R is at least 0.01. Corner 7
    // is out of range and gives (0, 0).
    c.SetCover(CCover(0.03, 0.045, 0.035, 0.05, 0.0, 0.0));
    CXebReinfGen gen;
    ASSERT_TRUE(gen.ResetSecComp(c));
    const double a = 0.01, R = std::max(gen.BarMinBend(), 0.01), Lf = 0.035, B = 0.045;
    const auto q = gen.LinkCornerPoints(2, 0, 0);
    EXPECT_NEAR(q.first.x, Lf + a + R, 1e-12);
    EXPECT_NEAR(q.first.y, B + a / 2, 1e-12);
    EXPECT_NEAR(q.second.x, Lf + a / 2, 1e-12);
    EXPECT_NEAR(q.second.y, B + a + R, 1e-12);
    EXPECT_EQ(gen.LinkCornerPoints(7, 0, 0).first, CPoint2(0, 0));
}

TEST(RectColumn, BundlesOfMoreThanFourBarsAreRefused)
{
    // Bundles of 5 bars are refused, and no template groups are left behind.
    CSecComp c = RectColumn(0.6, 0.6, 8, 0, 0.02, 5);
    CXebReinfGen gen;
    ASSERT_TRUE(gen.ResetSecComp(c));
    EXPECT_FALSE(gen.GenRectColumn());
    EXPECT_EQ(gen.WorkingComponent().TemplateRebar().NumGroups(), 0);
}

TEST(BarInputLayers, AlternateAndSequentialKinds)
{
    struct Case
    {
        const char* line;
        std::vector<double> expect;
    } cases[] = {
        {"RING 6*0.025 + 0.02 + 0.016 ALT", {0.025, 0.02, 0.016, 0.025, 0.02, 0.016}},
        {"RING 4*0.025 + 6*0.02", {0.025, 0.025, 0.025, 0.025, 0.02, 0.02, 0.02, 0.02, 0.02, 0.02}},
    };
    for (const auto& c : cases)
    {
        CXebReinfGen gen;
        ASSERT_TRUE(gen.ResetSecComp(Concrete("CIRCLE 1")));
        gen.setBarInput({Input(c.line)});
        ASSERT_TRUE(gen.GenerateFromBarInput()) << gen.LastError();
        const auto& g = gen.GeneralGroups();
        ASSERT_EQ(g.size(), c.expect.size()) << c.line;
        for (size_t i = 0; i < g.size(); ++i)
        {
            EXPECT_DOUBLE_EQ(g[i].Bar(), c.expect[i]) << c.line << " bundle " << i;
            EXPECT_EQ(g[i].NumBundles(), 1);
            EXPECT_EQ(g[i].Definition(), CBarGroup::DefPoint);
            EXPECT_NEAR(g[i].BarCoor(0).Length(), 0.5 - 0.05 - 0.01 - 0.0125, 1e-12);
        }
    }
}

TEST(BarInputLayers, GroupsOfNoLayerAreDropped)
{
    OpenGen gen;
    ASSERT_TRUE(gen.ResetSecComp(Concrete("CIRCLE 1")));
    // A line group with tag "G7" and code 'G', made by no layer. After the RING input is placed,
    // the list is empty, so the planted group is dropped rather than kept.
    CBarGroup foreign(0.02, 2, 1, 0, 'G', CBarGroup::DefLine);
    foreign.SetRefPoint(0, {0, 0});
    foreign.SetRefPoint(1, {0.1, 0});
    foreign.SetTag("G7");
    ASSERT_TRUE(foreign.Generate(0.0));
    gen.SetGeneral({foreign});
    gen.PlaceBarInputLayers(Input("RING 6*0.025"));
    EXPECT_TRUE(gen.GeneralGroups().empty());
}

TEST(BarInputs, AFailingInputKeepsTheOthersAndReportsFailure)
{
    CXebReinfGen gen;
    ASSERT_TRUE(gen.ResetSecComp(Concrete("CIRCLE 1")));
    // The CIRCLE input fails and LastError quotes its line. The other two inputs still give 12 + 3
    // = 15 groups, and the input list is kept unchanged.
    const std::vector<CBarInput> inputs = {
        Input("RING 12*0.025"),
        Input("CIRCLE 0 0 0.1 3*0.02; 3*0.02; 3*0.02; 3*0.02"), // layers past the centre
        Input("LINE -0.2 0 0.2 0 3*0.02"),
    };
    gen.setBarInput(inputs);
    EXPECT_FALSE(gen.GenerateFromBarInput());
    EXPECT_NE(gen.LastError().find("CIRCLE 0 0 0.1"), std::string::npos) << gen.LastError();
    EXPECT_EQ(gen.GeneralGroups().size(), 15u);
    EXPECT_EQ(gen.BarInputs(), inputs);
    EXPECT_TRUE(AllFinite(gen.GeneralGroups()));
    // RING bars need a circular outline: refused on a rectangle, not silently dropped.
    ASSERT_TRUE(gen.ResetSecComp(Concrete("RECT 0.6 0.4")));
    gen.setBarInput({Input("RING 12*0.025")});
    EXPECT_FALSE(gen.GenerateFromBarInput());
    // The beam outlines have no perimeter rule: bars round their box would lie in the air
    // beside the web. Bars placed by points or lines still work on them.
    for (const char* beam :
         {"TBEAM 0.8 1.2 0.2 0.3", "ISECTION 0.8 0.5 0.2 0.15 0", "TAPER 0.8 0.3 0.6"})
    {
        ASSERT_TRUE(gen.ResetSecComp(Concrete(beam))) << beam;
        gen.setBarInput({Input("PERIMETER 12*0.025")});
        EXPECT_FALSE(gen.GenerateFromBarInput()) << beam;
        EXPECT_TRUE(gen.GeneralGroups().empty()) << beam;
        gen.setBarInput({Input("LINE -0.05 -0.3 0.05 -0.3 2*0.025")});
        EXPECT_TRUE(gen.GenerateFromBarInput()) << beam;
        int bundles = 0;
        for (const auto& g : gen.GeneralGroups())
            bundles += g.NumBundles();
        EXPECT_EQ(bundles, 2) << beam;
    }
}

// A pitch that is sound for the bar can still ask for more bundles than a layer holds
// along a large outline: refused with the bound, before any bundle is made.
TEST(BarInputs, APitchAlongAHugeOutlineIsRefusedWithTheBound)
{
    CXebReinfGen gen;
    ASSERT_TRUE(gen.ResetSecComp(Concrete("CIRCLE 1000")));
    // Radius 1000 gives roughly 2π·1000/0.03 ≈ 200,000 bundles, far above 10000. The ring of
    // CIRCLE 1 at radius 0.4275 gives about 2.686/0.03 ≈ 89 groups, hence more than 80.
    gen.setBarInput({Input("RING 0.025 @0.03")}); // about 100,000 bundles round the ring
    EXPECT_FALSE(gen.GenerateFromBarInput());
    EXPECT_NE(gen.LastError().find("bundles; a layer holds at most 10000"), std::string::npos)
        << gen.LastError();
    EXPECT_TRUE(gen.GeneralGroups().empty());
    // The same pitch round a pile-sized ring is made.
    ASSERT_TRUE(gen.ResetSecComp(Concrete("CIRCLE 1")));
    gen.setBarInput({Input("RING 0.025 @0.03")});
    EXPECT_TRUE(gen.GenerateFromBarInput()) << gen.LastError();
    EXPECT_GT(gen.GeneralGroups().size(), 80u);
}

// A section holds at most MaxBundlesPerSection bundles over all its inputs and layers, as
// a layer holds at most MaxBundlesPerLayer (one input's layers are bounded when typed):
// an input that would take it beyond is refused with the bound (before its bars are made
// when it gives its counts), and what the section keeps stays within it.
TEST(BarInputs, ASectionHoldsABoundedNumberOfBundles)
{
    struct Case
    {
        const char* name;
        const char* outline;
        std::vector<std::string> inputs;
        bool refused;
        long long kept; // bundles the section keeps
    };
    // One full layer of 10000 bundles. Two such layers meet the bound of 20000 exactly. Of fifty,
    // only the first two are kept before the refusal.
    const std::string full = "RING 10000*0.001";
    // Rings by pitch at CIRCLE 80 hold about 8,360 bundles each (radius near 39.93). The third
    // ring would pass 20000, so the kept count is only checked against the bound.
    const Case cases[] = {
        {"two full layers", "CIRCLE 1000", {full, full}, false, 20000},
        {"fifty inputs of full layers", "CIRCLE 1000", std::vector<std::string>(50, full), true,
         20000},
        // Counts made by a pitch: about 8,400 bundles a ring, known once made.
        {"rings by pitch", "CIRCLE 80", std::vector<std::string>(3, "RING 0.025 @0.03"), true, -1},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        CXebReinfGen gen;
        ASSERT_TRUE(gen.ResetSecComp(Concrete(c.outline)));
        std::vector<CBarInput> inputs;
        for (const std::string& line : c.inputs)
            inputs.push_back(Input(line));
        gen.setBarInput(inputs);
        EXPECT_EQ(gen.GenerateFromBarInput(), !c.refused) << gen.LastError();
        long long kept = 0;
        for (const auto& g : gen.GeneralGroups())
            kept += g.NumBundles();
        EXPECT_LE(kept, MaxBundlesPerSection);
        if (c.kept >= 0) EXPECT_EQ(kept, c.kept);
        if (c.refused)
            EXPECT_NE(gen.LastError().find("; a section holds at most 20000"), std::string::npos)
                << gen.LastError();
    }
}

TEST(BarInputs, PerimeterAndLinkZone)
{
    CXebReinfGen gen;
    ASSERT_TRUE(gen.ResetSecComp(Concrete("RECT 0.6 0.4")));
    // The LINKS input sets a single link zone with pitch 0.15 and bar 0.012. The ten perimeter
    // bars lie within the outline shrunk by twice the 0.05 cover.
    gen.setBarInput({Input("LINKS 0.012/2 @0.15"), Input("PERIMETER 10*0.02")});
    ASSERT_TRUE(gen.GenerateFromBarInput()) << gen.LastError();
    EXPECT_EQ(gen.GeneralGroups().size(), 10u);
    const CLink& link = gen.WorkingComponent().Link();
    ASSERT_EQ(link.NumZones(), 1);
    EXPECT_DOUBLE_EQ(link.Zone(0).pitch, 0.15);
    EXPECT_DOUBLE_EQ(link.Bar(0), 0.012);
    const CSecGeom inner = CSecGeom::Rect(0.6 - 0.1, 0.4 - 0.1);
    for (const auto& g : gen.GeneralGroups())
        for (const auto& p : g.BarCoors())
            EXPECT_TRUE(inner.Contains(p));
}

TEST(GenSec, BarsAreGeneralGroupsThenTemplateGroups)
{
    CSection s("Pile");
    CSecComp c = Concrete("CIRCLE 1");
    c.BarLayout().SetType(CBarLayout::TypeColumn);
    c.BarLayout().CircCol().Outer() = CBarCircLayer{12, 0.025, 1, 1, 0.0};
    s.AddComponent(c);
    s.AddComponent(CSecComp(CSecGeom::Circle(0.2), D::MatSteel, 1)); // not concrete: untouched

    // Built with one design code, then switched to code 7 with SetFy. The centre point input
    // becomes bar 0 and the 12 template bars follow at 0.4275. The steel component gets no bars.
    CXebReinfGen gen(D::CConcCode(0, -1), 0);
    gen.SetDesignCode(D::CConcCode(7));
    gen.SetFy(500e6);
    CBarInput centre = Input("POINTS 0 0 0.032");
    centre.SetGrade("B500B");
    gen.setBarInput({centre});
    ASSERT_TRUE(gen.GenSec(s));
    const auto& bars = s.Component(0).Bars();
    ASSERT_EQ(bars.size(), 13u);
    EXPECT_EQ(bars[0].pos, CPoint2(0, 0));
    EXPECT_DOUBLE_EQ(bars[0].dia, 0.032);
    EXPECT_EQ(bars[0].grade, -2); // the code's second grade
    for (size_t i = 1; i < bars.size(); ++i)
        EXPECT_NEAR(bars[i].pos.Length(), 0.4275, 1e-12);
    EXPECT_TRUE(s.Component(1).Bars().empty());

    // A bar input without a grade takes the layout's grade; a model material wins over the
    // code's grade of the same name.
    s.Component(0).BarLayout().SetGrade(-3);
    CXebReinfGen graded(D::CConcCode(7));
    // The named input matches the material at index 1 of this list, giving grade 2. The ungraded
    // input and the template bars take the layout's grade, -3. The final run restores the 13 bars
    // checked next.
    graded.SetRebarMaterials({D::CMatRebar(), D::CMatRebar("B500B", "B", 1, 2e11, 5e8, 0.05)});
    CBarInput named = Input("POINTS 0.1 0 0.02");
    named.SetGrade("B500B");
    graded.setBarInput({Input("POINTS 0 0 0.032"), named});
    ASSERT_TRUE(graded.GenSec(s));
    EXPECT_EQ(s.Component(0).Bars()[0].grade, -3);
    EXPECT_EQ(s.Component(0).Bars()[1].grade, 2);
    EXPECT_EQ(s.Component(0).Bars().back().grade, -3); // template bars: the layout's grade
    graded.setBarInput({centre});
    ASSERT_TRUE(graded.GenSec(s));

    // Without bar inputs a regeneration keeps the component's general groups.
    CXebReinfGen again;
    // With no bar inputs set, regeneration keeps the 13 bars already there.
    ASSERT_TRUE(again.GenSec(s));
    EXPECT_EQ(s.Component(0).Bars().size(), 13u);

    // A component without an outline fails and keeps its bars.
    CSection bad("Bad");
    CSecComp undefined;
    undefined.SetMaterialDesign(D::MatConcrete, 1);
    undefined.SetBars({CBar{{0.1, 0.1}, 0.02, 1}});
    bad.AddComponent(undefined);
    // A component without an outline makes GenSec return false, and its one existing bar stays.
    EXPECT_FALSE(again.GenSec(bad));
    EXPECT_EQ(bad.Component(0).Bars().size(), 1u);
}

TEST(GenerateSectionRebar, TemplatesOfEveryConcreteComponent)
{
    CSection s("Pile");
    CSecComp c = RectColumn(0.4, 0.6, 8, 2);
    s.AddComponent(c);
    CXebReinfGen gen;
    // The 8-bar template is generated from the component's layout alone, with no bar inputs.
    ASSERT_TRUE(gen.GenerateSectionRebar(s));
    EXPECT_EQ(Bundles(s.Component(0).TemplateRebar()), 8);
}
