#pragma once
// The main window's commands as the GUI tests send them: a menu command, and the
// enabled and checked state its menus would show.

#include "app/gui/MainFrame.h"
#include "app/gui/XebApp.h"
#include "views/common/wx/ViewDocument.h"

#include <vector>

namespace GuiTest
{

inline Xeb::CMainFrame& MainFrame()
{
    return *static_cast<Xeb::CMainFrame*>(wxGetApp().GetTopWindow());
}

// The main window at a large size, for views and their screenshots; back to where it
// was at the end of the scope.
struct ScopedLargeMainFrame
{
    wxRect placed = MainFrame().GetRect();
    ScopedLargeMainFrame() { MainFrame().SetSize(wxRect(0, 0, 1500, 980)); }
    ~ScopedLargeMainFrame() { MainFrame().SetSize(placed); }
    ScopedLargeMainFrame(const ScopedLargeMainFrame&) = delete;
    ScopedLargeMainFrame& operator=(const ScopedLargeMainFrame&) = delete;
};

inline void Command(int id)
{
    wxCommandEvent e(wxEVT_MENU, id);
    MainFrame().ProcessWindowEvent(e);
}

// Enabled state of a command as the main window's menus would show it.
inline bool Enabled(int id, bool* checked = nullptr)
{
    wxUpdateUIEvent ui(id);
    ui.SetEventObject(&MainFrame());
    MainFrame().ProcessWindowEvent(ui);
    if (checked) *checked = ui.GetChecked();
    return ui.GetEnabled();
}

// Stands in for the program's view host and records the help pages asked for.
struct HelpSpy : Xeb::CNoViewHost
{
    Xeb::IViewHost& real = Xeb::ViewHost();
    std::vector<Xeb::HelpContext> asked;
    void ShowHelp(Xeb::HelpContext context) override { asked.push_back(context); }
    wxView* OpenView(wxDocument* d, int tpl) override { return real.OpenView(d, tpl); }
    wxView* FindView(wxDocument* d, int tpl) override { return real.FindView(d, tpl); }
};

} // namespace GuiTest
