#include "PlotFixture.h"

#include "views/output/graphics/ModelOverlays.h"
#include "views/output/graphics/ModelSketch.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace Xeb::Plot::Test
{
namespace
{

// The shafts of force arrows: colour-5 lines 80 long to the right at one level.
std::vector<PlotOp> ForceShafts(const RecordingPlotDC& dc)
{
    std::vector<PlotOp> out;
    for (const auto& op : dc.OpsOf(PlotOp::Line, 5))
        if (op.points[1].x - op.points[0].x == 80 && op.points[0].y == op.points[1].y)
            out.push_back(op);
    return out;
}

TEST(LoadOverlay, LoadByLevelStandsOnTheAxisAndByNodeAtTheNodesHalfWidth)
{
    PlotModel pm;
    pm.Nodes({0.0, -2.0, -4.0, -6.0});
    pm.NarrowNodes({3}, 0.6);
    pm.Load(0, -3.5, 10000.0, 0.0); // by level
    pm.Load(3, 0.0, 5000.0, 0.0);   // at node 3; its own level is not used
    ResultsPlot plot;
    PlotFrame frame;
    auto dc = pm.Draw(plot, frame);
    auto shafts = ForceShafts(dc);
    ASSERT_EQ(shafts.size(), 2u);
    EXPECT_EQ(shafts[0].points[0], (PlotPoint{0, frame.Y(-3.5f)}));
    const int half = ToLogical(0.6 * frame.xscale / 2.0);
    EXPECT_GT(half, 0);
    EXPECT_EQ(shafts[1].points[0], (PlotPoint{half, frame.Y(-4.0f)}));
    const auto label = dc.TextsEqual("10.00 kN");
    ASSERT_EQ(label.size(), 1u);
    EXPECT_EQ(label[0].points[0].x, 90);
}

// A load is labelled with what the shown result carries: a share of it by increment in a
// standard run; each point of a pushover is the last increment of its trial, which
// carries the whole load.
TEST(LoadOverlay, LabelsCarryTheShareOfTheShownResult)
{
    using Vexal::Data::AnalysisType;
    using Vexal::Data::ToStored;
    const struct
    {
        AnalysisType type;
        int shown; // 0-based result
        const char* force;
        const char* moment;
    } cases[] = {
        {AnalysisType::Standard, 0, "2.50 kN", "0.50kNm"},
        {AnalysisType::Standard, 1, "5.00 kN", "1.00kNm"},
        {AnalysisType::Standard, 3, "10.00 kN", "2.00kNm"},
        {AnalysisType::Pushover, 0, "10.00 kN", "2.00kNm"},
        {AnalysisType::Pushover, 1, "10.00 kN", "2.00kNm"},
    };
    for (const auto& c : cases)
    {
        PlotModel pm;
        pm.Nodes({0.0, -2.0, -4.0});
        pm.Load(1, 0.0, 10000.0, 2000.0);
        pm.m.m_General.m_nIncrements = 4;
        pm.m.m_General.m_nAnalysisType = ToStored(c.type);
        for (int k = 0; k < 4; ++k)
            pm.Increment();
        ResultsPlot plot;
        plot.currentIncrement = c.shown;
        PlotFrame frame;
        const auto dc = pm.Draw(plot, frame);
        EXPECT_EQ(dc.TextsEqual(c.force).size(), 1u) << ToStored(c.type) << " " << c.shown;
        EXPECT_EQ(dc.TextsEqual(c.moment).size(), 1u) << ToStored(c.type) << " " << c.shown;
    }
}

// The levels a text covers, from its point, alignment and font height.
std::pair<int, int> TextSpan(const PlotOp& t)
{
    const int y = t.points[0].y, h = t.fontHeight;
    switch (t.align & AlignVerticalMask)
    {
    case AlignBottom:
        return {y, y + h};
    case AlignBaseline:
        return {y - h / 4, y + 3 * h / 4};
    default:
        return {y - h, y};
    }
}

TEST(LoadOverlay, LoadLabelsStandClearOfTheGroundAndLayerLinesAtTheirLevel)
{
    // A load with force and moment at the pile head, which is also the ground (the first
    // layer's top) and the water table; in the results plot and in the sketch.
    PlotModel pm;
    pm.Nodes({0.0, -2.0, -4.0, -6.0});
    pm.Soil(1);
    pm.Soil(3);
    pm.Water(0.0, 0.0);
    pm.Load(1, 0.0, 10000.0, 2000.0);
    ResultsPlot plot;
    PlotFrame plotFrame;
    const RecordingPlotDC onPlot = pm.Draw(plot, plotFrame);
    ModelSketch sketch;
    PlotFrame sketchFrame;
    RecordingPlotDC onSketch;
    sketch.Render(onSketch, pm.m, pm.u, -6.0f, 0.0f, sketchFrame, 900, 2700);
    struct Case
    {
        const char* name;
        const RecordingPlotDC& dc;
        const PlotFrame& frame;
    };
    for (const Case& c : {Case{"plot", onPlot, plotFrame}, Case{"sketch", onSketch, sketchFrame}})
    {
        const int ground = c.frame.Y(0.0f);
        int labels = 0;
        for (const auto& op : c.dc.OpsOf(PlotOp::Text))
        {
            if (op.textColour != 5) continue;
            ++labels;
            const auto [low, high] = TextSpan(op);
            EXPECT_TRUE(ground < low || ground > high)
                << c.name << ": \"" << op.text << "\" covers " << low << ".." << high
                << ", the ground at " << ground;
        }
        EXPECT_EQ(labels, 2) << c.name; // the force and the moment
    }
}

TEST(LoadOverlay, MomentArcBulgesToTheRightOfThePile)
{
    for (const auto& p : FlattenArc(-35, 35, 35, -35, 0, -35, 0, 35))
        EXPECT_GE(p.x, 0);
    const auto pts = FlattenArc(-50, 150, 50, 50, 0, 50, 0, 150);
    EXPECT_EQ(pts.front(), (PlotPoint{0, 50}));
    EXPECT_EQ(pts.back(), (PlotPoint{0, 150}));
    EXPECT_EQ(pts[pts.size() / 2].x, 50);
}

TEST(RestraintOverlay, RotationalLabelGoesBelowTheArcAtALoadsLevel)
{
    struct Case
    {
        const char* name;
        double loadLevel;
        int offset;
    };
    for (const Case c :
         {Case{"load at the same level", -2.0, -50}, Case{"load elsewhere", -3.0, 50}})
    {
        PlotModel pm;
        pm.Nodes({0.0, -2.0, -4.0});
        pm.Restraint(2, -2.0, 0.0, 2500.0);
        pm.Load(0, c.loadLevel, 1000.0, 0.0);
        ResultsPlot plot;
        PlotFrame frame;
        auto dc = pm.Draw(plot, frame);
        const auto label = dc.TextsEqual("2.5 kNm/rad");
        ASSERT_EQ(label.size(), 1u) << c.name;
        EXPECT_EQ(label[0].points[0], (PlotPoint{50, frame.Y(-2.0f) + c.offset})) << c.name;
        EXPECT_EQ(label[0].align & AlignVerticalMask, AlignBottom);
        const auto arcs = dc.OpsOf(PlotOp::Arc, 1);
        ASSERT_EQ(arcs.size(), 1u);
        EXPECT_EQ(arcs[0].points[2], (PlotPoint{0, frame.Y(-2.0f) - 50})); // from below
        EXPECT_EQ(arcs[0].points[3], (PlotPoint{0, frame.Y(-2.0f) + 50}));
    }
}

// Each stiffness is labelled with its own unit and scaled by that unit's factor, not
// built from the force, length and rotation units.
TEST(RestraintOverlay, StiffnessLabelsAndValuesFollowTheirOwnUnits)
{
    PlotModel pm;
    pm.Nodes({0.0, -2.0});
    ASSERT_TRUE(pm.u.SetUnitString(Vexal::DIM_FORCE, "kip"));
    ASSERT_TRUE(pm.u.SetUnitString(Vexal::DIM_LENGTH, "ft"));
    ASSERT_TRUE(pm.u.SetUnitString(Vexal::DIM_ROTATION, "mrad"));
    ASSERT_TRUE(pm.u.SetUnitString(Vexal::DIM_FORCE_PER_LENGTH, "N/mm"));
    ASSERT_TRUE(pm.u.SetUnitString(Vexal::DIM_ROTATIONAL_STIFFNESS, "N.m/rad"));
    pm.Restraint(2, -2.0, 3000.0, 2500.0); // N/m and N.m/rad
    ResultsPlot plot;
    PlotFrame frame;
    auto dc = pm.Draw(plot, frame);
    EXPECT_EQ(dc.TextsEqual("3 N/mm").size(), 1u);
    EXPECT_EQ(dc.TextsEqual("2500 Nm/rad").size(), 1u);
}

TEST(RestraintOverlay, OnlyRestraintsAtNodesInRangeAreDrawn)
{
    PlotModel pm;
    pm.Nodes({0.0, -2.0});
    pm.Restraint(2, -2.0, 1000.0, 0.0);
    pm.Restraint(7, -1.0, 1000.0, 0.0);
    ResultsPlot plot;
    PlotFrame frame;
    auto dc = pm.Draw(plot, frame);
    const auto labels = dc.TextsEqual("1 kN/m");
    ASSERT_EQ(labels.size(), 1u);
    EXPECT_EQ(labels[0].points[0], (PlotPoint{125, frame.Y(-2.0f)}));
}

TEST(SurchargeOverlay, ArrowsPointDownForAPressureAndUpFromBelowOtherwise)
{
    struct Case
    {
        double pressure;
        const char* label;
        int shaftStart; // offset of the shaft's far end from the level
        int labelOffset;
    };
    for (const Case c : {Case{5000.0, "5.00kPa", 80, -10}, Case{-5000.0, "-5.00kPa", -80, -115}})
    {
        PlotModel pm;
        pm.Nodes({0.0, -4.0});
        pm.Surcharge(-1.0, c.pressure);
        ResultsPlot plot;
        PlotFrame frame;
        auto dc = pm.Draw(plot, frame);
        const int y = frame.Y(-1.0f);
        const auto label = dc.TextsEqual(c.label);
        ASSERT_EQ(label.size(), 1u) << c.label;
        EXPECT_EQ(label[0].points[0], (PlotPoint{frame.X(frame.xmin), y + c.labelOffset}));
        int shafts = 0;
        for (const auto& op : dc.OpsOf(PlotOp::Line, 5))
            if (op.points[0].x == op.points[1].x && op.points[1].y == y)
            {
                EXPECT_EQ(op.points[0].y, y + c.shaftStart);
                ++shafts;
            }
        EXPECT_GE(shafts, 3) << c.label; // both ends and at least one between
    }
}

TEST(SoilOverlay, LayerWithTopNodeOutOfRangeDrawsNoBandAndTheOneAboveReachesTheBottom)
{
    PlotModel pm;
    pm.Nodes({0.0, -2.0, -4.0, -6.0});
    pm.Soil(1);
    pm.Soil(9); // beyond the four nodes
    pm.Soil(3);
    ResultsPlot plot;
    PlotFrame frame;
    auto dc = pm.Draw(plot, frame);
    std::vector<PlotOp> bands;
    for (const auto& op : dc.OpsOf(PlotOp::Rectangle))
        if (op.brush >= 1) bands.push_back(op);
    ASSERT_EQ(bands.size(), 2u);
    const int py = dc.PixelHeight();
    EXPECT_EQ(bands[0].brush, 1);
    EXPECT_EQ(bands[0].points[0].y, frame.Y(0.0));
    EXPECT_EQ(bands[0].points[1].y, frame.Y(frame.ymin) - py);
    EXPECT_EQ(bands[0].points[1].x, ToLogical(frame.xmax * frame.xscale + dc.PixelWidth()));
    EXPECT_EQ(bands[1].brush, 3);
    EXPECT_EQ(bands[1].points[0].y, frame.Y(-3.0));
    EXPECT_EQ(dc.TextsEqual("[1]").size(), 1u);
    EXPECT_TRUE(dc.TextsEqual("[2]").empty());
    EXPECT_EQ(dc.TextsEqual("[3]").size(), 1u);
}

// What is drawn inside the plot area (the legend stands outside the clip).
std::vector<PlotOp> Clipped(const RecordingPlotDC& dc, PlotOp::Kind kind, int colour = -1)
{
    std::vector<PlotOp> out;
    bool inside = false;
    for (const auto& op : dc.Ops())
    {
        if (op.kind == PlotOp::Clip) inside = true;
        if (op.kind == PlotOp::Unclip) inside = false;
        if (inside && op.kind == kind && (colour < 0 || op.penColour == colour)) out.push_back(op);
    }
    return out;
}

TEST(Overlays, EnvelopeModeDrawsTheModelButNoLoadsOrRestraints)
{
    PlotModel pm;
    pm.Nodes({0.0, -2.0, -4.0});
    pm.Soil(1);
    pm.Water(-1.0, 0.0);
    pm.Load(1, 0.0, 1000.0, 500.0);
    pm.Restraint(2, -2.0, 1000.0, 1000.0);
    pm.Surcharge(0.0, 1000.0);
    pm.Increment();
    for (bool envelope : {false, true})
    {
        ResultsPlot plot;
        if (envelope) plot.Toggle(Switch::Envelope, pm.m);
        PlotFrame frame;
        auto dc = pm.Draw(plot, frame);
        EXPECT_EQ(Clipped(dc, PlotOp::Line, 5).empty(), envelope);
        EXPECT_EQ(Clipped(dc, PlotOp::Arc).empty(), envelope);
        EXPECT_EQ(Clipped(dc, PlotOp::Line, 1).empty(), envelope);
        EXPECT_FALSE(Clipped(dc, PlotOp::Line, 8).empty());      // pile
        EXPECT_FALSE(Clipped(dc, PlotOp::Line, 2).empty());      // water line
        EXPECT_FALSE(Clipped(dc, PlotOp::Rectangle, 0).empty()); // soil band
    }
}

TEST(PileOverlay, OutlineStopsAtTheFirstNodeWithoutWidth)
{
    PlotModel pm;
    pm.Nodes({0.0, -2.0, -4.0, -6.0});
    pm.NarrowNodes({3, 4}, 0.0);
    ResultsPlot plot;
    PlotFrame frame;
    auto dc = pm.Draw(plot, frame);
    const auto pile = dc.OpsOf(PlotOp::Line, 8);
    // Nodes 1 and 2 with their sides, node 3 as a point-wide line, nothing for node 4.
    ASSERT_EQ(pile.size(), 3u + 3u + 1u);
    for (const auto& op : pile)
        EXPECT_GE(op.points[0].y, frame.Y(-4.0f));
}

} // namespace
} // namespace Xeb::Plot::Test

