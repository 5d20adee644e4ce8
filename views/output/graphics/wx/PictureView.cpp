#include "views/output/graphics/wx/PictureView.h"

#include "views/output/graphics/PlotDC.h"
#include "views/output/graphics/wx/PictureFiles.h"
#include "views/output/graphics/wx/PlotCanvas.h"

#include <wx/dcscreen.h>
#include <wx/menu.h>
#include <wx/print.h>
#include <wx/sizer.h>

#include <algorithm>

namespace Xeb
{

using namespace Plot;

namespace
{
// A printer or preview page: the view's page fitted to the paper.
class CPicturePrintout : public wxPrintout
{
public:
    CPicturePrintout(CPictureView& view, wxSize page)
        : wxPrintout(view.Caption()), m_view(view), m_page(page)
    {
    }
    bool HasPage(int page) override { return page == 1; }
    void GetPageInfo(int* minPage, int* maxPage, int* from, int* to) override
    {
        *minPage = *maxPage = *from = *to = 1;
    }
    bool OnPrintPage(int page) override
    {
        wxDC* dc = GetDC();
        if (page != 1 || !dc) return false;
        FitThisSizeToPageMargins(m_page, PageSetup());
        dc->SetBackground(*wxWHITE_BRUSH);
        m_view.DrawOn(*dc, m_page, 1.0);
        return true;
    }

private:
    static wxPageSetupDialogData& PageSetup()
    {
        static wxPageSetupDialogData data;
        return data;
    }
    CPictureView& m_view;
    wxSize m_page;
};
} // namespace

// clang-format off
wxBEGIN_EVENT_TABLE(CPictureView, wxView)
    EVT_MENU(PlotCmd::Save, CPictureView::OnSave)
    EVT_UPDATE_UI(PlotCmd::Save, CPictureView::OnEnableUI)
    EVT_MENU(wxID_COPY, CPictureView::OnCopy)
    EVT_UPDATE_UI(wxID_COPY, CPictureView::OnEnableUI)
    EVT_MENU(PlotCmd::PrintPreview, CPictureView::OnPreview)
    EVT_MENU(wxID_PREVIEW, CPictureView::OnPreview)
    EVT_UPDATE_UI(PlotCmd::PrintPreview, CPictureView::OnEnableUI)
wxEND_EVENT_TABLE()
    // clang-format on

