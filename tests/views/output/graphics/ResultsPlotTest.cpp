#include "PlotFixture.h"
#include "document/XebDoc.h"
#include "tests/document/FakeHost.h"
#include "tests/document/TempFolder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <limits>
#include <sstream>
#include <string>

namespace Xeb::Plot::Test
{
namespace
{

TEST(NiceAxisScale, TidyFactorsKeepTheMaximumInsideTheWindow)
{
    struct Case
    {
        float max, halfWidth, factor;
    };
    const Case cases[] = {
        {350.0f, 14.0f, 0.04f},      // r 25: q = 2.5 is not above 2.5, so n = 2.5
        {0.7f, 14.0f, 8.0f},         // r 0.05: e -1, q 0.5, n 1.25
        {25.0f, 1.0f, 1.0f / 25.0f}, //
        {13.0f, 1.0f, 1.0f / 20.0f}, //
        {0.3f, 1.0f, 1.0f / 1.25f},  //
        {1.0f, 1.0f, 0.8f},          // q exactly 1: n 1.25
    };
    for (const auto& c : cases)
    {
        const float f = ResultsPlot::NiceAxisScale(c.max, c.halfWidth);
        EXPECT_NEAR(f, c.factor, c.factor * 1e-5f) << c.max << " on " << c.halfWidth;
        EXPECT_LE(c.max * f, c.halfWidth * (1.0f + 1e-6f));
    }
    EXPECT_NEAR(0.7f * ResultsPlot::NiceAxisScale(0.7f, 14.0f), 5.6f, 1e-5f);
}

TEST(NiceAxisScale, MaximaWithoutAScaleGiveOneUnitAcrossTheHalfWindow)
{
    const float bad[] = {0.0f, -1e12f, -3.0f, std::numeric_limits<float>::quiet_NaN(),
                         std::numeric_limits<float>::infinity()};
    for (float m : bad)
        EXPECT_FLOAT_EQ(ResultsPlot::NiceAxisScale(m, 10.0f), 0.1f) << m;
    EXPECT_FLOAT_EQ(ResultsPlot::NiceAxisScale(5.0f, 0.0f), 1.0f);
}

TEST(ResultsPlotWindow, NoNodesGiveTheEmptyWindowInDisplayUnits)
{
    PlotModel pm;
    ASSERT_TRUE(pm.u.SetUnitString(Vexal::DIM_LENGTH, "mm"));
    ResultsPlot plot;
    PlotFrame frame;
    plot.SetExtents(pm.m, pm.u, frame);
    EXPECT_NEAR(frame.ymin, 0.0, 1e-9);
    EXPECT_NEAR(frame.ymax, 16500.0, 1e-3);
    EXPECT_NEAR(frame.xmin, -11550.0, 1e-3);
    EXPECT_NEAR(frame.xmax, 11550.0, 1e-3);
}

TEST(ResultsPlotWindow, WindowFollowsTheNodesWithATenthAboveTheHead)
{
    PlotModel pm;
    pm.Nodes({0.0, -5.0, -10.0, -20.0});
    ResultsPlot plot;
    PlotFrame frame;
    plot.SetExtents(pm.m, pm.u, frame);
    EXPECT_NEAR(frame.ymin, -20.0, 1e-9);
    EXPECT_NEAR(frame.ymax, 2.0, 1e-6);
    EXPECT_NEAR(frame.xmax, 0.7 * 22.0, 1e-5);
}

// Every model that has no sensible scale, and corrupt ones, still draw with finite,
// bounded coordinates.
TEST(ResultsPlotDrawing, ModelsWithoutNodesOrResultsDrawFiniteAndWithoutCurves)
{
    struct Case
    {
        const char* name;
        bool nodes, results, zero, extraNodeResults;
    };
    for (const Case c :
         {Case{"empty", false, false, false, false}, Case{"no results", true, false, false, false},
          Case{"all zero", true, true, true, false},
          Case{"more node results than nodes", true, true, false, true}})
    {
        PlotModel pm;
        pm.m.m_General.m_nIncrements = 0; // a file may hold 0: no division by it
        if (c.nodes) pm.Nodes({0.0, -2.0, -4.0});
        if (c.results) pm.Increment(true, c.zero ? 0.0 : 1.0, c.zero ? 0.0 : 0.5);
        if (c.extraNodeResults) pm.m.m_vNodes.pop_back();
        ResultsPlot plot;
        for (Switch s : {Switch::Displacements, Switch::Bending, Switch::Shear, Switch::Rotations})
            plot.Toggle(s, pm.m);
        PlotFrame frame;
        auto dc = pm.Draw(plot, frame);
        EXPECT_LT(dc.LargestCoordinate(), 100000) << c.name;
        for (int i = 0; i < PlotFrame::kSlots; ++i)
            EXPECT_TRUE(std::isfinite(frame.slots[static_cast<size_t>(i)].valuePerWorldUnit));
        if (!c.results)
        {
            for (float m : plot.maxima)
                EXPECT_FLOAT_EQ(m, -1e12f) << c.name;
            for (int colour : {1, 3, 4, 5, 6})
                EXPECT_TRUE(dc.OpsOf(PlotOp::Polyline, colour).empty()) << c.name << " " << colour;
        }
        if (c.extraNodeResults)
        {
            for (const auto& op : dc.OpsOf(PlotOp::Polyline, 1))
                EXPECT_EQ(op.points.size(), 2u); // one point per node
        }
        // A model without results does not claim an increment.
        const char* title = c.results ? "Output for load increment 1" : kNoResultsTitle;
        EXPECT_EQ(dc.TextsEqual(title).size(), 1u) << c.name;
        EXPECT_EQ(plot.PlotTitle(), title) << c.name;
    }
}

// A model read only in part opens without results: the reader sets aside those of the
// whole model its file held. What an analysis then makes of it is its own: the plot shows
// every increment the analysis made, in single increments and as envelopes, with the
// increments' titles and stepping, while the model is still read in part.
TEST(ResultsPlotDrawing, AModelReadInPartShowsTheResultsOfItsOwnAnalysis)
{
    TempFolder tmp;
    std::ostringstream err;
    Xeb::CDocumentContext ctx;
    ctx.workingFolder = tmp.path / "work";
    ctx.err = &err;
    FakeHost host;
    // The analysed example, with a module this version does not read at its end.
    const std::filesystem::path analysed = tmp.path / "analysed.xbw", spoilt = tmp.path / "B.xbw";
    {
        CXebDoc doc(ctx, host);
        ASSERT_TRUE(doc.OnOpenDocument(
            (std::filesystem::path(XEB_SOURCE_DIR) / "examples" / "steel-pipe-soft-clay.xbw")
                .string()));
        ASSERT_TRUE(doc.RunAnalysis()) << err.str();
        ASSERT_TRUE(doc.OnSaveDocument(analysed.string()));
    }
    std::ifstream in(analysed, std::ios::binary);
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    ASSERT_NE(text.find("MODULE 206200"), std::string::npos);
    std::ofstream(spoilt, std::ios::binary) << text + "MODULE 999999 1 0 1 \"Bogus\"\n1 ;\nEND\n";

    CXebDoc doc(ctx, host);
    ASSERT_TRUE(doc.OnOpenDocument(spoilt.string()));
    ASSERT_TRUE(doc.ReadInPart());
    ASSERT_TRUE(doc.m_model.m_vResults.empty());
    auto draw = [&doc](ResultsPlot& plot)
    {
        PlotFrame frame;
        RecordingPlotDC dc;
        plot.Render(dc, doc.m_model, doc.m_model.Units(), frame, kExportPageWidth,
                    kExportPageHeight);
        return dc;
    };
    auto switched = []
    {
        ResultsPlot plot;
        for (Switch s : {Switch::Displacements, Switch::Bending, Switch::Shear})
            plot.Toggle(s, Vexal::Data::XebData{});
        return plot;
    };
    {
        ResultsPlot plot = switched();
        const auto dc = draw(plot);
        for (int colour : {1, 3, 4, 5})
            EXPECT_TRUE(dc.OpsOf(PlotOp::Polyline, colour).empty()) << colour;
        EXPECT_EQ(plot.PlotTitle(), kNoResultsTitle);
    }

    ASSERT_TRUE(doc.RunAnalysis()) << err.str();
    ASSERT_TRUE(doc.ReadInPart());
    const int increments = static_cast<int>(doc.m_model.m_vResults.size());
    ASSERT_GT(increments, 1);
    ResultsPlot plot = switched();
    for (int k = 0; k < increments; ++k)
    {
        SCOPED_TRACE("increment " + std::to_string(k + 1));
        const auto dc = draw(plot);
        for (int colour : {1, 3, 4, 5})
            EXPECT_FALSE(dc.OpsOf(PlotOp::Polyline, colour).empty()) << colour;
        EXPECT_EQ(plot.PlotTitle(), "Output for load increment " + std::to_string(k + 1));
        EXPECT_EQ(plot.CanNext(doc.m_model), k + 1 < increments);
        plot.Next();
    }
    plot.Toggle(Switch::Envelope, doc.m_model);
    const auto dc = draw(plot);
    for (int colour : {1, 3, 5, 6})
        EXPECT_EQ(dc.OpsOf(PlotOp::Polyline, colour).size(), 2u) << colour; // minimum, maximum
    EXPECT_EQ(plot.PlotTitle(), kEnvelopeTitle);
    for (float m : plot.maxima)
        EXPECT_GT(m, 0.0f);
}

TEST(ResultsPlotDrawing, ANewViewShowsThePressureOfTheFirstIncrementOnly)
{
    PlotModel pm;
    pm.Nodes({0.0, -2.0, -4.0});
    pm.Increment(true, 1.0);
    pm.Increment(true, 2.0);
    ResultsPlot plot;
    PlotFrame frame;
    auto dc = pm.Draw(plot, frame);

    const auto title = dc.TextsEqual("Output for load increment 1");
    ASSERT_EQ(title.size(), 1u);
    EXPECT_EQ(title[0].align & AlignHorizontalMask, AlignCentre);
    EXPECT_EQ(title[0].points[0].x, 0);
    EXPECT_EQ(title[0].points[0].y, frame.Y(frame.ymin) - 7 * title[0].fontHeight);
    EXPECT_EQ(plot.PlotTitle(), "Output for load increment 1");

    EXPECT_TRUE(frame.slots[0].inUse);
    EXPECT_EQ(frame.slots[0].title, "Pressure [kPa]");
    for (int s = 1; s < PlotFrame::kSlots; ++s)
        EXPECT_FALSE(frame.slots[static_cast<size_t>(s)].inUse);

    // The pressure curve of increment 1 reaches the nice-scaled maximum of both increments.
    const auto pressure = dc.OpsOf(PlotOp::Polyline, 4);
    ASSERT_EQ(pressure.size(), 1u);
    ASSERT_EQ(pressure[0].points.size(), 3u);
    const float f = plot.axisFactors[QPressure];
    EXPECT_FLOAT_EQ(f, ResultsPlot::NiceAxisScale(3.0f, float(frame.xmax)));
    EXPECT_EQ(pressure[0].points[2].x, ToLogical(double(2.0f * f) * frame.xscale));
    EXPECT_EQ(pressure[0].points[2].y, frame.Y(-4.0));
    for (int colour : {1, 3, 5, 6, 7})
        EXPECT_TRUE(dc.OpsOf(PlotOp::Polyline, colour).empty()) << colour;
}

TEST(ResultsPlotSwitches, EnvelopeShowsFourQuantitiesInOrderAndAFifthWarns)
{
    PlotModel pm;
    pm.Nodes({0.0, -2.0, -4.0});
    pm.Increment();
    ResultsPlot plot;
    EXPECT_FALSE(plot.Toggle(Switch::Envelope, pm.m));
    EXPECT_TRUE(plot.showDisplacements && plot.showBending && plot.showShear && plot.showRotations);
    EXPECT_FALSE(plot.showPressure);
    PlotFrame frame;
    auto dc = pm.Draw(plot, frame);
    const char* expected[] = {"Displacement [mm]", "Bending [kNm]", "Shear [kN]", "Rotation"};
    for (int s = 0; s < 4; ++s)
    {
        EXPECT_TRUE(frame.slots[static_cast<size_t>(s)].inUse);
        EXPECT_EQ(frame.slots[static_cast<size_t>(s)].title.rfind(expected[s], 0), 0u)
            << frame.slots[static_cast<size_t>(s)].title;
    }
    EXPECT_FALSE(frame.slots[4].inUse);
    EXPECT_EQ(dc.TextsEqual(kEnvelopeTitle).size(), 1u);

    EXPECT_TRUE(plot.Toggle(Switch::Pressure, pm.m)); // five shown
    EXPECT_FALSE(plot.Toggle(Switch::Pressure, pm.m));
    // Switching envelope mode off changes nothing else.
    plot.Toggle(Switch::Envelope, pm.m);
    EXPECT_FALSE(plot.envelope);
    EXPECT_TRUE(plot.showDisplacements && plot.showRotations);
}

TEST(ResultsPlotSwitches, EnvelopeUsesTheLeadingRunOfIncrementsWithNodeResults)
{
    PlotModel pm;
    pm.Nodes({0.0, -2.0, -4.0});
    pm.Soil(1);
    pm.Load(1, 0.0, 0.0, 0.0, 0.01); // imposed soil displacement 10 mm everywhere
    pm.m.m_General.m_nIncrements = 4;
    pm.Increment(true, 1.0);
    pm.Increment(true, 5.0);
    pm.Increment(false);
    pm.Increment(true, 50.0); // after the gap: not part of the envelope
    EXPECT_EQ(ResultsPlot::LeadingIncrements(pm.m), 2);
    ResultsPlot plot;
    plot.Toggle(Switch::Envelope, pm.m);
    EXPECT_EQ(plot.currentIncrement, 1);
    PlotFrame frame;
    auto dc = pm.Draw(plot, frame);
    EXPECT_NEAR(plot.maxima[QDisplacement], 0.006f, 1e-7f); // 5 + 2 * 0.5, mm
    const auto soil = dc.OpsOf(PlotOp::Polyline, 7);
    ASSERT_EQ(soil.size(), 1u);
    const float f = plot.axisFactors[QDisplacement];
    // (1 + 1) / 4 of 10 mm.
    EXPECT_EQ(soil[0].points[0].x, ToLogical(double(5.0f * f) * frame.xscale));
    // Minimum and maximum polylines of the envelope.
    EXPECT_EQ(dc.OpsOf(PlotOp::Polyline, 1).size(), 2u);
    EXPECT_EQ(dc.OpsOf(PlotOp::Polyline, 3).size(), 2u);
    EXPECT_TRUE(dc.OpsOf(PlotOp::Polyline, 4).empty());
}

TEST(ResultsPlotSwitches, PreviousAndNextFollowTheIncrementsAndEnvelopeMode)
{
    PlotModel pm;
    pm.Nodes({0.0, -2.0});
    ResultsPlot plot;
    EXPECT_FALSE(plot.CanPrevious());
    EXPECT_FALSE(plot.CanNext(pm.m)); // no results
    pm.Increment();
    pm.Increment();
    pm.Increment();
    EXPECT_TRUE(plot.CanNext(pm.m));
    plot.Next();
    EXPECT_TRUE(plot.CanPrevious());
    plot.Next();
    EXPECT_FALSE(plot.CanNext(pm.m)); // on the last result
    EXPECT_TRUE(plot.CanPrevious());
    plot.Previous();
    plot.Toggle(Switch::Envelope, pm.m);
    EXPECT_FALSE(plot.CanPrevious());
    EXPECT_FALSE(plot.CanNext(pm.m));
}

TEST(ResultsPlotCurves, BendingAndShearStepWhereTheMomentOrShearJumps)
{
    PlotModel pm;
    pm.Nodes({0.0, -2.0, -4.0, -6.0});
    auto& r = pm.Increment(true, 1.0, 1.0);
    r.m_vNodeResults[1].m_dMomentStep = 500.0; // an applied moment at node 2
    r.m_vNodeResults[2].m_dShearBelow = r.m_vNodeResults[2].m_dShearAbove - 50.0;
    r.m_vNodeResults[3].m_dShearBelow = r.m_vNodeResults[3].m_dShearAbove + 0.005; // no step
    ResultsPlot plot;
    plot.Toggle(Switch::Pressure, pm.m);
    plot.Toggle(Switch::Bending, pm.m);
    plot.Toggle(Switch::Shear, pm.m);
    PlotFrame frame;
    auto dc = pm.Draw(plot, frame);

    const auto bending = dc.OpsOf(PlotOp::Polyline, 3);
    ASSERT_EQ(bending.size(), 1u);
    const auto& b = bending[0].points;
    ASSERT_EQ(b.size(), 6u); // steps at nodes 2 and 3
    EXPECT_EQ(b[1].y, b[2].y);
    const float fb = plot.axisFactors[QBending];
    EXPECT_EQ(b[2].x, ToLogical(double(1.5f * fb) * frame.xscale)); // 2 kNm less 0.5 kNm
    EXPECT_EQ(b[3].y, b[4].y);

    const auto shear = dc.OpsOf(PlotOp::Polyline, 5);
    ASSERT_EQ(shear.size(), 1u);
    const auto& s = shear[0].points;
    ASSERT_EQ(s.size(), 6u); // steps at nodes 2 (moment) and 3 (shear)
    const float fs = plot.axisFactors[QShear];
    EXPECT_EQ(s[4].x, ToLogical(double(0.25f * fs) * frame.xscale)); // 0.3 kN less 0.05 kN
}

TEST(ResultsPlotLegend, ListsWhatIsShownWithTheWaterEntryByRecordCount)
{
    for (int records : {0, 1, 2})
    {
        PlotModel pm;
        pm.Nodes({0.0, -3.0});
        for (int i = 0; i < records; ++i)
            pm.Water(-1.0 - i, 10000.0 * i);
        ResultsPlot plot;
        PlotFrame frame;
        auto dc = pm.Draw(plot, frame);
        const char* water = records < 2 ? "Water Table" : "Water Pressure";
        const auto entry = dc.TextsEqual(water);
        ASSERT_EQ(entry.size(), 1u) << records;
        const auto pressure = dc.TextsEqual("Pressure");
        ASSERT_EQ(pressure.size(), 1u);
        EXPECT_EQ(entry[0].points[0].y, pressure[0].points[0].y + 50);
        EXPECT_EQ(pressure[0].points[0].x, int(frame.xmin * frame.xscale + 20) + 115);
    }
    PlotModel pm;
    pm.Nodes({0.0, -3.0});
    ResultsPlot plot;
    plot.SetShown(true, true, false, true, true);
    PlotFrame frame;
    auto dc = pm.Draw(plot, frame);
    int y0 = int(frame.ymin * frame.yscale + 20);
    const std::pair<const char*, int> entries[] = {{"Soil Displacements", y0},
                                                   {"Calc Displacements", y0 + 50},
                                                   {"Rotations", y0 + 100},
                                                   {"Bending Moment", y0 + 150},
                                                   {"Shear Force", y0 + 200}};
    for (const auto& [text, y] : entries)
    {
        const auto t = dc.TextsEqual(text);
        ASSERT_EQ(t.size(), 1u) << text;
        EXPECT_EQ(t[0].points[0].y, y) << text;
    }
    EXPECT_TRUE(dc.TextsEqual("Pressure").empty());
}

TEST(ResultsPlotLegend, GridLinesStopShortOfEveryEntry)
{
    PlotModel pm;
    pm.Nodes({0.0, -1.0, -2.0, -3.0, -4.0, -5.0, -6.0});
    pm.Soil(1);
    pm.Water(-1.0, 0.0);
    pm.Increment();
    ResultsPlot plot;
    plot.SetShown(true, true, true, true, true);
    PlotFrame frame;
    frame.grid = true;
    auto dc = pm.Draw(plot, frame);
    const int x0 = int(frame.xmin * frame.xscale + 20);
    int gridLines = 0;
    for (const char* text : {"Soil Displacements", "Calc Displacements", "Rotations", "Pressure",
                             "Water Table", "Bending Moment", "Shear Force"})
    {
        const auto t = dc.TextsEqual(text);
        ASSERT_EQ(t.size(), 1u) << text;
        // The entry: its line from x0 and its text, from a descent below the baseline to
        // a cap height above it (at least half a letter's height wide per letter).
        const int fh = t[0].fontHeight;
        const int left = x0, right = t[0].points[0].x + fh * int(std::string(text).size()) / 2;
        const int bottom = t[0].points[0].y - fh / 4, top = t[0].points[0].y + 2 * fh / 3;
        for (const auto& op : dc.Ops())
        {
            if (op.kind != PlotOp::Line || op.penStyle != PenDot) continue;
            ++gridLines;
            const auto [a, b] = std::pair(op.points[0], op.points[1]);
            const bool crosses = a.y == b.y
                                     ? a.y >= bottom && a.y <= top && std::min(a.x, b.x) < right &&
                                           std::max(a.x, b.x) > left
                                     : a.x >= left && a.x <= right && std::min(a.y, b.y) < top &&
                                           std::max(a.y, b.y) > bottom;
            EXPECT_FALSE(crosses) << text << ": grid line (" << a.x << ", " << a.y << ") to ("
                                  << b.x << ", " << b.y << ")";
        }
    }
    EXPECT_GT(gridLines, 0) << "the grid is drawn";
}

TEST(ResultsPlotLegend, ANarrowWindowDrawsThePageSmallerSoTheLegendStaysInThePlot)
{
    // A window of w x h pixels at 96 pixels an inch (a third of a pixel per logical
    // unit): the margins keep their size in font heights, so on a narrow window the plot
    // left between them was smaller than its legend, which stood over the frame and the
    // axis labels. Drawn smaller, the legend's every entry lies inside the plot; a wide
    // window keeps the scale, and no window takes it below half.
    PlotModel pm;
    pm.Nodes({0.0, -4.0, -8.0, -12.0, -16.0, -19.0});
    pm.Soil(1);
    pm.Water(0.0, 0.0);
    pm.Increment();
    ResultsPlot plot;
    plot.SetShown(true, false, true, true, true);
    const double k = 1.0 / 3.0;
    struct Case
    {
        int width, height;
        bool fits, sameScale;
    };
    for (const Case c : {Case{1200, 800, true, true}, Case{269, 519, true, false},
                         Case{400, 160, true, false}, Case{60, 60, false, false}})
    {
        PlotFrame frame;
        ResultsPlot::SetWindow(pm.m, pm.u, frame);
        const double drawn = plot.ScaleToShow(pm.m, frame, c.width, c.height, k);
        EXPECT_LE(drawn, k) << c.width;
        EXPECT_GE(drawn, k / 2) << c.width;
        EXPECT_EQ(drawn == k, c.sameScale) << c.width;
        RecordingPlotDC dc;
        plot.Render(dc, pm.m, pm.u, frame, static_cast<int>(c.width / drawn),
                    static_cast<int>(c.height / drawn));
        const auto lowest = dc.TextsEqual("Soil Displacements");
        const auto highest = dc.TextsEqual("Shear Force");
        ASSERT_EQ(lowest.size(), 1u);
        ASSERT_EQ(highest.size(), 1u);
        const PlotRect r = frame.plotRect;
        const int fh = highest[0].fontHeight;
        const bool inside = highest[0].points[0].y + fh <= r.top &&
                            lowest[0].points[0].y - fh / 4 >= r.bottom &&
                            lowest[0].points[0].x + fh * 18 / 2 <= r.right;
        EXPECT_EQ(inside, c.fits) << c.width << " x " << c.height;
    }
}

TEST(ResultsPlotMaxima, RaisedMaximumShrinksTheCurveAndOnlyGrowsFromResults)
{
    PlotModel pm;
    pm.Nodes({0.0, -2.0, -4.0});
    pm.Increment(true, 1.0, 1.0);
    ResultsPlot plot;
    plot.SetShown(true, false, false, false, false);
    PlotFrame frame;
    auto first = pm.Draw(plot, frame);
    const auto widest = [](const RecordingPlotDC& dc)
    {
        int m = 0;
        for (const auto& op : dc.OpsOf(PlotOp::Polyline, 1))
            for (const auto& p : op.points)
                m = std::max(m, std::abs(p.x));
        return m;
    };
    const int before = widest(first);
    ASSERT_GT(before, 0);
    plot.maxima[QDisplacement] = 1.0f; // as the "Maximum plot values" dialog sets it
    auto second = pm.Draw(plot, frame);
    EXPECT_LT(widest(second), before / 10);
    EXPECT_FLOAT_EQ(plot.maxima[QDisplacement], 1.0f); // results do not lower it again
    plot.maxima[QDisplacement] = 1e-9f;                // below the data: raised at the next drawing
    pm.Draw(plot, frame);
    EXPECT_NEAR(plot.maxima[QDisplacement], 0.003f, 1e-7f);
}

TEST(PicturePath, OnlyPictureFilesTakeAPendingExport)
{
    EXPECT_TRUE(IsPicturePath("/tmp/a.wmf"));
    EXPECT_TRUE(IsPicturePath("/tmp/a.SVG"));
    EXPECT_TRUE(IsPicturePath("b.png"));
    EXPECT_FALSE(IsPicturePath("/tmp/report.txt"));
    EXPECT_FALSE(IsPicturePath("/tmp/noextension"));
    EXPECT_FALSE(IsPicturePath(""));
}

} // namespace
} // namespace Xeb::Plot::Test

