#include "app/gui/DocView.h"

#include "app/gui/MainFrame.h"
#include "app/gui/XebApp.h"
#include "views/input/forms/wx/NewModelWizard.h"

#include <wx/filedlg.h>
#include <wx/filename.h>
#include <wx/msgdlg.h>
#include <wx/sizer.h>
#include <wx/stattext.h>
#include <wx/utils.h>

#include <iostream>
#include <sstream>

namespace Xeb
{

wxIMPLEMENT_DYNAMIC_CLASS(CXebWxDoc, wxDocument);

CXebWxDoc::CXebWxDoc() : m_pDoc(std::make_shared<CXebDoc>(wxGetApp().m_docContext, *this)) {}

CXebWxDoc::CXebWxDoc(std::shared_ptr<CXebDoc> shared, std::function<void()> onGone)
    : m_pDoc(std::move(shared)), m_onGone(std::move(onGone))
{
}

namespace
{
// Once the document manager's list has settled (a closed document is only gone after
// its last view), the explorers show the active model or "(no model open)".
void RefreshExplorersLater()
{
    if (!wxTheApp) return;
    wxTheApp->CallAfter(
        []
        {
            auto* frame = dynamic_cast<CMainFrame*>(wxTheApp->GetTopWindow());
            if (!frame || frame->IsBeingDeleted()) return;
            CXebWxDoc* doc = frame->GetActiveDoc();
            if (!doc)
                for (wxDocument* d : wxGetApp().DocManager()->GetDocumentsVector())
                    if ((doc = dynamic_cast<CXebWxDoc*>(d))) break;
            frame->RefreshExplorers(doc);
        });
}
} // namespace

CXebWxDoc::~CXebWxDoc()
{
    if (m_onGone) m_onGone();
    // No pane keeps a document that is gone, even one that never closed properly.
    wxGetApp().ForgetDocumentInPanes(this);
    RefreshExplorersLater();
}

void CXebWxDoc::CloseWithoutAsking()
{
    m_bClosingWithoutAsking = true;
    if (wxDocManager* manager = GetDocumentManager())
        manager->CloseDocument(this, true); // deletes this
    else
        delete this;
}

bool CXebWxDoc::OnCreate(const wxString& path, long flags)
{
    if (flags & wxDOC_NEW) return wxDocument::OnCreate(path, flags);
    m_nViewFlags = flags;
    return true;
}

bool CXebWxDoc::OnNewDocument()
{
    if (!wxDocument::OnNewDocument()) return false;
    if (!m_pDoc->OnNewDocument()) return false;
    RefreshExplorersLater();
    return true;
}

bool CXebWxDoc::OnOpenDocument(const wxString& filename)
{
    // What the reader says while the file is read goes into the message that says the
    // file cannot be opened.
    std::ostringstream reasons;
    CDocumentContext& ctx = m_pDoc->Context();
    std::ostream* keep = ctx.err;
    ctx.err = &reasons;
    m_pReasons = &reasons;
    bool opened = false;
    try
    {
        opened = m_pDoc->OnOpenDocument(filename.utf8_string());
    }
    catch (...)
    {
        ctx.err = keep;
        m_pReasons = nullptr;
        throw;
    }
    ctx.err = keep;
    m_pReasons = nullptr;
    if (!reasons.str().empty()) std::cerr << reasons.str();
    if (!opened) return false;
    // Its window, now that the file opened (the document manager discards a document
    // without one).
    if (GetViewsVector().empty() &&
        !(GetDocumentTemplate() && GetDocumentTemplate()->CreateView(this, m_nViewFlags)))
        return false;
    SetFilename(filename, true);
    // The document now has a file of its own: File Save writes to it.
    SetDocumentSaved(true);
    wxDocument::Modify(m_pDoc->IsModified());
    // What was shown while the file was read (a message of the reader lets the panes and
    // explorers take the model half read, results that were then dropped included) is
    // shown afresh from the model as it was opened, in its views too.
    UpdateAllViewsHint(nullptr, HintAll, nullptr);
    RefreshExplorersLater();
    return true;
}

bool CXebWxDoc::OnSaveDocument(const wxString& filename)
{
    if (filename.empty()) return false;
    // A row typed into a table but not yet stored goes into the model first.
    if (!ViewHost().CanCloseActiveTable(this)) return false;
    if (!m_pDoc->OnSaveDocument(filename.utf8_string())) return false;
    wxDocument::Modify(false);
    SetFilename(filename);
    SetDocumentSaved(true);
    return true;
}

bool CXebWxDoc::Save()
{
    // A cell still being edited and a typed row go into the model first.
    if (!ViewHost().CanCloseActiveTable(this)) return false;
    if (m_pDoc->NeedsSaveAs()) return SaveAs();
    if (!m_pDoc->Save()) return false;
    wxDocument::Modify(false);
    SetDocumentSaved(true);
    return true;
}

bool CXebWxDoc::SaveAs()
{
    if (!ViewHost().CanCloseActiveTable(this)) return false;
    // The document's filter names the form it has now first; the dialog needs no
    // closing separator.
    wxString filter = wxString::FromUTF8(m_pDoc->SaveAsFilter());
    if (filter.EndsWith("|")) filter.RemoveLast();
    // A model read in part is offered another name than its file's. The program asks its
    // own question before it replaces a file (No on Enter): the toolkit's would have
    // Replace there.
    wxFileName proposed(wxString::FromUTF8(m_pDoc->SaveAsProposedPath()));
    wxFileDialog dlg(wxTheApp->GetTopWindow(), "Save As", proposed.GetPath(),
                     proposed.GetFullName(), filter, wxFD_SAVE);
    if (dlg.ShowModal() != wxID_OK) return false;
    const bool jsonFirst = filter.StartsWith("Json");
    return SaveAsPath(dlg.GetPath(), (dlg.GetFilterIndex() == 1) == jsonFirst);
}

bool CXebWxDoc::SaveAsPath(const wxString& chosenPath, bool xbwChosen)
{
    wxFileName chosen(chosenPath);
    if (chosen.GetName().empty() || !chosen.IsAbsolute()) return false;
    // The extension follows the chosen type when the name has none of the two.
    const wxString ext = chosen.GetExt().Lower();
    if (ext != "xbw" && ext != "json")
        chosen.SetFullName(chosen.GetFullName() + (xbwChosen ? ".xbw" : ".json"));
    const wxString path = chosen.GetFullPath();
    if (!m_pDoc->ConfirmSaveAsTarget(path.utf8_string())) return false;
    if (!m_pDoc->OnFileSaveAs(path.utf8_string())) return false;
    SetTitle(chosen.GetFullName());
    SetFilename(path, true);
    wxDocument::Modify(false);
    SetDocumentSaved(true);
    if (wxFileHistory* h = GetDocumentManager() ? GetDocumentManager()->GetFileHistory() : nullptr)
        h->AddFileToHistory(path);
    return true;
}

bool CXebWxDoc::SendTo()
{
    if (!m_pDoc->OnFileSendTo()) return false;
    const std::string path = m_pDoc->GetPathName();
    // An argument list, never a command line for a shell.
    const char* argv[] = {"xdg-email", "--attach", path.c_str(), nullptr};
    if (wxExecute(argv, wxEXEC_ASYNC) > 0) return true;
    wxGetApp().Message("The mail program could not be started to send " + path, wxICON_ERROR);
    return false;
}

bool CXebWxDoc::OnCloseDocument()
{
    wxGetApp().ForgetDocumentInPanes(this);
    // A shared model stays open for its other owner.
    if (!SharesModel()) m_pDoc->OnCloseDocument();
    return wxDocument::OnCloseDocument();
}

bool CXebWxDoc::OnSaveModified()
{
    if (m_bClosingWithoutAsking) return true;
    if (!ViewHost().CanCloseActiveTable(this)) return false;
    return wxDocument::OnSaveModified();
}

bool CXebWxDoc::IsModified() const
{
    return m_pDoc->IsModified();
}

void CXebWxDoc::Modify(bool modified)
{
    if (m_bInModify) return;
    m_bInModify = true;
    m_pDoc->SetModifiedFlag(modified);
    wxDocument::Modify(modified);
    m_bInModify = false;
}

void CXebWxDoc::UpdateAllViewsHint(wxView* sender, long hint, const void* object)
{
    CUpdateHint h(hint, object);
    UpdateAllViews(sender, &h);
    wxGetApp().NotifyPropertyPanes(this, hint);
}

MessageAnswer CXebWxDoc::ShowMessage(const std::string& text, MessageButtons buttons,
                                     MessageIcon icon, MessageAnswer defaultAnswer)
{
    long style = buttons == MessageButtons::OkCancel || buttons == MessageButtons::RetryCancel
                     ? (wxOK | wxCANCEL)
                 : buttons == MessageButtons::YesNo ? wxYES_NO
                                                    : wxOK;
    // The document's default answer is the button Enter presses (the toolkit would
    // make it Yes or OK): a question that may destroy something keeps it on Enter.
    if (buttons == MessageButtons::YesNo && defaultAnswer == MessageAnswer::No)
        style |= wxNO_DEFAULT;
    if ((style & wxCANCEL) && defaultAnswer == MessageAnswer::Cancel) style |= wxCANCEL_DEFAULT;
    style |= icon == MessageIcon::Error      ? wxICON_ERROR
             : icon == MessageIcon::Warning  ? wxICON_WARNING
             : icon == MessageIcon::Question ? wxICON_QUESTION
                                             : wxICON_INFORMATION;
    std::string shown = text;
    if (m_pReasons && icon == MessageIcon::Error && !m_pReasons->str().empty())
    {
        // The reader's own words, once: the first reason it gave.
        std::string reason = m_pReasons->str();
        reason = reason.substr(0, reason.find('\n'));
        shown += "\n\n" + reason;
    }
    wxMessageDialog box(wxTheApp->GetTopWindow(), wxString::FromUTF8(shown), "Xeb", style);
    if (buttons == MessageButtons::RetryCancel) box.SetOKCancelLabels("&Retry", "Cancel");
    switch (box.ShowModal())
    {
    case wxID_YES:
        return MessageAnswer::Yes;
    case wxID_NO:
        return MessageAnswer::No;
    case wxID_CANCEL:
        // Escape (or the window closed) on a question without Cancel is No.
        return buttons == MessageButtons::YesNo ? MessageAnswer::No : MessageAnswer::Cancel;
    default:
        return buttons == MessageButtons::RetryCancel ? MessageAnswer::Retry : MessageAnswer::Ok;
    }
}

void CXebWxDoc::LogMessage(const std::string& text)
{
    wxGetApp().Message(text);
}

void CXebWxDoc::UpdateAllViewsAndPanes(const void* sender, long hint, const void* object)
{
    wxView* from = nullptr;
    for (wxView* v : GetViewsVector())
        if (v == sender) from = v;
    UpdateAllViewsHint(from, hint, object);
}

void CXebWxDoc::RefreshInputExplorerItem(int code)
{
    if (auto* frame = dynamic_cast<CMainFrame*>(wxTheApp->GetTopWindow()))
        frame->RefreshExplorerItem(this, false, code);
}

void CXebWxDoc::RefreshOutputExplorer(int code)
{
    if (auto* frame = dynamic_cast<CMainFrame*>(wxTheApp->GetTopWindow()))
        frame->RefreshExplorerItem(this, true, code);
}

void CXebWxDoc::RefreshMainWindow()
{
    if (wxWindow* w = wxTheApp->GetTopWindow()) w->Refresh();
}

void CXebWxDoc::ShowStatus(const std::string& text)
{
    if (auto* frame = dynamic_cast<wxFrame*>(wxTheApp->GetTopWindow()))
        if (frame->GetStatusBar()) frame->SetStatusText(wxString::FromUTF8(text), 0);
}

void CXebWxDoc::UpdateViewTitles(const std::string& fileName)
{
    SetTitle(wxString::FromUTF8(fileName));
    OnChangeFilename(true);
    UpdateAllViews();
}

void CXebWxDoc::SetDocumentTitle(const std::string& title)
{
    SetTitle(wxString::FromUTF8(title));
}

void CXebWxDoc::DocumentPathChanged(const std::string& path)
{
    if (wxFileHistory* h = GetDocumentManager() ? GetDocumentManager()->GetFileHistory() : nullptr)
        h->AddFileToHistory(wxString::FromUTF8(path));
}

void CXebWxDoc::ModifiedChanged(bool modified)
{
    if (m_bInModify) return;
    m_bInModify = true;
    wxDocument::Modify(modified);
    m_bInModify = false;
}

void CXebWxDoc::LogUsageEvent(const std::string& name)
{
    wxGetApp().LogUsageEvent(name);
}

std::optional<CNewModelAnswers> CXebWxDoc::RunNewModelWizard(Vexal::Data::CUnit& modelUnits)
{
    return Forms::RunNewModelWizard(wxTheApp->GetTopWindow(), m_pDoc->m_model, modelUnits);
}

CXebDocTemplate::CXebDocTemplate(wxDocManager* manager, int number, int resourceId,
                                 const wxString& caption, ViewFactory factory, bool visible)
    : wxDocTemplate(manager, "Xeb Files (*.xbw;*.json;*.xbt)", "*.xbw;*.json;*.xbt", "", "xbw",
                    "Xeb Document", caption, wxCLASSINFO(CXebWxDoc), nullptr,
                    visible ? wxTEMPLATE_VISIBLE : wxTEMPLATE_INVISIBLE),
      m_nNumber(number), m_nResourceId(resourceId), m_sCaption(caption),
      m_factory(std::move(factory))
{
}

bool CXebDocTemplate::FileMatchesTemplate(const wxString&)
{
    // Every file is the program's to read: the document reads a ".json" file (in any
    // letter case) as JSON and any other as text, as the batch tool and automation do.
    // So every way of opening (File Open, the command line, a recent file, a second
    // instance, a dropped file) reaches the document, and the file joins the recent files.
    return true;
}

wxDocument* CXebDocTemplate::DoCreateDocument()
{
    return new CXebWxDoc;
}

wxView* CXebDocTemplate::DoCreateView()
{
    return m_factory ? m_factory() : nullptr;
}

wxView* CXebDocTemplate::OpenView(wxDocument* doc)
{
    for (wxList::compatibility_iterator n = doc->GetViews().GetFirst(); n; n = n->GetNext())
    {
        auto* v = static_cast<wxView*>(n->GetData());
        // A view on its way out (its frame closed, not yet destroyed) is not reused.
        if (v->GetFrame() && v->GetFrame()->IsBeingDeleted()) continue;
        if (v->GetDocumentManager() && v->GetViewName() == m_sCaption)
        {
            if (auto* f = v->GetFrame())
                if (auto* cf = dynamic_cast<wxAuiMDIChildFrame*>(f)) cf->Activate();
            return v;
        }
    }
    wxView* v = CreateView(doc, wxDOC_NEW);
    if (!v) return nullptr;
    v->SetViewName(m_sCaption);
    // Its tab came up active before the view could hear of it: the main window's
    // commands (Edit Copy among them) go to the view just opened.
    v->Activate(true);
    return v;
}

} // namespace Xeb
