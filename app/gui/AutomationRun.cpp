#include "app/gui/AutomationRun.h"

#include "app/gui/DocView.h"
#include "app/gui/XebApp.h"
#include "document/WorkingFiles.h"

#include <cstdio>
#include <fstream>
#include <sstream>

namespace Xeb
{

namespace
{
// Calls that change nothing a view shows.
bool OnlyReads(const std::string& method)
{
    return method.rfind("Get", 0) == 0 || method == "Add" || method == "Subtract" ||
           method == "Multiply" || method == "Divide";
}

// The name a desktop document of an automation model goes by: its file, else the path
// the client gave New, else the document's own title.
wxString DesktopTitle(CXebDoc& doc)
{
    if (!doc.GetPathName().empty()) return wxString::FromUTF8(FileNamePart(doc.GetPathName()));
    const std::string& given = doc.m_model.Titles().FileName();
    if (!given.empty()) return wxString::FromUTF8(FileNamePart(given));
    return doc.GetTitle().empty() ? wxString("Automation model")
                                  : wxString::FromUTF8(doc.GetTitle());
}
} // namespace

CDesktopAutomationHost::CDesktopAutomationHost(std::function<void()> showMainWindow)
    : m_showMainWindow(std::move(showMainWindow))
{
}

CDesktopAutomationHost::~CDesktopAutomationHost()
{
    if (m_redrawTimer) g_source_remove(m_redrawTimer);
}

void CDesktopAutomationHost::ShowMainWindow()
{
    CHeadlessAutomationHost::ShowMainWindow();
    if (m_showMainWindow) m_showMainWindow();
    for (const auto& [handle, doc] : Documents())
        Attach(doc);
    m_toAttach.clear();
}

void CDesktopAutomationHost::DocumentAdded(DocHandle handle, const std::shared_ptr<CAutoDocument>&)
{
    // Shown when the call that made it returns (New titles the model after making it).
    if (WasShown()) m_toAttach.insert(handle);
}

CXebWxDoc* CDesktopAutomationHost::DesktopDocument(DocHandle handle)
{
    const auto it = Documents().find(handle);
    return it == Documents().end() ? nullptr : dynamic_cast<CXebWxDoc*>(it->second->Desktop());
}

void CDesktopAutomationHost::Attach(const std::shared_ptr<CAutoDocument>& doc)
{
    if (doc->Desktop() || !wxTheApp) return;
    CXebApp& app = wxGetApp();
    CXebDocTemplate* tpl = app.Template(TplGraphics);
    if (!tpl || !app.DocManager()) return;
    CAutoDocument* shared = doc.get();
    auto* wdoc = new CXebWxDoc(std::shared_ptr<CXebDoc>(doc, &doc->Doc()),
                               [shared] { shared->SetDesktop(nullptr); });
    wdoc->SetDocumentTemplate(tpl);
    wdoc->SetCommandProcessor(wdoc->OnCreateCommandProcessor());
    if (!doc->Doc().GetPathName().empty())
        wdoc->SetFilename(wxString::FromUTF8(doc->Doc().GetPathName()), false);
    wdoc->SetTitle(DesktopTitle(doc->Doc()));
    app.DocManager()->AddDocument(wdoc);
    shared->SetDesktop(wdoc);
    if (!tpl->OpenView(wdoc))
    {
        wdoc->CloseWithoutAsking();
        return;
    }
    app.RefreshExplorers(wdoc);
}

void CDesktopAutomationHost::CloseDocument(DocHandle handle)
{
    m_toAttach.erase(handle);
    m_toRedraw.erase(handle);
    // The views go first, without asking: the client closes the model.
    if (CXebWxDoc* wdoc = DesktopDocument(handle)) wdoc->CloseWithoutAsking();
    CHeadlessAutomationHost::CloseDocument(handle);
}

void CDesktopAutomationHost::ReleaseDocument(DocHandle handle)
{
    if (!DesktopDocument(handle)) return CloseDocument(handle);
    // The user has it on the screen: it stays, and is the user's from now on.
    m_toRedraw.erase(handle);
    Forget(handle);
}

void CDesktopAutomationHost::CallDone(DocHandle handle, const std::string& method)
{
    if (!handle) return;
    if (m_toAttach.erase(handle))
    {
        const auto it = Documents().find(handle);
        if (it != Documents().end()) Attach(it->second);
        return;
    }
    if (OnlyReads(method) || !DesktopDocument(handle)) return;
    m_toRedraw.insert(handle);
    if (m_redrawTimer) return;
    // Once for a burst of calls, soon after its first.
    m_redrawTimer = g_timeout_add(
        100,
        [](gpointer self) -> gboolean
        {
            auto* me = static_cast<CDesktopAutomationHost*>(self);
            me->m_redrawTimer = 0;
            me->RedrawNow();
            return G_SOURCE_REMOVE;
        },
        this);
}

void CDesktopAutomationHost::RedrawNow()
{
    std::set<DocHandle> handles;
    handles.swap(m_toRedraw);
    for (DocHandle h : handles)
        if (CXebWxDoc* wdoc = DesktopDocument(h))
        {
            wdoc->SetTitle(DesktopTitle(wdoc->Doc()));
            wdoc->UpdateAllViewsHint(nullptr, HintAll);
            wxGetApp().RefreshExplorers(wdoc);
        }
}

std::string CDesktopAutomationHost::Busy(DocHandle)
{
    // The desktop's analysis lets the main loop run: a call now could change a model
    // under the running analysis, or start another one.
    if (wxTheApp && wxGetApp().DocManager())
        for (wxDocument* d : wxGetApp().DocManager()->GetDocumentsVector())
            if (auto* wdoc = dynamic_cast<CXebWxDoc*>(d); wdoc && wdoc->AnalysisRunning())
                return "the desktop is running an analysis; call again when it has finished";
    return {};
}

CDesktopAutomation::CDesktopAutomation(std::function<void()> showMainWindow,
                                       std::function<void()> quit)
    : m_host(std::move(showMainWindow)), m_quit(std::move(quit))
{
}

CDesktopAutomation::~CDesktopAutomation()
{
    if (m_idleTimer) g_source_remove(m_idleTimer);
    if (m_unusedTimer) g_source_remove(m_unusedTimer);
    // The bus name goes before the objects: a call on it then starts another server, where
    // it would find no object here.
    if (m_owner) g_bus_unown_name(m_owner);
    m_server.reset();
    if (m_bus) g_object_unref(m_bus);
}

void CDesktopAutomation::EndWhenUnused()
{
    if (m_ending || !m_server || m_server->InUse() || m_host.WasShown() || !m_quit) return;
    m_ending = true;
    // Every call that still reaches this server is answered, with this refusal.
    m_server->RefuseCalls("the server is ending; call again to reach a new one");
    // The bus name goes first: the bus starts a new server for the calls on it from now on.
    // The question after it is answered once the bus has let the name go, and every call
    // the bus passed on before that has reached this process by then (a connection's
    // messages arrive in order) and waits in the main loop: each is answered now.
    if (m_owner) g_bus_unown_name(m_owner);
    m_owner = 0;
    if (GVariant* id = g_dbus_connection_call_sync(
            m_bus, "org.freedesktop.DBus", "/org/freedesktop/DBus", "org.freedesktop.DBus", "GetId",
            nullptr, nullptr, G_DBUS_CALL_FLAGS_NONE, -1, nullptr, nullptr))
        g_variant_unref(id);
    for (int i = 0; i < 1000 && g_main_context_pending(nullptr); ++i)
        g_main_context_iteration(nullptr, FALSE);
    // The answers are written before the connection closes (a close goes before what is
    // still to be written); later calls (on this connection's own name) are answered by
    // the bus, at once.
    g_dbus_connection_flush_sync(m_bus, nullptr, nullptr);
    g_dbus_connection_close_sync(m_bus, nullptr, nullptr);
    m_quit();
}

bool CDesktopAutomation::Start(const std::string& programPath, std::string& error)
{
    const std::string xmlPath = FindAutoInterfaceXml(programPath);
    std::ifstream file(xmlPath);
    std::ostringstream xml;
    xml << file.rdbuf();
    if (xmlPath.empty() || xml.str().empty())
    {
        error = std::string("the interface description ") + kAutoXmlFile +
                " was not found beside the program";
        return false;
    }
    GError* err = nullptr;
    m_bus = g_bus_get_sync(G_BUS_TYPE_SESSION, nullptr, &err);
    if (!m_bus)
    {
        error = std::string("no session bus: ") + err->message;
        g_error_free(err);
        return false;
    }
    m_server = std::make_unique<CAutoBusServer>(m_host);
    if (!m_server->Start(m_bus, xml.str(), error)) return false;
    m_server->m_bCloseUnusedDocuments = true;
    // The program ends once the last client that made an object has left the bus, when
    // its window was never shown: a moment later, so that a client that comes at once
    // still finds it.
    m_server->m_onUnused = [this]
    {
        if (m_host.WasShown()) return;
        if (m_unusedTimer) g_source_remove(m_unusedTimer);
        m_unusedTimer = g_timeout_add(
            1000,
            [](gpointer self) -> gboolean
            {
                auto* me = static_cast<CDesktopAutomation*>(self);
                me->m_unusedTimer = 0;
                me->EndWhenUnused();
                return G_SOURCE_REMOVE;
            },
            this);
    };
    m_owner = g_bus_own_name_on_connection(
        m_bus, kAutoBusName, G_BUS_NAME_OWNER_FLAGS_DO_NOT_QUEUE, nullptr,
        [](GDBusConnection* connection, const gchar* name, gpointer self)
        {
            if (!connection || g_dbus_connection_is_closed(connection))
                std::fprintf(stderr, "xeb: the session bus has gone\n");
            else
                std::fprintf(stderr, "xeb: the bus name %s is taken\n", name);
            auto* me = static_cast<CDesktopAutomation*>(self);
            if (me->m_quit) me->m_quit();
        },
        this, nullptr);
    // A server that nobody gives work ends after a minute.
    m_idleTimer = g_timeout_add_seconds(
        60,
        [](gpointer self) -> gboolean
        {
            static_cast<CDesktopAutomation*>(self)->EndWhenUnused();
            return G_SOURCE_CONTINUE;
        },
        this);
    return true;
}

} // namespace Xeb