namespace Xeb::Plot::Test
{
namespace
{

// Rotations are held in radians; their axis is labelled and scaled in the rotation unit.
TEST(ResultsPlotAxes, RotationAxisUsesTheRotationUnit)
{
    PlotModel pm;
    pm.Nodes({0.0, -2.0});
    pm.Increment(true, 1.0, 1.0); // rotations 0.01 and 0.02 rad
    ASSERT_TRUE(pm.u.SetUnitString(Vexal::DIM_ROTATION, "mrad"));
    ResultsPlot plot;
    plot.SetShown(false, true, false, false, false);
    PlotFrame frame;
    pm.Draw(plot, frame);
    EXPECT_EQ(frame.slots[0].title, "Rotation [mrad]");
    // 20 mrad at its maximum stays inside the half window and fills more than a tenth.
    const double reach = 20.0 / frame.slots[0].valuePerWorldUnit;
    EXPECT_LE(reach, frame.xmax * 1.000001);
    EXPECT_GT(reach, frame.xmax / 10.0);
}

// Bending takes its label and its factor from the moment unit, for one increment and for
// the envelope, whatever the force and length units are (N, mm beside kN.m).
TEST(ResultsPlotAxes, BendingAxisAndCurvesUseTheMomentUnit)
{
    for (const bool envelope : {false, true})
    {
        PlotModel pm;
        pm.Nodes({0.0, -2.0});
        pm.Increment(true, 1.0, 1.0); // moments 1 and 2 kN.m
        ASSERT_TRUE(pm.u.SetUnitString(Vexal::DIM_FORCE, "N"));
        ASSERT_TRUE(pm.u.SetUnitString(Vexal::DIM_LENGTH, "mm"));
        ResultsPlot plot;
        if (envelope)
            plot.Toggle(Switch::Envelope, pm.m);
        else
            plot.SetShown(false, false, false, true, false);
        PlotFrame frame;
        auto dc = pm.Draw(plot, frame);
        const auto it =
            std::find_if(frame.slots.begin(), frame.slots.end(),
                         [](const AxisSlot& a) { return a.title.starts_with("Bending"); });
        ASSERT_NE(it, frame.slots.end()) << envelope;
        EXPECT_EQ(it->title, "Bending [kNm]") << envelope;
        const float fb = plot.axisFactors[QBending];
        const auto bending = dc.OpsOf(PlotOp::Polyline, 3);
        ASSERT_FALSE(bending.empty()) << envelope;
        EXPECT_EQ(bending.back().points[1].x, ToLogical(double(2.0f * fb) * frame.xscale))
            << envelope;
        // The largest moment stays inside the half window.
        EXPECT_LE(2.0 / it->valuePerWorldUnit, frame.xmax * 1.000001) << envelope;
    }
}

} // namespace
} // namespace Xeb::Plot::Test
