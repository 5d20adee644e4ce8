// The chart drawing: title, axes, curves in their colours inside the plot area, the
// legend, and pages or data that leave nothing sensible to draw; the origin in view; the
// plot base's zoom, font, ruler and grid through the chart's frame.

#include "views/output/charts/ChartRenderer.h"

#include "views/output/graphics/PlotText.h"
#include "views/output/graphics/RecordingPlotDC.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

namespace
{

using namespace Xeb::Charts;
using namespace Xeb::Plot;

// The eight chart colours, as the charts give them.
constexpr ColorRef kCurveColoursForTest[] = {0x0000FF, 0xFF0000, 0x00FF00, 0x0080FF,
                                             0xFF00FF, 0xA000A0, 0xFFFF00, 0x00287C};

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

bool Overlap(const PlotRect& a, const PlotRect& b)
{
    return a.left < b.right && b.left < a.right && a.bottom < b.top && b.bottom < a.top;
}

// The room a text takes on the page (the faces are proportional; six tenths of the
// height per character is wider than they are).
PlotRect TextBox(const PlotOp& t)
{
    const int w = static_cast<int>(t.text.size()) * t.fontHeight * 6 / 10;
    const PlotPoint at = t.points[0];
    return {at.x, at.y + t.fontHeight, at.x + w, at.y - t.fontHeight / 4};
}

TEST_F(ChartDrawing, TheLegendIsLegibleOnThePageAndClearOfThePlotAndItsAxes)
{
    struct Case
    {
        const char* what;
        int width, height; // the page, logical units
        int curves;
        bool below; // too long for the side: below the plot
    };
    const Case cases[] = {
        {"a window on the screen", 2700, 1700, 2, false},
        {"the export page with eight curves", kChartPageWidth, kChartPageHeight, 8, false},
        {"a narrow window", 1400, 1500, 3, true},
        {"a small window", 1000, 800, 2, true},
    };
    for (const Case& c : cases)
    {
        CGraphData d;
        d.SetTitle("Force vs Displacement");
        for (int i = 0; i < c.curves; ++i)
            d.SetCurve(
                i,
                Curve({{0, 0}, {10.0 + i, -50.0 * (i + 1)}, {20, -80}}, kCurveColoursForTest[i % 8],
                      ("Displacement Node 12" + std::to_string(i) + ", Load Node 1").c_str()));
        RecordingPlotDC rec;
        const ChartLayout L = DrawChart(rec, d, style, c.width, c.height);
        ASSERT_TRUE(L.HasPlot()) << c.what;
        EXPECT_EQ(L.legendBelow, c.below) << c.what;
        EXPECT_GE(L.legendTextHeight, 28) << c.what << ": legible, about 8 points";
        EXPECT_FALSE(Overlap(L.legend, L.plot)) << c.what;
        EXPECT_FALSE(Overlap(L.legend, L.xLabel)) << c.what;
        int names = 0;
        for (const PlotOp& t : rec.Ops())
        {
            if (t.kind != PlotOp::Text || t.text.rfind("Displacement Node", 0) != 0) continue;
            ++names;
            const PlotRect box = TextBox(t);
            EXPECT_GE(box.left, 0) << c.what;
            EXPECT_LE(box.right, c.width) << c.what << ": " << t.text << " is cut at the edge";
            EXPECT_GE(box.bottom, 0) << c.what;
            EXPECT_LE(box.right, L.legend.right) << c.what;
            EXPECT_GE(box.bottom, L.legend.bottom - t.fontHeight / 4) << c.what;
            EXPECT_FALSE(Overlap(box, L.plot)) << c.what << ": " << t.text;
            EXPECT_FALSE(Overlap(box, L.xLabel)) << c.what << ": " << t.text;
        }
        EXPECT_EQ(names, c.curves) << c.what << ": every curve is named";
    }
}

TEST_F(ChartDrawing, TheOriginIsInViewAndACurveFromRestIsDrawnFromIt)
{
    struct Case
    {
        CPoint first, last;
    };
    for (const Case c :
         {Case{{5, 100}, {20, 300}}, Case{{-20, -300}, {-5, -100}}, Case{{-3, 40}, {12, 90}}})
    {
        CGraphData d;
        CCurveData curve = Curve({c.first, c.last}, 0x0000FF, "a");
        curve.SetFromOrigin(true);
        d.SetCurve(0, curve);
        RecordingPlotDC rec;
        PlotFrame frame = NewChartFrame();
        const ChartLayout L = DrawChart(rec, d, style, frame, kChartPageWidth, kChartPageHeight);
        ASSERT_TRUE(L.HasPlot());
        EXPECT_LE(L.xlo, 0.0);
        EXPECT_GE(L.xhi, 0.0);
        EXPECT_LE(L.ylo, 0.0);
        EXPECT_GE(L.yhi, 0.0);
        const auto runs = rec.OpsOf(PlotOp::Polyline, kChartColourFirst);
        ASSERT_EQ(runs.size(), 1u);
        ASSERT_EQ(runs[0].points.size(), 3u);
        EXPECT_EQ(runs[0].points[0], (PlotPoint{frame.X(0.0), frame.Y(0.0)}));
        EXPECT_EQ(runs[0].points[1], (PlotPoint{frame.X(c.first.x), frame.Y(c.first.y)}));
        // The origin is no result: markers stand at the two points only.
        EXPECT_EQ(rec.OpsOf(PlotOp::Rectangle, kChartColourFirst).size(), 2u);
    }
}

TEST_F(ChartDrawing, TheFrameCarriesTheZoomFontRulerAndGrid)
{
    CCurveData curve = Curve({{0, 0}, {10, -50}, {20, -80}}, 0x0000FF, "a");
    data.SetCurve(0, curve);
    CAxisData x = style.Abscissa();
    x.SetUnit("mm");
    style.SetAbscissa(x);

    PlotFrame frame = NewChartFrame();
    RecordingPlotDC full;
    const ChartLayout F = DrawChart(full, data, style, frame, kChartPageWidth, kChartPageHeight);
    ASSERT_TRUE(F.HasPlot());
    EXPECT_FALSE(frame.IsZoomed());
    EXPECT_EQ(frame.full, (WorldWindow{F.xlo, F.xhi, F.ylo, F.yhi}));
    // A page point gives back the data under it, the axes having scales of their own.
    const PlotPoint p{frame.X(10.0), frame.Y(-50.0)};
    EXPECT_NEAR(frame.WorldX(p.x), 10.0, 0.05);
    EXPECT_NEAR(frame.WorldY(p.y), -50.0, 0.2);
    EXPECT_FALSE(full.OpsOf(PlotOp::Line, 8).empty()); // the grid is on at first
    EXPECT_TRUE(full.TextsEqual("mm").empty());        // the ruler is off

    // A rectangle dragged from (4, -20) to (12, -60) is the window shown next.
    ASSERT_TRUE(
        frame.ZoomToRect({frame.X(4.0), frame.Y(-20.0)}, {frame.X(12.0), frame.Y(-60.0)}, 5));
    frame.FontBigger();
    frame.FontBigger();
    frame.ruler = true;
    frame.grid = false;
    RecordingPlotDC zoomed;
    const ChartLayout Z = DrawChart(zoomed, data, style, frame, kChartPageWidth, kChartPageHeight);
    ASSERT_TRUE(Z.HasPlot());
    EXPECT_TRUE(frame.IsZoomed());
    EXPECT_NEAR(Z.xlo, 4.0, 0.05);
    EXPECT_NEAR(Z.xhi, 12.0, 0.05);
    EXPECT_NEAR(Z.ylo, -60.0, 0.2);
    EXPECT_NEAR(Z.yhi, -20.0, 0.2);
    // The point (10, -50) is inside the window and drawn inside the plot area.
    EXPECT_TRUE(Inside({frame.X(10.0), frame.Y(-50.0)}, Z.plot));
    for (double v = 6.0; v <= 10.0; v += 2.0)
        EXPECT_EQ(zoomed.TextsEqual(TickText(v, Z.xstep)).empty(), false) << v;
    EXPECT_TRUE(zoomed.TextsEqual("16").empty()); // no tick beyond the window
    // Bigger text, a ruler naming the abscissa's unit, no grid.
    const auto title = [](const RecordingPlotDC& r)
    { return r.TextsEqual("Displacement [mm]").at(0).fontHeight; };
    EXPECT_GT(title(zoomed), title(full));
    EXPECT_FALSE(zoomed.TextsEqual("mm").empty());
    EXPECT_TRUE(zoomed.OpsOf(PlotOp::Line, 8).empty());

    frame.Unzoom();
    RecordingPlotDC back;
    const ChartLayout B = DrawChart(back, data, style, frame, kChartPageWidth, kChartPageHeight);
    EXPECT_DOUBLE_EQ(B.xlo, F.xlo);
    EXPECT_DOUBLE_EQ(B.yhi, F.yhi);
}

} // namespace
