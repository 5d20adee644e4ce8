#include "views/output/graphics/PlotDC.h"

#include <cmath>
#include <cstdlib>
#include <numbers>

namespace Xeb::Plot
{

unsigned ChartColour(int i)
{
    // Red, blue, green, orange, magenta, purple, cyan, brown.
    static const unsigned table[kChartColourCount] = {0xFF0000, 0x0000FF, 0x00FF00, 0xFF8000,
                                                      0xFF00FF, 0xA000A0, 0x00FFFF, 0x7C2800};
    return table[((i % kChartColourCount) + kChartColourCount) % kChartColourCount];
}

PlotColours DefaultPlotColours()
{
    // 0 text and outlines, 1 displacements and restraints, 2 water, 3 bending,
    // 4 pressure, 5 shear and loads, 6 rotations, 7 imposed soil displacement, 8 pile.
    // Brushes: pale soil tints, so that the curves over them stay legible.
    return {
        {0x000000, 0x0000C8, 0x0090D0, 0xD00000, 0x008000, 0xB000B0, 0xE07000, 0x707000, 0x404040},
        {0xFFFFFF, 0xF3E6C8, 0xE2EFD9, 0xE8E0F0, 0xFBEBD5, 0xDDEBF4, 0xF0F0D8, 0xF5DEDE, 0xC8C8C8}};
}

namespace
{
PlotColours& Table()
{
    static PlotColours table = DefaultPlotColours();
    return table;
}
} // namespace

const PlotColours& CurrentPlotColours()
{
    return Table();
}

void SetPlotColours(const PlotColours& colours)
{
    PlotColours c = colours;
    for (auto& v : c.lines)
        v &= 0xFFFFFF;
    for (auto& v : c.brushes)
        v &= 0xFFFFFF;
    c.brushes[0] = 0xFFFFFF;
    Table() = c;
}

unsigned LineColour(int index)
{
    if (index >= kChartColourFirst && index < kChartColourFirst + kChartColourCount)
        return ChartColour(index - kChartColourFirst);
    return index >= 0 && index < PlotColours::kCount ? Table().lines[static_cast<size_t>(index)]
                                                     : 0x000000;
}

unsigned BrushColour(int index)
{
    if (index >= kChartColourFirst && index < kChartColourFirst + kChartColourCount)
        return ChartColour(index - kChartColourFirst);
    return index >= 0 && index < PlotColours::kCount ? Table().brushes[static_cast<size_t>(index)]
                                                     : 0xFFFFFF;
}

int LogicalPerPixel(int ppi)
{
    if (ppi <= 0) ppi = 96;
    return std::max(1, (254 + ppi - 1) / ppi);
}

int ToLogical(double v)
{
    if (!std::isfinite(v)) return 0;
    if (v > 1e9) return 1000000000;
    if (v < -1e9) return -1000000000;
    return static_cast<int>(v);
}

std::vector<PlotPoint> FlattenArc(int left, int top, int right, int bottom, int xStart, int yStart,
                                  int xEnd, int yEnd)
{
    const double cx = (left + right) / 2.0;
    const double cy = (top + bottom) / 2.0;
    const double rx = std::abs(right - left) / 2.0;
    const double ry = std::abs(top - bottom) / 2.0;
    double a0 = std::atan2(yStart - cy, xStart - cx);
    double a1 = std::atan2(yEnd - cy, xEnd - cx);
    if (a1 <= a0) a1 += 2.0 * std::numbers::pi;
    const int steps = std::max(4, static_cast<int>((a1 - a0) / (std::numbers::pi / 16.0)));
    std::vector<PlotPoint> pts;
    pts.reserve(static_cast<size_t>(steps) + 1);
    for (int i = 0; i <= steps; ++i)
    {
        const double a = a0 + (a1 - a0) * i / steps;
        pts.push_back({ToLogical(std::lround(cx + rx * std::cos(a))),
                       ToLogical(std::lround(cy + ry * std::sin(a)))});
    }
    return pts;
}

} // namespace Xeb::Plot
