// The plot base's rules without a display: zoom by a rectangle and about a point, the
// full extents kept under a zoom, font steps, the ruler, the colour table, the plot's
// choices as text, picture paths by type, and what the results plot writes for water.

#include "PlotFixture.h"

#include "views/output/graphics/ModelSketch.h"
#include "views/output/graphics/PlotExport.h"
#include "views/output/graphics/PlotText.h"

#include <gtest/gtest.h>

namespace Xeb::Plot::Test
{
namespace
{

// A frame over x -10..10 and y -20..0 laid out on a page, as a plot sets it.
PlotFrame LaidOut()
{
    PlotFrame f;
    f.xmin = -10.0;
    f.xmax = 10.0;
    f.ymin = -20.0;
    f.ymax = 0.0;
    f.ApplyZoom();
    f.Layout(1800, 2400);
    return f;
}

PlotPoint At(const PlotFrame& f, double x, double y)
{
    return {f.X(x), f.Y(y)};
}

TEST(PlotZoom, ARectangleZoomsToItsWorldWindowAndAClickDoesNot)
{
    PlotFrame f = LaidOut();
    // Dragged either way round, the window is the rectangle's.
    for (const auto& [a, b] :
         {std::pair{At(f, -4, -2), At(f, 6, -12)}, std::pair{At(f, 6, -12), At(f, -4, -2)}})
    {
        PlotFrame g = f;
        ASSERT_TRUE(g.ZoomToRect(a, b, 10));
        ASSERT_TRUE(g.IsZoomed());
        EXPECT_NEAR(g.zoom->xmin, -4.0, 0.05);
        EXPECT_NEAR(g.zoom->xmax, 6.0, 0.05);
        EXPECT_NEAR(g.zoom->ymin, -12.0, 0.05);
        EXPECT_NEAR(g.zoom->ymax, -2.0, 0.05);
    }
    // Beyond the plot area it is cut to the area.
    PlotFrame g = f;
    ASSERT_TRUE(g.ZoomToRect(At(f, -50, 30), At(f, 0, -10), 10));
    EXPECT_NEAR(g.zoom->xmin, -10.0, 0.05);
    EXPECT_NEAR(g.zoom->ymax, 0.0, 0.05);
    // Too small in either direction (a click): nothing changes.
    PlotFrame h = f;
    EXPECT_FALSE(h.ZoomToRect(At(f, 0, -5), PlotPoint{At(f, 0, -5).x + 5, At(f, 0, -12).y}, 10));
    EXPECT_FALSE(h.ZoomToRect(At(f, 0, -5), PlotPoint{At(f, 8, -5).x, At(f, 0, -5).y + 3}, 10));
    EXPECT_FALSE(h.IsZoomed());
}

TEST(PlotZoom, TheZoomWindowReplacesTheExtentsAndUnzoomBringsThemBack)
{
    PlotFrame f = LaidOut();
    ASSERT_TRUE(f.ZoomToRect(At(f, -2, -4), At(f, 2, -8), 10));
    // The plot sets its window from the model again, as it does before every drawing.
    f.xmin = -10.0, f.xmax = 10.0, f.ymin = -20.0, f.ymax = 0.0;
    EXPECT_TRUE(f.ApplyZoom());
    EXPECT_NEAR(f.ymin, -8.0, 0.05);
    EXPECT_NEAR(f.xmax, 2.0, 0.05);
    EXPECT_EQ(f.full, (WorldWindow{-10.0, 10.0, -20.0, 0.0}));
    f.Layout(1800, 2400);
    // The zoomed window fills the page: a larger scale.
    EXPECT_GT(f.xscale, LaidOut().xscale * 2.0);
    f.Unzoom();
    f.xmin = -10.0, f.xmax = 10.0, f.ymin = -20.0, f.ymax = 0.0;
    EXPECT_FALSE(f.ApplyZoom());
    EXPECT_DOUBLE_EQ(f.ymin, -20.0);
}

TEST(PlotZoom, TheWheelZoomsAboutThePointAndOutAsFarAsTheFullExtents)
{
    PlotFrame f = LaidOut();
    const PlotPoint p = At(f, 4.0, -5.0);
    f.ZoomAbout(p, 2.0);
    ASSERT_TRUE(f.IsZoomed());
    // Half the width and height, the point where it was in the window's proportions.
    EXPECT_NEAR(f.zoom->xmax - f.zoom->xmin, 10.0, 1e-6);
    EXPECT_NEAR(f.zoom->ymax - f.zoom->ymin, 10.0, 1e-6);
    EXPECT_NEAR((4.0 - f.zoom->xmin) / (f.zoom->xmax - f.zoom->xmin), 14.0 / 20.0, 1e-3);
    EXPECT_NEAR((-5.0 - f.zoom->ymin) / (f.zoom->ymax - f.zoom->ymin), 15.0 / 20.0, 1e-3);
    // Laid out again, as the next drawing does, the point stays where it was on the page.
    auto redraw = [&f]
    {
        f.xmin = -10.0, f.xmax = 10.0, f.ymin = -20.0, f.ymax = 0.0;
        f.ApplyZoom();
        f.Layout(1800, 2400);
    };
    const PlotRect page = f.page;
    redraw();
    EXPECT_NEAR(At(f, 4.0, -5.0).x - f.page.left, p.x - page.left, 3);
    EXPECT_NEAR(f.page.top - At(f, 4.0, -5.0).y, page.top - p.y, 3);
    // Zooming in stops at a thousandth of the full extents.
    for (int i = 0; i < 60; ++i)
    {
        f.ZoomAbout(At(f, 4.0, -5.0), 2.0);
        redraw();
    }
    EXPECT_NEAR(f.zoom->xmax - f.zoom->xmin, 20.0 / 1000.0, 1e-9);
    EXPECT_NEAR(f.zoom->xmin, 4.0, 0.05);
    // Out as far as the whole plot: not zoomed any more.
    f.ZoomAbout(At(f, 4.0, -5.0), 1e-6);
    EXPECT_FALSE(f.IsZoomed());
}

TEST(PlotZoom, DevicePointsMapBackToLogicalUnits)
{
    const PlotFrame f = LaidOut();
    const double k = 1.0 / 3.0; // a pixel of three logical units
    const PlotPoint p = At(f, 2.0, -6.0);
    const int dx = static_cast<int>((p.x - f.page.left) * k);
    const int dy = static_cast<int>((f.page.top - p.y) * k);
    const PlotPoint back = f.FromDevice(dx, dy, k);
    EXPECT_NEAR(back.x, p.x, 3);
    EXPECT_NEAR(back.y, p.y, 3);
    EXPECT_NEAR(f.WorldX(back.x), 2.0, 0.05);
    EXPECT_NEAR(f.WorldY(back.y), -6.0, 0.05);
}

TEST(PlotZoom, AZoomedResultsPlotKeepsTheScalesOfTheWholePlot)
{
    PlotModel pm;
    pm.Nodes({0.0, -2.0, -4.0, -6.0, -8.0, -10.0});
    pm.Increment(true, 1.0, 0.5);
    ResultsPlot plot;
    PlotFrame whole;
    RecordingPlotDC a = pm.Draw(plot, whole);
    const float factor = plot.axisFactors[QPressure];
    PlotFrame zoomed;
    zoomed.zoom = WorldWindow{-2.0, 2.0, -6.0, -2.0};
    RecordingPlotDC b = pm.Draw(plot, zoomed);
    EXPECT_FLOAT_EQ(plot.axisFactors[QPressure], factor);
    EXPECT_DOUBLE_EQ(zoomed.ymin, -6.0);
    EXPECT_DOUBLE_EQ(zoomed.full.ymin, whole.ymin);
    // The metafile of a view follows its zoom as well.
    ResultsPlot again;
    const MetafilePlotDC mf = ResultsMetafile(again, pm.m, pm.u, zoomed);
    EXPECT_FALSE(mf.Bytes().empty());
}

TEST(PlotFont, StepsStopAtTheirLimits)
{
    PlotFrame f;
    f.fontSize = PlotFrame::kMaxFontSize - 5;
    EXPECT_TRUE(f.FontBigger());
    EXPECT_EQ(f.fontSize, PlotFrame::kMaxFontSize);
    EXPECT_FALSE(f.FontBigger());
    f.fontSize = PlotFrame::kMinFontSize + 5;
    EXPECT_TRUE(f.FontSmaller());
    EXPECT_EQ(f.fontSize, PlotFrame::kMinFontSize);
    EXPECT_FALSE(f.FontSmaller());
}

TEST(PlotRuler, TicksAtTheWorldStepsLabelledInTheLengthUnit)
{
    PlotModel pm;
    pm.Nodes({0.0, -10.0, -20.0});
    ResultsPlot plot;
    PlotFrame f;
    RecordingPlotDC off = pm.Draw(plot, f);
    EXPECT_TRUE(off.TextsEqual("m").empty()); // off in a new plot
    f.ruler = true;
    RecordingPlotDC on = pm.Draw(plot, f);
    EXPECT_EQ(on.TextsEqual("m").size(), 1u);
    // Tick labels and the unit in a band along the top of the plot area.
    auto inBand = [&f](const RecordingPlotDC& dc)
    {
        int n = 0;
        for (const auto& op : dc.OpsOf(PlotOp::Text))
            if (op.points[0].y < f.plotRect.top &&
                op.points[0].y > f.plotRect.top - 2 * f.FontHeight() &&
                op.points[0].x > f.plotRect.left && op.points[0].x < f.plotRect.right)
                ++n;
        return n;
    };
    EXPECT_EQ(inBand(off), 0);
    EXPECT_GE(inBand(on), 4);
}

TEST(PlotColourTable, EditedColoursReachEveryBackEndAndBrushZeroStaysWhite)
{
    const PlotColours before = CurrentPlotColours();
    PlotColours c = DefaultPlotColours();
    c.lines[4] = 0xFF123456; // beyond 24 bits: cut
    c.brushes[0] = 0x000000;
    c.brushes[3] = 0x010203;
    SetPlotColours(c);
    EXPECT_EQ(LineColour(4), 0x123456u);
    EXPECT_EQ(BrushColour(3), 0x010203u);
    EXPECT_EQ(BrushColour(0), 0xFFFFFFu);
    EXPECT_EQ(LineColour(kChartColourFirst), ChartColour(0)); // the charts keep theirs
    EXPECT_EQ(LineColour(99), 0u);
    SetPlotColours(before);
}

TEST(PlotChoices, WrittenAndReadBackWithForeignWordsIgnored)
{
    PlotModel pm;
    pm.Nodes({0.0, -2.0, -4.0});
    pm.Increment(true);
    pm.Increment(true);
    pm.Increment(false);
    ResultsPlot a;
    PlotFrame fa;
    a.Toggle(Switch::Envelope, pm.m);
    fa.grid = true;
    const std::string text = a.ChoicesText(fa);
    EXPECT_EQ(text, "displacements=1 pressure=0 bending=1 shear=1 rotations=1 envelope=1 grid=1");
    ResultsPlot b;
    PlotFrame fb;
    b.ApplyChoices(text, pm.m, fb);
    EXPECT_EQ(b.ChoicesText(fb), text);
    EXPECT_EQ(b.currentIncrement, 1); // the envelope increment
    for (const char* foreign : {"", "garbage", "pressure=2 shear", "grid=yes envelope"})
    {
        ResultsPlot c;
        PlotFrame fc;
        c.ApplyChoices(foreign, pm.m, fc);
        EXPECT_EQ(c.ChoicesText(fc), ResultsPlot().ChoicesText(PlotFrame())) << foreign;
    }
}

// A typed extension that names a picture type decides the type; any other name gets the
// chosen type's extension added.
TEST(PicturePath, ATypedPictureExtensionDecidesTheTypeElseTheChosenTypesIsAdded)
{
    struct Case
    {
        const char* typed;
        const char* extension;
        const char* path;
    };
    for (const Case c :
         {Case{"/d/plot", ".svg", "/d/plot.svg"}, Case{"/d/sketch2.png", ".svg", "/d/sketch2.png"},
          Case{"/d/sketch3.wmf", ".svg", "/d/sketch3.wmf"},
          Case{"/d/plot.PNG", ".wmf", "/d/plot.PNG"}, Case{"/d/plot.wmf", ".wmf", "/d/plot.wmf"},
          Case{"/d/model.xbw", ".svg", "/d/model.xbw.svg"},
          Case{"/d/plot.png.txt", ".png", "/d/plot.png.txt.png"},
          Case{"/d/v1.2/plot", ".png", "/d/v1.2/plot.png"}})
        EXPECT_EQ(PicturePathForType(c.typed, c.extension), c.path) << c.typed;
    EXPECT_EQ(std::string(kPictureExtensions[0]), ".svg"); // offered first, the default
}

TEST(ResultsPlotLegend, TheWaterTableStaysWhileItsLineIsDrawn)
{
    PlotModel pm;
    pm.Nodes({0.0, -2.0, -4.0});
    pm.Water(-1.0, 0.0);
    pm.Increment(true);
    ResultsPlot plot;
    plot.Toggle(Switch::Envelope, pm.m); // pressure goes off
    ASSERT_FALSE(plot.showPressure);
    PlotFrame frame;
    RecordingPlotDC dc = pm.Draw(plot, frame);
    ASSERT_FALSE(dc.OpsOf(PlotOp::Line, 2).empty()); // the groundwater line
    EXPECT_EQ(dc.TextsEqual("Water Table").size(), 1u);
    // Without groundwater there is nothing to name.
    PlotModel dry;
    dry.Nodes({0.0, -2.0});
    dry.Increment(true);
    ResultsPlot p2;
    p2.Toggle(Switch::Envelope, dry.m);
    PlotFrame f2;
    EXPECT_TRUE(dry.Draw(p2, f2).TextsEqual("Water Table").empty());
}

} // namespace
} // namespace Xeb::Plot::Test
