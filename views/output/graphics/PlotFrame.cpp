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

bool PlotFrame::FontBigger()
{
    if (fontSize >= kMaxFontSize) return false;
    fontSize = std::min(kMaxFontSize, fontSize + kFontStep);
    return true;
}

bool PlotFrame::FontSmaller()
{
    if (fontSize <= kMinFontSize) return false;
    fontSize = std::max(kMinFontSize, fontSize - kFontStep);
    return true;
}

bool PlotFrame::ApplyZoom()
{
    full = {xmin, xmax, ymin, ymax};
    if (!zoom) return false;
    xmin = zoom->xmin;
    xmax = zoom->xmax;
    ymin = zoom->ymin;
    ymax = zoom->ymax;
    return true;
}

PlotPoint PlotFrame::FromDevice(int dx, int dy, double k) const
{
    if (!Positive(k)) return {page.left, page.top};
    return {ToLogical(page.left + dx / k), ToLogical(page.top - dy / k)};
}

double PlotFrame::WorldX(int x) const
{
    return Positive(std::fabs(xscale)) ? (x - xorigin) / xscale : 0.0;
}

double PlotFrame::WorldY(int y) const
{
    return Positive(std::fabs(yscale)) ? (y - yorigin) / yscale : 0.0;
}

namespace
{
// A zoom window no smaller than a thousandth of the full extents in either direction.
WorldWindow Limited(WorldWindow w, const WorldWindow& full)
{
    auto hold = [](double& lo, double& hi, double fullRange)
    {
        const double least = std::max(std::fabs(fullRange) / 1000.0, 1e-9);
        if (hi - lo >= least) return;
        const double mid = (lo + hi) / 2.0;
        lo = mid - least / 2.0;
        hi = mid + least / 2.0;
    };
    hold(w.xmin, w.xmax, full.xmax - full.xmin);
    hold(w.ymin, w.ymax, full.ymax - full.ymin);
    return w;
}
} // namespace

bool PlotFrame::ZoomToRect(PlotPoint a, PlotPoint b, int minSize)
{
    auto clampX = [this](int x) { return std::clamp(x, plotRect.left, plotRect.right); };
    auto clampY = [this](int y) { return std::clamp(y, plotRect.bottom, plotRect.top); };
    const int x0 = clampX(std::min(a.x, b.x)), x1 = clampX(std::max(a.x, b.x));
    const int y0 = clampY(std::min(a.y, b.y)), y1 = clampY(std::max(a.y, b.y));
    if (x1 - x0 < std::max(1, minSize) || y1 - y0 < std::max(1, minSize)) return false;
    const WorldWindow w{WorldX(x0), WorldX(x1), WorldY(y0), WorldY(y1)};
    if (!(std::isfinite(w.xmin) && std::isfinite(w.xmax) && std::isfinite(w.ymin) &&
          std::isfinite(w.ymax)))
        return false;
    zoom = Limited(w, full);
    return true;
}

void PlotFrame::ZoomAbout(PlotPoint at, double factor)
{
    if (!Positive(factor) || factor == 1.0) return;
    const double px = WorldX(at.x), py = WorldY(at.y);
    WorldWindow w{px - (px - xmin) / factor, px + (xmax - px) / factor, py - (py - ymin) / factor,
                  py + (ymax - py) / factor};
    if (factor < 1.0 && w.xmax - w.xmin >= full.xmax - full.xmin &&
        w.ymax - w.ymin >= full.ymax - full.ymin)
    {
        zoom.reset();
        return;
    }
    zoom = Limited(w, full);
}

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

void PlotFrame::DrawRuler(PlotDC& dc) const
{
    const int fh = FontHeight();
    const double step = NiceStep(xmax - xmin, 8);
    if (step <= 0.0) return;
    // Minor ticks: fifths of a step of 1 or 5, halves of a step of 2 or 2.5.
    const double mantissa = step / std::pow(10.0, std::floor(std::log10(step)));
    const int parts = std::fabs(mantissa - 2.0) < 1e-9 || std::fabs(mantissa - 2.5) < 1e-9 ? 2 : 5;
    const int band = ToLogical(1.8 * fh);
    const int top = plotRect.top, bottom = top - band;
    dc.SelectStockPen();
    dc.SelectBrush(0);
    dc.Rectangle(plotRect.left, top, plotRect.right, bottom);
    dc.SelectNullBrush();
    dc.SetFont(kPlotFontFace, fh);
    dc.SetTextColour(0);
    dc.SetTextAlign(AlignCentre | AlignBottom);
    const double minor = step / parts;
    for (double k = std::ceil(xmin / minor - 1e-9); k * minor <= xmax + minor * 1e-9; k += 1.0)
    {
        const double v = k * minor;
        const int x = X(v);
        const bool major = std::fabs(std::remainder(v, step)) < minor * 1e-6;
        dc.Line(x, top, x, top - (major ? band / 2 : band / 4));
        if (major && x > plotRect.left + fh && x < plotRect.right - 3 * fh)
            dc.Text(x, bottom + fh / 5, TickText(std::fabs(v) < step * 1e-9 ? 0.0 : v, step));
    }
    if (!rulerUnit.empty())
    {
        dc.SetTextAlign(AlignRight | AlignBottom);
        dc.Text(plotRect.right - fh / 3, bottom + fh / 5, rulerUnit);
    }
}

void PlotFrame::DrawGridlines(PlotDC& dc) const
{
    const PlotRect& g = gridGap;
    const bool gap = g.right > g.left && g.top > g.bottom;
    // A line from a to b along one axis at c across it, less the gap's span [lo, hi]
    // when c lies inside the gap's span across.
    auto piece = [&](int a, int b, int c, int lo, int hi, int acrossLo, int acrossHi, auto draw)
    {
        if (!gap || c < acrossLo || c > acrossHi || hi <= a || lo >= b)
        {
            draw(a, b);
            return;
        }
        if (lo > a) draw(a, lo);
        if (hi < b) draw(hi, b);
    };
    dc.SelectPen(0, PenDot, 1);
    for (double v : LevelTicks())
    {
        const int y = Y(v);
        piece(plotRect.left, plotRect.right, y, g.left, g.right, g.bottom, g.top,
              [&](int a, int b) { dc.Line(a, y, b, y); });
    }
    for (int s = 0; s < kSlots; ++s)
    {
        const AxisSlot& slot = slots[static_cast<size_t>(s)];
        if (!slot.inUse) continue;
        for (double v : SlotTicks(s))
        {
            const int x = X(v / slot.valuePerWorldUnit);
            piece(plotRect.bottom, plotRect.top, x, g.bottom, g.top, g.left, g.right,
                  [&](int a, int b) { dc.Line(x, a, x, b); });
        }
        break;
    }
    dc.SelectStockPen();
}

} // namespace Xeb::Plot
