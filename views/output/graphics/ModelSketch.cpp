#include "views/output/graphics/ModelSketch.h"

#include "views/output/graphics/ModelOverlays.h"

#include <algorithm>
#include <cmath>

namespace Xeb::Plot
{

using Vexal::Data::CUnit;
using Vexal::Data::XebData;

void ModelSketch::SetExtents(const XebData& model, const CUnit& units, float lowestLevel,
                             float highestLevel, PlotFrame& frame)
{
    const double lf = units.Conversion(Vexal::DIM_LENGTH);
    float ymin = static_cast<float>(lowestLevel * lf);
    float ymax = static_cast<float>(highestLevel * lf);
    for (const auto& node : model.m_vNodes)
    {
        const float level = static_cast<float>(node.GetLevel() * lf);
        if (!std::isfinite(level)) continue;
        ymin = std::min(ymin, level);
        ymax = std::max(ymax, static_cast<float>(level + 0.1 * (ymax - ymin)));
    }
    for (const auto& water : model.m_vWater)
    {
        const float level = static_cast<float>(water.GetLevel() * lf);
        if (std::isfinite(level)) ymin = std::min(ymin, level);
    }
    const float half = static_cast<float>((ymax - ymin) * 0.65) * 0.5f;
    frame.ymin = ymin;
    frame.ymax = ymax;
    frame.xmin = -half;
    frame.xmax = half;
    frame.yTitle = "Level " + units.Label(Vexal::DIM_LENGTH, true, false);
}

namespace
{
// The tick of one axis, and its ends rounded out to it.
double RoundAxis(double& lo, double& hi)
{
    double range = hi - lo;
    if (!(std::isfinite(range) && range > 0.0))
    {
        // Nothing to span (or a window gone wrong): one unit from the lower end.
        if (!std::isfinite(lo)) lo = 0.0;
        hi = lo + 1.0;
        range = 1.0;
    }
    double tick = std::pow(10.0, std::floor(std::log10(range)));
    while (std::ceil(static_cast<float>(range / tick)) < 4.0f)
        tick /= 2.0;
    hi = std::ceil(static_cast<float>(hi / tick)) * tick;
    lo = std::floor(static_cast<float>(lo / tick)) * tick;
    return tick;
}
} // namespace

SketchTicks ModelSketch::SetInterval(PlotFrame& frame)
{
    SketchTicks t;
    t.y = RoundAxis(frame.ymin, frame.ymax);
    t.yCentre = (frame.ymax + frame.ymin) / 2.0;
    t.x = RoundAxis(frame.xmin, frame.xmax);
    t.xCentre = (frame.xmax + frame.xmin) / 2.0;
    return t;
}

void ModelSketch::CollectLevels(const XebData& model, const CUnit& units, const PlotFrame& frame)
{
    const OverlayContext c{model, units, frame, OverlayUse::Sketch};
    loadLevels = LoadLevels(c);
    restraintLevels = RestraintLevels(c);
}

void ModelSketch::DrawPlot(PlotDC& dc, const XebData& model, const CUnit& units, PlotFrame& frame)
{
    CollectLevels(model, units, frame);
    frame.DrawAxes(dc);
    dc.SelectNullBrush();
    dc.ClipTo(frame.plotRect);
    const OverlayContext c{model, units, frame, OverlayUse::Sketch};
    DrawSoilLayers(dc, c);
    DrawPile(dc, c);
    DrawWaterLevel(dc, c);
    DrawLoads(dc, c);
    DrawRestraints(dc, c);
    dc.Unclip();
    dc.SetTextColour(0);
    if (frame.ruler) frame.DrawRuler(dc);
}

void ModelSketch::Render(PlotDC& dc, const XebData& model, const CUnit& units, float lowestLevel,
                         float highestLevel, PlotFrame& frame, int pageWidth, int pageHeight)
{
    Prepare(model, units, lowestLevel, highestLevel, frame, pageWidth, pageHeight);
    DrawPlot(dc, model, units, frame);
}

void ModelSketch::Prepare(const XebData& model, const CUnit& units, float lowestLevel,
                          float highestLevel, PlotFrame& frame, int pageWidth, int pageHeight)
{
    SetExtents(model, units, lowestLevel, highestLevel, frame);
    ticks = SetInterval(frame);
    frame.rulerUnit = units.Label(Vexal::DIM_LENGTH, false, false);
    // A zoomed sketch chooses its own ticks for the part it shows.
    const bool zoomed = frame.ApplyZoom();
    // The level axis and one row of widths across the pile, both at the sketch's ticks
    // (the level axis's title names the unit of both).
    frame.levelStep = zoomed ? 0.0 : ticks.y;
    for (auto& s : frame.slots)
        s.inUse = false;
    AxisSlot& across = frame.slots[0];
    across.inUse = true;
    across.title.clear();
    across.valuePerWorldUnit = 1.0;
    across.step = zoomed ? 0.0 : ticks.x;
    across.colour = 0;
    frame.rightMargin = 1.5;
    frame.bottomMargin = 3.0;
    frame.Layout(pageWidth, pageHeight);
}

int SketchPaneWidth(int frameWidth, int tableWidth, int preferred, int minimum)
{
    return std::max(minimum, std::min(preferred, frameWidth - tableWidth));
}

} // namespace Xeb::Plot
