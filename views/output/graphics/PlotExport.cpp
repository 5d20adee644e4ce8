#include "views/output/graphics/PlotExport.h"

namespace Xeb::Plot
{

MetafilePlotDC ResultsMetafile(ResultsPlot& plot, const Vexal::Data::XebData& model,
                               const Vexal::Data::CUnit& units, PlotFrame frame, int pageWidth,
                               int pageHeight)
{
    plot.SetExtents(model, units, frame);
    frame.Layout(pageWidth, pageHeight);
    MetafilePlotDC dc(frame.page);
    plot.DrawPlot(dc, model, units, frame);
    return dc;
}

bool SaveResultsMetafile(ResultsPlot& plot, const Vexal::Data::XebData& model,
                         const Vexal::Data::CUnit& units, const std::string& path,
                         std::string& error, const PlotFrame& settings, int pageWidth,
                         int pageHeight)
{
    return ResultsMetafile(plot, model, units, settings, pageWidth, pageHeight).Save(path, error);
}

} // namespace Xeb::Plot
