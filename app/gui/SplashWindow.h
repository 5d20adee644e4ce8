#pragma once
// The splash window of an ordinary interactive start: the program's icon, name and
// version in a plain window at the centre of the screen. It closes at the user's first
// key or mouse button anywhere in the program, or a moment after the main window is up.

#include <wx/frame.h>
#include <wx/timer.h>

#include <memory>

class wxEventFilter;

namespace Xeb
{

class CSplashWindow : public wxFrame
{
public:
    explicit CSplashWindow(const wxString& version);
    ~CSplashWindow() override;
    // The main window is up: the splash goes after lingerMs (at once for 0).
    void MainWindowUp(int lingerMs = 800);
    // Closes it (once); the window is destroyed.
    void Dismiss();
    static CSplashWindow* Current();

private:
    wxTimer m_timer;
    std::unique_ptr<wxEventFilter> m_filter;
    bool m_bDismissed = false;
};

} // namespace Xeb
