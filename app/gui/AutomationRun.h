#pragma once
// The desktop program started by the session bus (--automation): run mode 4, main
// window hidden until a client calls Show, automation objects served on the session
// bus from the program's one GTK main loop.

#include "app/automation/AutoHost.h"
#include "app/automation/AutoServer.h"

#include <functional>
#include <memory>
#include <set>
#include <string>

class wxFrame;

namespace Xeb
{

class CXebWxDoc;

// The automation documents of the desktop program. Show shows the main window, and from
// then on every automation document has a view in it (the graphics view, as File Open
// gives): those open at Show at once, later ones when the call that made them returns.
// A document shown so is shared by its client and the desktop:
// - the client's calls redraw its views (shortly after, once for a burst of calls);
// - the user closing its views leaves the model to the client (a later Show of the
//   client opens a view again);
// - the client's Close closes its views without asking; an object released (or a
//   client gone) leaves a shown document open in the desktop, the user's from then on;
// - while the desktop runs an analysis, calls on documents wait for nothing: they are
//   refused with the reason.
class CDesktopAutomationHost : public CHeadlessAutomationHost
{
public:
    explicit CDesktopAutomationHost(std::function<void()> showMainWindow);
    ~CDesktopAutomationHost() override;
    void ShowMainWindow() override;
    void CloseDocument(DocHandle handle) override;
    void ReleaseDocument(DocHandle handle) override;
    void CallDone(DocHandle handle, const std::string& method) override;
    std::string Busy(DocHandle handle) override;

    // The desktop document that shows an automation document; null when none does.
    CXebWxDoc* DesktopDocument(DocHandle handle);
    // Redraws now what the calls since the last redraw have changed.
    void RedrawNow();

protected:
    void DocumentAdded(DocHandle handle, const std::shared_ptr<CAutoDocument>& doc) override;

private:
    void Attach(const std::shared_ptr<CAutoDocument>& doc);
    std::function<void()> m_showMainWindow;
    std::set<DocHandle> m_toAttach, m_toRedraw;
    unsigned m_redrawTimer = 0;
};

// Owns the bus connection, the bus name and the server. The program ends (through
// quit) when the window was never shown, a moment after the last client that made an
// object has left the bus, or after a minute in which no client made one; and after a
// bus name it could not take. Before it ends it lets the bus name go, answers each call
// that reached it and closes its connection.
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
    CDesktopAutomationHost& Host() { return m_host; }

private:
    void EndWhenUnused();
    CDesktopAutomationHost m_host;
    std::function<void()> m_quit;
    std::unique_ptr<CAutoBusServer> m_server;
    GDBusConnection* m_bus = nullptr;
    guint m_owner = 0;
    guint m_idleTimer = 0;
    guint m_unusedTimer = 0;
    bool m_ending = false;
};

} // namespace Xeb