    CPictureView::CPictureView(const Layout& layout)
    : m_layout(layout)
{
}

CPictureView::~CPictureView() = default;

wxWindow* CPictureView::Canvas() const
{
    return m_pCanvas;
}

bool CPictureView::CreatePictureFrame(wxDocument* doc, const wxString& caption)
{
    CXebChildFrame* frame = MakeChildFrame(doc, this, caption);
    if (!frame) return false;
    SetFrame(frame);
    frame->SetName(m_layout.frameName);
    auto* sizer = new wxBoxSizer(wxVERTICAL);
    sizer->Add(&CreatePictureCanvas(frame, caption), 1, wxEXPAND);
    frame->SetSizer(sizer);
    // F1 anywhere in the frame asks for the view's page.
    if (m_layout.helpContext != HelpNone)
        frame->Bind(wxEVT_HELP,
                    [help = m_layout.helpContext](wxHelpEvent&) { ViewHost().ShowHelp(help); });
    return true;
}

CPlotCanvas& CPictureView::CreatePictureCanvas(wxWindow* parent, const wxString& caption,
                                               wxSize size)
{
    m_sCaption = caption;
    SetViewName(caption);
    m_pCanvas = new CPlotCanvas(
        parent, m_layout.canvasName, [this](wxDC& dc, wxSize s, double k) { Paint(dc, s, k); },
        size);
    m_pBase = std::make_unique<CPlotBase>(*this, *m_pCanvas, m_frame, [this] { FrameChanged(); });
    m_pCanvas->SetContextMenu(
        [this]
        {
            auto* menu = new wxMenu;
            AddContextItems(*menu);
            if (menu->GetMenuItemCount() > 0) menu->AppendSeparator();
            CPlotBase::MakeMenu(menu);
            menu->AppendSeparator();
            menu->Append(wxID_COPY, "&Copy");
            menu->Append(PlotCmd::Save, "Save &Picture...");
            menu->Append(PlotCmd::PrintPreview, "Print Pre&view");
            return menu;
        });
    if (m_layout.helpContext != HelpNone)
        m_pCanvas->Bind(wxEVT_HELP,
                        [help = m_layout.helpContext](wxHelpEvent&) { ViewHost().ShowHelp(help); });
    return *m_pCanvas;
}

CViewDocument* CPictureView::ViewDoc()
{
    return ViewDocumentOf(this);
}

void CPictureView::Redraw()
{
    if (m_pCanvas) m_pCanvas->Refresh();
}

void CPictureView::Paint(wxDC& dc, wxSize size, double k)
{
    k = ScaleToDraw(size, k, m_frame);
    Render(dc, size, k, m_frame);
    if (m_pBase) m_pBase->Painted(k);
}

void CPictureView::DrawOn(wxDC& dc, wxSize size, double k)
{
    m_lastDrawn = m_frame;
    Render(dc, size, ScaleToDraw(size, k, m_lastDrawn), m_lastDrawn);
}

void CPictureView::OnDraw(wxDC* dc)
{
    if (!dc) return;
    const int ppi = std::max(1, dc->GetPPI().y);
    DrawOn(*dc, dc->GetSize(), 1.0 / LogicalPerPixel(ppi));
}

bool CPictureView::OnClose(bool deleteWindow)
{
    return CloseViewOfDocument(*this, deleteWindow);
}

void CPictureView::OnActivateView(bool activate, wxView* activeView, wxView* deactiveView)
{
    if (activate) TakeKeyboardSoon(KeyboardWindow());
    wxView::OnActivateView(activate, activeView, deactiveView);
}

wxWindow* CPictureView::KeyboardWindow() const
{
    return m_pCanvas;
}

void CPictureView::OnChangeFilename()
{
    auto* frame = dynamic_cast<CXebChildFrame*>(GetFrame());
    if (frame && GetDocument())
        frame->SetTitle(GetDocument()->GetUserReadableName() + " : " + m_sCaption);
}

wxPrintout* CPictureView::OnCreatePrintout()
{
    return new CPicturePrintout(*this, wxSize(m_layout.pageWidth, m_layout.pageHeight));
}

wxSize CPictureView::PicturePage() const
{
    // The shape of the picture on the screen, at the screen's size.
    const wxSize c = m_pCanvas ? m_pCanvas->GetClientSize() : wxSize();
    if (c.x < 100 || c.y < 100) return {m_layout.pageWidth, m_layout.pageHeight};
    const int perPixel = LogicalPerPixel(std::max(1, wxScreenDC().GetPPI().y));
    return {c.x * perPixel, c.y * perPixel};
}

bool CPictureView::SavePicture(const std::string& path, std::string& error, bool exportPage)
{
    if (!ViewDoc())
    {
        error = "no document";
        return false;
    }
    // Never over an open model (of any window or instance), its working copy or backup.
    if (RefusedAsExportTarget(this, path, error)) return false;
    const wxSize page =
        exportPage ? wxSize(m_layout.pageWidth, m_layout.pageHeight) : PicturePage();
    if (!IsSvgOrPng(path)) return SaveMetafile(path, page, error);
    return SaveSvgOrPng(
        path, page.x, page.y, m_sCaption,
        [this](wxDC& dc, wxSize size, double k) { DrawOn(dc, size, k); }, error,
        m_layout.cropPicture && !exportPage ? Crop::ToDrawing : Crop::WholePage);
}

void CPictureView::OnSave(wxCommandEvent&)
{
    CViewDocument* vd = ViewDoc();
    if (!vd) return;
    AskAndSavePicture(
        GetFrame(), vd->GetUserReadableName(),
        [this](const std::string& path, std::string& error)
        { return RefusedAsExportTarget(this, path, error); },
        [this](const std::string& path, std::string& error) { return SavePicture(path, error); },
        [vd](const std::string& message) { vd->Doc().Message(message); });
}

void CPictureView::OnCopy(wxCommandEvent&)
{
    CopyPicture(m_pCanvas, [this](wxDC& dc, wxSize size, double k) { DrawOn(dc, size, k); });
}

void CPictureView::OnPreview(wxCommandEvent&)
{
    const wxSize page(m_layout.pageWidth, m_layout.pageHeight);
    if (!ShowPrintPreview(new CPicturePrintout(*this, page), new CPicturePrintout(*this, page),
                          "Print Preview - " + m_sCaption, m_layout.previewName,
                          m_layout.previewSize.x, m_layout.previewSize.y))
        if (CViewDocument* vd = ViewDoc()) vd->Doc().Message("The print preview is not available.");
}

} // namespace Xeb
