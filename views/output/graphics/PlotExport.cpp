#include "views/output/graphics/PlotExport.h"

namespace Xeb::Plot
{

MetafilePlotDC ResultsMetafile(ResultsPlot& plot, const Vexal::Data::XebData& model,
                               const Vexal::Data::CUnit& units)
{
    PlotFrame frame;
    plot.SetExtents(model, units, frame);
    frame.Layout(kExportPageWidth, kExportPageHeight);
    MetafilePlotDC dc(frame.page);
    plot.DrawPlot(dc, model, units, frame);
    return dc;
}

bool SaveResultsMetafile(ResultsPlot& plot, const Vexal::Data::XebData& model,
                         const Vexal::Data::CUnit& units, const std::string& path,
                         std::string& error)
{
    return ResultsMetafile(plot, model, units).Save(path, error);
}

} // namespace Xeb::Plot
