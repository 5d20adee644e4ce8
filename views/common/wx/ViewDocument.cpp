#include "views/common/wx/ViewDocument.h"

#include <wx/app.h>

namespace Xeb
{

namespace
{
class CNoViewHost : public IViewHost
{
public:
    void ShowHelp(int) override {}
    wxView* OpenView(wxDocument*, int) override { return nullptr; }
    wxView* FindView(wxDocument*, int) override { return nullptr; }
    wxView* FindViewByTitle(wxDocument*, const wxString&) override { return nullptr; }
    bool CloseView(wxDocument*, const wxString&) override { return false; }
    wxView* ReopenView(wxDocument*, int) override { return nullptr; }
    bool CanCloseActiveTable(wxDocument*) override { return true; }
};

CNoViewHost s_noHost;
IViewHost* s_host = &s_noHost;
} // namespace

IViewHost& ViewHost()
{
    return *s_host;
}

void SetViewHost(IViewHost* host)
{
    s_host = host ? host : &s_noHost;
}

CViewDocument* ViewDocumentOf(wxView* view)
{
    return view ? dynamic_cast<CViewDocument*>(view->GetDocument()) : nullptr;
}

CXebChildFrame* MakeChildFrame(wxDocument* doc, wxView* view, const wxString& caption)
{
    auto* parent = wxDynamicCast(wxTheApp->GetTopWindow(), wxAuiMDIParentFrame);
    if (!parent) return nullptr;
    wxString title = doc->GetUserReadableName() + " : " + caption;
    return new CXebChildFrame(doc, view, parent, wxID_ANY, title);
}

bool CloseViewOfDocument(wxView& view, bool deleteWindow)
{
    wxDocument* doc = view.GetDocument();
    if (doc && doc->GetViewsVector().size() <= 1 && !view.wxView::OnClose(deleteWindow))
        return false;
    view.Activate(false);
    return true;
}

} // namespace Xeb
