#pragma once
// The document/view glue every view widget uses, without knowing the desktop program:
// update hints, the child frame of a view, the wx document over one model, and the
// services a view asks of the program that hosts it (help, opening and finding views).

#include "document/XebDoc.h"
#include "views/common/ViewKinds.h"

#include <wx/defs.h>

#include <wx/aui/tabmdi.h>
#include <wx/docview.h>

#include <array>
#include <functional>
#include <map>
#include <string>

namespace Xeb
{

// An update hint passed to the views: the integer hint and an optional object.
class CUpdateHint : public wxObject
{
public:
    CUpdateHint(long hint, const void* object = nullptr) : m_nHint(hint), m_pObject(object) {}
    long m_nHint;
    const void* m_pObject;
};

// The frame of a view: a tab of the main window. The tab is a top-level window to the
// toolkit's classes but its widget is a plain child widget, not a GTK window: realising it
// must not run the top-level window's handling (which casts the widget to a window and
// warns). MakeChildFrame covers the realisation inside the toolkit's own constructor.
class CXebChildFrame : public wxDocChildFrameAny<wxAuiMDIChildFrame, wxAuiMDIParentFrame>
{
public:
    using wxDocChildFrameAny<wxAuiMDIChildFrame, wxAuiMDIParentFrame>::wxDocChildFrameAny;
#ifdef __WXGTK__
    void GTKHandleRealized() override
    {
        wxWindow::GTKHandleRealized();
    }
#endif
    // The toolkit's document classes caption a view's frame with the document's name
    // alone, "*" added while it is modified (after a save, say): the tab keeps
    // "<document> : <view>", the main window's title carries the mark.
    void SetTitle(const wxString& title) override;
};

// The wx document over one model as the views see it; the desktop program's document
// class implements it.
class CViewDocument : public wxDocument, public IDocumentHost
{
public:
    virtual CXebDoc& Doc() = 0;
    Vexal::Data::XebData& Model() { return Doc().m_model; }
    // Every view but sender gets the hint, then the docking panes.
    virtual void UpdateAllViewsHint(wxView* sender, long hint, const void* object = nullptr) = 0;
    virtual bool AnalysisRunning() const = 0;
    // What each kind of view chose last (by the view's name) while the document is open:
    // a view opened again starts with it.
    std::map<std::string, std::string> m_viewChoices;
};

// The document of a view, or null when it has none of ours.
CViewDocument* ViewDocumentOf(wxView* view);

// Whether path may not be the target of an export of view's: the file of an open model (of
// any window or instance) under any spelling, its working copy or backup. reason then says
// why. Every export of the desktop asks here before it writes.
bool RefusedAsExportTarget(wxView* view, const std::string& path, std::string& reason);

// A view that may hold a row typed but not yet stored (the grid tables).
class IPendingRow
{
public:
    virtual ~IPendingRow() = default;
    // Stores the pending row; false when it could not be stored and the user chose to
    // stay on it (nothing may leave the view then).
    virtual bool CommitPendingRow() = 0;
};

// A view with a window of its own for the keyboard (a table's grid, the report's page, a
// plot's canvas): the view takes the keyboard there when it is opened or brought to the
// front, and F6 gives it there.
class IKeyboardView
{
public:
    virtual ~IKeyboardView() = default;
    virtual wxWindow* KeyboardWindow() const = 0;
};

// The window of view that takes its keyboard: the view's own keyboard window, else its
// frame; null without a frame.
wxWindow* KeyboardWindowOf(wxView* view);

// Gives window the keyboard once the toolkit has finished the activation under way,
// unless a shown window outside it that uses keys has it (an explorer, a pane): typing and
// paging then act in the view at once.
void TakeKeyboardSoon(wxWindow* window);

// What a view asks of the program that hosts it.
class IViewHost
{
public:
    virtual ~IViewHost() = default;
    // Shows the help page of a help context (the program's help context numbers).
    virtual void ShowHelp(HelpContext helpContext) = 0;
    // The open view of kind tpl for doc, brought forward; else a new one (null when it
    // could not be made).
    virtual wxView* OpenView(wxDocument* doc, int tpl) = 0;
    // The open view of kind tpl for doc, or null.
    virtual wxView* FindView(wxDocument* doc, int tpl) = 0;
    // The open view of doc whose title is title ("Node Levels") or whose caption is
    // title ("<document> : Node Levels"); null when none.
    virtual wxView* FindViewByTitle(wxDocument* doc, const wxString& title) = 0;
    // Closes the open view of doc with that title (as FindViewByTitle); false when none
    // was open or it refused to close.
    virtual bool CloseView(wxDocument* doc, const wxString& title) = 0;
    // Closes the open view of kind tpl for doc, if any, and opens it anew.
    virtual wxView* ReopenView(wxDocument* doc, int tpl) = 0;
    // Stores the pending rows of doc's tables before a save, an analysis, a close or an
    // export; false when one could not be stored and the action must stop.
    virtual bool CanCloseActiveTable(wxDocument* doc) = 0;
    // The plots' colour table changed: keep it for the next run.
    virtual void KeepPlotColours(const std::array<unsigned, 9>& /*lines*/,
                                 const std::array<unsigned, 9>& /*brushes*/)
    {
    }
    // What a kind of view (by its name) chose last in any document, kept from one run
    // to the next; empty when nothing was kept.
    virtual std::string SavedViewChoices(const std::string& /*view*/) { return {}; }
    virtual void KeepViewChoices(const std::string& /*view*/, const std::string& /*choices*/) {}
};

// A host that does nothing (views find nothing open, and nothing is pending); tests
// derive their spies from it.
class CNoViewHost : public IViewHost
{
public:
    void ShowHelp(HelpContext) override {}
    wxView* OpenView(wxDocument*, int) override { return nullptr; }
    wxView* FindView(wxDocument*, int) override { return nullptr; }
    wxView* FindViewByTitle(wxDocument*, const wxString&) override { return nullptr; }
    bool CloseView(wxDocument*, const wxString&) override { return false; }
    wxView* ReopenView(wxDocument*, int) override { return nullptr; }
    bool CanCloseActiveTable(wxDocument*) override { return true; }
};

// The host of the running program; a host that does nothing until the program sets one.
IViewHost& ViewHost();
void SetViewHost(IViewHost* host);

// Closing one view of several leaves the document open; the last view closes it (and
// asks to save it). False when the document refused.
bool CloseViewOfDocument(wxView& view, bool deleteWindow);

// Puts text on the clipboard (Edit Copy of the text views).
void PutTextOnClipboard(const wxString& text);

// The child frame of a view, captioned "<document> : <caption>".
CXebChildFrame* MakeChildFrame(wxDocument* doc, wxView* view, const wxString& caption);

} // namespace Xeb
