#include "views/common/wx/ViewDocument.h"
#include "document/WorkingFiles.h"

#include <wx/app.h>
#include <wx/aui/auibook.h>
#include <wx/clipbrd.h>
#include <wx/weakref.h>

#include <string>

namespace Xeb
{

namespace
{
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

bool RefusedAsExportTarget(wxView* view, const std::string& path, std::string& reason)
{
    CViewDocument* doc = ViewDocumentOf(view);
    if (!IsOpenDocumentFile(path,
                            doc ? doc->Doc().Context().workingFolder : DefaultWorkingFolder()))
        return false;
    reason = OpenDocumentFileRefusal(path);
    return true;
}

#ifdef __WXGTK__
extern "C"
{
    using GLogFunc = void (*)(const char*, int, const char*, void*);
    unsigned g_log_set_handler(const char*, int, GLogFunc, void*);
    void g_log_remove_handler(const char*, unsigned);
    void g_log_default_handler(const char*, int, const char*, void*);
}

namespace
{
// While a tab is made: its widget is realised inside the toolkit's constructor, before
// CXebChildFrame can take over, and the top-level handling then warns that the widget is
// no window. Those two messages are dropped; every other goes on as usual.
class CTabCreationLog
{
public:
    CTabCreationLog()
        : m_gobject(g_log_set_handler("GLib-GObject", kLevels, &Filter, nullptr)),
          m_gtk(g_log_set_handler("Gtk", kLevels, &Filter, nullptr))
    {
    }
    ~CTabCreationLog()
    {
        g_log_remove_handler("GLib-GObject", m_gobject);
        g_log_remove_handler("Gtk", m_gtk);
    }
    CTabCreationLog(const CTabCreationLog&) = delete;
    CTabCreationLog& operator=(const CTabCreationLog&) = delete;

private:
    static constexpr int kLevels = (1 << 3) | (1 << 4); // critical, warning
    static void Filter(const char* domain, int level, const char* message, void*)
    {
        const std::string text = message ? message : "";
        if (text.find("from 'wxPizza' to 'GtkWindow'") != std::string::npos ||
            text.find("gtk_window_get_has_resize_grip") != std::string::npos)
            return;
        g_log_default_handler(domain, level, message, nullptr);
    }
    unsigned m_gobject, m_gtk;
};
} // namespace
#endif

void CXebChildFrame::SetTitle(const wxString& title)
{
    const wxView* view = GetView();
    const wxDocument* doc = GetDocument();
    if (view && doc && !view->GetViewName().empty())
    {
        const wxString name = doc->GetUserReadableName();
        if (title == name || title == name + "*")
        {
            wxDocChildFrameAny::SetTitle(name + " : " + view->GetViewName());
            return;
        }
    }
    wxDocChildFrameAny::SetTitle(title);
}

CXebChildFrame* MakeChildFrame(wxDocument* doc, wxView* view, const wxString& caption)
{
    auto* parent = wxDynamicCast(wxTheApp->GetTopWindow(), wxAuiMDIParentFrame);
    if (!parent) return nullptr;
    wxString title = doc->GetUserReadableName() + " : " + caption;
#ifdef __WXGTK__
    CTabCreationLog quiet;
#endif
    return new CXebChildFrame(doc, view, parent, wxID_ANY, title);
}

wxWindow* KeyboardWindowOf(wxView* view)
{
    if (!view) return nullptr;
    if (auto* own = dynamic_cast<IKeyboardView*>(view))
        if (wxWindow* w = own->KeyboardWindow()) return w;
    return view->GetFrame();
}

void TakeKeyboardSoon(wxWindow* window)
{
    if (!window || !wxTheApp) return;
    wxWeakRef<wxWindow> target = window;
    wxTheApp->CallAfter(
        [target]
        {
            if (!target || target->IsBeingDeleted() || !target->IsShownOnScreen()) return;
            wxWindow* focus = wxWindow::FindFocus();
            if (focus == target) return;
            // The keyboard is idle when nothing shown has it, when a tab bar or the main
            // window has it, or a window around the target (its frame).
            bool idle = !focus || !focus->IsShownOnScreen() || dynamic_cast<wxAuiTabCtrl*>(focus) ||
                        focus == wxGetTopLevelParent(target);
            for (wxWindow* w = target->GetParent(); w && !idle; w = w->GetParent())
                idle = w == focus;
            if (idle) target->SetFocus();
        });
}

void PutTextOnClipboard(const wxString& text)
{
    if (text.empty() || !wxTheClipboard->Open()) return;
    wxTheClipboard->SetData(new wxTextDataObject(text));
    wxTheClipboard->Close();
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
