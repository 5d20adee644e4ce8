#pragma once
// Draws a chart's data and style on the plots' drawing interface: the title, the plot
// area with its tick values, grid lines and minor ticks, the axis labels, the curves
// (clipped to the plot area when the style says so) with a marker at each point, and
// the legend of curve names beside the plot (below it when the names are too long for
// the side). A plot frame carries what the plot base's commands set: the zoom window,
// the font size, the ruler and the grid.

#include "views/output/charts/ChartData.h"
#include "views/output/graphics/PlotDC.h"
#include "views/output/graphics/PlotFrame.h"

#include <string>

namespace Xeb::Charts
{

// Where the parts of a chart went on a page (logical units, y up).
struct ChartLayout
{
    Plot::PlotRect page;
    Plot::PlotRect plot;   // the plot area; empty when the page is too small for one
    Plot::PlotRect legend; // empty without a legend
    Plot::PlotRect xLabel; // the abscissa's tick values and label below the plot
    double xlo = 0.0, xhi = 1.0, ylo = 0.0, yhi = 1.0; // the data window shown
    double xstep = 0.0, ystep = 0.0;                   // major tick steps
    bool legendBelow = false;                          // the names were too long for the side
    int legendTextHeight = 0;
    bool HasPlot() const { return plot.right > plot.left && plot.top > plot.bottom; }
};

// The pen and brush index of a curve colour (a chart colour index; black for a colour
// that is none of the chart colours).
int PenIndexOf(ColorRef colour);

// A chart's frame as a new view has it: the full extents, the grid on, the ruler off.
Plot::PlotFrame NewChartFrame();

// The window of the data at full extents: every finite point and the origin, padded by
// the style's margin and widened to whole tick steps.
void ChartExtents(const CGraphData& data, const CGraphStyle& style, double& xlo, double& xhi,
                  double& ylo, double& yhi);

// Lays the chart out on a page of the given logical size (origin at the bottom left)
// and draws it. The frame's zoom window, font size, ruler and grid are used; it takes
// the layout (full extents, the window shown, the scales and the origin that map the
// data to the page), so that a point of the page gives back the data under it. Points
// that are not finite are left out (a curve is broken there).
ChartLayout DrawChart(Plot::PlotDC& dc, const CGraphData& data, const CGraphStyle& style,
                      Plot::PlotFrame& frame, int pageWidth, int pageHeight);
// The same with a new chart's frame.
ChartLayout DrawChart(Plot::PlotDC& dc, const CGraphData& data, const CGraphStyle& style,
                      int pageWidth, int pageHeight);

// The export page of a chart picture: 240 x 180 mm.
inline constexpr int kChartPageWidth = 2400;
inline constexpr int kChartPageHeight = 1800;

// Writes the chart, as a frame shows it, on a page as a placeable metafile; false with
// the reason when the file could not be written (an existing file is then left as it
// was).
bool SaveChartMetafile(const CGraphData& data, const CGraphStyle& style, Plot::PlotFrame frame,
                       const std::string& path, std::string& error, int pageWidth = kChartPageWidth,
                       int pageHeight = kChartPageHeight);

} // namespace Xeb::Charts
