#pragma once
// The plot drawing interface over any wxDC: a window, a printer, a bitmap, an SVG file.
// Logical units (a tenth of a millimetre, y up) map to the device as
// origin + k * (x - page left, page top - y).

#include "views/output/graphics/PlotDC.h"

#include <wx/dc.h>

namespace Xeb::Plot
{

class WxPlotDC : public PlotDC
{
public:
    // k: device units per logical unit.
    WxPlotDC(wxDC& dc, const PlotRect& page, double k, wxPoint origin = wxPoint(0, 0));

    void SelectPen(int colour, int style, int width) override;
    void SelectStockPen() override { SelectPen(0, PenSolid, 1); }
    void SelectBrush(int colour) override;
    void SelectNullBrush() override;
    void SetTextColour(int colour) override;
    void SetFont(const std::string& face, int height) override;
    void SetTextAlign(unsigned align) override { m_align = align; }
    void Line(int x1, int y1, int x2, int y2) override;
    void Polyline(const std::vector<PlotPoint>& points) override;
    void Rectangle(int left, int top, int right, int bottom) override;
    void Arc(int left, int top, int right, int bottom, int xStart, int yStart, int xEnd,
             int yEnd) override;
    void Text(int x, int y, const std::string& text) override;
    void ClipTo(const PlotRect& rect) override;
    void Unclip() override;
    int PixelWidth() const override { return m_nPixel; }
    int PixelHeight() const override { return m_nPixel; }

    wxPoint Device(int x, int y) const;

private:
    wxDC& m_dc;
    PlotRect m_page;
    double m_k;
    wxPoint m_origin;
    unsigned m_align = 0;
    int m_nPixel = 1;
};

} // namespace Xeb::Plot
