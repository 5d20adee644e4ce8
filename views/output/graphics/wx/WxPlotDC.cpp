#include "views/output/graphics/wx/WxPlotDC.h"

#include <wx/brush.h>
#include <wx/font.h>
#include <wx/pen.h>

#include <algorithm>
#include <cmath>

namespace Xeb::Plot
{

namespace
{
wxColour Colour(unsigned rgb)
{
    return wxColour((rgb >> 16) & 0xFF, (rgb >> 8) & 0xFF, rgb & 0xFF);
}

int Clamp(double v)
{
    return static_cast<int>(std::clamp(std::lround(v), -1000000L, 1000000L));
}
} // namespace

WxPlotDC::WxPlotDC(wxDC& dc, const PlotRect& page, double k, wxPoint origin)
    : m_dc(dc), m_page(page), m_k(k > 0.0 && std::isfinite(k) ? k : 1.0), m_origin(origin)
{
    m_nPixel = std::max(1, static_cast<int>(std::lround(1.0 / m_k)));
    m_dc.SetBackgroundMode(wxBRUSHSTYLE_TRANSPARENT);
    SelectStockPen();
    SelectNullBrush();
}

wxPoint WxPlotDC::Device(int x, int y) const
{
    return wxPoint(m_origin.x + Clamp((static_cast<double>(x) - m_page.left) * m_k),
                   m_origin.y + Clamp((static_cast<double>(m_page.top) - y) * m_k));
}

void WxPlotDC::SelectPen(int colour, int style, int width)
{
    wxPenStyle s = wxPENSTYLE_SOLID;
    if (style == PenDash) s = wxPENSTYLE_SHORT_DASH;
    if (style == PenDot) s = wxPENSTYLE_DOT;
    if (style == PenDashDot) s = wxPENSTYLE_DOT_DASH;
    // A width of 1 is a quarter of a millimetre, never less than a device unit.
    const int w = std::max(1, static_cast<int>(std::lround(width * 2.5 * m_k)));
    m_dc.SetPen(wxPen(Colour(LineColour(colour)), w, s));
}

void WxPlotDC::SelectBrush(int colour)
{
    m_dc.SetBrush(wxBrush(Colour(BrushColour(colour))));
}

void WxPlotDC::SelectNullBrush()
{
    m_dc.SetBrush(*wxTRANSPARENT_BRUSH);
}

void WxPlotDC::SetTextColour(int colour)
{
    m_dc.SetTextForeground(Colour(LineColour(colour)));
}

void WxPlotDC::SetFont(const std::string& face, int height)
{
    const int px = std::max(1, static_cast<int>(std::lround(height * m_k)));
    m_dc.SetFont(wxFont(wxFontInfo(wxSize(0, px)).FaceName(wxString::FromUTF8(face))));
}

void WxPlotDC::Line(int x1, int y1, int x2, int y2)
{
    m_dc.DrawLine(Device(x1, y1), Device(x2, y2));
}

void WxPlotDC::Polyline(const std::vector<PlotPoint>& points)
{
    if (points.size() < 2) return;
    std::vector<wxPoint> d;
    d.reserve(points.size());
    for (const auto& p : points)
        d.push_back(Device(p.x, p.y));
    m_dc.DrawLines(static_cast<int>(d.size()), d.data());
}

void WxPlotDC::Rectangle(int left, int top, int right, int bottom)
{
    const wxPoint a = Device(left, top), b = Device(right, bottom);
    m_dc.DrawRectangle(std::min(a.x, b.x), std::min(a.y, b.y), std::abs(b.x - a.x),
                       std::abs(b.y - a.y));
}

void WxPlotDC::Arc(int left, int top, int right, int bottom, int xStart, int yStart, int xEnd,
                   int yEnd)
{
    // A flattened arc: the toolkit's own arc fills a pie and turns with the axes.
    Polyline(FlattenArc(left, top, right, bottom, xStart, yStart, xEnd, yEnd));
}

void WxPlotDC::Text(int x, int y, const std::string& text)
{
    const wxString s = wxString::FromUTF8(text);
    wxCoord w = 0, h = 0, descent = 0;
    m_dc.GetTextExtent(s, &w, &h, &descent);
    wxPoint p = Device(x, y);
    const unsigned horizontal = m_align & AlignHorizontalMask;
    const unsigned vertical = m_align & AlignVerticalMask;
    if (horizontal == AlignCentre)
        p.x -= w / 2;
    else if (horizontal == AlignRight)
        p.x -= w;
    if (vertical == AlignBaseline)
        p.y -= h - descent;
    else if (vertical == AlignBottom)
        p.y -= h;
    m_dc.DrawText(s, p);
}

void WxPlotDC::ClipTo(const PlotRect& r)
{
    const wxPoint a = Device(r.left, r.top), b = Device(r.right, r.bottom);
    m_dc.DestroyClippingRegion();
    m_dc.SetClippingRegion(wxRect(a, b));
}

void WxPlotDC::Unclip()
{
    m_dc.DestroyClippingRegion();
}

} // namespace Xeb::Plot
