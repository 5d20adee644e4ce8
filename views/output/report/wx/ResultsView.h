#pragma once
// The text report views ("Tabular Output", "Text Output - Input", "Text Output -
// Results") over an HTML window, with printing and preview, export to text or HTML,
// striped rows, font scale and the "Grid Output" view of the report's tables.

#include "views/common/wx/ViewDocument.h"

#include <wx/docview.h>

#include <memory>
#include <string>

class wxHtmlWindow;
class wxHtmlEasyPrinting;
class wxGrid;

namespace Xeb
{

// Commands of the text report views (menu ids; see FromNumber in the desktop's commands).
namespace ReportCmd
{
constexpr int Export = 32813 - 20000;
constexpr int ExportText = 31797 - 20000;
constexpr int GridView = 33028 - 20000;
constexpr int StripeyOutput = 32935 - 20000;
constexpr int CustomFont = 32999 - 20000;
constexpr int CustomFont2 = 32934 - 20000;
constexpr int QuickFont = 33000 - 20000;
constexpr int FontScaleFirst = 32925 - 20000; // 50, 60, 70, 80, 100, 120, 150, 175, 200 %
constexpr int FontScaleLast = 32933 - 20000;
constexpr int PrintPreview = 49023 - 20000;
} // namespace ReportCmd

// The font scales of the quick-font commands, in command order.
inline constexpr int kReportFontScales[9] = {50, 60, 70, 80, 100, 120, 150, 175, 200};

// The report mark-up of a document for an output item, with the preferred number formats.
std::string BuildReportMarkup(CViewDocument& doc, int outputItem, bool stripes);

class ResultsView : public wxView, public IKeyboardView
{
public:
    // kind: TplResults, TplTextInput or TplTextResults.
    explicit ResultsView(int kind = TplResults);
    ~ResultsView() override;

    bool OnCreate(wxDocument* doc, long flags) override;
    void OnDraw(wxDC*) override {}
    void OnUpdate(wxView* sender, wxObject* hint) override;
    bool OnClose(bool deleteWindow) override;
    void OnActivateView(bool activate, wxView* activeView, wxView* deactiveView) override;
    wxPrintout* OnCreatePrintout() override;

    // Shows an output item (the output explorer's code) and rebuilds.
    void ShowOutputItem(int item);
    int OutputItem() const { return m_nOutputItem; }
    // Rebuilds the report from the model.
    void Rebuild();
    // Writes the report (rebuilt first) to path: HTML for ".htm"/".html", else text.
    bool ExportTo(const std::string& path, std::string& reason);
    void SetFontScale(int percent);
    int FontScale() const { return m_nFontScale; }
    void SetStripes(bool on);
    bool Stripes() const { return m_bStripes; }
    // Opens the "Grid Output" view of this report, or points the open one at it.
    wxView* ShowGridView();
    // Print preview of the report; false when it could not be shown.
    bool Preview();

    wxHtmlWindow* Html() const { return m_pHtml; }
    wxWindow* KeyboardWindow() const override;
    const std::string& Markup() const { return m_sMarkup; }
    wxString Caption() const;

private:
    void OnRightUp(wxMouseEvent& e);
    void ShowPopup(wxPoint at);
    void OnExport(wxCommandEvent&);
    void OnGridView(wxCommandEvent&);
    void OnStripey(wxCommandEvent&);
    void OnFontScale(wxCommandEvent& e);
    void OnQuickFont(wxCommandEvent& e);
    void OnCustomFont(wxCommandEvent&);
    void OnPrint(wxCommandEvent&);
    void OnPreview(wxCommandEvent&);
    void OnHelp(wxHelpEvent&);
    void OnKey(wxKeyEvent& e);
    void SyncQuickFontCombo();
    std::string PageHtml() const;

    int m_nKind;
    int m_nOutputItem = 0;
    bool m_bStripes = false;
    int m_nFontScale = 100;
    std::string m_sMarkup;
    wxHtmlWindow* m_pHtml = nullptr;
    std::unique_ptr<wxHtmlEasyPrinting> m_pPrinting;
};

// "Grid Output": the tables of a report in a grid, one grid row per report row.
class GridOutputView : public wxView, public IKeyboardView
{
public:
    GridOutputView() = default;
    bool OnCreate(wxDocument* doc, long flags) override;
    void OnDraw(wxDC*) override {}
    void OnUpdate(wxView* sender, wxObject* hint) override;
    bool OnClose(bool deleteWindow) override;
    void OnActivateView(bool activate, wxView* activeView, wxView* deactiveView) override;
    wxWindow* KeyboardWindow() const override;

    // The report this view shows: an output item with its stripe setting.
    void SetSource(int outputItem, bool stripes);
    void RecreateOutputView();
    wxGrid* Grid() const { return m_pGrid; }
    // What Edit Copy puts on the clipboard: the selected cells, else all.
    wxString SelectedText() const;

    // The source the next grid view created takes (set by the report view that asks for it).
    static void SetPendingSource(int outputItem, bool stripes);

private:
    int m_nOutputItem = 0;
    bool m_bStripes = false;
    wxGrid* m_pGrid = nullptr;
};

} // namespace Xeb
