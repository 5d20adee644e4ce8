#include "views/output/graphics/wx/SketchView.h"

#include "views/common/HelpContexts.h"
#include "views/output/graphics/MetafilePlotDC.h"
#include "views/output/graphics/ResultsPlot.h"
#include "views/output/graphics/wx/PlotCanvas.h"
#include "views/output/graphics/wx/WxPlotDC.h"

#include <wx/aui/tabmdi.h>
#include <wx/grid.h>
#include <wx/settings.h>
#include <wx/sizer.h>
#include <wx/splitter.h>

#include <algorithm>

namespace Xeb
{

using Tables::PileViewRequest;

namespace
{

const char* TitleOf(int tpl)
{
    return tpl == TplNodeLevels ? "Node Levels" : "Pile Properties";
}

// Printed and previewed on the export page of the results plot; F1 is the frame's own.
// The sketch keeps its own shape in any window: its pictures are cut to it.
CPictureView::Layout SketchLayout()
{
    return {Plot::kExportPageWidth, Plot::kExportPageHeight, "",       "ModelSketchCanvas",
            "ModelSketchPreview",   wxSize(700, 900),        HelpNone, true};
}

// The table of a split frame: owned by the sketch view and kept out of the document's
// list of views, so that the frame's one view (the sketch) decides whether closing the
// frame closes the document.
class CSplitTableView : public CTableView
{
public:
    CSplitTableView(int tpl, wxDocument* doc) : CTableView(tpl) { m_viewDocument = doc; }
    ~CSplitTableView() override { m_viewDocument = nullptr; }
};

} // namespace

CSketchView::CSketchView(int tpl) : CPictureView(SketchLayout()), m_nTemplate(tpl) {}

CSketchView::~CSketchView()
{
    // The panes first: the grid draws from the table, and the canvas from this view.
    if (m_pSplitter) m_pSplitter->Destroy();
    m_pSplitter = nullptr;
    m_pTable.reset();
}

wxView* MakeSketchView(int tpl)
{
    return new CSketchView(tpl);
}

bool CSketchView::OnCreate(wxDocument* doc, long)
{
    if (!ViewDocumentOf(this)) return false;
    const wxString title = TitleOf(m_nTemplate);
    CXebChildFrame* frame = MakeChildFrame(doc, this, title);
    if (!frame) return false;
    SetFrame(frame);
    m_pSplitter = new wxSplitterWindow(frame, wxID_ANY, wxDefaultPosition, wxDefaultSize,
                                       wxSP_3D | wxSP_LIVE_UPDATE);
    m_pSplitter->SetName("SketchSplitter");
    // Zoom, font, ruler, grid, colours, copy, pictures and printing as on every plot.
    wxWindow* canvas = &CreatePictureCanvas(m_pSplitter, title, wxSize(kSketchWidth, 300));
    // Its width at creation is no minimum: the sketch may give way to the table.
    canvas->SetMinSize(wxDefaultSize);
    m_pTable = std::make_unique<CSplitTableView>(m_nTemplate, doc);
    // Without its table the frame is not made (the template deletes this view and the
    // frame goes with it).
    if (!m_pTable->CreateIn(doc, m_pSplitter, frame)) return false;
    PlotBase().BindTo(*m_pTable);
    // The picture's commands of the Graphics menu reach the sketch from the table too
    // (Copy there copies the table's cells).
    for (int id : {int(PlotCmd::Save), int(PlotCmd::PrintPreview)})
    {
        m_pTable->Bind(
            wxEVT_MENU, [this](wxCommandEvent& e) { ProcessEvent(e); }, id);
        m_pTable->Bind(
            wxEVT_UPDATE_UI, [](wxUpdateUIEvent& e) { e.Enable(true); }, id);
    }
    if (auto* t = dynamic_cast<Tables::DataTable*>(&m_pTable->Core()))
        t->m_request = [this](PileViewRequest r) { CallAfter([this, r] { Carry(r); }); };
    m_pTable->Grid()->SetSize(kTableWidth, 300);
    m_pSplitter->SetMinimumPaneSize(kMinimumPaneWidth);
    m_pSplitter->SetSashGravity(0.0);
    m_pSplitter->SplitVertically(canvas, m_pTable->Grid(), kSketchWidth);
    // Every column of the table shows whole while the sketch can give it the room: a
    // docked pane or a smaller window narrows the sketch first.
    m_pSplitter->Bind(wxEVT_SIZE,
                      [this](wxSizeEvent& e)
                      {
                          FitPanes();
                          e.Skip();
                      });
    m_pSplitter->Bind(wxEVT_SPLITTER_SASH_POS_CHANGED,
                      [this](wxSplitterEvent& e)
                      {
                          m_nSketchWidth = e.GetSashPosition();
                          e.Skip();
                      });
    auto* sizer = new wxBoxSizer(wxVERTICAL);
    sizer->Add(m_pSplitter, 1, wxEXPAND);
    frame->SetSizer(sizer);

    // The Edit menu of the main window reaches the table, and is offered as the table
    // offers it.
    for (int id : CTableView::CommandIds())
    {
        Bind(
            wxEVT_MENU,
            [this](wxCommandEvent& e)
            {
                if (m_pTable) m_pTable->ProcessEvent(e);
            },
            id);
        Bind(
            wxEVT_UPDATE_UI,
            [this](wxUpdateUIEvent& e)
            {
                if (m_pTable) m_pTable->ProcessEvent(e);
            },
            id);
    }
    frame->Bind(wxEVT_HELP,
                [this](wxHelpEvent&)
                {
                    if (const Xeb::HelpContext context = HelpContext(); context != HelpNone)
                        ViewHost().ShowHelp(context);
                });
    frame->Show();
    return true;
}

void CSketchView::FitPanes()
{
    if (!m_pSplitter || !m_pTable || !m_pTable->Grid() || !m_pSplitter->IsSplit()) return;
    wxGrid* grid = m_pTable->Grid();
    int table = grid->GetRowLabelSize() + m_pSplitter->GetSashSize() +
                wxSystemSettings::GetMetric(wxSYS_VSCROLL_X, grid) +
                (grid->GetSize().x - grid->GetClientSize().x);
    for (int c = 0; c < grid->GetNumberCols(); ++c)
        table += grid->GetColSize(c);
    const int sash = Plot::SketchPaneWidth(m_pSplitter->GetClientSize().x, table, m_nSketchWidth,
                                           kMinimumPaneWidth);
    if (sash != m_pSplitter->GetSashPosition()) m_pSplitter->SetSashPosition(sash);
}

HelpContext CSketchView::HelpContext() const
{
    auto* vd = dynamic_cast<CViewDocument*>(GetDocument());
    if (!vd) return HelpNone;
    switch (vd->Doc().m_nDataViewMode)
    {
    case DataViewNodes:
    case DataViewPile:
    case DataViewOther:
        return HelpNodesAndPile;
    case DataViewWater:
        return HelpGroundwater;
    default:
        return HelpNone;
    }
}

void CSketchView::Render(wxDC& dc, wxSize size, double k, Plot::PlotFrame& frame)
{
    CViewDocument* vd = ViewDocumentOf(this);
    if (!vd || k <= 0.0) return;
    const CXebDoc& doc = vd->Doc();
    const auto& model = doc.m_model;
    m_sketch.Prepare(model, model.Units(), doc.m_fLowestLevel, doc.m_fHighestLevel, frame,
                     static_cast<int>(size.x / k), static_cast<int>(size.y / k));
    Plot::WxPlotDC pdc(dc, frame.page, k);
    m_sketch.DrawPlot(pdc, model, model.Units(), frame);
    ++m_nDraws;
}

bool CSketchView::SaveMetafile(const std::string& path, wxSize page, std::string& error)
{
    CViewDocument* vd = ViewDocumentOf(this);
    if (!vd)
    {
        error = "no document";
        return false;
    }
    const CXebDoc& doc = vd->Doc();
    const auto& model = doc.m_model;
    Plot::PlotFrame frame = m_frame;
    m_sketch.Prepare(model, model.Units(), doc.m_fLowestLevel, doc.m_fHighestLevel, frame, page.x,
                     page.y);
    Plot::MetafilePlotDC mdc(frame.page);
    m_sketch.DrawPlot(mdc, model, model.Units(), frame);
    return mdc.Save(path, error);
}

void CSketchView::OnUpdate(wxView* sender, wxObject* hint)
{
    auto* h = dynamic_cast<CUpdateHint*>(hint);
    const long n = h ? h->m_nHint : long(HintAll);
    if (m_pTable) m_pTable->OnUpdate(sender, hint);
    // A table defined anew (other units, sections) may need other widths.
    CallAfter([this] { FitPanes(); });
    // What this view sent itself redraws it only after a change of units or general data.
    if (sender != this || n == HintUnits || n == HintGeneral) Redraw();
}

void CSketchView::Carry(PileViewRequest r)
{
    wxDocument* doc = GetDocument();
    if (!doc) return;
    IViewHost& host = ViewHost();
    auto raise = [&](const char* title)
    {
        wxView* v = host.FindViewByTitle(doc, title);
        if (auto* f = v ? dynamic_cast<wxAuiMDIChildFrame*>(v->GetFrame()) : nullptr)
        {
            f->Activate();
            // Typing goes on in the table.
            if (auto* sketch = dynamic_cast<CSketchView*>(v); sketch && sketch->Table())
                sketch->Table()->Grid()->SetFocus();
        }
    };
    switch (r)
    {
    case PileViewRequest::RepaintSketch:
        Redraw();
        break;
    case PileViewRequest::ReloadGeneralData:
        if (wxView* v = host.FindViewByTitle(doc, "General Data"))
        {
            CUpdateHint h(HintReloadGeneralData);
            v->OnUpdate(this, &h);
        }
        break;
    case PileViewRequest::ReopenNodeLevels:
        if (host.FindViewByTitle(doc, TitleOf(TplNodeLevels))) host.ReopenView(doc, TplNodeLevels);
        break;
    case PileViewRequest::CloseNodeLevels:
        host.CloseView(doc, TitleOf(TplNodeLevels));
        break;
    case PileViewRequest::RaiseNodeLevels:
        raise(TitleOf(TplNodeLevels));
        break;
    case PileViewRequest::ReopenPileProperties:
        if (host.FindViewByTitle(doc, TitleOf(TplPileProps))) host.ReopenView(doc, TplPileProps);
        break;
    case PileViewRequest::RaisePileProperties:
        raise(TitleOf(TplPileProps));
        break;
    }
}

bool CSketchView::CommitPendingRow()
{
    return m_pTable ? m_pTable->CommitPendingRow() : true;
}

bool CSketchView::OnClose(bool deleteWindow)
{
    if (!CommitPendingRow()) return false;
    return CPictureView::OnClose(deleteWindow);
}

wxWindow* CSketchView::KeyboardWindow() const
{
    return m_pTable && m_pTable->KeyboardWindow() ? m_pTable->KeyboardWindow()
                                                  : CPictureView::KeyboardWindow();
}

void CSketchView::OnActivateView(bool activate, wxView* activeView, wxView* deactiveView)
{
    // Leaving the frame stores the table's pending row.
    if (m_pTable) m_pTable->OnActivateView(activate, activeView, deactiveView);
}

} // namespace Xeb
