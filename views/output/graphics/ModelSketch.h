#pragma once
// The model sketch beside the node-level and pile-property tables: soil layer bands, the
// pile with a marker at each node, the groundwater line, surcharges, applied loads and
// restraints, without results. Its window spans the document's level range and the
// nodes, with ticks rounded to a tidy interval.

#include "model/XebData.h"
#include "platform/core/Unit.h"
#include "views/output/graphics/PlotDC.h"
#include "views/output/graphics/PlotFrame.h"

#include <vector>

namespace Xeb::Plot
{

// The tick interval of each axis and the centre of the window after rounding.
struct SketchTicks
{
    double x = 1.0;
    double y = 1.0;
    double xCentre = 0.0;
    double yCentre = 0.0;
};

class ModelSketch
{
public:
    // The world window (display length units) from the document's level range (stored
    // units), the node levels (a tenth of the height above each node) and the
    // groundwater levels; its width is 0.65 of its height, centred on the pile.
    static void SetExtents(const Vexal::Data::XebData& model, const Vexal::Data::CUnit& units,
                           float lowestLevel, float highestLevel, PlotFrame& frame);
    // A power of ten halved until each axis has at least four intervals, and the window
    // rounded out to whole intervals. A window of no height or width counts as one unit.
    static SketchTicks SetInterval(PlotFrame& frame);

    // The display levels of the applied loads and restraints, in list order.
    void CollectLevels(const Vexal::Data::XebData& model, const Vexal::Data::CUnit& units,
                       const PlotFrame& frame);
    // Axes with the sketch's ticks, then soil layers, pile, groundwater, loads and
    // restraints inside the plot area.
    void DrawPlot(PlotDC& dc, const Vexal::Data::XebData& model, const Vexal::Data::CUnit& units,
                  PlotFrame& frame);
    // The window, its ticks and the layout on a page of the given logical size.
    void Prepare(const Vexal::Data::XebData& model, const Vexal::Data::CUnit& units,
                 float lowestLevel, float highestLevel, PlotFrame& frame, int pageWidth,
                 int pageHeight);
    // The whole sketch on a page of the given logical size.
    void Render(PlotDC& dc, const Vexal::Data::XebData& model, const Vexal::Data::CUnit& units,
                float lowestLevel, float highestLevel, PlotFrame& frame, int pageWidth,
                int pageHeight);

    std::vector<float> loadLevels;
    std::vector<float> restraintLevels;
    SketchTicks ticks;
};

// The width of the sketch's pane in a split frame of the given width whose table needs
// tableWidth (its row labels, every column and what lies beside them): the sketch keeps
// its preferred width while the table shows every column beside it, and gives way to the
// table down to its minimum.
int SketchPaneWidth(int frameWidth, int tableWidth, int preferred, int minimum);

} // namespace Xeb::Plot
