#pragma once
// The desktop program started by the session bus (--automation): run mode 4, main
// window hidden until a client calls Show, automation objects served on the session
// bus from the program's one GTK main loop.

#include "app/automation/AutoHost.h"
#include "app/automation/AutoServer.h"

#include <functional>
#include <memory>
#include <string>

class wxFrame;

namespace Xeb
{

// The automation documents of the desktop program. Show also shows the main window.
class CDesktopAutomationHost : public CHeadlessAutomationHost
{
public:
    explicit CDesktopAutomationHost(std::function<void()> showMainWindow)
        : m_showMainWindow(std::move(showMainWindow))
    {
    }
    void ShowMainWindow() override
    {
        CHeadlessAutomationHost::ShowMainWindow();
        if (m_showMainWindow) m_showMainWindow();
    }

private:
    std::function<void()> m_showMainWindow;
};

// Owns the bus connection, the bus name and the server. The program ends (through
// quit) after the last object when the window was never shown, after a bus name it
// could not take, and after a minute in which no client made an object.
class CDesktopAutomation
{
public:
    CDesktopAutomation(std::function<void()> showMainWindow, std::function<void()> quit);
    ~CDesktopAutomation();
    CDesktopAutomation(const CDesktopAutomation&) = delete;
    CDesktopAutomation& operator=(const CDesktopAutomation&) = delete;

    // Connects to the session bus, exports the factory and asks for the bus name.
    // False, with the reason, when any of it fails.
    bool Start(const std::string& programPath, std::string& error);

    bool WasShown() const { return m_host.WasShown(); }

private:
    void QuitWhenUnused();
    CDesktopAutomationHost m_host;
    std::function<void()> m_quit;
    std::unique_ptr<CAutoBusServer> m_server;
    GDBusConnection* m_bus = nullptr;
    guint m_owner = 0;
    guint m_idleTimer = 0;
    guint m_lastObjectTimer = 0;
};

} // namespace Xeb
