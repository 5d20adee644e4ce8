// The automation server program. Started by the session bus (activation) with
// --automation, it serves the automation objects without a window until the last
// object goes. --regserver and --unregserver write and remove the user's
// activation file and end at once; they need no display.

#include "app/automation/AutoServer.h"

#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>

namespace
{

std::string ProgramPath(const char* argv0)
{
    std::error_code ec;
    const std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", ec);
    return ec ? std::filesystem::absolute(argv0).string() : self.string();
}

struct ServerState
{
    GMainLoop* loop = nullptr;
    bool everHadObject = false;
};

int Serve(const std::string& program)
{
    const std::string xmlPath = Xeb::FindAutoInterfaceXml(program);
    std::ifstream file(xmlPath);
    std::ostringstream xml;
    xml << file.rdbuf();
    if (xmlPath.empty() || xml.str().empty())
    {
        std::cerr << "xeb-automation: the interface description " << Xeb::kAutoXmlFile
                  << " was not found beside the program\n";
        return 1;
    }
    GError* err = nullptr;
    GDBusConnection* bus = g_bus_get_sync(G_BUS_TYPE_SESSION, nullptr, &err);
    if (!bus)
    {
        std::cerr << "xeb-automation: no session bus: " << err->message << "\n";
        g_error_free(err);
        return 1;
    }
    Xeb::CHeadlessAutomationHost host;
    Xeb::CAutoBusServer server(host);
    std::string error;
    if (!server.Start(bus, xml.str(), error))
    {
        std::cerr << "xeb-automation: " << error << "\n";
        g_object_unref(bus);
        return 1;
    }
    server.m_bCloseUnusedDocuments = true;
    ServerState state;
    state.loop = g_main_loop_new(nullptr, FALSE);
    std::pair<ServerState*, Xeb::CAutoBusServer*> idle(&state, &server);
    auto quitWhenIdle = [](gpointer data) -> gboolean
    {
        auto* pair = static_cast<std::pair<ServerState*, Xeb::CAutoBusServer*>*>(data);
        if (pair->second->NumObjects() == 0) g_main_loop_quit(pair->first->loop);
        return G_SOURCE_REMOVE;
    };
    // The server ends after the last object when its window was never shown: a moment
    // later, so that a client that makes its next object at once still finds it.
    server.m_onLastObjectGone = [&]
    {
        if (!host.WasShown()) g_timeout_add(1000, quitWhenIdle, &idle);
    };
    const guint owner = g_bus_own_name_on_connection(
        bus, Xeb::kAutoBusName, G_BUS_NAME_OWNER_FLAGS_DO_NOT_QUEUE, nullptr,
        [](GDBusConnection* connection, const gchar* name, gpointer data)
        {
            if (!connection || g_dbus_connection_is_closed(connection))
                std::cerr << "xeb-automation: the session bus has gone\n";
            else
                std::cerr << "xeb-automation: the bus name " << name << " is taken\n";
            g_main_loop_quit(static_cast<ServerState*>(data)->loop);
        },
        &state, nullptr);
    // A server that nobody gives work ends after a minute.
    const guint idleTimer = g_timeout_add_seconds(
        60,
        [](gpointer data) -> gboolean
        {
            auto* pair = static_cast<std::pair<ServerState*, Xeb::CAutoBusServer*>*>(data);
            if (pair->second->NumObjects() == 0) g_main_loop_quit(pair->first->loop);
            return G_SOURCE_CONTINUE;
        },
        &idle);
    g_main_loop_run(state.loop);
    g_source_remove(idleTimer);
    while (g_source_remove_by_user_data(&idle))
    {
    }
    g_bus_unown_name(owner);
    g_main_loop_unref(state.loop);
    g_object_unref(bus);
    return 0;
}

} // namespace

int main(int argc, char** argv)
{
    const std::string program = ProgramPath(argv[0]);
    std::string arg = argc > 1 ? argv[1] : "";
    std::string error;
    if (arg == "--regserver")
    {
        if (!Xeb::RegisterServer(program, error)) return std::cerr << error << "\n", 1;
        return 0;
    }
    if (arg == "--unregserver")
    {
        if (!Xeb::UnregisterServer(error)) return std::cerr << error << "\n", 1;
        return 0;
    }
    if (arg == "--automation") return Serve(program);
    std::cerr << "usage: xeb-automation --automation | --regserver | --unregserver\n";
    return 2;
}
