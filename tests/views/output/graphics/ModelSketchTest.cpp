// The model sketch: its window from the document's level range, the nodes and the
// groundwater; the tick intervals and the window rounded to them; and the whole sketch
// drawn at those ticks.

#include "views/output/graphics/ModelSketch.h"
#include "tests/views/output/graphics/PlotFixture.h"

#include <gtest/gtest.h>

#include <cmath>

namespace
{

using namespace Xeb::Plot;
using namespace Xeb::Plot::Test;

TEST(ModelSketch, WindowOfANewDocumentAndOfAPileFromZeroToMinusTwenty)
{
    PlotModel pm;
    PlotFrame f;
    ModelSketch::SetExtents(pm.m, pm.u, 0.0f, 15.0f, f);
    EXPECT_DOUBLE_EQ(f.ymin, 0.0);
    EXPECT_DOUBLE_EQ(f.ymax, 15.0);
    EXPECT_DOUBLE_EQ(f.xmin, -4.875);
    EXPECT_DOUBLE_EQ(f.xmax, 4.875);
    EXPECT_EQ(f.yTitle, "Level [m]");
    const SketchTicks t = ModelSketch::SetInterval(f);
    EXPECT_DOUBLE_EQ(t.y, 2.5);
    EXPECT_DOUBLE_EQ(t.x, 1.0);
    EXPECT_DOUBLE_EQ(f.xmin, -5.0);
    EXPECT_DOUBLE_EQ(f.xmax, 5.0);
    EXPECT_DOUBLE_EQ(t.yCentre, 7.5);

    // The document's range already reaches a tenth above the head.
    pm.Nodes({0.0, -5.0, -10.0, -15.0, -20.0});
    ModelSketch::SetExtents(pm.m, pm.u, 0.0f, 15.0f, f);
    EXPECT_DOUBLE_EQ(f.ymin, -20.0);
    EXPECT_DOUBLE_EQ(f.ymax, 15.0);
    EXPECT_DOUBLE_EQ(f.xmax, 11.375);

    // A node above the range raises the top to a tenth of the window's height above it
    // (20 m + 0.1 x 15 m); water below the toe lowers the bottom; all in the units shown.
    PlotModel high;
    high.Nodes({20.0, 10.0});
    high.Water(-4.0, 0.0);
    ASSERT_TRUE(high.u.SetUnitString(Vexal::DIM_LENGTH, "mm"));
    ModelSketch::SetExtents(high.m, high.u, 0.0f, 15.0f, f);
    EXPECT_FLOAT_EQ(static_cast<float>(f.ymax), 21500.0f);
    EXPECT_FLOAT_EQ(static_cast<float>(f.ymin), -4000.0f);
}

TEST(ModelSketch, TickIntervalsGiveAtLeastFourIntervals)
{
    const struct
    {
        double ymin, ymax;
        double tick, roundedMin, roundedMax;
    } cases[] = {
        {-20.0, 0.0, 5.0, -20.0, 0.0},    // 10 gives two: halved to 5
        {-20.0, 15.0, 10.0, -20.0, 20.0}, // 10 gives four after rounding up
        {-0.3, 0.07, 0.1, -0.3, 0.1},     // small ranges alike
        {-123.0, 800.0, 100.0, -200.0, 800.0},
        {4.0, 4.0, 0.25, 4.0, 5.0}, // no height: one unit from the bottom
    };
    for (const auto& c : cases)
    {
        PlotFrame f;
        f.ymin = c.ymin;
        f.ymax = c.ymax;
        f.xmin = -1.0;
        f.xmax = 1.0;
        const SketchTicks t = ModelSketch::SetInterval(f);
        EXPECT_DOUBLE_EQ(t.y, c.tick) << c.ymin << ".." << c.ymax;
        EXPECT_NEAR(f.ymin, c.roundedMin, 1e-9) << c.ymin << ".." << c.ymax;
        EXPECT_NEAR(f.ymax, c.roundedMax, 1e-9) << c.ymin << ".." << c.ymax;
        EXPECT_DOUBLE_EQ(t.x, 0.5);
    }
}

TEST(ModelSketch, DrawsTheModelAtTheSketchTicksAndLoadsByTheirLevel)
{
    PlotModel pm;
    pm.Nodes({0.0, -2.0, -4.0, -6.0});
    pm.m.m_General.m_nInputByNode = 0;
    pm.Load(2, -3.5, 1000.0, 0.0);
    pm.Restraint(4, -1.0, 1000.0, 0.0);
    pm.Soil(1);
    pm.Water(-1.0, 0.0);
    ModelSketch sketch;
    PlotFrame f;
    RecordingPlotDC dc;
    sketch.Render(dc, pm.m, pm.u, 0.0f, 15.0f, f, 900, 2700);
    EXPECT_EQ(sketch.loadLevels, (std::vector<float>{-3.5f}));
    EXPECT_EQ(sketch.restraintLevels, (std::vector<float>{-1.0f}));
    // Window -6..15 (height 21): level ticks every 5 from -10 to 15; across the pile
    // every 2.5 from -7.5 to 7.5.
    EXPECT_DOUBLE_EQ(sketch.ticks.y, 5.0);
    EXPECT_DOUBLE_EQ(f.ymin, -10.0);
    EXPECT_DOUBLE_EQ(f.ymax, 15.0);
    EXPECT_DOUBLE_EQ(sketch.ticks.x, 2.5);
    EXPECT_DOUBLE_EQ(f.xmax, 7.5);
    for (const char* label : {"-10", "-5", "0", "5", "10", "15", "-7.5", "2.5"})
        EXPECT_EQ(dc.TextsEqual(label).size(), 1u) << label;
    EXPECT_EQ(dc.TextsEqual("Level [m]").size(), 1u);
    // Every node marked, the load's arrow at its own level, no results, and everything
    // inside the page.
    EXPECT_EQ(dc.OpsOf(PlotOp::Rectangle, 8).size(), 4u);
    bool loadAt = false;
    for (const auto& op : dc.OpsOf(PlotOp::Line, 5))
        loadAt |= op.points[0].y == f.Y(-3.5) && op.points[1].x - op.points[0].x == 80;
    EXPECT_TRUE(loadAt);
    for (const auto& op : dc.Ops())
        for (const auto& p : op.points)
        {
            EXPECT_GE(p.x, f.page.left);
            EXPECT_LE(p.x, f.page.right);
            EXPECT_LE(p.y, f.page.top);
            EXPECT_GE(p.y, f.page.bottom);
        }
}

// The labels of a load at the pile's head lie wholly inside the sketch's plot area (the
// drawing is clipped to it), however narrow the sketch beside its table: the labels keep
// their size as the window narrows. (A generous width for the face's widest letters.)
TEST(ModelSketch, LoadLabelsLieWhollyInsideThePlotArea)
{
    struct Page
    {
        int width, height;
    };
    for (const Page page :
         {Page{600, 2400}, Page{800, 1800}, Page{1000, 1400}, Page{1800, 2400}, Page{3000, 1500}})
    {
        SCOPED_TRACE(std::to_string(page.width) + " x " + std::to_string(page.height));
        PlotModel pm;
        pm.Nodes({1.0, 0.0, -5.0, -10.0, -15.0, -19.0}, 0.914);
        pm.m.m_General.m_nInputByNode = 1;
        pm.Load(1, 0.0, 150000.0, 600000.0);
        PlotFrame f;
        RecordingPlotDC dc;
        ModelSketch sketch;
        sketch.Render(dc, pm.m, pm.u, -20.0f, 5.0f, f, page.width, page.height);
        std::vector<PlotRect> boxes;
        for (const char* label : {"150.00 kN", "600.00kNm"})
        {
            const auto texts = dc.TextsEqual(label);
            ASSERT_EQ(texts.size(), 1u) << label;
            const PlotOp& t = texts[0];
            const int width = static_cast<int>(0.65 * t.fontHeight * std::string(label).size());
            const int x = t.points[0].x, y = t.points[0].y;
            const int left = (t.align & AlignHorizontalMask) == AlignRight ? x - width : x;
            EXPECT_GE(left, f.plotRect.left) << label;
            EXPECT_LE(left + width, f.plotRect.right) << label;
            // Its bottom (or top) at y, the text above (or below) it.
            const bool bottom = (t.align & AlignVerticalMask) == AlignBottom;
            EXPECT_GE(bottom ? y : y - t.fontHeight, f.plotRect.bottom) << label;
            EXPECT_LE(bottom ? y + t.fontHeight : y, f.plotRect.top) << label;
            boxes.push_back(
                {left, bottom ? y + t.fontHeight : y, left + width, bottom ? y : y - t.fontHeight});
        }
        // Nor does one label cover the other.
        ASSERT_EQ(boxes.size(), 2u);
        const bool apart = boxes[0].right <= boxes[1].left || boxes[1].right <= boxes[0].left ||
                           boxes[0].bottom >= boxes[1].top || boxes[1].bottom >= boxes[0].top;
        EXPECT_TRUE(apart);
    }
}

// Beside a table, the sketch keeps its preferred width while the table's columns fit
// beside it, gives way to them down to its minimum, and takes its width back when the
// frame widens again.
TEST(ModelSketch, TheSketchPaneGivesWayToTheTablesColumnsDownToItsMinimum)
{
    struct Case
    {
        int frame, table, sketch;
    };
    for (const Case c :
         {Case{1200, 380, 300}, Case{680, 380, 300}, Case{554, 380, 174}, Case{481, 380, 101},
          Case{408, 380, 100}, Case{298, 380, 100}, Case{80, 380, 100}, Case{554, 0, 300}})
        EXPECT_EQ(SketchPaneWidth(c.frame, c.table, 300, 100), c.sketch)
            << c.frame << " " << c.table;
}

} // namespace
