// The pushover charts' curves: node pairs, points and their signs under either control,
// one curve set per section, colours, names, titles and axis labels.

#include "views/output/charts/PushoverChart.h"

#include "model/Codes.h"
#include "views/common/ViewKinds.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <utility>
#include <vector>

namespace
{

using namespace Vexal::Data;
using namespace Xeb::Charts;

// Test helper holding a model and a unit set: targets and result points go straight into the
// model, and Build makes a chart of a kind from them, by default with quantity 0 and one section.
struct ChartModel
{
    XebData m;
    // u is the unit set the chart is built with; it goes into ChartSource beside the model.
    CUnit u;

    // A target with its load node and displacement node; its 0-based number.
    int Target(int loadNode, int dispNode)
    {
        RuzXebPushoverData d;
        d.m_nLoadNode = loadNode;
        d.m_nDispNode = dispNode;
        m.m_vPushoverData.push_back(d);
        // The index is taken after the push, so the first target is 0; Point refers to a target by
        // this index.
        return static_cast<int>(m.m_vPushoverData.size()) - 1;
    }
    // A point of the pushover curve (stored units: N, m, rad, N.m).
    void Point(int target, double load, double disp, double rot, std::vector<double> moments = {})
    {
        // The result's constructor takes the rotation last, after the moments, unlike the order of
        // Point's parameters.
        m.m_vPushoverResults.emplace_back(load, disp, target, moments, rot);
    }
    void Control(PushoverCurveType t) { m.m_General.SetPushoverCurveType(t); }

