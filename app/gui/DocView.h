#pragma once
// The document/view glue: the wx document over one model, update hints carrying an
// integer, and document templates that make their view through a factory.

#include "document/XebDoc.h"
#include "views/common/wx/ViewDocument.h"

#include <wx/defs.h>

#include <wx/aui/tabmdi.h>
#include <wx/docview.h>

#include <functional>
#include <memory>
#include <sstream>
#include <string>

namespace Xeb
{

// The wx document: a thin adapter over the document core CXebDoc, and the desktop side
// of what the document asks of its host (messages, view updates, explorer refreshes,
// title, path and modified notifications).
class CXebWxDoc : public CViewDocument
{
public:
    CXebWxDoc();
    // A view of a model that another owner shares (an automation client's document):
    // closing the views never closes the model, which its last owner closes; onGone
    // runs when this document goes.
    CXebWxDoc(std::shared_ptr<CXebDoc> shared, std::function<void()> onGone);
    ~CXebWxDoc() override;
    bool SharesModel() const { return static_cast<bool>(m_onGone); }
    // Closes the views and this document without asking whether to save: the other
    // owner of the model has closed it.
    void CloseWithoutAsking();
    // A new model gets its view at once; a file gets it once it opened, so that a file
    // that cannot be opened leaves no window and no title behind its refusal.
    bool OnCreate(const wxString& path, long flags) override;
    bool OnNewDocument() override;
    bool OnOpenDocument(const wxString& filename) override;
    bool OnSaveDocument(const wxString& filename) override;
    // File Save: in place when the document has a complete file of its own, else Save As.
    bool Save() override;
    // File Save As: .xbw or .json through the document's own Save As. The dialog
    // proposes the document's SaveAsProposedPath().
    bool SaveAs() override;
    // Save As onto the path the dialog gave: a name without .xbw or .json takes the
    // chosen form's extension; onto an existing file (or the file a model read in part
    // came from) only when the user answers Yes to the document's question. False, with
    // the document unchanged, for a path that names no file or a No.
    bool SaveAsPath(const wxString& chosenPath, bool xbwChosen);
    // File Send To: saves first when modified, then hands the file to the mail program.
    bool SendTo();
    bool OnCloseDocument() override;
    // Stores the tables' pending rows before asking whether to save.
    bool OnSaveModified() override;
    bool IsModified() const override;
    void Modify(bool modified) override;

    // Every view but sender gets the hint, then the docking panes.
    void UpdateAllViewsHint(wxView* sender, long hint, const void* object = nullptr) override;

    CXebDoc& Doc() override { return *m_pDoc; }
    bool AnalysisRunning() const override { return m_bAnalysisRunning; }
    void SetAnalysisRunning(bool running) { m_bAnalysisRunning = running; }

    // IDocumentHost
    MessageAnswer ShowMessage(const std::string& text, MessageButtons buttons, MessageIcon icon,
                              MessageAnswer defaultAnswer) override;
    void LogMessage(const std::string& text) override;
    void UpdateAllViewsAndPanes(const void* sender, long hint, const void* object) override;
    void RefreshInputExplorerItem(int code) override;
    void RefreshOutputExplorer(int code) override;
    void ClosePropertyPanes() override {}
    void RefreshMainWindow() override;
    void ShowStatus(const std::string& text) override;
    void UpdateViewTitles(const std::string& fileName) override;
    void SetDocumentTitle(const std::string& title) override;
    void DocumentPathChanged(const std::string& path) override;
    void ModifiedChanged(bool modified) override;
    void LogUsageEvent(const std::string& name) override;
    std::optional<CNewModelAnswers> RunNewModelWizard(Vexal::Data::CUnit& modelUnits) override;

private:
    std::shared_ptr<CXebDoc> m_pDoc;
    std::function<void()> m_onGone;
    bool m_bAnalysisRunning = false;
    bool m_bClosingWithoutAsking = false;
    bool m_bInModify = false;
    std::ostringstream* m_pReasons = nullptr; // what the reader says while a file opens
    long m_nViewFlags = 0;                    // of the view a file gets once it opened
    wxDECLARE_DYNAMIC_CLASS(CXebWxDoc);
};

// A document template whose view comes from a factory; its caption names the view.
class CXebDocTemplate : public wxDocTemplate
{
public:
    using ViewFactory = std::function<wxView*()>;
    CXebDocTemplate(wxDocManager* manager, int number, int resourceId, const wxString& caption,
                    ViewFactory factory, bool visible);
    int Number() const { return m_nNumber; }
    int ResourceId() const { return m_nResourceId; }
    const wxString& Caption() const { return m_sCaption; }
    // Whether the template has a factory (a template without one makes no view).
    bool MakesViews() const { return static_cast<bool>(m_factory); }
    // The open view of this template for doc, activated; else a new one.
    wxView* OpenView(wxDocument* doc);
    // True for every path: the document decides a file's form by its extension.
    bool FileMatchesTemplate(const wxString& path) override;

protected:
    wxDocument* DoCreateDocument() override;
    wxView* DoCreateView() override;

private:
    int m_nNumber;
    int m_nResourceId;
    wxString m_sCaption;
    ViewFactory m_factory;
};

} // namespace Xeb
