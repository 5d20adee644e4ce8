#include "views/output/charts/wx/PushoverChartView.h"

#include "views/output/graphics/wx/PictureFiles.h"
#include "views/output/graphics/wx/PlotCanvas.h"
#include "views/output/graphics/wx/WxPlotDC.h"

#include <wx/app.h>
#include <wx/menu.h>
#include <wx/print.h>
#include <wx/sizer.h>
#include <wx/weakref.h>

#include <algorithm>

namespace Xeb
{

using namespace Charts;
using namespace Plot;

namespace
{
constexpr int kHelpContext = 80;

class CChartPrintout : public wxPrintout
{
public:
    explicit CChartPrintout(CViewPushoverChart& view) : wxPrintout(view.Caption()), m_view(view) {}
    bool HasPage(int page) override { return page == 1; }
    void GetPageInfo(int* minPage, int* maxPage, int* from, int* to) override
    {
        *minPage = *maxPage = *from = *to = 1;
    }
    bool OnPrintPage(int page) override
    {
        wxDC* dc = GetDC();
        if (page != 1 || !dc) return false;
        static wxPageSetupDialogData setup;
        FitThisSizeToPageMargins(wxSize(kChartPageWidth, kChartPageHeight), setup);
        m_view.DrawOn(*dc, wxSize(kChartPageWidth, kChartPageHeight), 1.0);
        return true;
    }

private:
    CViewPushoverChart& m_view;
};

bool HasPushoverResults(CViewDocument* vd)
{
    return vd && !vd->Model().m_vPushoverResults.empty();
}
} // namespace

// clang-format off
wxBEGIN_EVENT_TABLE(CViewPushoverChart, wxView)
    EVT_MENU(ChartCmd::MaxMoment, CViewPushoverChart::OnQuantity)
    EVT_MENU(ChartCmd::NodeDisplacement, CViewPushoverChart::OnQuantity)
    EVT_MENU(ChartCmd::NodeRotation, CViewPushoverChart::OnQuantity)
    EVT_MENU(ChartCmd::NodeLoad, CViewPushoverChart::OnQuantity)
    EVT_UPDATE_UI(ChartCmd::MaxMoment, CViewPushoverChart::OnQuantityUI)
    EVT_UPDATE_UI(ChartCmd::NodeDisplacement, CViewPushoverChart::OnQuantityUI)
    EVT_UPDATE_UI(ChartCmd::NodeRotation, CViewPushoverChart::OnQuantityUI)
    EVT_UPDATE_UI(ChartCmd::NodeLoad, CViewPushoverChart::OnQuantityUI)
    EVT_MENU(wxID_PRINT, CViewPushoverChart::OnPrint)
    EVT_MENU(PlotCmd::Save, CViewPushoverChart::OnSave)
    EVT_UPDATE_UI(PlotCmd::Save, CViewPushoverChart::OnEnableUI)
    EVT_MENU(wxID_COPY, CViewPushoverChart::OnCopy)
    EVT_UPDATE_UI(wxID_COPY, CViewPushoverChart::OnEnableUI)
    EVT_MENU(PlotCmd::PrintPreview, CViewPushoverChart::OnPreview)
    EVT_MENU(wxID_PREVIEW, CViewPushoverChart::OnPreview)
    EVT_UPDATE_UI(PlotCmd::PrintPreview, CViewPushoverChart::OnEnableUI)
wxEND_EVENT_TABLE()
    // clang-format on

