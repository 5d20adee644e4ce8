/*
 * Shows the model's report in two views of one document: ResultsView renders the markup from
 * BuildReportMarkup as HTML, and GridOutputView places the same parsed blocks into grid cells.
 * Data flows from the document through MakeReportContext and WriteReport to markup, then through
 * ReportDoc::Parse to a page or to cells; both views rebuild from the document on every update.
 * ResultsView also owns printing, preview, export, stripes and a font scale that it shares with
 * the main window's quick font combo. ShowGridView hands its item and stripes to a grid view not
 * yet open through SetPendingSource, which must run before OpenView so that
 * GridOutputView::OnCreate can pick them up.
 */
#include "views/output/report/wx/ResultsView.h"

#include "views/common/HelpContexts.h"
#include "views/common/wx/PreviewWindow.h"
#include "views/common/wx/SaveDialog.h"
#include "views/output/report/ReportDoc.h"
#include "views/output/report/ReportExport.h"
#include "views/output/report/ReportFormat.h"
#include "views/output/report/ReportWriter.h"

#include <wx/app.h>
#include <wx/combobox.h>
#include <wx/filename.h>
#include <wx/grid.h>
#include <wx/html/htmlwin.h>
#include <wx/html/htmprint.h>
#include <wx/menu.h>
#include <wx/msgdlg.h>
#include <wx/numdlg.h>
#include <wx/print.h>
#include <wx/settings.h>
#include <wx/sizer.h>

#include <algorithm>
#include <new>

#ifdef __WXGTK3__
// Declarations of the GTK calls that OnCreate uses to keep the report's scroll bars visible; they
// exist only in GTK3 builds.
extern "C"
{
    unsigned long gtk_scrolled_window_get_type();
    int g_type_check_instance_is_a(void* instance, unsigned long type);
    void gtk_scrolled_window_set_overlay_scrolling(void* window, int overlay);
}
#endif

