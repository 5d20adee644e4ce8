#include "app/gui/SplashWindow.h"

#include "app/gui/OwnIcons.h"

#include <wx/app.h>
#include <wx/eventfilter.h>
#include <wx/panel.h>
#include <wx/sizer.h>
#include <wx/statbmp.h>
#include <wx/stattext.h>

namespace Xeb
{

namespace
{
CSplashWindow* s_current = nullptr;

// The first key or mouse button anywhere closes the splash; the input goes on as usual.
class CFirstInput : public wxEventFilter
{
public:
    int FilterEvent(wxEvent& e) override
    {
        const wxEventType t = e.GetEventType();
        if (t == wxEVT_KEY_DOWN || t == wxEVT_LEFT_DOWN || t == wxEVT_RIGHT_DOWN ||
            t == wxEVT_MIDDLE_DOWN || t == wxEVT_MOUSEWHEEL)
            if (CSplashWindow* s = CSplashWindow::Current())
                s->CallAfter(
                    []
                    {
                        if (CSplashWindow* now = CSplashWindow::Current()) now->Dismiss();
                    });
        return Event_Skip;
    }
};
} // namespace

CSplashWindow::CSplashWindow(const wxString& version)
    : wxFrame(nullptr, wxID_ANY, "Xeb", wxDefaultPosition, wxDefaultSize,
              wxBORDER_SIMPLE | wxFRAME_NO_TASKBAR | wxSTAY_ON_TOP | wxFRAME_TOOL_WINDOW),
      m_timer(this)
{
    SetName("Splash");
    auto* panel = new wxPanel(this);
    panel->SetBackgroundColour(*wxWHITE);
    auto* sizer = new wxBoxSizer(wxHORIZONTAL);
    const wxBitmap icon = OwnBitmap("xeb", 96);
    if (icon.IsOk()) sizer->Add(new wxStaticBitmap(panel, wxID_ANY, icon), 0, wxALL, 24);
    auto* texts = new wxBoxSizer(wxVERTICAL);
    auto* name = new wxStaticText(panel, wxID_ANY, "Xeb");
    name->SetFont(name->GetFont().Scaled(2.5f).Bold());
    texts->Add(name, 0, wxBOTTOM, 6);
    texts->Add(new wxStaticText(panel, wxID_ANY, "Piles under lateral load"), 0, wxBOTTOM, 6);
    if (!version.empty()) texts->Add(new wxStaticText(panel, wxID_ANY, "Version " + version));
    sizer->Add(texts, 1, wxALIGN_CENTER_VERTICAL | wxTOP | wxBOTTOM | wxRIGHT, 24);
    panel->SetSizer(sizer);
    auto* top = new wxBoxSizer(wxVERTICAL);
    top->Add(panel, 1, wxEXPAND);
    SetSizerAndFit(top);
    SetMinSize(wxSize(420, -1));
    Fit();
    Centre(wxBOTH);
    s_current = this;
    m_filter = std::make_unique<CFirstInput>();
    wxEvtHandler::AddFilter(m_filter.get());
    Bind(wxEVT_TIMER, [this](wxTimerEvent&) { Dismiss(); });
    Bind(wxEVT_CLOSE_WINDOW, [this](wxCloseEvent&) { Dismiss(); });
}

CSplashWindow::~CSplashWindow()
{
    m_timer.Stop();
    if (m_filter) wxEvtHandler::RemoveFilter(m_filter.get());
    if (s_current == this) s_current = nullptr;
}

CSplashWindow* CSplashWindow::Current()
{
    return s_current;
}

void CSplashWindow::MainWindowUp(int lingerMs)
{
    if (m_bDismissed) return;
    if (lingerMs <= 0)
        Dismiss();
    else
        m_timer.StartOnce(lingerMs);
}

void CSplashWindow::Dismiss()
{
    if (m_bDismissed) return;
    m_bDismissed = true;
    m_timer.Stop();
    if (m_filter)
    {
        wxEvtHandler::RemoveFilter(m_filter.get());
        m_filter.reset();
    }
    if (s_current == this) s_current = nullptr;
    Hide();
    Destroy();
}

} // namespace Xeb
