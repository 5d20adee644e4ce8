#include "app/gui/HelpBook.h"

#include "app/core/HelpContexts.h"
#include "app/gui/XebApp.h"
#include "views/common/wx/PreviewWindow.h"

#include <wx/app.h>
#include <wx/cshelp.h>
#include <wx/display.h>
#include <wx/eventfilter.h>
#include <wx/html/helpctrl.h>
#include <wx/html/helpfrm.h>
#include <wx/html/helpwnd.h>
#include <wx/html/htmlwin.h>
#include <wx/stdpaths.h>
#include <wx/treectrl.h>
#include <wx/window.h>

#include <algorithm>
#include <filesystem>
#include <memory>

namespace Xeb
{

namespace
{
// The viewers' controllers alive (LiveHelpControllers).
int g_nLiveControllers = 0;

// Reaches the html window's own seek of an anchor.
struct CAnchorSeek : wxHtmlWindow
{
    static void Seek(wxHtmlWindow& html, const wxString& anchor)
    {
        (html.*(&CAnchorSeek::ScrollToAnchor))(anchor);
    }
};

// The toolkit seeks a page's anchor as it loads the page, and a help window that has just
// been made is laid out at its real size only afterwards, which moved the section away
// from the top (the first F1 showed the top of the page). Until the user scrolls, clicks
// or types in the page, each new size of a new window brings the section back.
void KeepAnchorWhileLaidOut(wxHtmlWindow& html)
{
    auto seeking = std::make_shared<bool>(true);
    html.Bind(wxEVT_SIZE,
              [&html, seeking](wxSizeEvent& e)
              {
                  e.Skip(); // the page is laid out at the new size first
                  if (!*seeking) return;
                  html.CallAfter(
                      [&html]
                      {
                          const wxString anchor = html.GetOpenedAnchor();
                          if (!anchor.empty()) CAnchorSeek::Seek(html, anchor);
                      });
              });
    auto userActs = [seeking](auto& e)
    {
        *seeking = false;
        e.Skip();
    };
    for (const auto& type : {wxEVT_LEFT_DOWN, wxEVT_RIGHT_DOWN, wxEVT_MOUSEWHEEL})
        html.Bind(type, [userActs](wxMouseEvent& e) { userActs(e); });
    html.Bind(wxEVT_KEY_DOWN, [userActs](wxKeyEvent& e) { userActs(e); });
}

void ExpandTrees(wxWindow* w)
{
    if (auto* tree = dynamic_cast<wxTreeCtrl*>(w))
        if (tree->GetRootItem().IsOk()) tree->ExpandAll();
    for (wxWindow* child : w->GetChildren())
        ExpandTrees(child);
}

// Shown over a modal dialog, the help window takes the keyboard and mouse by a grab that
// runs a loop of its own until the grab ends (AddGrab). A window closed inside that loop
// (Escape, its close button) must not be destroyed there: the toolkit would let go of its
// grab on a window already gone as the loop returns. Closed while grabbed, it hides, ends
// the grab, and is destroyed once the loop has returned.
class CHelpFrame : public wxHtmlHelpFrame
{
public:
    using wxHtmlHelpFrame::wxHtmlHelpFrame;

    void AddGrab() override
    {
        if (m_bInGrab) return;
        m_bInGrab = true;
        wxHtmlHelpFrame::AddGrab();
        m_bInGrab = false;
        if (m_bDestroyAfterGrab) wxHtmlHelpFrame::Destroy();
    }

