#include "views/output/graphics/wx/PlotCanvas.h"

#include "views/output/graphics/PlotDC.h"

#include <wx/dcbuffer.h>
#include <wx/menu.h>

#include <algorithm>
#include <memory>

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
    Bind(wxEVT_LEFT_DOWN, &CPlotCanvas::OnLeftDown, this);
    Bind(wxEVT_MOTION, &CPlotCanvas::OnMotion, this);
    Bind(wxEVT_LEFT_UP, &CPlotCanvas::OnLeftUp, this);
    Bind(wxEVT_MOUSEWHEEL, &CPlotCanvas::OnWheel, this);
    Bind(wxEVT_MOUSE_CAPTURE_LOST,
         [this](wxMouseCaptureLostEvent&)
         {
             m_bDragging = false;
             Refresh();
         });
    Bind(wxEVT_CONTEXT_MENU, &CPlotCanvas::OnContextMenu, this);
}

void CPlotCanvas::OnPaint(wxPaintEvent&)
{
    wxAutoBufferedPaintDC dc(this);
    dc.SetBackground(*wxWHITE_BRUSH);
    dc.Clear();
    const int ppi = std::max(1, dc.GetPPI().y);
    if (m_draw) m_draw(dc, GetClientSize(), 1.0 / LogicalPerPixel(ppi));
    if (m_bDragging)
    {
        dc.SetPen(wxPen(*wxBLACK, 1, wxPENSTYLE_SHORT_DASH));
        dc.SetBrush(*wxTRANSPARENT_BRUSH);
        dc.DrawRectangle(wxRect(m_from, m_to));
    }
}

void CPlotCanvas::OnLeftDown(wxMouseEvent& e)
{
    e.Skip(); // focus as usual
    if (!m_zoom.rect) return;
    m_bDragging = true;
    m_from = m_to = e.GetPosition();
    if (!HasCapture()) CaptureMouse();
}

void CPlotCanvas::OnMotion(wxMouseEvent& e)
{
    if (!m_bDragging) return;
    m_to = e.GetPosition();
    Refresh();
}

void CPlotCanvas::OnLeftUp(wxMouseEvent& e)
{
    if (!m_bDragging) return;
    m_bDragging = false;
    if (HasCapture()) ReleaseMouse();
    m_to = e.GetPosition();
    Refresh();
    if (m_zoom.rect) m_zoom.rect(m_from, m_to);
}

void CPlotCanvas::OnWheel(wxMouseEvent& e)
{
    if (!m_zoom.wheel || e.GetWheelAxis() != wxMOUSE_WHEEL_VERTICAL)
    {
        e.Skip();
        return;
    }
    const int delta = std::max(1, e.GetWheelDelta());
    m_nWheel += e.GetWheelRotation();
    const int steps = m_nWheel / delta;
    m_nWheel -= steps * delta;
    if (steps != 0) m_zoom.wheel(e.GetPosition(), steps);
}

void CPlotCanvas::OnContextMenu(wxContextMenuEvent& e)
{
    if (!m_menu)
    {
        e.Skip();
        return;
    }
    std::unique_ptr<wxMenu> menu(m_menu());
    if (!menu) return;
    wxPoint at = e.GetPosition();
    at = at == wxDefaultPosition ? wxDefaultPosition : ScreenToClient(at);
    PopupMenu(menu.get(), at);
}

} // namespace Xeb::Plot
