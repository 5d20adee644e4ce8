#pragma once
// Draws a chart's data and style on the plots' drawing interface: the title, the plot
// area with its tick values, grid lines and minor ticks, the axis labels, the curves
// (clipped to the plot area when the style says so) with a marker at each point, and
// the legend of curve names beside the plot.

#include "views/output/charts/ChartData.h"
#include "views/output/graphics/PlotDC.h"

#include <string>

namespace Xeb::Charts
{

// Where the parts of a chart went on a page (logical units, y up).
struct ChartLayout
{
    Plot::PlotRect page;
    Plot::PlotRect plot;   // the plot area; empty when the page is too small for one
    Plot::PlotRect legend; // empty without a legend
    double xlo = 0.0, xhi = 1.0, ylo = 0.0, yhi = 1.0; // the data window
    double xstep = 0.0, ystep = 0.0;                   // major tick steps
    bool HasPlot() const { return plot.right > plot.left && plot.top > plot.bottom; }
};

// The pen and brush index of a curve colour (a chart colour index; black for a colour
// that is none of the chart colours).
int PenIndexOf(ColorRef colour);

// Lays the chart out on a page of the given logical size (origin at the bottom left)
// and draws it. Points that are not finite are left out (a curve is broken there).
ChartLayout DrawChart(Plot::PlotDC& dc, const CGraphData& data, const CGraphStyle& style,
                      int pageWidth, int pageHeight);

// The export page of a chart picture: 240 x 180 mm.
inline constexpr int kChartPageWidth = 2400;
inline constexpr int kChartPageHeight = 1800;

} // namespace Xeb::Charts

namespace Xeb::Charts
{
// Writes the chart on the export page as a placeable metafile; false with the reason
// when the file could not be written (an existing file is then left as it was).
bool SaveChartMetafile(const CGraphData& data, const CGraphStyle& style, const std::string& path,
                       std::string& error);
} // namespace Xeb::Charts
