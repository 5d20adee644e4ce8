#include "views/output/charts/ChartRenderer.h"

#include "views/output/graphics/MetafilePlotDC.h"
#include "views/output/graphics/PlotText.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

namespace Xeb::Charts
{

using namespace Plot;

namespace
{
constexpr int kMargin = 60; // round the page
constexpr int kGap = 20;
constexpr int kMarker = 12; // half the side of a point marker
constexpr int kMinorTick = 12;
constexpr int kStroke = 60; // a legend entry's stroke of its curve's colour
// The share of the page's width a legend beside the plot may take; wider names go below.
constexpr double kSideLegendShare = 0.4;

// A rough text width (the faces are proportional; this errs on the wide side).
int TextWidth(const std::string& s, int height)
{
    return static_cast<int>(s.size()) * height * 6 / 10;
}

struct Range
{
    double lo = 0.0, hi = 1.0, step = 0.0;
};

// The window of the values: padded by the margin, widened to whole tick steps.
Range RangeOf(double lo, double hi, double margin)
{
    Range r;
    if (!(lo <= hi))
    {
        lo = 0.0;
        hi = 1.0;
    }
    if (hi - lo <= 0.0)
    {
        const double d = std::max(std::fabs(lo) * 0.1, 1.0);
        lo -= d;
        hi += d;
    }
    const double pad = (hi - lo) * std::clamp(margin, 0.0, 2.0) / 4.0;
    const double step = PlotFrame::NiceStep(hi - lo + 2.0 * pad, 6);
    if (!(step > 0.0)) return r;
    // An end at zero (where the curves start) keeps the padding alone, not a whole step
    // of empty chart beyond it.
    r.lo = lo == 0.0 ? -pad : std::floor((lo - pad) / step + 1e-9) * step;
    r.hi = hi == 0.0 ? pad : std::ceil((hi + pad) / step - 1e-9) * step;
    if (r.hi <= r.lo) r.hi = r.lo + step;
    r.step = step;
    return r;
}

// A zoom window as shown: its own bounds, ticks at tidy steps inside it.
Range ZoomedRange(double lo, double hi)
{
    return {lo, hi, PlotFrame::NiceStep(hi - lo, 6)};
}

std::vector<double> Ticks(const Range& r)
{
    std::vector<double> t;
    if (!(r.step > 0.0)) return t;
    for (double k = std::ceil(r.lo / r.step - 1e-9);
         k * r.step <= r.hi + r.step * 1e-9 && t.size() < 100; k += 1.0)
        t.push_back(k * r.step);
    return t;
}
} // namespace

int PenIndexOf(ColorRef colour)
{
    for (int i = 0; i < kChartColourCount; ++i)
        if (ChartColour(i) == RgbOf(colour)) return kChartColourFirst + i;
    return 0;
}

PlotFrame NewChartFrame()
{
    PlotFrame f;
    f.grid = true;
    return f;
}

namespace
{
// The full window of the data: every finite point and the origin (a pushover curve
// rises from the unloaded pile), padded by the margin.
void FullRanges(const CGraphData& data, const CGraphStyle& style, Range& rx, Range& ry)
{
    double x0 = 0.0, x1 = 0.0, y0 = 0.0, y1 = 0.0;
    for (int c = 0; c < data.NumCurve(); ++c)
        for (const CPoint& p : data.Curve(c).Points())
            if (std::isfinite(p.x) && std::isfinite(p.y))
            {
                x0 = std::min(x0, p.x);
                x1 = std::max(x1, p.x);
                y0 = std::min(y0, p.y);
                y1 = std::max(y1, p.y);
            }
    rx = RangeOf(x0, x1, style.Margin());
    ry = RangeOf(y0, y1, style.Margin());
}
} // namespace

void ChartExtents(const CGraphData& data, const CGraphStyle& style, double& xlo, double& xhi,
                  double& ylo, double& yhi)
{
    Range rx, ry;
    FullRanges(data, style, rx, ry);
    xlo = rx.lo;
    xhi = rx.hi;
    ylo = ry.lo;
    yhi = ry.hi;
}

ChartLayout DrawChart(PlotDC& dc, const CGraphData& data, const CGraphStyle& style, int pageWidth,
                      int pageHeight)
{
    PlotFrame frame = NewChartFrame();
    return DrawChart(dc, data, style, frame, pageWidth, pageHeight);
}

ChartLayout DrawChart(PlotDC& dc, const CGraphData& data, const CGraphStyle& style,
                      PlotFrame& frame, int pageWidth, int pageHeight)
{
    ChartLayout L;
    L.page = {0, std::max(pageHeight, 0), std::max(pageWidth, 0), 0};
    const int W = L.page.right, H = L.page.top;
    const int text = frame.FontHeight();
    const int legendText = text;
    const int titleHeight = std::max(1, style.TitlesHeight() * 45 / 10 * frame.fontSize / 90);
    frame.page = L.page;

    dc.SelectStockPen();
    dc.SelectNullBrush();
    dc.SetTextColour(0);
    if (style.Border()) dc.Rectangle(0, H, W, 0);

    // The title, centred at the top.
    dc.SetFont(kPlotFontFace, titleHeight);
    dc.SetTextAlign(AlignCentre | AlignTop);
    dc.Text(W / 2, H - kMargin, data.Title());

    // The data window: the full extents, or the window the user zoomed to.
    Range fx, fy;
    FullRanges(data, style, fx, fy);
    frame.xmin = fx.lo;
    frame.xmax = fx.hi;
    frame.ymin = fy.lo;
    frame.ymax = fy.hi;
    const bool zoomed = frame.ApplyZoom();
    const Range rx = zoomed ? ZoomedRange(frame.xmin, frame.xmax) : fx;
    const Range ry = zoomed ? ZoomedRange(frame.ymin, frame.ymax) : fy;
    L.xlo = rx.lo;
    L.xhi = rx.hi;
    L.ylo = ry.lo;
    L.yhi = ry.hi;
    L.xstep = rx.step;
    L.ystep = ry.step;
    const std::vector<double> xt = Ticks(rx), yt = Ticks(ry);

    int yLabelWidth = 0, xTickHalf = 0;
    for (double v : yt)
        yLabelWidth = std::max(yLabelWidth, TextWidth(TickText(v, ry.step), text));
    for (double v : xt)
        xTickHalf = std::max(xTickHalf, TextWidth(TickText(v, rx.step), text) / 2);

    // The legend: one entry per curve, a stroke and the name, beside the plot while the
    // names leave room for it, else in columns below the axis label.
    const int n = style.Legend() ? data.NumCurve() : 0;
    const int row = legendText * 16 / 10;
    int entry = 0;
    for (int c = 0; c < n; ++c)
        entry = std::max(entry, kStroke + kGap + TextWidth(data.Curve(c).Name(), legendText));
    const int plotTop = H - kMargin - titleHeight - kGap - text - kGap;
    const int axisRows = 2 * text + 2 * kGap;
    bool side =
        n > 0 && entry + kGap <= W * kSideLegendShare && n * row <= plotTop - (kMargin + axisRows);
    const int columns = std::max(1, (W - 2 * kMargin + 2 * kGap) / std::max(1, entry + 2 * kGap));
    const int belowHeight = n > 0 && !side ? (n + columns - 1) / columns * row : 0;
    L.legendBelow = n > 0 && !side;
    L.legendTextHeight = n > 0 ? legendText : 0;

    PlotRect plot;
    plot.left = kMargin + yLabelWidth + kGap;
    plot.right = W - kMargin - xTickHalf - (side ? entry + kGap : 0);
    plot.top = plotTop;
    plot.bottom = kMargin + (belowHeight > 0 ? belowHeight + kGap : 0) + axisRows;
    if (plot.right - plot.left < 4 * text || plot.top - plot.bottom < 4 * text)
        return L; // no room for a plot: the title alone
    L.plot = plot;
    L.xLabel = {plot.left - xTickHalf, plot.bottom, plot.right + xTickHalf, plot.bottom - axisRows};
    if (side)
        L.legend = {plot.right + xTickHalf + kGap, plot.top, plot.right + xTickHalf + kGap + entry,
                    plot.top - n * row};
    else if (n > 0)
        L.legend = {kMargin, kMargin + belowHeight, W - kMargin, kMargin};

    // The frame maps the window onto the plot area.
    frame.xscale = (plot.right - plot.left) / (rx.hi - rx.lo);
    frame.yscale = (plot.top - plot.bottom) / (ry.hi - ry.lo);
    frame.xorigin = plot.left - rx.lo * frame.xscale;
    frame.yorigin = plot.bottom - ry.lo * frame.yscale;
    frame.plotRect = plot;
    auto X = [&](double v) { return frame.X(v); };
    auto Y = [&](double v) { return frame.Y(v); };

    // Grid lines at the major ticks, minor ticks between them.
    const CAxisData& ax = style.Abscissa();
    const CAxisData& ay = style.Ordinate();
    if (frame.grid && (ax.Major() || ay.Major()))
    {
        dc.SelectPen(8, PenDot, 1);
        if (ax.Major())
            for (double v : xt)
                if (X(v) > plot.left && X(v) < plot.right)
                    dc.Line(X(v), plot.bottom, X(v), plot.top);
        if (ay.Major())
            for (double v : yt)
                if (Y(v) > plot.bottom && Y(v) < plot.top)
                    dc.Line(plot.left, Y(v), plot.right, Y(v));
    }
    dc.SelectStockPen();
    auto minorTicks = [](const Range& r, const auto& draw)
    {
        if (!(r.step > 0.0)) return;
        const double minor = r.step / 5;
        for (double k = std::floor(r.lo / minor) + 1.0; k * minor < r.hi - minor * 1e-6; k += 1.0)
            draw(k * minor);
    };
    if (ax.Minor())
        minorTicks(rx,
                   [&](double v) { dc.Line(X(v), plot.bottom, X(v), plot.bottom + kMinorTick); });
    if (ay.Minor())
        minorTicks(ry, [&](double v) { dc.Line(plot.left, Y(v), plot.left + kMinorTick, Y(v)); });
    if (ax.Zero() && rx.lo < 0.0 && rx.hi > 0.0) dc.Line(X(0.0), plot.bottom, X(0.0), plot.top);
    if (ay.Zero() && ry.lo < 0.0 && ry.hi > 0.0) dc.Line(plot.left, Y(0.0), plot.right, Y(0.0));
    dc.Rectangle(plot.left, plot.top, plot.right, plot.bottom);

    // Tick values and axis labels.
    dc.SetFont(kPlotFontFace, text);
    dc.SetTextAlign(AlignCentre | AlignTop);
    for (double v : xt)
        dc.Text(X(v), plot.bottom - kGap / 2, TickText(v, rx.step));
    dc.Text((plot.left + plot.right) / 2, plot.bottom - kGap - text - kGap / 2, ax.Label());
    dc.SetTextAlign(AlignRight | AlignBaseline);
    for (double v : yt)
        dc.Text(plot.left - kGap / 2, Y(v) - text / 3, TickText(v, ry.step));
    dc.SetTextAlign(AlignLeft | AlignBottom);
    dc.Text(plot.left, plot.top + kGap, ay.Label());

    // The curves.
    if (style.Clip()) dc.ClipTo(plot);
    for (int c = 0; c < data.NumCurve(); ++c)
    {
        const CCurveData& curve = data.Curve(c);
        const int pen = PenIndexOf(curve.Colour());
        dc.SelectPen(pen, PenSolid, 2);
        std::vector<PlotPoint> run;
        auto flush = [&]
        {
            if (run.size() >= 2) dc.Polyline(run);
            run.clear();
        };
        if (curve.FromOrigin() && !curve.Points().empty()) run.push_back({X(0.0), Y(0.0)});
        for (const CPoint& p : curve.Points())
        {
            if (!std::isfinite(p.x) || !std::isfinite(p.y))
            {
                flush();
                continue;
            }
            run.push_back({X(p.x), Y(p.y)});
        }
        flush();
        dc.SelectPen(pen, PenSolid, 1);
        dc.SelectBrush(pen);
        for (const CPoint& p : curve.Points())
            if (std::isfinite(p.x) && std::isfinite(p.y))
                dc.Rectangle(X(p.x) - kMarker, Y(p.y) + kMarker, X(p.x) + kMarker,
                             Y(p.y) - kMarker);
        dc.SelectNullBrush();
    }
    if (style.Clip()) dc.Unclip();
    dc.SelectStockPen();

    // The ruler along the top of the plot area, in the abscissa's unit.
    frame.rulerUnit = ax.Unit();
    if (frame.ruler) frame.DrawRuler(dc);

    // The legend: a stroke of each curve's colour and its name.
    if (n > 0)
    {
        dc.SetFont(kPlotFontFace, legendText);
        dc.SetTextAlign(AlignLeft | AlignBaseline);
        dc.SetTextColour(0);
        const int perRow = side ? 1 : columns;
        for (int c = 0; c < n; ++c)
        {
            const int x = L.legend.left + c % perRow * (entry + 2 * kGap);
            const int y = L.legend.top - (c / perRow + 1) * row + row / 4;
            dc.SelectPen(PenIndexOf(data.Curve(c).Colour()), PenSolid, 2);
            dc.Line(x, y + legendText / 3, x + kStroke, y + legendText / 3);
            dc.Text(x + kStroke + kGap, y, data.Curve(c).Name());
        }
        dc.SelectStockPen();
    }
    return L;
}

bool SaveChartMetafile(const CGraphData& data, const CGraphStyle& style, PlotFrame frame,
                       const std::string& path, std::string& error, int pageWidth, int pageHeight)
{
    MetafilePlotDC dc(PlotRect{0, pageHeight, pageWidth, 0});
    DrawChart(dc, data, style, frame, pageWidth, pageHeight);
    return dc.Save(path, error);
}

} // namespace Xeb::Charts
