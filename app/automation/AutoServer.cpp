#include "app/automation/AutoServer.h"

#include "app/automation/AutoMethods.h"
#include "app/automation/XebAuto.h"
#include "document/WorkingFiles.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>

namespace fs = std::filesystem;

namespace Xeb
{

struct CAutoBusServer::Object
{
    std::unique_ptr<CXebAuto> auto_;
    std::string owner; // the unique bus name of the client that created it
    unsigned registration = 0;
};

namespace
{

void ReturnFailure(GDBusMethodInvocation* invocation, const std::string& reason)
{
    g_dbus_method_invocation_return_dbus_error(invocation, kAutoErrorFailed, reason.c_str());
}

} // namespace

CAutoBusServer::CAutoBusServer(IAutomationHost& host) : m_host(host) {}

CAutoBusServer::~CAutoBusServer()
{
    for (auto& [path, object] : m_objects)
        if (m_connection) g_dbus_connection_unregister_object(m_connection, object->registration);
    for (auto& [name, watch] : m_clients)
        g_bus_unwatch_name(watch);
    if (m_connection && m_factoryId) g_dbus_connection_unregister_object(m_connection, m_factoryId);
    if (m_nodeInfo) g_dbus_node_info_unref(m_nodeInfo);
    if (m_connection) g_object_unref(m_connection);
}

bool CAutoBusServer::Start(GDBusConnection* connection, const std::string& xmlText,
                           std::string& error)
{
    GError* err = nullptr;
    m_nodeInfo = g_dbus_node_info_new_for_xml(xmlText.c_str(), &err);
    if (!m_nodeInfo)
    {
        error = std::string("the interface description is malformed: ") + err->message;
        g_error_free(err);
        return false;
    }
    GDBusInterfaceInfo* factory =
        g_dbus_node_info_lookup_interface(m_nodeInfo, kAutoFactoryInterface);
    GDBusInterfaceInfo* iface = g_dbus_node_info_lookup_interface(m_nodeInfo, kAutoInterface);
    if (!factory || !iface)
    {
        error = "the interface description lacks the automation interfaces";
        return false;
    }
    for (GDBusMethodInfo** m = iface->methods; m && *m; ++m)
        if (!FindAutoMethod((*m)->name))
        {
            error = std::string("the interface description names an unknown method ") + (*m)->name;
            return false;
        }
    m_connection = G_DBUS_CONNECTION(g_object_ref(connection));
    static const GDBusInterfaceVTable vtable = {&CAutoBusServer::OnCall, nullptr, nullptr, {}};
    m_factoryId = g_dbus_connection_register_object(m_connection, kAutoFactoryPath, factory,
                                                    &vtable, this, nullptr, &err);
    if (!m_factoryId)
    {
        error = std::string("cannot export the factory object: ") + err->message;
        g_error_free(err);
        return false;
    }
    return true;
}

void CAutoBusServer::OnCall(GDBusConnection*, const gchar* sender, const gchar* path,
                            const gchar* iface, const gchar* method, GVariant* params,
                            GDBusMethodInvocation* invocation, gpointer self)
{
    auto* server = static_cast<CAutoBusServer*>(self);
    if (!server->m_refusal.empty()) return ReturnFailure(invocation, server->m_refusal);
    if (std::string(iface) == kAutoFactoryInterface)
        server->CallFactory(sender, method, params, invocation);
    else
        server->CallObject(sender, path, method, params, invocation);
}

void CAutoBusServer::CallFactory(const char* sender, const char* method, GVariant* params,
                                 GDBusMethodInvocation* invocation)
{
    const std::string owner = sender ? sender : "";
    if (std::string(method) == "CreateObject")
    {
        std::string error;
        const std::string path = CreateObject(owner, error);
        if (path.empty()) return ReturnFailure(invocation, error);
        g_dbus_method_invocation_return_value(invocation, g_variant_new("(o)", path.c_str()));
        return;
    }
    const char* path = nullptr;
    g_variant_get(params, "(&o)", &path);
    if (!ReleaseObject(path, owner))
        return ReturnFailure(invocation, std::string("no object ") + path + " of this client");
    g_dbus_method_invocation_return_value(invocation, nullptr);
    // The client stays on the bus: it still holds the server (but for an object of a
    // connection without a bus name, which nothing watches).
    if (!InUse() && m_onUnused) m_onUnused();
}

void CAutoBusServer::CallObject(const char* sender, const char* path, const char* method,
                                GVariant* params, GDBusMethodInvocation* invocation)
{
    const auto it = m_objects.find(path);
    const AutoMethod* m = FindAutoMethod(method);
    if (it == m_objects.end() || !m) return ReturnFailure(invocation, "no such object or method");
    // An object serves only the connection that created it: another client may neither
    // read, change, save nor close its model.
    if (!sender || it->second->owner != sender)
        return ReturnFailure(invocation, "the object belongs to another client");
    CXebAuto& object = *it->second->auto_;
    // The program's user may be busy with the same model (an analysis of it that lets
    // the main loop run): the call waits for nothing and changes nothing.
    const std::string busy = m_host.Busy(object.Document());
    if (!busy.empty()) return ReturnFailure(invocation, busy);
    std::vector<AutoValue> in, out;
    AppendAutoValues(params, in);
    const DocHandle before = object.Document();
    const AutoResult r = m->call(object, in, out);
    // An object that went over to another model (New, Open) lets go of its last one.
    if (before != object.Document()) ReleaseIfUnused(before);
    m_host.CallDone(object.Document(), method);
    if (!r.Succeeded()) return ReturnFailure(invocation, r.reason);
    g_dbus_method_invocation_return_value(invocation, AutoValuesToTuple(out));
}

std::string CAutoBusServer::CreateObject(const std::string& owner, std::string& error)
{
    const std::string path = std::string(kAutoFactoryPath) + "/" + std::to_string(m_nextObject++);
    GDBusInterfaceInfo* iface = g_dbus_node_info_lookup_interface(m_nodeInfo, kAutoInterface);
    static const GDBusInterfaceVTable vtable = {&CAutoBusServer::OnCall, nullptr, nullptr, {}};
    GError* err = nullptr;
    auto object = std::make_unique<Object>();
    object->auto_ = std::make_unique<CXebAuto>(m_host);
    object->owner = owner;
    object->registration = g_dbus_connection_register_object(m_connection, path.c_str(), iface,
                                                             &vtable, this, nullptr, &err);
    if (!object->registration)
    {
        error = std::string("cannot export an object: ") + err->message;
        g_error_free(err);
        return {};
    }
    if (!owner.empty() && !m_clients.count(owner))
        m_clients[owner] = g_bus_watch_name_on_connection(
            m_connection, owner.c_str(), G_BUS_NAME_WATCHER_FLAGS_NONE, nullptr,
            &CAutoBusServer::OnClientVanished, this, nullptr);
    m_objects.emplace(path, std::move(object));
    return path;
}

bool CAutoBusServer::ReleaseObject(const std::string& path, const std::string& owner)
{
    const auto it = m_objects.find(path);
    if (it == m_objects.end() || it->second->owner != owner) return false;
    Drop(it);
    return true;
}

std::map<std::string, std::unique_ptr<CAutoBusServer::Object>>::iterator
CAutoBusServer::Drop(std::map<std::string, std::unique_ptr<Object>>::iterator it)
{
    const DocHandle doc = it->second->auto_->Document();
    g_dbus_connection_unregister_object(m_connection, it->second->registration);
    it = m_objects.erase(it);
    ReleaseIfUnused(doc);
    return it;
}

void CAutoBusServer::ReleaseIfUnused(DocHandle doc)
{
    if (!m_bCloseUnusedDocuments || !doc) return;
    for (const auto& [path, object] : m_objects)
        if (object->auto_->Document() == doc) return;
    m_host.ReleaseDocument(doc);
}

void CAutoBusServer::OnClientVanished(GDBusConnection*, const gchar* name, gpointer self)
{
    auto* server = static_cast<CAutoBusServer*>(self);
    const std::string owner = name;
    server->ReleaseAll(owner);
    if (!server->InUse() && server->m_onUnused) server->m_onUnused();
}

void CAutoBusServer::ReleaseAll(const std::string& owner)
{
    for (auto it = m_objects.begin(); it != m_objects.end();)
    {
        if (it->second->owner == owner)
            it = Drop(it);
        else
            ++it;
    }
    const auto w = m_clients.find(owner);
    if (w != m_clients.end())
    {
        g_bus_unwatch_name(w->second);
        m_clients.erase(w);
    }
}

GVariant* AutoValuesToTuple(const std::vector<AutoValue>& values)
{
    std::vector<GVariant*> children;
    for (const AutoValue& v : values)
    {
        if (const auto* n = std::get_if<std::int16_t>(&v))
            children.push_back(g_variant_new_int16(*n));
        else if (const auto* i = std::get_if<std::int32_t>(&v))
            children.push_back(g_variant_new_int32(*i));
        else if (const auto* d = std::get_if<double>(&v))
            children.push_back(g_variant_new_double(*d));
        else
            children.push_back(g_variant_new_string(std::get<std::string>(v).c_str()));
    }
    return g_variant_new_tuple(children.data(), children.size());
}

void AppendAutoValues(GVariant* tuple, std::vector<AutoValue>& out)
{
    for (gsize i = 0; i < g_variant_n_children(tuple); ++i)
    {
        GVariant* v = g_variant_get_child_value(tuple, i);
        if (g_variant_is_of_type(v, G_VARIANT_TYPE_INT16))
            out.emplace_back(static_cast<std::int16_t>(g_variant_get_int16(v)));
        else if (g_variant_is_of_type(v, G_VARIANT_TYPE_INT32))
            out.emplace_back(static_cast<std::int32_t>(g_variant_get_int32(v)));
        else if (g_variant_is_of_type(v, G_VARIANT_TYPE_DOUBLE))
            out.emplace_back(g_variant_get_double(v));
        else if (g_variant_is_of_type(v, G_VARIANT_TYPE_STRING))
            out.emplace_back(std::string(g_variant_get_string(v, nullptr)));
        g_variant_unref(v);
    }
}

// ---- files ------------------------------------------------------------------------------------

std::string FindAutoInterfaceXml(const std::string& programPath)
{
    const fs::path dir = fs::path(programPath).parent_path();
    for (const fs::path& candidate :
         {dir / kAutoXmlFile, dir / ".." / "share" / "dbus-1" / "interfaces" / kAutoXmlFile})
    {
        std::error_code ec;
        if (fs::is_regular_file(candidate, ec)) return candidate.string();
    }
    return {};
}

std::string UserServiceFilePath()
{
    fs::path base;
    const char* xdg = std::getenv("XDG_DATA_HOME");
    if (xdg && *xdg && fs::path(xdg).is_absolute())
        base = xdg;
    else
    {
        // The account's home, as the working folder takes it; never the root folder.
        const std::string home = AccountHomeFolder();
        if (home.empty()) return {};
        base = fs::path(home) / ".local" / "share";
    }
    return (base / "dbus-1" / "services" / (std::string(kAutoBusName) + ".service")).string();
}

std::string ServiceFileText(const std::string& programPath)
{
    // The bus splits the command line as a shell does: quote a path that needs it.
    std::string exec = programPath;
    if (exec.find_first_of(" \t'\"\\$`") != std::string::npos)
    {
        exec = "'";
        for (char ch : programPath)
            exec += ch == '\'' ? std::string("'\\''") : std::string(1, ch);
        exec += "'";
    }
    return "[D-BUS Service]\nName=" + std::string(kAutoBusName) + "\nExec=" + exec +
           " --automation\n";
}

bool RegisterServer(const std::string& programPath, std::string& error)
{
    const fs::path file = UserServiceFilePath();
    if (file.empty())
    {
        error = "cannot register: neither XDG_DATA_HOME nor HOME is set, and the account has "
                "no home folder";
        return false;
    }
    std::error_code ec;
    fs::create_directories(file.parent_path(), ec);
    // Through a temporary file created exclusively; a planted link or special file is
    // refused, and a failed write leaves the old service file as it was.
    const std::string text = ServiceFileText(programPath);
    if (!WriteFileSafely(
            file, [&](std::ostream& out) { return static_cast<bool>(out << text); }, ec))
    {
        error = "cannot write " + file.string() + ": " + ec.message();
        return false;
    }
    return true;
}

bool UnregisterServer(std::string& error)
{
    if (UserServiceFilePath().empty()) return true; // nowhere it could have been written
    std::error_code ec;
    fs::remove(UserServiceFilePath(), ec);
    if (ec)
    {
        error = "cannot remove " + UserServiceFilePath() + ": " + ec.message();
        return false;
    }
    return true;
}

} // namespace Xeb