    bool CViewPushoverChart::OnCreate(wxDocument* doc, long)
{
    m_sCaption = ViewNameOfChart(m_chart.Kind());
    CXebChildFrame* frame = MakeChildFrame(doc, this, m_sCaption);
    if (!frame) return false;
    SetFrame(frame);
    SetViewName(m_sCaption);
    frame->SetName("PushoverChart");
    m_pCanvas = new CPlotCanvas(frame, "PushoverChartCanvas",
                                [this](wxDC& dc, wxSize size, double k) { DrawOn(dc, size, k); });
    m_pCanvas->Bind(wxEVT_HELP, [](wxHelpEvent&) { ViewHost().ShowHelp(kHelpContext); });
    m_pCanvas->Bind(wxEVT_CONTEXT_MENU, &CViewPushoverChart::OnContextMenu, this);
    auto* sizer = new wxBoxSizer(wxVERTICAL);
    sizer->Add(m_pCanvas, 1, wxEXPAND);
    frame->SetSizer(sizer);
    UpdateChart(true);
    frame->Show();
    return true;
}

CViewDocument* CViewPushoverChart::ViewDoc()
{
    return ViewDocumentOf(this);
}

void CViewPushoverChart::SetCaption(const wxString& caption)
{
    m_sCaption = caption;
    OnChangeFilename();
}

void CViewPushoverChart::OnChangeFilename()
{
    auto* frame = dynamic_cast<CXebChildFrame*>(GetFrame());
    if (frame && GetDocument())
        frame->SetTitle(GetDocument()->GetUserReadableName() + " : " + m_sCaption);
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

void CViewPushoverChart::Redraw()
{
    if (m_pCanvas) m_pCanvas->Refresh();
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

bool CViewPushoverChart::OnClose(bool deleteWindow)
{
    return CloseViewOfDocument(*this, deleteWindow);
}

void CViewPushoverChart::DrawOn(wxDC& dc, wxSize size, double k)
{
    if (k <= 0.0) return;
    const int w = static_cast<int>(size.x / k), h = static_cast<int>(size.y / k);
    WxPlotDC pdc(dc, PlotRect{0, h, w, 0}, k);
    DrawChart(pdc, m_chart.Data(), m_chart.Style(), w, h);
}

void CViewPushoverChart::OnDraw(wxDC* dc)
{
    if (!dc) return;
    const int ppi = std::max(1, dc->GetPPI().y);
    DrawOn(*dc, dc->GetSize(), 1.0 / LogicalPerPixel(ppi));
}

wxPrintout* CViewPushoverChart::OnCreatePrintout()
{
    return new CChartPrintout(*this);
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

void CViewPushoverChart::OnContextMenu(wxContextMenuEvent&)
{
    wxMenu menu;
    menu.AppendCheckItem(ChartCmd::MaxMoment, "Maximum moment", "Pushover maximum moment");
    menu.AppendCheckItem(ChartCmd::NodeDisplacement, "Node displacement",
                         "Pushover node displacement");
    menu.AppendCheckItem(ChartCmd::NodeRotation, "Node rotation", "Pushover node rotation");
    menu.AppendCheckItem(ChartCmd::NodeLoad, "Node load", "Pushover node load");
    menu.AppendSeparator();
    menu.Append(wxID_COPY, "&Copy");
    menu.Append(PlotCmd::Save, "Save &Picture...");
    menu.Append(PlotCmd::PrintPreview, "Print Pre&view");
    for (int id :
         {static_cast<int>(ChartCmd::MaxMoment), static_cast<int>(ChartCmd::NodeDisplacement),
          static_cast<int>(ChartCmd::NodeRotation), static_cast<int>(ChartCmd::NodeLoad)})
    {
        wxUpdateUIEvent ui(id);
        OnQuantityUI(ui);
        menu.Enable(id, ui.GetEnabled());
        menu.Check(id, ui.GetChecked());
    }
    const int chosen = m_pCanvas->GetPopupMenuSelectionFromUser(menu);
    if (chosen == wxID_NONE) return;
    wxCommandEvent cmd(wxEVT_MENU, chosen);
    ProcessEvent(cmd);
}

bool CViewPushoverChart::SavePicture(const std::string& path, std::string& error)
{
    if (!IsSvgOrPng(path)) return SaveChartMetafile(m_chart.Data(), m_chart.Style(), path, error);
    return SaveSvgOrPng(
        path, kChartPageWidth, kChartPageHeight, m_sCaption,
        [this](wxDC& dc, wxSize size, double k) { DrawOn(dc, size, k); }, error);
}

void CViewPushoverChart::OnSave(wxCommandEvent&)
{
    CViewDocument* vd = ViewDoc();
    if (!vd) return;
    AskAndSavePicture(
        GetFrame(), vd->GetUserReadableName(),
        [this](const std::string& path, std::string& error) { return SavePicture(path, error); },
        [vd](const std::string& message) { vd->Doc().Message(message); });
}

void CViewPushoverChart::OnCopy(wxCommandEvent&)
{
    CopyPicture(m_pCanvas, [this](wxDC& dc, wxSize size, double k) { DrawOn(dc, size, k); });
}

void CViewPushoverChart::OnPreview(wxCommandEvent&)
{
    if (!ShowPrintPreview(new CChartPrintout(*this), new CChartPrintout(*this),
                          "Print Preview - " + m_sCaption, "PushoverChartPreview", 900, 700))
        if (CViewDocument* vd = ViewDoc()) vd->Doc().Message("The print preview is not available.");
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
