#include "views/output/charts/ChartRenderer.h"

#include "views/output/graphics/PlotFrame.h"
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
constexpr int kMargin = 60;     // round the page
constexpr int kTextHeight = 32; // tick values, axis labels, legend
constexpr int kLegendTextHeight = 30;
constexpr int kGap = 20;
constexpr int kMarker = 12; // half the side of a point marker
constexpr int kMinorTick = 12;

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
    lo -= pad;
    hi += pad;
    double step = PlotFrame::NiceStep(hi - lo, 6);
    if (!(step > 0.0)) return r;
    r.lo = std::floor(lo / step + 1e-9) * step;
    r.hi = std::ceil(hi / step - 1e-9) * step;
    if (r.hi <= r.lo) r.hi = r.lo + step;
    r.step = step;
    return r;
}

std::vector<double> Ticks(const Range& r)
{
    std::vector<double> t;
    if (!(r.step > 0.0)) return t;
    for (double k = std::round(r.lo / r.step); k * r.step <= r.hi + r.step * 1e-9 && t.size() < 100;
         k += 1.0)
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

ChartLayout DrawChart(PlotDC& dc, const CGraphData& data, const CGraphStyle& style, int pageWidth,
                      int pageHeight)
{
    ChartLayout L;
    L.page = {0, std::max(pageHeight, 0), std::max(pageWidth, 0), 0};
    const int W = L.page.right, H = L.page.top;
    const int titleHeight = std::max(1, style.TitlesHeight()) * 45 / 10;

    dc.SelectStockPen();
    dc.SelectNullBrush();
    dc.SetTextColour(0);
    if (style.Border()) dc.Rectangle(0, H, W, 0);

    // The title, centred at the top.
    dc.SetFont(kPlotFontFace, titleHeight);
    dc.SetTextAlign(AlignCentre | AlignTop);
    dc.Text(W / 2, H - kMargin, data.Title());

    // The data window.
    double xlo = INFINITY, xhi = -INFINITY, ylo = INFINITY, yhi = -INFINITY;
    for (int c = 0; c < data.NumCurve(); ++c)
        for (const CPoint& p : data.Curve(c).Points())
            if (std::isfinite(p.x) && std::isfinite(p.y))
            {
                xlo = std::min(xlo, p.x);
                xhi = std::max(xhi, p.x);
                ylo = std::min(ylo, p.y);
                yhi = std::max(yhi, p.y);
            }
    const Range rx = RangeOf(xlo, xhi, style.Margin());
    const Range ry = RangeOf(ylo, yhi, style.Margin());
    L.xlo = rx.lo;
    L.xhi = rx.hi;
    L.ylo = ry.lo;
    L.yhi = ry.hi;
    L.xstep = rx.step;
    L.ystep = ry.step;
    const std::vector<double> xt = Ticks(rx), yt = Ticks(ry);

    int yLabelWidth = 0;
    for (double v : yt)
        yLabelWidth = std::max(yLabelWidth, TextWidth(TickText(v, ry.step), kTextHeight));

    int legendWidth = style.Legend() ? style.LegendWidth() * 10 : 0;
    legendWidth = std::min(legendWidth, W / 3);
    PlotRect plot;
    plot.left = kMargin + yLabelWidth + kGap;
    plot.right = W - kMargin - (legendWidth > 0 ? legendWidth + kGap : 0);
    plot.top = H - kMargin - titleHeight - kGap - kTextHeight - kGap;
    plot.bottom = kMargin + kTextHeight + kGap + kTextHeight + kGap;
    if (plot.right - plot.left < 4 * kTextHeight || plot.top - plot.bottom < 4 * kTextHeight)
        return L; // no room for a plot: the title alone
    L.plot = plot;
    if (legendWidth > 0) L.legend = {W - kMargin - legendWidth, plot.top, W - kMargin, plot.bottom};

    auto X = [&](double v)
    { return plot.left + ToLogical((v - rx.lo) / (rx.hi - rx.lo) * (plot.right - plot.left)); };
    auto Y = [&](double v)
    { return plot.bottom + ToLogical((v - ry.lo) / (ry.hi - ry.lo) * (plot.top - plot.bottom)); };

    // Grid lines at the major ticks, minor ticks between them.
    const CAxisData& ax = style.Abscissa();
    const CAxisData& ay = style.Ordinate();
    if (ax.Major() || ay.Major())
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
    if (ax.Minor() && rx.step > 0.0)
        for (double v = rx.lo + rx.step / 5; v < rx.hi - rx.step * 1e-6; v += rx.step / 5)
            dc.Line(X(v), plot.bottom, X(v), plot.bottom + kMinorTick);
    if (ay.Minor() && ry.step > 0.0)
        for (double v = ry.lo + ry.step / 5; v < ry.hi - ry.step * 1e-6; v += ry.step / 5)
            dc.Line(plot.left, Y(v), plot.left + kMinorTick, Y(v));
    if (ax.Zero() && rx.lo < 0.0 && rx.hi > 0.0) dc.Line(X(0.0), plot.bottom, X(0.0), plot.top);
    if (ay.Zero() && ry.lo < 0.0 && ry.hi > 0.0) dc.Line(plot.left, Y(0.0), plot.right, Y(0.0));
    dc.Rectangle(plot.left, plot.top, plot.right, plot.bottom);

    // Tick values and axis labels.
    dc.SetFont(kPlotFontFace, kTextHeight);
    dc.SetTextAlign(AlignCentre | AlignTop);
    for (double v : xt)
        dc.Text(X(v), plot.bottom - kGap / 2, TickText(v, rx.step));
    dc.Text((plot.left + plot.right) / 2, plot.bottom - kGap - kTextHeight - kGap / 2, ax.Label());
    dc.SetTextAlign(AlignRight | AlignBaseline);
    for (double v : yt)
        dc.Text(plot.left - kGap / 2, Y(v) - kTextHeight / 3, TickText(v, ry.step));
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

    // The legend: a stroke of each curve's colour and its name.
    if (legendWidth > 0)
    {
        dc.SetFont(kPlotFontFace, kLegendTextHeight);
        dc.SetTextAlign(AlignLeft | AlignBaseline);
        const int row = kLegendTextHeight * 16 / 10;
        int y = plot.top - row;
        const int x = L.legend.left;
        for (int c = 0; c < data.NumCurve() && y > kMargin; ++c, y -= row)
        {
            const int pen = PenIndexOf(data.Curve(c).Colour());
            dc.SelectPen(pen, PenSolid, 2);
            dc.Line(x, y + kLegendTextHeight / 3, x + 60, y + kLegendTextHeight / 3);
            dc.SetTextColour(0);
            dc.Text(x + 80, y, data.Curve(c).Name());
        }
        dc.SelectStockPen();
    }
    return L;
}

} // namespace Xeb::Charts

#include "views/output/graphics/MetafilePlotDC.h"

namespace Xeb::Charts
{
bool SaveChartMetafile(const CGraphData& data, const CGraphStyle& style, const std::string& path,
                       std::string& error)
{
    Plot::MetafilePlotDC dc(Plot::PlotRect{0, kChartPageHeight, kChartPageWidth, 0});
    DrawChart(dc, data, style, kChartPageWidth, kChartPageHeight);
    return dc.Save(path, error);
}
} // namespace Xeb::Charts