namespace Xeb::Plot::Test
{
namespace
{

// The model sketch beside the node and pile tables draws the same overlays with its own
// rules.
struct SketchTest : ::testing::Test
{
    PlotModel pm;
    PlotFrame frame;
    RecordingPlotDC dc;
    void SetUp() override
    {
        pm.Nodes({0.0, -2.0, -4.0});
        pm.NarrowNodes({2}, 0.5);
        frame.xmin = -5.0;
        frame.xmax = 5.0;
        frame.ymin = -6.0;
        frame.ymax = 1.0;
        frame.Layout(kExportPageWidth, kExportPageHeight);
    }
    OverlayContext Sketch() { return {pm.m, pm.u, frame, OverlayUse::Sketch}; }
};

TEST_F(SketchTest, LoadsAndRestraintsStandByTheInputMode)
{
    pm.Load(2, -3.5, 1000.0, 0.0);
    pm.Load(9, -1.0, 1000.0, 0.0); // its node does not exist
    pm.Restraint(3, -1.5, 1000.0, 0.0);
    struct Case
    {
        int byNode;
        float loadLevel, restraintLevel;
        size_t loads;
    };
    for (const Case c : {Case{1, -2.0f, -4.0f, 1u}, Case{0, -3.5f, -1.5f, 2u}})
    {
        pm.m.m_General.m_nInputByNode = c.byNode;
        RecordingPlotDC rec;
        DrawLoads(rec, Sketch());
        DrawRestraints(rec, Sketch());
        const auto shafts = ForceShafts(rec);
        ASSERT_EQ(shafts.size(), c.loads) << c.byNode;
        const int half = ToLogical(0.5 * frame.xscale / 2.0);
        EXPECT_EQ(shafts[0].points[0], (PlotPoint{half, frame.Y(c.loadLevel)})) << c.byNode;
        const auto spring = rec.TextsEqual("   1.00 kN/m");
        ASSERT_EQ(spring.size(), 1u) << c.byNode;
        EXPECT_EQ(spring[0].points[0], (PlotPoint{125, frame.Y(c.restraintLevel)})) << c.byNode;
        const auto levels = LoadLevels(Sketch());
        ASSERT_EQ(levels.size(), 2u);
        EXPECT_EQ(std::isnan(levels[1]), c.byNode == 1);
    }
}

TEST_F(SketchTest, BandsStopAboveTheLastNodeAndEveryNodeIsMarked)
{
    pm.Soil(1);
    pm.Soil(3); // the last node: a band in the results plot, none in the sketch
    for (OverlayUse use : {OverlayUse::ResultsPlot, OverlayUse::Sketch})
    {
        RecordingPlotDC rec;
        const OverlayContext c{pm.m, pm.u, frame, use};
        DrawSoilLayers(rec, c);
        DrawPile(rec, c);
        std::vector<PlotOp> bands, markers;
        for (const auto& op : rec.OpsOf(PlotOp::Rectangle))
            (op.penColour == 8 ? markers : bands).push_back(op);
        const bool sketch = use == OverlayUse::Sketch;
        ASSERT_EQ(bands.size(), sketch ? 1u : 2u);
        EXPECT_EQ(bands[0].points[1].x,
                  sketch ? frame.X(frame.xmax) : ToLogical(frame.xmax * frame.xscale + 3));
        // In the sketch the first band reaches the bottom of the window.
        if (sketch)
        {
            EXPECT_EQ(bands[0].points[1].y, frame.Y(frame.ymin) - rec.PixelHeight());
        }
        ASSERT_EQ(markers.size(), sketch ? 3u : 0u);
        for (const auto& m : markers)
        {
            EXPECT_EQ(m.brush, 8);
            EXPECT_EQ(m.points[0].x, -m.points[1].x);
            EXPECT_GT(m.points[1].x, 0);
        }
        // Neither labels a layer that starts at the last node.
        EXPECT_TRUE(rec.TextsEqual("[2]").empty());
        EXPECT_EQ(rec.TextsEqual("[1]").size(), 1u);
    }
}

TEST_F(SketchTest, LabelsOfSurchargesAndRotationalSprings)
{
    pm.Surcharge(0.0, 5000.0);
    pm.Surcharge(-1.0, -5000.0);
    pm.Restraint(2, -2.0, 0.0, 2500.0);
    pm.m.m_General.m_nInputByNode = 1;
    DrawLoads(dc, Sketch());
    DrawRestraints(dc, Sketch());
    EXPECT_EQ(dc.TextsEqual("5.000kPa").size(), 1u);
    EXPECT_EQ(dc.TextsEqual("-5.00kPa").size(), 1u);
    const auto label = dc.TextsEqual("2.5 kNm/rad");
    ASSERT_EQ(label.size(), 1u);
    EXPECT_EQ(label[0].points[0], (PlotPoint{50, frame.Y(-2.0f) - 50})); // no load there
}

} // namespace
} // namespace Xeb::Plot::Test
