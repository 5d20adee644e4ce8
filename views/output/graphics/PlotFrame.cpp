#include "views/output/graphics/PlotFrame.h"

#include "views/output/graphics/PlotText.h"

#include <algorithm>
#include <cmath>

namespace Xeb::Plot
{

namespace
{
constexpr double kRowGap = 1.35;

bool Positive(double v)
{
    return std::isfinite(v) && v > 0.0;
}
} // namespace

int PlotFrame::FontHeightOf(int tenthsOfPoint)
{
    // A point is 254/720 of a tenth of a millimetre.
    return std::max(1, static_cast<int>(std::lround(tenthsOfPoint * 254.0 / 720.0)));
}

double PlotFrame::NiceStep(double range, int n)
{
    if (!Positive(range) || n <= 0) return 0.0;
    const double raw = range / n;
    const double p = std::pow(10.0, std::floor(std::log10(raw)));
    const double m = raw / p;
    const double f = m <= 1.0 ? 1.0 : m <= 2.0 ? 2.0 : m <= 2.5 ? 2.5 : m <= 5.0 ? 5.0 : 10.0;
    return f * p;
}

void PlotFrame::Layout(int pageWidth, int pageHeight)
{
    const double fh = FontHeight();
    const double left = leftMargin * fh, right = rightMargin * fh;
    const double top = topMargin * fh, bottom = bottomMargin * fh;
    const double w = xmax - xmin, h = ymax - ymin;
    double s = 1.0;
    if (Positive(w) && Positive(h))
    {
        const double sx = (pageWidth - left - right) / w;
        const double sy = (pageHeight - top - bottom) / h;
        const double m = std::min(sx, sy);
        if (Positive(m)) s = m;
    }
    xscale = yscale = s;
    plotRect = {X(xmin), Y(ymax), X(xmax), Y(ymin)};
    // Centre the content on the page.
    const double usedW = left + right + (plotRect.right - plotRect.left);
    const double usedH = top + bottom + (plotRect.top - plotRect.bottom);
    const double padX = std::max(0.0, (pageWidth - usedW) / 2.0);
    const double padY = std::max(0.0, (pageHeight - usedH) / 2.0);
    page.left = ToLogical(plotRect.left - left - padX);
    page.top = ToLogical(plotRect.top + top + padY);
    page.right = page.left + std::max(pageWidth, ToLogical(usedW));
    page.bottom = page.top - std::max(pageHeight, ToLogical(usedH));
}

std::vector<double> PlotFrame::LevelTicks(double* stepOut) const
{
    std::vector<double> ticks;
    const double step = levelStep > 0.0 ? levelStep : NiceStep(ymax - ymin, 8);
    if (stepOut) *stepOut = step;
    if (step <= 0.0) return ticks;
    for (double k = std::ceil(ymin / step - 1e-9);
         k * step <= ymax + step * 1e-9 && ticks.size() < 200; k += 1.0)
        ticks.push_back(k * step);
    return ticks;
}

std::vector<double> PlotFrame::SlotTicks(int slot, double* stepOut) const
{
    std::vector<double> ticks;
    if (stepOut) *stepOut = 0.0;
    if (slot < 0 || slot >= kSlots) return ticks;
    const double vpu = slots[static_cast<size_t>(slot)].valuePerWorldUnit;
    if (!Positive(vpu)) return ticks;
    const double lo = xmin * vpu, hi = xmax * vpu;
    const double fixed = slots[static_cast<size_t>(slot)].step;
    const double step = fixed > 0.0 ? fixed : NiceStep(hi - lo, 6);
    if (stepOut) *stepOut = step;
    if (step <= 0.0) return ticks;
    for (double k = std::ceil(lo / step - 1e-9); k * step <= hi + step * 1e-9 && ticks.size() < 200;
         k += 1.0)
        ticks.push_back(k * step);
    return ticks;
}

void PlotFrame::DrawAxes(PlotDC& dc) const
{
    const int fh = FontHeight();
    dc.SelectStockPen();
    dc.SelectNullBrush();
    dc.SetTextColour(0);
    dc.SetFont(kPlotFontFace, fh);
    dc.Rectangle(plotRect.left, plotRect.top, plotRect.right, plotRect.bottom);

    // Levels on the left.
    double step = 0.0;
    dc.SetTextAlign(AlignRight | AlignBaseline);
    for (double v : LevelTicks(&step))
    {
        const int y = Y(v);
        dc.Line(plotRect.left - 15, y, plotRect.left, y);
        dc.Text(plotRect.left - 25, y - fh / 3, TickText(v, step));
    }
    if (!yTitle.empty())
    {
        dc.SetTextAlign(AlignLeft | AlignBottom);
        dc.Text(plotRect.left - ToLogical(leftMargin * fh) + fh / 2, plotRect.top + fh / 2, yTitle);
    }

    // One row per slot in use below the plot; only the first four are printed.
    int row = 0;
    for (int s = 0; s < kSlots && row < kPrintedSlots; ++s)
    {
        const AxisSlot& slot = slots[static_cast<size_t>(s)];
        if (!slot.inUse) continue;
        const int y = plotRect.bottom - ToLogical((1.1 + kRowGap * row) * fh);
        dc.SetTextColour(slot.colour);
        dc.SetTextAlign(AlignCentre | AlignBaseline);
        for (double v : SlotTicks(s, &step))
        {
            const int x = X(v / slot.valuePerWorldUnit);
            if (row == 0) dc.Line(x, plotRect.bottom, x, plotRect.bottom - 15);
            dc.Text(x, y, TickText(v, step));
        }
        dc.SetTextAlign(AlignLeft | AlignBaseline);
        dc.Text(plotRect.right + fh / 2, y, slot.title);
        ++row;
    }
    dc.SetTextColour(0);
}

void PlotFrame::DrawGridlines(PlotDC& dc) const
{
    dc.SelectPen(0, PenDot, 1);
    for (double v : LevelTicks())
        dc.Line(plotRect.left, Y(v), plotRect.right, Y(v));
    for (int s = 0; s < kSlots; ++s)
    {
        const AxisSlot& slot = slots[static_cast<size_t>(s)];
        if (!slot.inUse) continue;
        for (double v : SlotTicks(s))
        {
            const int x = X(v / slot.valuePerWorldUnit);
            dc.Line(x, plotRect.bottom, x, plotRect.top);
        }
        break;
    }
    dc.SelectStockPen();
}

} // namespace Xeb::Plot
