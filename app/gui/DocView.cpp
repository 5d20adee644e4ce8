#include "app/gui/DocView.h"

#include "app/gui/XebApp.h"

#include <wx/msgdlg.h>
#include <wx/sizer.h>
#include <wx/stattext.h>

namespace Xeb
{

wxIMPLEMENT_DYNAMIC_CLASS(CXebWxDoc, wxDocument);

CXebWxDoc::CXebWxDoc() : m_pDoc(std::make_unique<CXebDoc>(wxGetApp().m_docContext, *this)) {}

CXebWxDoc::~CXebWxDoc() = default;

bool CXebWxDoc::OnNewDocument()
{
    if (!wxDocument::OnNewDocument()) return false;
    return m_pDoc->OnNewDocument();
}

bool CXebWxDoc::OnOpenDocument(const wxString& filename)
{
    if (!m_pDoc->OnOpenDocument(filename.utf8_string())) return false;
    SetFilename(filename, true);
    wxDocument::Modify(m_pDoc->IsModified());
    UpdateAllViews();
    return true;
}

bool CXebWxDoc::OnSaveDocument(const wxString& filename)
{
    if (filename.empty()) return false;
    if (!m_pDoc->OnSaveDocument(filename.utf8_string())) return false;
    wxDocument::Modify(false);
    SetFilename(filename);
    SetDocumentSaved(true);
    return true;
}

bool CXebWxDoc::OnCloseDocument()
{
    m_pDoc->OnCloseDocument();
    return wxDocument::OnCloseDocument();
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
}

MessageAnswer CXebWxDoc::ShowMessage(const std::string& text, MessageButtons buttons,
                                     MessageIcon icon)
{
    long style = buttons == MessageButtons::OkCancel ? (wxOK | wxCANCEL)
                 : buttons == MessageButtons::YesNo  ? wxYES_NO
                                                     : wxOK;
    style |= icon == MessageIcon::Error      ? wxICON_ERROR
             : icon == MessageIcon::Warning  ? wxICON_WARNING
             : icon == MessageIcon::Question ? wxICON_QUESTION
                                             : wxICON_INFORMATION;
    switch (wxMessageBox(wxString::FromUTF8(text), "Xeb", style, wxTheApp->GetTopWindow()))
    {
    case wxYES:
        return MessageAnswer::Yes;
    case wxNO:
        return MessageAnswer::No;
    case wxCANCEL:
        return MessageAnswer::Cancel;
    default:
        return MessageAnswer::Ok;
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
    wxGetApp().RefreshExplorers(this);
}

void CXebWxDoc::RefreshOutputExplorer(int code)
{
    wxGetApp().RefreshExplorers(this);
}

void CXebWxDoc::RefreshMainWindow()
{
    if (wxWindow* w = wxTheApp->GetTopWindow()) w->Refresh();
}

void CXebWxDoc::UpdateViewTitles(const std::string& fileName)
{
    SetTitle(wxString::FromUTF8(fileName));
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

std::optional<CNewModelAnswers> CXebWxDoc::RunNewModelWizard(Vexal::Data::CUnit&)
{
    // The wizard comes with the input views.
    return std::nullopt;
}

CXebDocTemplate::CXebDocTemplate(wxDocManager* manager, int number, int resourceId,
                                 const wxString& caption, ViewFactory factory, bool visible)
    : wxDocTemplate(manager, "Xeb Files (*.xbw)", "*.xbw", "", "xbw", "Xeb Document", caption,
                    wxCLASSINFO(CXebWxDoc), nullptr,
                    visible ? wxTEMPLATE_VISIBLE : wxTEMPLATE_INVISIBLE),
      m_nNumber(number), m_nResourceId(resourceId), m_sCaption(caption),
      m_factory(std::move(factory))
{
}

wxDocument* CXebDocTemplate::DoCreateDocument()
{
    return new CXebWxDoc;
}

wxView* CXebDocTemplate::DoCreateView()
{
    return m_factory ? m_factory() : new CPlaceholderView(m_sCaption);
}

wxView* CXebDocTemplate::OpenView(wxDocument* doc)
{
    for (wxList::compatibility_iterator n = doc->GetViews().GetFirst(); n; n = n->GetNext())
    {
        auto* v = static_cast<wxView*>(n->GetData());
        if (v->GetDocumentManager() && v->GetViewName() == m_sCaption)
        {
            if (auto* f = v->GetFrame())
                if (auto* cf = dynamic_cast<wxAuiMDIChildFrame*>(f)) cf->Activate();
            return v;
        }
    }
    wxView* v = CreateView(doc, wxDOC_NEW);
    if (v) v->SetViewName(m_sCaption);
    return v;
}

bool CPlaceholderView::OnCreate(wxDocument* doc, long)
{
    if (m_sCaption.empty())
        if (auto* t = dynamic_cast<CXebDocTemplate*>(doc->GetDocumentTemplate()))
            m_sCaption = t->Caption();
    CXebChildFrame* frame = MakeChildFrame(doc, this, m_sCaption);
    if (!frame) return false;
    SetFrame(frame);
    auto* sizer = new wxBoxSizer(wxVERTICAL);
    auto* text = new wxStaticText(frame, wxID_ANY,
                                  "\"" + m_sCaption + "\" is not built yet in this version.");
    text->SetName("placeholder");
    sizer->Add(text, 0, wxALL, 12);
    frame->SetSizer(sizer);
    frame->Show();
    return true;
}

void CPlaceholderView::OnUpdate(wxView*, wxObject* hint)
{
    if (auto* h = dynamic_cast<CUpdateHint*>(hint)) m_nLastHint = h->m_nHint;
}

bool CPlaceholderView::OnClose(bool deleteWindow)
{
    return CloseViewOfDocument(*this, deleteWindow);
}

} // namespace Xeb
