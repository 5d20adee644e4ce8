#pragma once
// The drawing interface of the plots. Coordinates are logical units of a tenth of a
// millimetre with y growing upwards; a back end maps them to its device (a window, a
// printer, a picture file) or records what is drawn (tests).

#include <array>
#include <string>
#include <vector>

namespace Xeb::Plot
{

struct PlotPoint
{
    int x = 0;
    int y = 0;
    bool operator==(const PlotPoint&) const = default;
};

// A rectangle in logical units: top is the larger y.
struct PlotRect
{
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;
};

// Text alignment flags, combined as horizontal | vertical.
enum TextAlign : unsigned
{
    AlignLeft = 0,
    AlignRight = 2,
    AlignCentre = 6,
    AlignTop = 0,
    AlignBottom = 8,
    AlignBaseline = 24,
    AlignHorizontalMask = 6,
    AlignVerticalMask = 24,
};

// Pen styles.
enum PenStyle : int
{
    PenSolid = 0,
    PenDash = 1,
    PenDot = 2,
    PenDashDot = 3,
};

// The curve colours of the charts: pen and brush indexes kChartColourFirst + i, i from
// 0 to kChartColourCount - 1.
inline constexpr int kChartColourFirst = 16;
inline constexpr int kChartColourCount = 8;
// Chart colour i (taken modulo the count), as 0xRRGGBB.
unsigned ChartColour(int i);

// The colour table of the plots: the colours of the indexes 0 to 8 (pens and texts) and
// of the brushes 1 to 8 (brush 0 is always white), as 0xRRGGBB. One table serves every
// plot of the program; the user edits it ("Edit Colours") and the settings keep it.
struct PlotColours
{
    static constexpr int kCount = 9;
    std::array<unsigned, kCount> lines{};
    std::array<unsigned, kCount> brushes{}; // [0] unused (white)
    bool operator==(const PlotColours&) const = default;
};
PlotColours DefaultPlotColours();
const PlotColours& CurrentPlotColours();
// Colours beyond 0xFFFFFF are cut to 24 bits.
void SetPlotColours(const PlotColours& colours);

// The colour of a colour index 0 to 8 or a chart colour index (pens and texts) and of a
// brush index 1 to 8 or a chart colour index, as 0xRRGGBB, from the current table. Other
// indexes give black (pens) or white (brushes).
unsigned LineColour(int index);
unsigned BrushColour(int index);

// The face of every plot text.
inline constexpr const char* kPlotFontFace = "Arial";

class PlotDC
{
public:
    virtual ~PlotDC() = default;

    // A pen of a colour index, a style and a width (in device pixels).
    virtual void SelectPen(int colour, int style, int width) = 0;
    // The stock pen: black, solid, one pixel.
    virtual void SelectStockPen() = 0;
    // A solid brush of a brush index, or no fill at all.
    virtual void SelectBrush(int colour) = 0;
    virtual void SelectNullBrush() = 0;
    virtual void SetTextColour(int colour) = 0;
    // A font of a face and a character height in logical units.
    virtual void SetFont(const std::string& face, int height) = 0;
    virtual void SetTextAlign(unsigned align) = 0;

    virtual void Line(int x1, int y1, int x2, int y2) = 0;
    virtual void Polyline(const std::vector<PlotPoint>& points) = 0;
    // Outlined with the pen and filled with the brush.
    virtual void Rectangle(int left, int top, int right, int bottom) = 0;
    // The arc of the ellipse in the box from its start point to its end point,
    // counter-clockwise (y up): from (0, -r) to (0, +r) it bulges to +x.
    virtual void Arc(int left, int top, int right, int bottom, int xStart, int yStart, int xEnd,
                     int yEnd) = 0;
    // UTF-8 text at a point, placed by the text alignment.
    virtual void Text(int x, int y, const std::string& text) = 0;

    virtual void ClipTo(const PlotRect& rect) = 0;
    virtual void Unclip() = 0;

    // Logical units per device pixel, horizontally and vertically (ceil(254 / ppi)).
    virtual int PixelWidth() const = 0;
    virtual int PixelHeight() const = 0;
};

// Logical units per device pixel at a resolution: ceil(254 / ppi), at least 1.
int LogicalPerPixel(int ppi);

// A world value scaled to a logical coordinate, truncated toward zero; non-finite
// values give 0 and values beyond the int range are held at +-1e9, so nothing
// drawn is ever undefined.
int ToLogical(double v);

// The points of an arc (counter-clockwise from start to end, y up), for back ends
// without an arc of their own.
std::vector<PlotPoint> FlattenArc(int left, int top, int right, int bottom, int xStart, int yStart,
                                  int xEnd, int yEnd);

} // namespace Xeb::Plot
