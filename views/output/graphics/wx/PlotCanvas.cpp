#include "views/output/graphics/wx/PlotCanvas.h"

#include "views/output/graphics/PlotDC.h"

#include <wx/dcbuffer.h>

#include <algorithm>

namespace Xeb::Plot
{

CPlotCanvas::CPlotCanvas(wxWindow* parent, const wxString& name, DrawFunction draw, wxSize size)
    : wxWindow(parent, wxID_ANY, wxDefaultPosition, size, wxFULL_REPAINT_ON_RESIZE),
      m_draw(std::move(draw))
{
    SetName(name);
    SetBackgroundStyle(wxBG_STYLE_PAINT);
    Bind(wxEVT_PAINT, &CPlotCanvas::OnPaint, this);
    Bind(wxEVT_SIZE,
         [this](wxSizeEvent& e)
         {
             Refresh();
             e.Skip();
         });
}

void CPlotCanvas::OnPaint(wxPaintEvent&)
{
    wxAutoBufferedPaintDC dc(this);
    dc.SetBackground(*wxWHITE_BRUSH);
    dc.Clear();
    const int ppi = std::max(1, dc.GetPPI().y);
    if (m_draw) m_draw(dc, GetClientSize(), 1.0 / LogicalPerPixel(ppi));
}

} // namespace Xeb::Plot
