#pragma once
// The frame of a plot as plain data: the world window (display length units), the
// scales from world to logical units, the font size, the grid switch, the five x-axis
// slots and the page the plot is laid out on. It draws the axes, tick labels and grid.

#include "views/output/graphics/PlotDC.h"

#include <array>
#include <optional>
#include <string>
#include <vector>

namespace Xeb::Plot
{

// One horizontal axis: a quantity with its own scale, labelled below the plot.
struct AxisSlot
{
    bool inUse = false;
    std::string title;
    double valuePerWorldUnit = 1.0; // display value of the quantity per world x unit
    int colour = 0;                 // colour index of the tick labels and title
    double step = 0.0;              // a fixed tick step (display values); 0: chosen
};

// A world window: x and y ranges in display length units.
struct WorldWindow
{
    double xmin = -1.0;
    double xmax = 1.0;
    double ymin = -1.0;
    double ymax = 1.0;
    bool operator==(const WorldWindow&) const = default;
};

class PlotFrame
{
public:
    static constexpr int kSlots = 5;
    static constexpr int kPrintedSlots = 4;

    // World window, display length units.
    double xmin = -1.0;
    double xmax = 1.0;
    double ymin = -1.0;
    double ymax = 1.0;
    // Logical units per world unit.
    double xscale = 1.0;
    double yscale = 1.0;
    // The logical coordinates of the world's zero (a chart's axes need not cross there).
    double xorigin = 0.0;
    double yorigin = 0.0;
    int fontSize = 90;     // tenths of a point
    bool grid = false;     // grid lines at the ticks
    bool ruler = false;    // a ruler along the top of the plot area
    std::string rulerUnit; // the unit text of the ruler's labels (e.g. "m")
    // The window the user zoomed to; none shows the full extents.
    std::optional<WorldWindow> zoom;
    // The full extents as the plot last set them (ApplyZoom keeps them here).
    WorldWindow full;
    std::string yTitle;     // e.g. "Level [m]"
    double levelStep = 0.0; // a fixed step of the level ticks (world); 0: chosen
    // Room around the plot area, in character heights.
    double leftMargin = 5.5;
    double rightMargin = 11.0;
    double topMargin = 2.5;
    double bottomMargin = 10.0; // the x-axis rows, then the title 7 title heights down
    std::array<AxisSlot, kSlots> slots;

    // After Layout: the plot area (the world window) and the whole page, logical.
    PlotRect plotRect;
    PlotRect page;
    // A box the grid lines leave out (the legend's), logical; empty: none.
    PlotRect gridGap;

    static constexpr int kMinFontSize = 50;
    static constexpr int kMaxFontSize = 300;
    static constexpr int kFontStep = 10;
    // One step bigger or smaller (within kMinFontSize..kMaxFontSize); false at the limit.
    bool FontBigger();
    bool FontSmaller();

    // ---- zoom ------------------------------------------------------------------------
    // Called by the plot right after it has set the window from its model: keeps that
    // window as the full extents and shows the zoom window instead when there is one.
    // True when zoomed.
    bool ApplyZoom();
    bool IsZoomed() const { return zoom.has_value(); }
    void Unzoom() { zoom.reset(); }
    // A point of a device on which the frame was laid out and drawn with k device units
    // per logical unit (origin at the page's top left), in logical units.
    PlotPoint FromDevice(int dx, int dy, double k) const;
    // A logical point as world coordinates (after Layout).
    double WorldX(int x) const;
    double WorldY(int y) const;
    // Zooms to the rectangle between two logical points (as dragged), clipped to the
    // plot area. False, and nothing changes, when it is narrower or lower than minSize
    // logical units (a click, not a drag).
    bool ZoomToRect(PlotPoint a, PlotPoint b, int minSize);
    // Zooms by a factor (above 1: in) about a logical point, which stays where it is on
    // the page. Zooming out as far as the full extents or beyond shows them again;
    // zooming in stops at a thousandth of the full extents.
    void ZoomAbout(PlotPoint at, double factor);

    // Character height in logical units of a font size in tenths of a point.
    static int FontHeightOf(int tenthsOfPoint);
    int FontHeight() const { return FontHeightOf(fontSize); }

    // A world x or y as a logical coordinate (truncated; never undefined).
    int X(double worldX) const { return ToLogical(xorigin + worldX * xscale); }
    int Y(double worldY) const { return ToLogical(yorigin + worldY * yscale); }

    // Fits the world window into a page of the given logical size, with equal scales,
    // room for the level labels on the left, the x-axis rows and the plot title below
    // and the axis titles on the right. A degenerate window or page gives scale 1.
    void Layout(int pageWidth, int pageHeight);

    // The plot area's outline, the level ticks and labels, and the rows of the x-axis
    // slots in use (the first four).
    void DrawAxes(PlotDC& dc) const;
    // A ruler along the top edge of the plot area: a band with ticks at the world x
    // steps, in display length units, labelled with rulerUnit.
    void DrawRuler(PlotDC& dc) const;
    // Dotted lines at the level ticks and at the ticks of the first x-axis row, broken
    // where they would cross gridGap.
    void DrawGridlines(PlotDC& dc) const;

    // The ticks of the level axis (world) and of a slot (display values).
    std::vector<double> LevelTicks(double* step = nullptr) const;
    std::vector<double> SlotTicks(int slot, double* step = nullptr) const;

    // A tidy tick step for a range split into about n parts (1, 2, 2.5, 5 x 10^k); 0 for
    // a range that is not positive and finite.
    static double NiceStep(double range, int n);
};

} // namespace Xeb::Plot
