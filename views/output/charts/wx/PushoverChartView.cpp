#include "views/output/charts/wx/PushoverChartView.h"

#include "views/common/ViewKinds.h"
#include "views/output/graphics/wx/WxPlotDC.h"

#include <wx/app.h>
#include <wx/menu.h>
#include <wx/weakref.h>

#include <algorithm>

namespace Xeb
{

using namespace Charts;
using namespace Plot;

namespace
{
bool HasPushoverResults(CViewDocument* vd)
{
    return vd && !vd->Model().m_vPushoverResults.empty();
}
} // namespace

// clang-format off
wxBEGIN_EVENT_TABLE(CViewPushoverChart, CPictureView)
    EVT_MENU(ChartCmd::MaxMoment, CViewPushoverChart::OnQuantity)
    EVT_MENU(ChartCmd::NodeDisplacement, CViewPushoverChart::OnQuantity)
    EVT_MENU(ChartCmd::NodeRotation, CViewPushoverChart::OnQuantity)
    EVT_MENU(ChartCmd::NodeLoad, CViewPushoverChart::OnQuantity)
    EVT_UPDATE_UI(ChartCmd::MaxMoment, CViewPushoverChart::OnQuantityUI)
    EVT_UPDATE_UI(ChartCmd::NodeDisplacement, CViewPushoverChart::OnQuantityUI)
    EVT_UPDATE_UI(ChartCmd::NodeRotation, CViewPushoverChart::OnQuantityUI)
    EVT_UPDATE_UI(ChartCmd::NodeLoad, CViewPushoverChart::OnQuantityUI)
    EVT_MENU(wxID_PRINT, CViewPushoverChart::OnPrint)
wxEND_EVENT_TABLE()
    // clang-format on

    CViewPushoverChart::CViewPushoverChart(ChartKind kind)
    : CPictureView({kChartPageWidth, kChartPageHeight, "PushoverChart", "PushoverChartCanvas",
                    "PushoverChartPreview", wxSize(900, 700),
                    FindViewKind(TemplateOfChart(kind))->helpContext}),
      m_chart(kind)
{
    m_frame = NewChartFrame();
}

bool CViewPushoverChart::OnCreate(wxDocument* doc, long)
{
    if (!CreatePictureFrame(doc, ViewNameOfChart(m_chart.Kind()))) return false;
    UpdateChart(true);
    GetFrame()->Show();
    return true;
}

void CViewPushoverChart::SetCaption(const wxString& caption)
{
    m_sCaption = caption;
    OnChangeFilename();
}

void CViewPushoverChart::UpdateChart(bool reset)
{
    CViewDocument* vd = ViewDoc();
    if (!vd) return;
    m_chart.UpdateChart(reset, SourceOf(vd->Doc()));
    Redraw();
}

bool CViewPushoverChart::RefreshChart()
{
    UpdateChart(true);
    return true;
}

void CViewPushoverChart::OnUpdate(wxView*, wxObject* hint)
{
    CViewDocument* vd = ViewDoc();
    if (!HasPushoverResults(vd))
    {
        // The views of the document are being walked: the frame goes afterwards.
        ScheduleClose();
        return;
    }
    const auto* h = dynamic_cast<CUpdateHint*>(hint);
    const long code = h ? h->m_nHint : HintAll;
    // Units (7) and a refresh of everything (0, e.g. after a new analysis) rebuild.
    if (code == HintUnits || code == HintAll) UpdateChart(true);
}

void CViewPushoverChart::ScheduleClose()
{
    if (m_bClosePending) return;
    m_bClosePending = true;
    wxWeakRef<wxWindow> frame(GetFrame());
    wxTheApp->CallAfter(
        [frame]
        {
            // The view is reached through its frame, which may have gone meanwhile.
            auto* f = dynamic_cast<CXebChildFrame*>(frame.get());
            if (!f || f->IsBeingDeleted()) return;
            auto* view = dynamic_cast<CViewPushoverChart*>(f->GetView());
            if (!view) return;
            view->m_bClosePending = false;
            if (HasPushoverResults(view->ViewDoc()))
            {
                view->UpdateChart(true); // results came back in the meantime
                return;
            }
            f->Close(true);
        });
}

void CViewPushoverChart::Render(wxDC& dc, wxSize size, double k, PlotFrame& frame)
{
    if (k <= 0.0) return;
    const int w = static_cast<int>(size.x / k), h = static_cast<int>(size.y / k);
    WxPlotDC pdc(dc, PlotRect{0, h, w, 0}, k);
    DrawChart(pdc, m_chart.Data(), m_chart.Style(), frame, w, h);
}

void CViewPushoverChart::OnPrint(wxCommandEvent& e)
{
    if (CViewDocument* vd = ViewDoc()) vd->Doc().Host().LogUsageEvent("print::pushover_graph");
    e.Skip(); // the document manager prints
}

void CViewPushoverChart::OnQuantity(wxCommandEvent& e)
{
    CViewDocument* vd = ViewDoc();
    const int number = ChartCmd::Number(e.GetId());
    const int quantity = ChartQuantityOfCommand(number);
    if (!vd || quantity < 0 || !ChartCommandEnabled(number, vd->Model())) return;
    vd->Doc().m_nPushoverChartAbscissa = quantity;
    // Every chart of the document follows.
    for (wxView* v : vd->GetViewsVector())
        if (auto* chart = dynamic_cast<CViewPushoverChart*>(v)) chart->RefreshChart();
}

void CViewPushoverChart::OnQuantityUI(wxUpdateUIEvent& e)
{
    CViewDocument* vd = ViewDoc();
    const int number = ChartCmd::Number(e.GetId());
    e.Enable(vd && ChartCommandEnabled(number, vd->Model()));
    e.Check(vd && vd->Doc().m_nPushoverChartAbscissa == ChartQuantityOfCommand(number));
}

void CViewPushoverChart::AddContextItems(wxMenu& menu)
{
    menu.AppendCheckItem(ChartCmd::MaxMoment, "Maximum &moment", "Pushover maximum moment");
    menu.AppendCheckItem(ChartCmd::NodeDisplacement, "Node &displacement",
                         "Pushover node displacement");
    menu.AppendCheckItem(ChartCmd::NodeRotation, "Node r&otation", "Pushover node rotation");
    menu.AppendCheckItem(ChartCmd::NodeLoad, "Node &load", "Pushover node load");
}

bool CViewPushoverChart::SaveMetafile(const std::string& path, wxSize page, std::string& error)
{
    return SaveChartMetafile(m_chart.Data(), m_chart.Style(), m_frame, path, error, page.x, page.y);
}

wxView* NewPushoverChartView(ChartKind kind)
{
    switch (kind)
    {
    case ChartKind::ForceVsDisp:
        return new CViewPushoverForceVsDisp;
    case ChartKind::MaxMomVsDispForce:
        return new CViewPushoverMaxMomVsDispForce;
    case ChartKind::RotVsDispForce:
        return new CViewPushoverRotVsDispForce;
    default:
        return new CViewPushoverDispForceVsMaxMoment;
    }
}

} // namespace Xeb