namespace Xeb
{

// The context takes the document's model, units and automation flag; the output item is then
// replaced by the view's own item, so each view can show an item other than the document's current
// one.
std::string BuildReportMarkup(CViewDocument& doc, int outputItem, bool stripes)
{
    CXebDoc& d = doc.Doc();
    Vexal::ReportContext c = Vexal::MakeReportContext(d, d.Context().automation, stripes);
    c.outputItem = outputItem;
    return Vexal::WriteReport(c);
}

namespace
{
// The output item a view of a kind shows for the document's current item.
int ItemForKind(int kind, int item)
{
    // Each view kind accepts only a range of output items and falls back to its whole report
    // otherwise. For example, a results view asked for ReportAllInput shows ReportResults. The
    // ranges depend on the numeric order of the stored explorer codes.
    switch (kind)
    {
    case TplTextResults:
        return item == Vexal::ReportAllInputAndResults || item == Vexal::ReportResults
                   ? item
                   : Vexal::ReportResults;
    case TplTextInput:
        return item >= Vexal::ReportAllInput && item <= Vexal::ReportGeometry
                   ? item
                   : Vexal::ReportAllInput;
    default:
        return item >= Vexal::ReportAllInputAndResults && item <= Vexal::ReportResults
                   ? item
                   : Vexal::ReportAllInputAndResults;
    }
}

// The combo is looked up by its command id under the application's top window; this gives null
// when there is no application, no top window or no combo with that id.
wxComboBox* QuickFontCombo()
{
    wxWindow* top = wxTheApp ? wxTheApp->GetTopWindow() : nullptr;
    return top ? dynamic_cast<wxComboBox*>(wxWindow::FindWindowById(ReportCmd::QuickFont, top))
               : nullptr;
}

// Each entry's client data holds an integer font scale in percent; OnQuickFont treats 0 as a
// request for the custom size dialog.
int ItemData(wxComboBox* combo, int i)
{
    return static_cast<int>(
        reinterpret_cast<wxIntPtr>(combo->GetClientData(static_cast<unsigned>(i))));
}

// The printed report's font size (wide tables fit a portrait page) and its footer.
constexpr int kPrintFontSize = 7;
constexpr const char* kPrintFooter =
    "<p align=\"right\"><font size=\"-1\">Page @PAGENUM@ of @PAGESCNT@</font></p>";

// The item and stripes that ShowGridView hands to the next GridOutputView::OnCreate; 0 means none.
// The item is reset after use and the stripes are not.
int s_pendingItem = 0;
bool s_pendingStripes = false;
} // namespace

ResultsView::ResultsView(int kind) : m_nKind(kind) {}

ResultsView::~ResultsView() = default;

wxString ResultsView::Caption() const
{
    switch (m_nKind)
    {
    case TplTextInput:
        return "Text Output - Input";
    case TplTextResults:
        return "Text Output - Results";
    default:
        return "Tabular Output";
    }
}

// Fails when the document is not a CViewDocument or no child frame can be made. The view's item is
// the document's current item, limited to this kind's range.
bool ResultsView::OnCreate(wxDocument* doc, long)
{
    CViewDocument* vdoc = dynamic_cast<CViewDocument*>(doc);
    if (!vdoc) return false;
    CXebChildFrame* frame = MakeChildFrame(doc, this, Caption());
    if (!frame) return false;
    SetFrame(frame);
    m_nOutputItem = ItemForKind(m_nKind, vdoc->Doc().m_nOutputItem);

    m_pHtml = new wxHtmlWindow(frame, wxID_ANY, wxDefaultPosition, wxDefaultSize,
                               wxHW_SCROLLBAR_AUTO | wxBORDER_NONE);
    m_pHtml->SetName("report");
#ifdef __WXGTK3__
    // The toolkit's scroll bars would show only while the pointer moves over the page: a
    // table wider than the view would end at its edge as if it were whole. Scroll bars that
    // stay say that there is more to the right.
    if (void* scrolled = m_pHtml->GetHandle();
        scrolled && g_type_check_instance_is_a(scrolled, gtk_scrolled_window_get_type()))
        gtk_scrolled_window_set_overlay_scrolling(scrolled, 0);
#endif
    auto* sizer = new wxBoxSizer(wxVERTICAL);
    sizer->Add(m_pHtml, 1, wxEXPAND);
    frame->SetSizer(sizer);
    // The printing object uses the same small font and page-number footer as OnCreatePrintout, so
    // printing and preview produce the same pages.
    m_pPrinting = std::make_unique<wxHtmlEasyPrinting>(Caption(), frame);
    m_pPrinting->SetStandardFonts(kPrintFontSize);
    m_pPrinting->SetFooter(kPrintFooter);

    m_pHtml->Bind(wxEVT_RIGHT_UP, &ResultsView::OnRightUp, this);
    m_pHtml->Bind(wxEVT_KEY_DOWN, &ResultsView::OnKey, this);
    // The keyboard's menu request (Shift+F10, the menu key) opens the same menu.
    m_pHtml->Bind(wxEVT_CONTEXT_MENU,
                  [this](wxContextMenuEvent& e)
                  {
                      // Only a keyboard request carries wxDefaultPosition; a mouse request is
                      // handled by OnRightUp, so it does not open a second menu here.
                      if (e.GetPosition() == wxDefaultPosition) ShowPopup(wxPoint(8, 8));
                  });
    Bind(wxEVT_MENU, &ResultsView::OnExport, this, ReportCmd::Export);
    Bind(wxEVT_MENU, &ResultsView::OnExport, this, ReportCmd::ExportText);
    Bind(wxEVT_MENU, &ResultsView::OnGridView, this, ReportCmd::GridView);
    Bind(wxEVT_MENU, &ResultsView::OnStripey, this, ReportCmd::StripeyOutput);
    // The Stripey Output check mark follows m_bStripes in every menu that carries the command.
    Bind(
        wxEVT_UPDATE_UI, [this](wxUpdateUIEvent& e) { e.Enable(true), e.Check(m_bStripes); },
        ReportCmd::StripeyOutput);
    // One handler serves the whole range of font scale ids; OnFontScale turns the id into an index
    // into kReportFontScales.
    Bind(wxEVT_MENU, &ResultsView::OnFontScale, this, ReportCmd::FontScaleFirst,
         ReportCmd::FontScaleLast);
    Bind(wxEVT_MENU, &ResultsView::OnCustomFont, this, ReportCmd::CustomFont);
    Bind(wxEVT_MENU, &ResultsView::OnCustomFont, this, ReportCmd::CustomFont2);
    Bind(wxEVT_COMBOBOX, &ResultsView::OnQuickFont, this, ReportCmd::QuickFont);
    Bind(wxEVT_MENU, &ResultsView::OnPrint, this, wxID_PRINT);
    Bind(wxEVT_MENU, &ResultsView::OnPreview, this, wxID_PREVIEW);
    Bind(wxEVT_MENU, &ResultsView::OnPreview, this, ReportCmd::PrintPreview);
    for (int id : {ReportCmd::Export, ReportCmd::ExportText, ReportCmd::CustomFont,
                   ReportCmd::QuickFont, ReportCmd::PrintPreview})
        Bind(
            wxEVT_UPDATE_UI, [](wxUpdateUIEvent& e) { e.Enable(true); }, id);
    // Edit Copy takes the selected text of the report; Select All selects all of it.
    Bind(
        wxEVT_MENU, [this](wxCommandEvent&) { PutTextOnClipboard(m_pHtml->SelectionToText()); },
        wxID_COPY);
    Bind(
        wxEVT_MENU, [this](wxCommandEvent&) { m_pHtml->SelectAll(); }, wxID_SELECTALL);
    Bind(
        wxEVT_UPDATE_UI, [](wxUpdateUIEvent& e) { e.Enable(true); }, wxID_COPY);
    Bind(
        wxEVT_UPDATE_UI, [](wxUpdateUIEvent& e) { e.Enable(true); }, wxID_SELECTALL);
    frame->Bind(wxEVT_HELP, &ResultsView::OnHelp, this);
    // The same Ctrl+Alt+G shortcut that the popup menu shows next to Grid View.
    wxAcceleratorEntry accel(wxACCEL_CTRL | wxACCEL_ALT, 'G', ReportCmd::GridView);
    frame->SetAcceleratorTable(wxAcceleratorTable(1, &accel));

    // Sets the HTML window's fonts and selects the matching quick font entry before the page is
    // shown.
    SetFontScale(100);
    Rebuild();
    frame->Show();
    Activate(true); // the commands of the main window reach the view just opened
    return true;
}

void ResultsView::OnUpdate(wxView*, wxObject*)
{
    Rebuild();
}

bool ResultsView::OnClose(bool deleteWindow)
{
    return CloseViewOfDocument(*this, deleteWindow);
}

void ResultsView::OnActivateView(bool activate, wxView* activeView, wxView* deactiveView)
{
    if (activate)
    {
        // The quick font combo is shared by every report view, so on activation it is set to show
        // this view's scale.
        SyncQuickFontCombo();
        TakeKeyboardSoon(m_pHtml);
    }
    wxView::OnActivateView(activate, activeView, deactiveView);
}

wxWindow* ResultsView::KeyboardWindow() const
{
    return m_pHtml;
}

void ResultsView::OnKey(wxKeyEvent& e)
{
    // The page reads as a document: Space and Shift+Space page down and up, Ctrl+Home and
    // Ctrl+End go to its start and its end (the window's own keys do the rest).
    const int key = e.GetKeyCode();
    const int mods = e.GetModifiers();
    // The page step is measured in scroll units: the client height in units, less one so that a
    // line of overlap stays, and at least 1. For example, 600 px with 20 px units gives 29; zero
    // pixels per unit gives 1.
    int x = 0, y = 0, unitsX = 0, unitsY = 0;
    m_pHtml->GetViewStart(&x, &y);
    m_pHtml->GetScrollPixelsPerUnit(&unitsX, &unitsY);
    const int page = unitsY > 0 ? std::max(1, m_pHtml->GetClientSize().y / unitsY - 1) : 1;
    // Shift+Space moves back by a page but never above the top of the page.
    if (key == WXK_SPACE && (mods == wxMOD_NONE || mods == wxMOD_SHIFT))
        m_pHtml->Scroll(-1, std::max(0, y + (mods == wxMOD_SHIFT ? -page : page)));
    else if ((key == WXK_END || key == WXK_NUMPAD_END) && mods == wxMOD_CONTROL)
        m_pHtml->Scroll(-1, m_pHtml->GetScrollRange(wxVERTICAL));
    else if ((key == WXK_HOME || key == WXK_NUMPAD_HOME) && mods == wxMOD_CONTROL)
        m_pHtml->Scroll(-1, 0);
    else
        e.Skip();
}

void ResultsView::ShowOutputItem(int item)
{
    m_nOutputItem = ItemForKind(m_nKind, item);
    Rebuild();
    Activate(true);
}

// The view start is read before SetPage and restored after it, so a rebuild caused by an update, a
// font change or the stripes setting keeps the reader's place instead of starting again at the
// top.
void ResultsView::Rebuild()
{
    CViewDocument* doc = ViewDocumentOf(this);
    if (!doc || !m_pHtml) return;
    m_sMarkup = BuildReportMarkup(*doc, m_nOutputItem, m_bStripes);
    int x = 0, y = 0;
    m_pHtml->GetViewStart(&x, &y);
    m_pHtml->SetPage(wxString::FromUTF8(PageHtml()));
    m_pHtml->Scroll(x, y);
}

// A report with no blocks becomes a grey note rather than an empty page; otherwise the HTML is
// titled with the frame's label, or with an empty title when there is no frame.
std::string ResultsView::PageHtml() const
{
    const Vexal::ReportDoc doc = Vexal::ReportDoc::Parse(m_sMarkup);
    if (doc.blocks.empty())
        return "<html><body><p><font color=\"#707070\">There is nothing to report for this "
               "item.</font></p></body></html>";
    return doc.Html(GetFrame() ? GetFrame()->GetLabel().utf8_string() : std::string());
}

// The target is checked again here because ExportTo can also be called directly, without the save
// dialog. The markup is rebuilt before writing so the file holds the model as it is now.
bool ResultsView::ExportTo(const std::string& path, std::string& reason)
{
    // Never over an open model (of any window or instance), its working copy or backup.
    if (RefusedAsExportTarget(this, path, reason)) return false;
    Rebuild();
    const wxString title = GetFrame() ? GetFrame()->GetLabel() : Caption();
    return Vexal::WriteReportFile(path, m_sMarkup, title.utf8_string(), reason);
}

// The scale is stored even when there is no window yet. The point size is the default GUI font's
// (10 when the system gives none) times the percent, and at least 4. For example, base 9 at 150
// gives 1350/100 = 13, and base 10 at 10 gives 1, raised to 4.
void ResultsView::SetFontScale(int percent)
{
    m_nFontScale = std::clamp(percent, 10, 400);
    if (!m_pHtml) return;
    const int base = wxSystemSettings::GetFont(wxSYS_DEFAULT_GUI_FONT).GetPointSize();
    m_pHtml->SetStandardFonts(std::max(4, (base > 0 ? base : 10) * m_nFontScale / 100));
    Rebuild();
    SyncQuickFontCombo();
}

void ResultsView::SetStripes(bool on)
{
    m_bStripes = on;
    Rebuild();
}

// An open grid view of the document is pointed at this view's item and stripes, rebuilt and
// brought to the front. Otherwise the pending source is set and a new grid view is opened. A
// failure is reported in a message box and returns null.
wxView* ResultsView::ShowGridView()
{
    CViewDocument* doc = ViewDocumentOf(this);
    if (!doc) return nullptr;
    try
    {
        if (auto* grid = dynamic_cast<GridOutputView*>(ViewHost().FindView(doc, TplGridOutput)))
        {
            grid->SetSource(m_nOutputItem, m_bStripes);
            grid->RecreateOutputView();
            if (auto* f = dynamic_cast<wxAuiMDIChildFrame*>(grid->GetFrame())) f->Activate();
            return grid;
        }
        GridOutputView::SetPendingSource(m_nOutputItem, m_bStripes);
        wxView* v = ViewHost().OpenView(doc, TplGridOutput);
        if (!v)
            wxMessageBox("Failed to open grid view for output", "Grid Output",
                         wxOK | wxICON_WARNING);
        return v;
    }
    catch (const std::bad_alloc&)
    {
        wxMessageBox("Insufficient memory to open grid view", "Grid Output", wxOK | wxICON_WARNING);
    }
    catch (const std::exception&)
    {
        wxMessageBox("Failed to open grid view for output", "Grid Output", wxOK | wxICON_WARNING);
    }
    return nullptr;
}

// wxPrintPreview gets two printouts, one for the preview and one for printing from it, both
// created by OnCreatePrintout.
bool ResultsView::Preview()
{
    if (!m_pPrinting) return false;
    // A window of the program's own: whole at each opening, closed by Escape.
    return ShowPreviewWindow(
        new wxPrintPreview(OnCreatePrintout(), OnCreatePrintout(), m_pPrinting->GetPrintData()),
        "Print Preview - " + Caption(), "ReportPreview", wxSize(800, 900));
}

// The printout is new on each call and passes to the caller. Margins come from the printing
// object's page setup whenever that object exists.
wxPrintout* ResultsView::OnCreatePrintout()
{
    // As the report prints: small fonts (wide tables fit a portrait page), page numbers.
    auto* p = new wxHtmlPrintout(Caption());
    p->SetStandardFonts(kPrintFontSize);
    p->SetFooter(kPrintFooter);
    if (m_pPrinting) p->SetMargins(*m_pPrinting->GetPageSetupData());
    p->SetHtmlText(wxString::FromUTF8(PageHtml()));
    return p;
}

void ResultsView::OnRightUp(wxMouseEvent& e)
{
    ShowPopup(e.GetPosition());
    // Skip lets the HTML window go on with its own handling of the button release.
    e.Skip();
}

// The menu's commands reach the handlers bound to the view in OnCreate; the stripes check is set
// here from the current state.
void ResultsView::ShowPopup(wxPoint at)
{
    wxMenu menu;
    menu.Append(ReportCmd::Export, "&Export...");
    menu.AppendCheckItem(ReportCmd::StripeyOutput, "&Stripey Output");
    menu.Check(ReportCmd::StripeyOutput, m_bStripes);
    menu.Append(ReportCmd::GridView, "&Grid View\tCtrl+Alt+G");
    m_pHtml->PopupMenu(&menu, at);
}

// Filter index 0 is text and index 1 is HTML. The suffix lambda, the refusal check, the export and
// the warning run in that order for each name the user chooses.
void ResultsView::OnExport(wxCommandEvent&)
{
    SaveDialogOffer offer;
    offer.title = "Export";
    offer.name = "ReportExport";
    offer.fileName = Caption() + ".txt";
    offer.wildcard = "Text files (*.txt)|*.txt|HTML files (*.html)|*.html";
    // A name without an extension takes the chosen type's; a target the export refuses
    // offers the dialog again.
    SaveThroughDialog(
        GetFrame(), offer,
        [](const std::string& chosen, int filter)
        {
            // Only a name with no extension gets one: "report" with the HTML filter becomes
            // "report.html", while "report.csv" stays as it is.
            return wxFileName(wxString::FromUTF8(chosen)).GetExt().empty()
                       ? chosen + (filter == 1 ? ".html" : ".txt")
                       : chosen;
        },
        [this](const std::string& path, std::string& reason)
        { return RefusedAsExportTarget(this, path, reason); },
        [this](const std::string& path, std::string& reason) { return ExportTo(path, reason); },
        [this](const std::string& reason)
        { wxMessageBox(wxString::FromUTF8(reason), "Export", wxOK | wxICON_WARNING, GetFrame()); });
}

void ResultsView::OnGridView(wxCommandEvent&)
{
    ShowGridView();
}

void ResultsView::OnStripey(wxCommandEvent&)
{
    SetStripes(!m_bStripes);
}

void ResultsView::OnFontScale(wxCommandEvent& e)
{
    // The id's offset from FontScaleFirst indexes kReportFontScales, so the ids must be contiguous
    // and in the table's order.
    SetFontScale(kReportFontScales[e.GetId() - ReportCmd::FontScaleFirst]);
}

void ResultsView::OnQuickFont(wxCommandEvent& e)
{
    wxComboBox* combo = QuickFontCombo();
    if (!combo) return;
    // The event's selection is used when it has one, else the combo's own. A scale of 0, from the
    // custom entry or from no selection, opens the custom size dialog.
    const int sel = e.GetSelection() >= 0 ? e.GetSelection() : combo->GetSelection();
    const int size = sel >= 0 ? ItemData(combo, sel) : 0;
    if (size == 0)
    {
        wxCommandEvent none;
        OnCustomFont(none);
    }
    else
        SetFontScale(size);
}

void ResultsView::OnCustomFont(wxCommandEvent&)
{
    const long v =
        wxGetNumberFromUser("Size of the report text in percent of the normal size.",
                            "Font scale:", "Custom Font", m_nFontScale, 10, 400, GetFrame());
    // wxGetNumberFromUser gives -1 on cancel, so only a positive value changes the scale. The
    // combo is synchronized in either case so that it shows the scale in use again.
    if (v > 0) SetFontScale(static_cast<int>(v));
    SyncQuickFontCombo();
}

void ResultsView::SyncQuickFontCombo()
{
    wxComboBox* combo = QuickFontCombo();
    if (!combo || combo->GetCount() == 0) return;
    // The last entry stays selected unless an entry's scale equals the current one; for example,
    // 130 with no 130 entry leaves the last entry selected.
    combo->SetSelection(static_cast<int>(combo->GetCount()) - 1);
    for (unsigned i = 0; i < combo->GetCount(); ++i)
        if (ItemData(combo, static_cast<int>(i)) == m_nFontScale)
        {
            combo->SetSelection(static_cast<int>(i));
            break;
        }
}

void ResultsView::OnPrint(wxCommandEvent&)
{
    // Prints the same HTML as the screen, using the printing object's small fonts and footer.
    if (m_pPrinting) m_pPrinting->PrintText(wxString::FromUTF8(PageHtml()));
}

void ResultsView::OnPreview(wxCommandEvent&)
{
    Preview();
}

void ResultsView::OnHelp(wxHelpEvent&)
{
    ViewHost().ShowHelp(HelpTabularOutput);
}

// ---- Grid Output ----------------------------------------------------------------------

void GridOutputView::SetPendingSource(int outputItem, bool stripes)
{
    s_pendingItem = outputItem;
    s_pendingStripes = stripes;
}

bool GridOutputView::OnCreate(wxDocument* doc, long)
{
    CXebChildFrame* frame = MakeChildFrame(doc, this, "Grid Output");
    if (!frame) return false;
    SetFrame(frame);
    // Takes the source left by ShowGridView, defaulting to all input and results. The pending item
    // is cleared so that a grid opened later some other way does not reuse it.
    SetSource(s_pendingItem ? s_pendingItem : Vexal::ReportAllInputAndResults, s_pendingStripes);
    s_pendingItem = 0;
    m_pGrid = new wxGrid(frame, wxID_ANY);
    m_pGrid->SetName("grid output");
    // The grid starts with one column and no column labels; RecreateOutputView sets its real size.
    m_pGrid->CreateGrid(0, 1);
    m_pGrid->EnableEditing(false);
    m_pGrid->SetRowLabelSize(48);
    m_pGrid->SetColLabelSize(0);
    auto* sizer = new wxBoxSizer(wxVERTICAL);
    sizer->Add(m_pGrid, 1, wxEXPAND);
    frame->SetSizer(sizer);
    RecreateOutputView();
    // Edit Copy: the selected cells (all of them when none is selected), a tab between
    // the cells of a row.
    Bind(
        wxEVT_MENU, [this](wxCommandEvent&) { PutTextOnClipboard(SelectedText()); }, wxID_COPY);
    // Copy is enabled only while the grid has rows.
    Bind(
        wxEVT_UPDATE_UI, [this](wxUpdateUIEvent& e) { e.Enable(m_pGrid->GetNumberRows() > 0); },
        wxID_COPY);
    frame->Show();
    Activate(true);
    return true;
}

wxString GridOutputView::SelectedText() const
{
    // With no block selection the range is the whole grid; an empty grid gives r2 = -1 and empty
    // text. Only the first selection block is copied. Cells are separated by tabs and each row
    // ends with a newline.
    int r1 = 0, c1 = 0, r2 = m_pGrid->GetNumberRows() - 1, c2 = m_pGrid->GetNumberCols() - 1;
    const wxGridCellCoordsArray tl = m_pGrid->GetSelectionBlockTopLeft();
    const wxGridCellCoordsArray br = m_pGrid->GetSelectionBlockBottomRight();
    if (!tl.IsEmpty() && !br.IsEmpty())
        r1 = tl[0].GetRow(), c1 = tl[0].GetCol(), r2 = br[0].GetRow(), c2 = br[0].GetCol();
    wxString text;
    for (int r = r1; r <= r2; ++r)
    {
        for (int c = c1; c <= c2; ++c)
            text << (c > c1 ? "\t" : "") << m_pGrid->GetCellValue(r, c);
        text << "\n";
    }
    return text;
}

void GridOutputView::SetSource(int outputItem, bool stripes)
{
    m_nOutputItem = outputItem;
    m_bStripes = stripes;
}

void GridOutputView::OnUpdate(wxView*, wxObject*)
{
    RecreateOutputView();
}

bool GridOutputView::OnClose(bool deleteWindow)
{
    return CloseViewOfDocument(*this, deleteWindow);
}

void GridOutputView::OnActivateView(bool activate, wxView* activeView, wxView* deactiveView)
{
    if (activate) TakeKeyboardSoon(KeyboardWindow());
    wxView::OnActivateView(activate, activeView, deactiveView);
}

wxWindow* GridOutputView::KeyboardWindow() const
{
    return m_pGrid ? m_pGrid->GetGridWindow() : nullptr;
}

// Two passes over the parsed report. The first sizes the grid: each block that is not a table
// takes one row, and a table adds one row per table row. The column count is the widest row's
// summed spans or the table's declared column count, whichever is larger, and at least 1. For
// example, a 4-column table with a row of spans 2 and 3 gives 5.
void GridOutputView::RecreateOutputView()
{
    CViewDocument* doc = ViewDocumentOf(this);
    if (!doc || !m_pGrid) return;
    const Vexal::ReportDoc report =
        Vexal::ReportDoc::Parse(BuildReportMarkup(*doc, m_nOutputItem, m_bStripes));
    int rows = 0, cols = 1;
    for (const auto& b : report.blocks)
    {
        if (b.kind != Vexal::ReportBlock::Table)
        {
            ++rows;
            continue;
        }
        rows += static_cast<int>(b.rows.size());
        for (const auto& r : b.rows)
        {
            int n = 0;
            for (const auto& c : r.cells)
                n += c.span;
            cols = std::max(cols, std::max(n, b.columns));
        }
    }
    // Batching holds back repainting while the grid is emptied, resized and filled.
    m_pGrid->BeginBatch();
    if (m_pGrid->GetNumberRows() > 0) m_pGrid->DeleteRows(0, m_pGrid->GetNumberRows());
    if (m_pGrid->GetNumberCols() > 0) m_pGrid->DeleteCols(0, m_pGrid->GetNumberCols());
    m_pGrid->AppendCols(cols);
    m_pGrid->AppendRows(rows);
    wxFont bold = m_pGrid->GetDefaultCellFont().Bold();
    const wxColour stripe(0xE4, 0xEC, 0xF7);
    const wxColour heading(0xF0, 0xF0, 0xF0);
    int row = 0;
    for (const auto& b : report.blocks)
    {
        if (b.kind != Vexal::ReportBlock::Table)
        {
            // A blank block leaves an empty row. Other text fills column 0 and is joined across
            // all columns; headings are bold.
            if (b.kind != Vexal::ReportBlock::Blank)
            {
                m_pGrid->SetCellValue(row, 0, wxString::FromUTF8(b.Text()));
                if (b.kind == Vexal::ReportBlock::Heading) m_pGrid->SetCellFont(row, 0, bold);
                if (cols > 1) m_pGrid->SetCellSize(row, 0, 1, cols); // the whole row
            }
            ++row;
            continue;
        }
        for (const auto& r : b.rows)
        {
            int col = 0;
            for (const auto& c : r.cells)
            {
                // Cells beyond the grid's columns are dropped, and a span is cut to the columns
                // that remain.
                if (col >= cols) break;
                std::string text = c.Text();
                // Newlines in cell text become spaces, so multi-line report cells show on one grid
                // line.
                std::replace(text.begin(), text.end(), '\n', ' ');
                m_pGrid->SetCellValue(row, col, wxString::FromUTF8(text));
                const int span = std::min(c.span, cols - col);
                if (span > 1) m_pGrid->SetCellSize(row, col, 1, span);
                const int placed = Vexal::Placement(c);
                // The cell's placement style gives its alignment: left, centre, or right for any
                // other style.
                const int align = placed == Vexal::StyleLeft     ? wxALIGN_LEFT
                                  : placed == Vexal::StyleCentre ? wxALIGN_CENTRE
                                                                 : wxALIGN_RIGHT;
                m_pGrid->SetCellAlignment(row, col, align, wxALIGN_CENTRE);
                // Heading cells get bold text on grey, and that takes precedence over the row's
                // stripe colour.
                if (c.heading)
                {
                    m_pGrid->SetCellFont(row, col, bold);
                    m_pGrid->SetCellBackgroundColour(row, col, heading);
                }
                else if (r.striped)
                    m_pGrid->SetCellBackgroundColour(row, col, stripe);
                col += span;
            }
            ++row;
        }
    }
    // Columns as wide as their table cells (lines and headings overflow to the right).
    std::vector<int> widths(static_cast<size_t>(cols), 40);
    // Column widths start at 40 px and grow only from single-span cells, to the text width plus 12
    // px, capped at 260. Text 300 px wide gives 260, and a 20 px cell leaves the minimum of 40.
    for (const auto& b : report.blocks)
        for (const auto& r : b.rows)
        {
            int col = 0;
            for (const auto& c : r.cells)
            {
                if (col >= cols) break;
                if (c.span == 1)
                {
                    wxCoord w = 0, h = 0;
                    m_pGrid->GetTextExtent(wxString::FromUTF8(c.Text()), &w, &h, nullptr, nullptr,
                                           c.heading ? &bold : nullptr);
                    int& width = widths[static_cast<size_t>(col)];
                    width = std::max(width, std::min(260, w + 12));
                }
                col += c.span;
            }
        }
    for (int c = 0; c < cols; ++c)
        m_pGrid->SetColSize(c, widths[static_cast<size_t>(c)]);
    m_pGrid->EndBatch();
}

} // namespace Xeb
