#pragma once
// The results plot as a placeable metafile on the fixed export page, with no window:
// the picture never depends on the size of a view.

#include "model/XebData.h"
#include "platform/core/Unit.h"
#include "views/output/graphics/MetafilePlotDC.h"
#include "views/output/graphics/ResultsPlot.h"

#include <string>

namespace Xeb::Plot
{

// The picture of a plot's current switches and increment; settings gives the zoom,
// font, ruler and grid of a view (a new frame's without one).
MetafilePlotDC ResultsMetafile(ResultsPlot& plot, const Vexal::Data::XebData& model,
                               const Vexal::Data::CUnit& units, PlotFrame settings = {},
                               int pageWidth = kExportPageWidth,
                               int pageHeight = kExportPageHeight);

// Writes it to path; false with the reason when the file could not be written (an
// existing file is then left as it was).
bool SaveResultsMetafile(ResultsPlot& plot, const Vexal::Data::XebData& model,
                         const Vexal::Data::CUnit& units, const std::string& path,
                         std::string& error, const PlotFrame& settings = {},
                         int pageWidth = kExportPageWidth, int pageHeight = kExportPageHeight);

} // namespace Xeb::Plot