    PushoverChart Build(ChartKind kind, int quantity = 0, int sections = 1)
    {
        // Each build starts from a new chart, so no curves carry over between calls.
        PushoverChart chart(kind);
        chart.UpdateChart(true, ChartSource{m, u, quantity, sections});
        return chart;
    }
};

// Curve names in curve order, so all legend entries are compared at once.
std::vector<std::string> Names(const PushoverChart& c)
{
    std::vector<std::string> out;
    for (int i = 0; i < c.Data().NumCurve(); ++i)
        out.push_back(c.Data().Curve(i).Name());
    return out;
}

TEST(PushoverChartPairs, OneCurvePerDistinctPairOfLoadAndDisplacementNode)
{
    ChartModel cm;
    // Three distinct pairs, then a fourth target repeating a's pair, which must add no curve.
    const int a = cm.Target(5, 10), b = cm.Target(6, 11), c = cm.Target(5, 11);
    const int again = cm.Target(5, 10); // the same pair as a
    cm.Point(a, 1e3, 0.001, 0.0);
    cm.Point(b, 2e3, 0.002, 0.0);
    cm.Point(c, 3e3, 0.003, 0.0);
    cm.Point(again, 4e3, 0.004, 0.0);
    PushoverChart chart = cm.Build(ChartKind::ForceVsDisp);
    // Curves follow the first appearance of each pair, and each name gives the displacement node
    // first.
    EXPECT_EQ(Names(chart), (std::vector<std::string>{"Displacement Node 10, Load Node 5",
                                                      "Displacement Node 11, Load Node 6",
                                                      "Displacement Node 11, Load Node 5"}));
    // DispNodes and LoadNodes hold one entry per curve, in the same order.
    EXPECT_EQ(chart.DispNodes(), (std::vector<int>{10, 11, 11}));
    EXPECT_EQ(chart.LoadNodes(), (std::vector<int>{5, 6, 5}));
    // Both points of the repeated pair, in result order (displacement control: D, -F in
    // mm and kN).
    const auto& pts = chart.Data().Curve(0).Points();
    // Curve 0 holds the points of both targets with pair (5, 10): 1e3 N at 0.001 m becomes (1 mm,
    // -1 kN), and 4e3 N at 0.004 m becomes (4, -4).
    ASSERT_EQ(pts.size(), 2u);
    EXPECT_DOUBLE_EQ(pts[0].x, 1.0);
    EXPECT_DOUBLE_EQ(pts[0].y, -1.0);
    EXPECT_DOUBLE_EQ(pts[1].x, 4.0);
    EXPECT_DOUBLE_EQ(pts[1].y, -4.0);
}

TEST(PushoverChartPairs, ColoursRunRedToBrownAndTheNinthCurveIsRedAgain)
{
    ChartModel cm;
    // Nine targets, each with its own pair (n, n), give nine curves.
    for (int n = 1; n <= 9; ++n)
        cm.Point(cm.Target(n, n), 1e3 * n, 0.001 * n, 0.0);
    PushoverChart chart = cm.Build(ChartKind::ForceVsDisp);
    ASSERT_EQ(chart.Data().NumCurve(), 9);
    // The colours cycle through eight, so the ninth curve takes the first colour again.
    const ColorRef expected[] = {0x0000FF, 0xFF0000, 0x00FF00, 0x0080FF, 0xFF00FF,
                                 0xA000A0, 0xFFFF00, 0x00287C, 0x0000FF};
    for (int c = 0; c < 9; ++c)
        EXPECT_EQ(chart.Data().Curve(c).Colour(), expected[c]) << "curve " << c;
}

TEST(PushoverChartPairs, WithoutResultsThePairsStayAndEveryCurveGoes)
{
    ChartModel cm;
    cm.Point(cm.Target(3, 4), 1e3, 0.001, 0.0);
    PushoverChart chart = cm.Build(ChartKind::ForceVsDisp);
    ASSERT_EQ(chart.Data().NumCurve(), 1);
    // With the results cleared no pair is found, yet the old pair list remains; building the
    // curves again then leaves none.
    cm.m.m_vPushoverResults.clear();
    EXPECT_EQ(chart.CollectNodePairs(cm.m), 0);
    EXPECT_EQ(chart.DispNodes(), std::vector<int>{4});
    chart.BuildCurves(ChartSource{cm.m, cm.u, 0, 1});
    EXPECT_EQ(chart.Data().NumCurve(), 0);
}

TEST(PushoverChartPairs, PointsNamingNoTargetOrLackingTheirSectionAreLeftOut)
{
    ChartModel cm;
    const int t = cm.Target(1, 1);
    cm.Point(t, 1e3, 0.001, 0.01, {5e3});
    cm.Point(7, 2e3, 0.002, 0.02, {6e3});  // no such target
    cm.Point(-1, 2e3, 0.002, 0.02, {6e3}); // no such target
    cm.Point(t, 3e3, 0.003, 0.03, {});     // no moment of the first section
    // The moment chart keeps only the first point: two name targets 7 and -1, which do not exist,
    // and the last has no moment for the first section.
    PushoverChart moments = cm.Build(ChartKind::MaxMomVsDispForce);
    ASSERT_EQ(moments.Data().NumCurve(), 1);
    EXPECT_EQ(moments.Data().Curve(0).Points().size(), 1u);
    // The rotation chart needs no moment: the last point stays.
    PushoverChart rot = cm.Build(ChartKind::RotVsDispForce);
    // The rotation chart needs no moment, so both points of target t remain.
    EXPECT_EQ(rot.Data().Curve(0).Points().size(), 2u);
}

// One point: load 2 kN, displacement 3 mm, rotation 0.004 rad, moment -5 kN.m.
struct SignCase
{
    ChartKind kind;
    PushoverCurveType control;
    double x, y;
};

// One result of 2e3 N, 0.003 m, 0.004 rad and -5e3 N.m: under displacement control the
// force-displacement point is (3, -2), displacement kept and force reversed, and under load
// control it is (-3, 2); the rotation keeps its sign, and the moment is plotted as 5.
TEST(PushoverChartPoints, TheControlledQuantityIsPlottedAsItIsAndTheResponseReversed)
{
    const SignCase cases[] = {
        {ChartKind::ForceVsDisp, PushoverCurveType::Displacements, 3.0, -2.0},
        {ChartKind::ForceVsDisp, PushoverCurveType::Loads, -3.0, 2.0},
        {ChartKind::RotVsDispForce, PushoverCurveType::Displacements, 3.0, 0.004},
        {ChartKind::RotVsDispForce, PushoverCurveType::Loads, 2.0, 0.004},
        {ChartKind::DispForceVsMaxMoment, PushoverCurveType::Displacements, 5.0, -2.0},
        {ChartKind::DispForceVsMaxMoment, PushoverCurveType::Loads, 5.0, -3.0},
        {ChartKind::MaxMomVsDispForce, PushoverCurveType::Displacements, 3.0, 5.0},
        {ChartKind::MaxMomVsDispForce, PushoverCurveType::Loads, 2.0, 5.0},
    };
    for (const SignCase& c : cases)
    {
        // The traced number combines kind and control, so a failure names its case.
        SCOPED_TRACE(static_cast<int>(c.kind) * 10 + static_cast<int>(c.control));
        ChartModel cm;
        cm.Control(c.control);
        cm.Point(cm.Target(1, 2), 2e3, 0.003, 0.004, {-5e3});
        PushoverChart chart = cm.Build(c.kind);
        ASSERT_EQ(chart.Data().NumCurve(), 1);
        ASSERT_EQ(chart.Data().Curve(0).Points().size(), 1u);
        EXPECT_NEAR(chart.Data().Curve(0).Points()[0].x, c.x, 1e-12);
        EXPECT_NEAR(chart.Data().Curve(0).Points()[0].y, c.y, 1e-12);
    }
}

TEST(PushoverChartPoints, TheMaximumMomentQuantityGivesOneCurveSetPerSection)
{
    ChartModel cm;
    const int a = cm.Target(1, 1), b = cm.Target(2, 2);
    // Three section moments per result; the moment charts plot their sizes, so -20 shows as 20 and
    // -60 as 60.
    cm.Point(a, 1e3, 0.001, 0.0, {10e3, -20e3, 30e3});
    cm.Point(b, 1e3, 0.001, 0.0, {40e3, 50e3, -60e3});

    // Moment charts: section by section, each pair within a section.
    PushoverChart mom = cm.Build(ChartKind::MaxMomVsDispForce, kQuantityMaxMoment, 3);
    // Six curves, ordered section by section and by pair within each section: 10 and 40, then 20
    // and 50, then 30 and 60; curve 2 is the first pair of section two.
    ASSERT_EQ(mom.Data().NumCurve(), 6);
    const double expected[] = {10, 40, 20, 50, 30, 60};
    for (int c = 0; c < 6; ++c)
        EXPECT_DOUBLE_EQ(mom.Data().Curve(c).Points().at(0).y, expected[c]) << "curve " << c;
    EXPECT_EQ(mom.Data().Curve(2).Name(), "Displacement Node 1, Load Node 1");
    EXPECT_EQ(mom.Data().Curve(5).Colour(), kCurveColours[5]);
    // The inverse chart puts the moment on the abscissa, so curve 5 starts at x = 60.
    PushoverChart inverse = cm.Build(ChartKind::DispForceVsMaxMoment, kQuantityMaxMoment, 3);
    EXPECT_DOUBLE_EQ(inverse.Data().Curve(5).Points().at(0).x, 60.0);

    // The other charts repeat their curves per section, each with the next colour.
    PushoverChart force = cm.Build(ChartKind::ForceVsDisp, kQuantityMaxMoment, 3);
    // The force chart repeats its two curves for each of three sections; curve 4, pair a in
    // section three, has curve 0's points but colour 4.
    ASSERT_EQ(force.Data().NumCurve(), 6);
    EXPECT_EQ(force.Data().Curve(4).Points(), force.Data().Curve(0).Points());
    EXPECT_EQ(force.Data().Curve(4).Colour(), kCurveColours[4]);

    // Any other quantity: one set, from the first section.
    for (int quantity : {0, 2})
    {
        // Quantities 0 and 2 give a single set of two curves from the first section's moments.
        PushoverChart first = cm.Build(ChartKind::MaxMomVsDispForce, quantity, 3);
        ASSERT_EQ(first.Data().NumCurve(), 2);
        EXPECT_DOUBLE_EQ(first.Data().Curve(0).Points().at(0).y, 10.0);
        EXPECT_DOUBLE_EQ(first.Data().Curve(1).Points().at(0).y, 40.0);
    }
}

struct TitleCase
{
    ChartKind kind;
    PushoverCurveType control;
    const char* abscissa;
    const char* ordinate;
    const char* title;
};

// Labels and titles depend on both the chart kind and the control, compared as exact strings; the
// style values checked after them must be the same in all eight cases.
TEST(PushoverChartTitles, TitlesAndAxisLabelsFollowTheChartAndTheControl)
{
    const auto D = PushoverCurveType::Displacements, L = PushoverCurveType::Loads;
    const TitleCase cases[] = {
        {ChartKind::ForceVsDisp, D, "Displacement [mm]", "Force [kN]", "Force vs Displacement"},
        {ChartKind::ForceVsDisp, L, "Displacement [mm]", "Force [kN]", "Force vs Displacement"},
        {ChartKind::RotVsDispForce, D, "Displacements [mm]", "Rotation [rad]",
         "Rotation vs Displacement"},
        {ChartKind::RotVsDispForce, L, "Force [kN]", "Rotation [rad]", "Rotation vs Lateral Load"},
        {ChartKind::DispForceVsMaxMoment, D, "Max moment [kNm]", "Force [kN]",
         "Force vs Max. Bending Moment"},
        {ChartKind::DispForceVsMaxMoment, L, "Max moment [kNm]", "Displacements [mm]",
         "Displacement vs Max. Bending Moment"},
        {ChartKind::MaxMomVsDispForce, D, "Displacements [mm]", "Max moment [kNm]",
         "Max. Bending Moment vs Displacement"},
        {ChartKind::MaxMomVsDispForce, L, "Force [kN]", "Max moment [kNm]",
         "Max. Bending Moment vs Lateral Load"},
    };
    for (const TitleCase& c : cases)
    {
        SCOPED_TRACE(c.title);
        ChartModel cm;
        cm.Control(c.control);
        // No results are added, so titles and labels must come without any points.
        PushoverChart chart = cm.Build(c.kind);
        EXPECT_EQ(chart.Style().Abscissa().Label(), c.abscissa);
        EXPECT_EQ(chart.Style().Ordinate().Label(), c.ordinate);
        EXPECT_EQ(chart.Data().Title(), c.title);
        EXPECT_TRUE(chart.Style().Legend());
        EXPECT_EQ(chart.Style().LegendWidth(), 60);
        EXPECT_DOUBLE_EQ(chart.Style().Margin(), 0.2);
        EXPECT_FALSE(chart.Style().Abscissa().Zero());
        EXPECT_TRUE(chart.Style().Ordinate().Minor());
    }
}

// With N and m as units the points are in those units: 0.003 m stays 0.003, and 2e3 N is plotted
// as -2000.
TEST(PushoverChartTitles, UnitsOfTheDocumentScaleThePointsAndNameTheAxes)
{
    ChartModel cm;
    ASSERT_TRUE(cm.u.SetUnitString(Vexal::DIM_FORCE, "N"));
    ASSERT_TRUE(cm.u.SetUnitString(Vexal::DIM_DISPLACEMENT, "m"));
    cm.Point(cm.Target(1, 1), 2e3, 0.003, 0.0);
    PushoverChart chart = cm.Build(ChartKind::ForceVsDisp);
    EXPECT_EQ(chart.Style().Ordinate().Label(), "Force [N]");
    EXPECT_EQ(chart.Style().Abscissa().Label(), "Displacement [m]");
    EXPECT_DOUBLE_EQ(chart.Data().Curve(0).Points()[0].x, 0.003);
    EXPECT_DOUBLE_EQ(chart.Data().Curve(0).Points()[0].y, -2000.0);
    // The values' own units, for the ruler.
    EXPECT_EQ(chart.Style().Abscissa().Unit(), "m");
    EXPECT_EQ(chart.Style().Ordinate().Unit(), "N");
}

// StartsUnloaded is true only with no load record or a record of zeros; a force, a moment or a
// soil displacement makes it false, and every chart kind's curve carries the result as its
// FromOrigin flag.
TEST(PushoverChartPoints, CurvesAreDrawnFromTheOriginOnlyWhenNoOtherLoadActs)
{
    struct Case
    {
        const char* what;
        double force, moment, soilDisplacement; // of a load record; NAN: no record
        bool fromOrigin;
    };
    const Case cases[] = {
        {"no load record", NAN, 0, 0, true},
        {"a record of zeros", 0, 0, 0, true},
        {"a lateral force", 5e3, 0, 0, false},
        {"a moment", 0, 1e3, 0, false},
        {"an imposed soil displacement", 0, 0, 0.01, false},
    };
    for (const Case& c : cases)
    {
        ChartModel cm;
        // A NaN force stands for no load record, so none is pushed.
        if (!std::isnan(c.force))
        {
            RuzLoadData l;
            l.SetForce(c.force);
            l.SetMoment(c.moment);
            l.SetSoilDisplacement(c.soilDisplacement);
            cm.m.m_vLoads.push_back(l);
        }
        const int t = cm.Target(1, 1);
        cm.Point(t, 2e3, 0.003, 0.001, {4e3});
        cm.Point(t, 3e3, 0.005, 0.002, {6e3});
        EXPECT_EQ(StartsUnloaded(cm.m), c.fromOrigin) << c.what;
        for (ChartKind kind : {ChartKind::ForceVsDisp, ChartKind::RotVsDispForce,
                               ChartKind::DispForceVsMaxMoment, ChartKind::MaxMomVsDispForce})
        {
            PushoverChart chart = cm.Build(kind);
            ASSERT_EQ(chart.Data().NumCurve(), 1) << c.what;
            EXPECT_EQ(chart.Data().Curve(0).FromOrigin(), c.fromOrigin) << c.what;
            // The results themselves are the points; the origin is not one of them.
            EXPECT_EQ(chart.Data().Curve(0).Points().size(), 2u) << c.what;
        }
    }
}

// Items 42 to 48 each give a template and a caption; 43 and 46 share a template, as do 44 and 47,
// and 45 and 48, and TemplateOfChart of the chart's kind gives back its template.
TEST(PushoverChartItems, EachChartItemOpensItsTemplateWithItsCaption)
{
    const std::pair<int, std::pair<int, const char*>> items[] = {
        {42, {Xeb::TplPushoverForceDisp, "Force vs Displacement"}},
        {43, {Xeb::TplPushoverMaxMom, "Max. Moment vs Displacement"}},
        {44, {Xeb::TplPushoverRot, "Rotation vs Displacement"}},
        {45, {Xeb::TplPushoverDispForceMom, "Force vs Max. Moment"}},
        {46, {Xeb::TplPushoverMaxMom, "Max. Moment vs Lateral Load"}},
        {47, {Xeb::TplPushoverRot, "Rotation vs Lateral Load"}},
        {48, {Xeb::TplPushoverDispForceMom, "Displacement vs Max. Moment"}},
    };
    for (const auto& [item, expected] : items)
    {
        const auto chart = ChartForOutputItem(item);
        ASSERT_TRUE(chart) << item;
        EXPECT_EQ(chart->templateNo, expected.first) << item;
        EXPECT_STREQ(chart->caption, expected.second) << item;
        EXPECT_EQ(TemplateOfChart(chart->kind), chart->templateNo) << item;
    }
    // The neighbouring items and a negative one give no chart.
    for (int other : {0, 39, 41, 49, -42})
        EXPECT_FALSE(ChartForOutputItem(other)) << other;
}

} // namespace

