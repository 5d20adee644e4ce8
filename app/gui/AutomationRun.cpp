#include "app/gui/AutomationRun.h"

#include <cstdio>
#include <fstream>
#include <sstream>

namespace Xeb
{

CDesktopAutomation::CDesktopAutomation(std::function<void()> showMainWindow,
                                       std::function<void()> quit)
    : m_host(std::move(showMainWindow)), m_quit(std::move(quit))
{
}

CDesktopAutomation::~CDesktopAutomation()
{
    if (m_idleTimer) g_source_remove(m_idleTimer);
    if (m_lastObjectTimer) g_source_remove(m_lastObjectTimer);
    m_server.reset();
    if (m_owner) g_bus_unown_name(m_owner);
    if (m_bus) g_object_unref(m_bus);
}

void CDesktopAutomation::QuitWhenUnused()
{
    if (m_server && m_server->NumObjects() == 0 && !m_host.WasShown() && m_quit) m_quit();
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
    // The program ends after the last object when its window was never shown: a moment
    // later, so that a client that makes its next object at once still finds it.
    m_server->m_onLastObjectGone = [this]
    {
        if (m_host.WasShown() || m_lastObjectTimer) return;
        m_lastObjectTimer = g_timeout_add(
            1000,
            [](gpointer self) -> gboolean
            {
                auto* me = static_cast<CDesktopAutomation*>(self);
                me->m_lastObjectTimer = 0;
                me->QuitWhenUnused();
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
            static_cast<CDesktopAutomation*>(self)->QuitWhenUnused();
            return G_SOURCE_CONTINUE;
        },
        this);
    return true;
}

} // namespace Xeb
