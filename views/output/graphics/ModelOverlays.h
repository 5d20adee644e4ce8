#pragma once
// The model drawn under a plot: soil layers as coloured bands, the pile outline, the
// groundwater line, surcharges and applied loads, and restraints. Each routine reads the
// model afresh and draws through a PlotDC in the frame's logical units.

#include "model/XebData.h"
#include "platform/core/Unit.h"
#include "views/output/graphics/PlotDC.h"
#include "views/output/graphics/PlotFrame.h"

#include <vector>

namespace Xeb::Plot
{

// Where the overlays stand: under the results plot, or in the model sketch beside the
// node and pile tables. The sketch marks every node, always shows loads and restraints,
// places them by the model's input mode (node level or own level), keeps bands to layers
// whose top node lies above the last node and writes its labels a little differently.
enum class OverlayUse
{
    ResultsPlot,
    Sketch,
};

struct OverlayContext
{
    const Vexal::Data::XebData& model;
    const Vexal::Data::CUnit& units;
    const PlotFrame& frame;
    OverlayUse use = OverlayUse::ResultsPlot;
    // The share of the applied loads that the drawing shows: the results plot labels a
    // load with what the shown increment carries, the sketch with the whole load.
    double loadShare = 1.0;
};

// A node's level in display units (single precision, as drawn); 0 outside the list.
float NodeLevel(const OverlayContext& c, int node);

// The sketch's display level of each applied load and restraint, in list order: the
// level of its node when the model is entered by node, else its own level. A record whose
// node is outside the node list has no level (NaN) and is not drawn.
std::vector<float> LoadLevels(const OverlayContext& c);
std::vector<float> RestraintLevels(const OverlayContext& c);

void DrawSoilLayers(PlotDC& dc, const OverlayContext& c);
void DrawPile(PlotDC& dc, const OverlayContext& c);
void DrawWaterLevel(PlotDC& dc, const OverlayContext& c);
void DrawLoads(PlotDC& dc, const OverlayContext& c);
void DrawRestraints(PlotDC& dc, const OverlayContext& c);

} // namespace Xeb::Plot
