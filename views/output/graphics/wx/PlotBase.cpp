#include "views/output/graphics/wx/PlotBase.h"

#include "views/common/wx/ViewDocument.h"
#include "views/output/graphics/wx/ColoursDialog.h"

#include <wx/app.h>
#include <wx/menu.h>
#include <wx/toplevel.h>

#include <cmath>
#include <functional>

namespace Xeb::Plot
{

namespace
{
// A drag shorter than this many pixels either way is a click.
constexpr int kMinDragPixels = 5;
// Each wheel step zooms by this factor.
constexpr double kWheelFactor = 1.25;

void RefreshCanvases(wxWindow* w)
{
    if (!w) return;
    if (dynamic_cast<CPlotCanvas*>(w)) w->Refresh();
    for (wxWindow* child : w->GetChildren())
        RefreshCanvases(child);
}
} // namespace

void RefreshAllPlots()
{
    for (wxWindow* top : wxTopLevelWindows)
        RefreshCanvases(top);
}

bool EditPlotColours(wxWindow* parent)
{
    CPlotColoursDialog dlg(parent, CurrentPlotColours());
    dlg.CentreOnParent();
    if (dlg.ShowModal() != wxID_OK) return false;
    SetPlotColours(dlg.Colours());
    const PlotColours& c = CurrentPlotColours();
    ViewHost().KeepPlotColours(c.lines, c.brushes);
    RefreshAllPlots();
    return true;
}

CPlotBase::CPlotBase(wxView& view, CPlotCanvas& canvas, PlotFrame& frame,
                     std::function<void()> changed)
    : m_frame(frame), m_canvas(canvas), m_changed(std::move(changed))
{
    // A click on the plot makes its view the one the main window's commands go to.
    auto activate = [&view](wxMouseEvent& e)
    {
        e.Skip();
        wxDocManager* manager = wxDocManager::GetDocumentManager();
        if (manager && manager->GetCurrentView() != &view) view.Activate(true);
    };
    canvas.Bind(wxEVT_LEFT_DOWN, activate);
    canvas.Bind(wxEVT_RIGHT_DOWN, activate);
    canvas.SetZoomGestures({[this](wxPoint a, wxPoint b) { ZoomToRect(a, b); },
                            [this](wxPoint at, int steps) { ZoomWheel(at, steps); }});
    canvas.SetContextMenu([] { return MakeMenu(); });
    BindTo(view);
}

void CPlotBase::BindTo(wxEvtHandler& view)
{
    view.Bind(
        wxEVT_MENU,
        [this](wxCommandEvent&)
        {
            m_frame.Unzoom();
            Changed();
        },
        PlotCmd::Unzoom);
    view.Bind(
        wxEVT_UPDATE_UI, [this](wxUpdateUIEvent& e) { e.Enable(m_frame.IsZoomed()); },
        PlotCmd::Unzoom);
    view.Bind(
        wxEVT_MENU,
        [this](wxCommandEvent&)
        {
            if (m_frame.FontBigger()) Changed();
        },
        PlotCmd::FontBigger);
    view.Bind(
        wxEVT_UPDATE_UI,
        [this](wxUpdateUIEvent& e) { e.Enable(m_frame.fontSize < PlotFrame::kMaxFontSize); },
        PlotCmd::FontBigger);
    view.Bind(
        wxEVT_MENU,
        [this](wxCommandEvent&)
        {
            if (m_frame.FontSmaller()) Changed();
        },
        PlotCmd::FontSmaller);
    view.Bind(
        wxEVT_UPDATE_UI,
        [this](wxUpdateUIEvent& e) { e.Enable(m_frame.fontSize > PlotFrame::kMinFontSize); },
        PlotCmd::FontSmaller);
    view.Bind(
        wxEVT_MENU,
        [this](wxCommandEvent&)
        {
            m_frame.ruler = !m_frame.ruler;
            Changed();
        },
        PlotCmd::Ruler);
    view.Bind(
        wxEVT_UPDATE_UI,
        [this](wxUpdateUIEvent& e)
        {
            e.Enable(true);
            e.Check(m_frame.ruler);
        },
        PlotCmd::Ruler);
    view.Bind(
        wxEVT_MENU,
        [this](wxCommandEvent&)
        {
            m_frame.grid = !m_frame.grid;
            Changed();
        },
        PlotCmd::Grid);
    view.Bind(
        wxEVT_UPDATE_UI,
        [this](wxUpdateUIEvent& e)
        {
            e.Enable(true);
            e.Check(m_frame.grid);
        },
        PlotCmd::Grid);
    view.Bind(
        wxEVT_MENU, [this](wxCommandEvent&) { EditPlotColours(m_canvas.GetParent()); },
        PlotCmd::EditColours);
    view.Bind(
        wxEVT_UPDATE_UI, [](wxUpdateUIEvent& e) { e.Enable(true); }, PlotCmd::EditColours);
}

wxMenu* CPlotBase::MakeMenu(wxMenu* into)
{
    wxMenu* m = into ? into : new wxMenu;
    m->Append(PlotCmd::Unzoom, "&Unzoom");
    m->AppendSeparator();
    m->Append(PlotCmd::FontBigger, "Font &Bigger");
    m->Append(PlotCmd::FontSmaller, "Font &Smaller");
    m->AppendCheckItem(PlotCmd::Ruler, "&Ruler");
    m->AppendCheckItem(PlotCmd::Grid, "&Grid");
    m->AppendSeparator();
    m->Append(PlotCmd::EditColours, "&Edit Colours...");
    return m;
}

void CPlotBase::Changed()
{
    if (m_changed) m_changed();
    m_canvas.Refresh();
}

bool CPlotBase::ZoomToRect(wxPoint from, wxPoint to)
{
    if (m_k <= 0.0) return false;
    const int least = static_cast<int>(std::lround(kMinDragPixels / m_k));
    if (!m_frame.ZoomToRect(m_frame.FromDevice(from.x, from.y, m_k),
                            m_frame.FromDevice(to.x, to.y, m_k), least))
        return false;
    Changed();
    return true;
}

void CPlotBase::ZoomWheel(wxPoint at, int steps)
{
    if (m_k <= 0.0 || steps == 0) return;
    const bool wasZoomed = m_frame.IsZoomed();
    if (steps < 0 && !wasZoomed) return; // already at the full extents
    m_frame.ZoomAbout(m_frame.FromDevice(at.x, at.y, m_k), std::pow(kWheelFactor, steps));
    Changed();
}

} // namespace Xeb::Plot
