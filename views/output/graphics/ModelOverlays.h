#pragma once
// The model drawn under a plot: soil layers as coloured bands, the pile outline, the
// groundwater line, surcharges and applied loads, and restraints. Each routine reads the
// model afresh and draws through a PlotDC in the frame's logical units.

#include "model/XebData.h"
#include "platform/core/Unit.h"
#include "views/output/graphics/PlotDC.h"
#include "views/output/graphics/PlotFrame.h"

namespace Xeb::Plot
{

struct OverlayContext
{
    const Vexal::Data::XebData& model;
    const Vexal::Data::CUnit& units;
    const PlotFrame& frame;
};

// A node's level in display units (single precision, as drawn); 0 outside the list.
float NodeLevel(const OverlayContext& c, int node);

void DrawSoilLayers(PlotDC& dc, const OverlayContext& c);
void DrawPile(PlotDC& dc, const OverlayContext& c);
void DrawWaterLevel(PlotDC& dc, const OverlayContext& c);
void DrawLoads(PlotDC& dc, const OverlayContext& c);
void DrawRestraints(PlotDC& dc, const OverlayContext& c);

} // namespace Xeb::Plot