namespace
{

// Under load control 32907 is enabled and 32910 is not, under displacement control the reverse;
// 32906 and 32908 are enabled under both and 32909 under neither.
TEST(PushoverChartCommands, NodeDisplacementAndNodeLoadAreNeverOfferedTogether)
{
    using Vexal::Data::PushoverCurveType;
    for (PushoverCurveType t : {PushoverCurveType::Loads, PushoverCurveType::Displacements})
    {
        Vexal::Data::XebData m;
        m.m_General.SetPushoverCurveType(t);
        const bool loadControl = t == PushoverCurveType::Loads;
        EXPECT_EQ(ChartCommandEnabled(32907, m), loadControl);
        EXPECT_EQ(ChartCommandEnabled(32910, m), !loadControl);
        EXPECT_TRUE(ChartCommandEnabled(32906, m));
        EXPECT_TRUE(ChartCommandEnabled(32908, m));
        EXPECT_FALSE(ChartCommandEnabled(32909, m));
    }
    // 32906 maps to the max-moment quantity, 32907 and 32910 to 0, 32908 to 2, and 32909 to -1.
    EXPECT_EQ(ChartQuantityOfCommand(32906), kQuantityMaxMoment);
    EXPECT_EQ(ChartQuantityOfCommand(32907), 0);
    EXPECT_EQ(ChartQuantityOfCommand(32908), 2);
    EXPECT_EQ(ChartQuantityOfCommand(32910), 0);
    EXPECT_EQ(ChartQuantityOfCommand(32909), -1);
}

} // namespace