    bool Destroy() override
    {
        if (!m_bInGrab) return wxHtmlHelpFrame::Destroy();
        m_bDestroyAfterGrab = true;
        Hide();
        RemoveGrab();
        return true;
    }

private:
    bool m_bInGrab = false;
    bool m_bDestroyAfterGrab = false;
};

// The help window opens at most of the main window's size (at least a readable one,
// inside the screen), with its contents tree open; the program centres it on the main
// window as it shows.
class CHelpController : public wxHtmlHelpController
{
public:
    CHelpController() : wxHtmlHelpController(wxHF_DEFAULT_STYLE) { ++g_nLiveControllers; }
    ~CHelpController() override { --g_nLiveControllers; }

protected:
    wxHtmlHelpFrame* CreateHelpFrame(wxHtmlHelpData* data) override
    {
        // As the toolkit's own, but a frame that survives being closed while grabbed.
        auto* help = new CHelpFrame(data);
        help->SetController(this);
        help->SetTitleFormat(m_titleFormat);
        help->Create(m_parentWindow, wxID_ANY, wxEmptyString, m_FrameStyle, m_Config, m_ConfigRoot);
        help->SetShouldPreventAppExit(m_shouldPreventAppExit);
        m_helpFrame = help;
        wxWindow* main = wxTheApp ? wxTheApp->GetTopWindow() : nullptr;
        const int display = wxDisplay::GetFromWindow(main ? main : help);
        const wxRect area =
            wxDisplay(display == wxNOT_FOUND ? 0u : static_cast<unsigned>(display)).GetClientArea();
        const wxSize over = main && main->IsShown() ? main->GetSize() : area.GetSize();
        help->SetSize(std::min(area.width, std::max(900, over.x * 3 / 4)),
                      std::min(area.height, std::max(640, over.y * 3 / 4)));
        // Made ready before it shows: shown over a modal dialog, the viewer runs a modal
        // loop of its own until it closes, so nothing after showing it runs before then.
        // The contents tree open (again once the page is shown, whose item the viewer
        // then chooses), Escape closes the window, the page's section kept in view.
        ExpandTrees(help);
        help->CallAfter([help] { ExpandTrees(help); });
        CloseOnEscape(*help);
        if (wxHtmlHelpWindow* w = help->GetHelpWindow())
            if (wxHtmlWindow* html = w->GetHtmlWindow()) KeepAnchorWhileLaidOut(*html);
        return help;
    }
};

// A viewer's window reads the controller's book while it lives and tells the controller of
// its end as it goes; a window that is destroyed (not closed) goes at the next idle time,
// so its controller goes with it: the frame holds it, and lets it go after its children.
class CControllerHolder : public wxClientData
{
public:
    explicit CControllerHolder(std::unique_ptr<wxHtmlHelpController> controller)
        : m_pController(std::move(controller))
    {
    }

private:
    std::unique_ptr<wxHtmlHelpController> m_pController;
};

} // namespace

CHelpBook::CHelpBook() = default;
CHelpBook::~CHelpBook() = default;

int LiveHelpControllers()
{
    return g_nLiveControllers;
}

CHelpBook& HelpBook()
{
    static CHelpBook book;
    return book;
}

void CHelpBook::SetFolder(const std::string& folder)
{
    Close();
    m_sFolder = folder;
}

bool CHelpBook::Load()
{
    if (m_bLoaded) return true;
    if (m_sFolder.empty())
        m_sFolder = HelpBookFolder(wxStandardPaths::Get().GetExecutablePath().utf8_string());
    const std::filesystem::path project = std::filesystem::path(m_sFolder) / kHelpProjectFile;
    std::error_code ec;
    if (m_sFolder.empty() || !std::filesystem::is_regular_file(project, ec))
    {
        wxGetApp().Message("The help book was not found. In a normal installation it is in "
                           "share/xeb/help beside the program's folder.",
                           wxICON_ERROR);
        return false;
    }
    m_pController = std::make_unique<CHelpController>();
    if (!m_pController->AddBook(wxFileName(wxString::FromUTF8(project.string())), false))
    {
        m_pController.reset();
        wxGetApp().Message("The help book " + project.string() + " could not be read.",
                           wxICON_ERROR);
        return false;
    }
    m_bLoaded = true;
    return true;
}

bool CHelpBook::ShowPage(const std::string& page)
{
    if (!Load()) return false;
    // Over a modal dialog the viewer takes the keyboard in front of it until it is closed.
    return m_pController->Display(wxString::FromUTF8(page));
}

bool CHelpBook::ShowContext(HelpContext helpContext)
{
    return ShowPage(HelpPageFor(helpContext));
}

bool CHelpBook::ShowContents()
{
    return ShowPage(kHelpContentsPage);
}

bool CHelpBook::ShowReleaseNotes()
{
    if (m_sFolder.empty())
        m_sFolder = HelpBookFolder(wxStandardPaths::Get().GetExecutablePath().utf8_string());
    const auto notes = std::filesystem::path(m_sFolder) / kReleaseNotesPage;
    std::error_code ec;
    if (m_sFolder.empty() || !std::filesystem::is_regular_file(notes, ec))
    {
        wxGetApp().Message("Unable to open the Release Notes\n\nIn a normal installation of Xeb "
                           "these should be in:\n\n" +
                               (m_sFolder.empty() ? std::string("share/xeb/help") : m_sFolder) +
                               "/" + kReleaseNotesPage,
                           wxICON_ERROR);
        return false;
    }
    return ShowPage(kReleaseNotesPage);
}

void CHelpBook::Close()
{
    if (m_pController)
    {
        if (wxWindow* frame = m_pController->GetFrame())
        {
            frame->SetClientObject(new CControllerHolder(std::move(m_pController)));
            frame->Destroy();
        }
        m_pController.reset();
    }
    m_bLoaded = false;
}

namespace
{
// F1: a help request on the focused window, passed up to its parents until one answers.
class CHelpKeyFilter : public wxEventFilter
{
public:
    int FilterEvent(wxEvent& event) override
    {
        if (event.GetEventType() != wxEVT_KEY_DOWN) return Event_Skip;
        auto& key = static_cast<wxKeyEvent&>(event);
        if (key.GetKeyCode() != WXK_F1 || key.HasAnyModifiers()) return Event_Skip;
        // The key goes to the focused window: that is where help is asked for.
        auto* window = dynamic_cast<wxWindow*>(event.GetEventObject());
        if (!window) window = wxWindow::FindFocus();
        if (!window) return Event_Skip;
        wxHelpEvent help(wxEVT_HELP, window->GetId(), wxDefaultPosition,
                         wxHelpEvent::Origin_Keyboard);
        help.SetEventObject(window);
        if (!window->GetEventHandler()->ProcessEvent(help)) HelpBook().ShowContents();
        return Event_Processed;
    }
};
std::unique_ptr<CHelpKeyFilter> s_filter;
} // namespace

void InstallHelpKey()
{
    if (s_filter) return;
    s_filter = std::make_unique<CHelpKeyFilter>();
    wxEvtHandler::AddFilter(s_filter.get());
}

void RemoveHelpKey()
{
    if (!s_filter) return;
    wxEvtHandler::RemoveFilter(s_filter.get());
    s_filter.reset();
}

} // namespace Xeb
