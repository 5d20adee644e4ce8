// The chart drawing: title, axes, curves in their colours inside the plot area, the
// legend, and pages or data that leave nothing sensible to draw.

#include "views/output/charts/ChartRenderer.h"

#include "views/output/graphics/RecordingPlotDC.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace
{

using namespace Xeb::Charts;
using namespace Xeb::Plot;

CCurveData Curve(std::initializer_list<CPoint> pts, ColorRef colour, const char* name)
{
    CCurveData c;
    for (const CPoint& p : pts)
        c.AddPoint(p);
    c.SetColour(colour);
    c.SetName(0, name);
    return c;
}

struct ChartDrawing : ::testing::Test
{
    CGraphData data;
    CGraphStyle style;
    RecordingPlotDC dc;

    ChartDrawing()
    {
        data.SetTitle("Force vs Displacement");
        CAxisData x, y;
        x.SetLabel("Displacement [mm]");
        y.SetLabel("Force [kN]");
        style.SetAbscissa(x);
        style.SetOrdinate(y);
        style.SetLegendWidth(60);
        style.SetMargin(0.2);
    }
    bool Inside(const PlotPoint& p, const PlotRect& r)
    {
        return p.x >= r.left && p.x <= r.right && p.y >= r.bottom && p.y <= r.top;
    }
};

TEST_F(ChartDrawing, CurvesTakeTheirColoursAndStayInsideThePlotArea)
{
    data.SetCurve(
        0, Curve({{0, 0}, {10, -50}, {20, -80}}, 0x0000FF, "Displacement Node 1, Load Node 1"));
    data.SetCurve(1, Curve({{0, 0}, {15, -120}}, 0x00287C, "Displacement Node 5, Load Node 3"));
    const ChartLayout L = DrawChart(dc, data, style, kChartPageWidth, kChartPageHeight);
    ASSERT_TRUE(L.HasPlot());
    // The window holds every point with room to spare.
    EXPECT_LT(L.xlo, 0.0);
    EXPECT_GT(L.xhi, 20.0);
    EXPECT_LT(L.ylo, -120.0);
    EXPECT_GT(L.yhi, 0.0);

    const auto red = dc.OpsOf(PlotOp::Polyline, kChartColourFirst + 0);
    const auto brown = dc.OpsOf(PlotOp::Polyline, kChartColourFirst + 7);
    ASSERT_EQ(red.size(), 1u);
    ASSERT_EQ(brown.size(), 1u);
    EXPECT_EQ(red[0].points.size(), 3u);
    for (const auto& op : {red[0], brown[0]})
        for (const PlotPoint& p : op.points)
            EXPECT_TRUE(Inside(p, L.plot)) << p.x << "," << p.y;
    EXPECT_EQ(ChartColour(0), 0xFF0000u); // red as 0xRRGGBB
    EXPECT_EQ(ChartColour(7), 0x7C2800u); // brown

    EXPECT_EQ(dc.TextsEqual("Force vs Displacement").size(), 1u);
    EXPECT_EQ(dc.TextsEqual("Displacement [mm]").size(), 1u);
    EXPECT_EQ(dc.TextsEqual("Force [kN]").size(), 1u);
    const auto legend = dc.TextsEqual("Displacement Node 5, Load Node 3");
    ASSERT_EQ(legend.size(), 1u);
    EXPECT_GE(legend[0].points[0].x, L.legend.left);
    EXPECT_GT(legend[0].points[0].x, L.plot.right);
    EXPECT_LE(dc.LargestCoordinate(), std::max(kChartPageWidth, kChartPageHeight));
}

TEST_F(ChartDrawing, PointsThatAreNotNumbersBreakTheCurveAndNothingDrawnIsUndefined)
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    data.SetCurve(
        0, Curve({{0, 0}, {1, 1}, {nan, 2}, {3, 3}, {4, inf}, {5, 5}, {6, 6}}, 0x0000FF, "a"));
    const ChartLayout L = DrawChart(dc, data, style, kChartPageWidth, kChartPageHeight);
    ASSERT_TRUE(L.HasPlot());
    EXPECT_GT(L.xhi, 6.0);
    const auto runs = dc.OpsOf(PlotOp::Polyline, kChartColourFirst);
    ASSERT_EQ(runs.size(), 2u); // (0,0)-(1,1) and (5,5)-(6,6); (3,3) stands alone
    EXPECT_EQ(runs[0].points.size(), 2u);
    EXPECT_EQ(runs[1].points.size(), 2u);
    EXPECT_LE(dc.LargestCoordinate(), kChartPageWidth);
}

TEST_F(ChartDrawing, EmptyOrFlatDataStillGivesAxesWithTicks)
{
    // No curves at all, then a single point.
    ChartLayout L = DrawChart(dc, data, style, kChartPageWidth, kChartPageHeight);
    ASSERT_TRUE(L.HasPlot());
    EXPECT_GT(L.xstep, 0.0);
    EXPECT_GT(L.ystep, 0.0);
    data.SetCurve(0, Curve({{2.5, -7.0}}, 0xFF0000, "one"));
    RecordingPlotDC one;
    L = DrawChart(one, data, style, kChartPageWidth, kChartPageHeight);
    EXPECT_LT(L.xlo, 2.5);
    EXPECT_GT(L.xhi, 2.5);
    EXPECT_LT(L.ylo, -7.0);
    EXPECT_GT(L.yhi, -7.0);
    // The lone point shows as a marker in its colour (blue).
    EXPECT_EQ(one.OpsOf(PlotOp::Rectangle, kChartColourFirst + 1).size(), 1u);
}

TEST_F(ChartDrawing, APageTooSmallForAPlotShowsTheTitleAlone)
{
    data.SetCurve(0, Curve({{0, 0}, {1, 1}}, 0x0000FF, "a"));
    const ChartLayout L = DrawChart(dc, data, style, 300, 200);
    EXPECT_FALSE(L.HasPlot());
    EXPECT_EQ(dc.TextsEqual("Force vs Displacement").size(), 1u);
    EXPECT_TRUE(dc.OpsOf(PlotOp::Polyline).empty());
}

TEST(ChartData, CurvesAreStoredAsCopiesAndDeletedByRange)
{
    CGraphData d;
    CCurveData c;
    c.AddPoint({1, 2});
    d.SetCurve(2, c); // the list grows to hold it
    EXPECT_EQ(d.NumCurve(), 3);
    c.AddPoint({3, 4});
    EXPECT_EQ(d.Curve(2).Points().size(), 1u);
    d.DeleteCurve(1, 10);
    EXPECT_EQ(d.NumCurve(), 1);
    d.DeleteCurve(0, d.NumCurve());
    EXPECT_EQ(d.NumCurve(), 0);
    EXPECT_EQ(PenIndexOf(0x123456), 0); // not a chart colour: black
}

} // namespace
