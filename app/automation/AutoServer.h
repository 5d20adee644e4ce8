#pragma once
// The automation server on the session bus. A factory object hands every client
// objects of its own (each with its own document and remembered path); an object
// goes when its client releases it or leaves the bus. A client that made an object
// holds the server while it stays on the bus, with or without objects (as a client that
// holds a class factory keeps a local server). Calls arrive on the thread that runs the
// GLib main loop, one at a time.

#include "app/automation/AutoHost.h"
#include "app/automation/AutoMethods.h"

#include <gio/gio.h>

#include <functional>
#include <map>
#include <memory>
#include <string>

namespace Xeb
{

inline constexpr const char* kAutoBusName = "com.vexal.xebLib_20_0.XebAuto";
inline constexpr const char* kAutoFactoryPath = "/com/vexal/xebLib_20_0/XebAuto";
inline constexpr const char* kAutoInterface = "com.vexal.xebLib_20_0.IXebAuto";
inline constexpr const char* kAutoFactoryInterface = "com.vexal.xebLib_20_0.XebAutoFactory";
inline constexpr const char* kAutoErrorFailed = "com.vexal.xebLib_20_0.Error.Failed";
inline constexpr const char* kAutoXmlFile = "com.vexal.xebLib_20_0.IXebAuto.xml";

class CAutoBusServer
{
public:
    explicit CAutoBusServer(IAutomationHost& host);
    ~CAutoBusServer();
    CAutoBusServer(const CAutoBusServer&) = delete;
    CAutoBusServer& operator=(const CAutoBusServer&) = delete;

    // Reads the interface description and exports the factory object on the
    // connection. False, with the reason, when either fails.
    bool Start(GDBusConnection* connection, const std::string& xmlText, std::string& error);

    int NumObjects() const { return static_cast<int>(m_objects.size()); }
    // Whether a client holds the server: it has an object, or it made one and is still on
    // the bus.
    bool InUse() const { return !m_objects.empty() || !m_clients.empty(); }
    // Called when the server stops being in use: the last client that made an object
    // left the bus (its objects went with it).
    std::function<void()> m_onUnused;
    // From now on every call is refused with the reason (a server that ends answers what
    // still reaches it).
    void RefuseCalls(const std::string& reason) { m_refusal = reason; }
    // When an object goes, or goes over to another model, its document is released
    // (IAutomationHost::ReleaseDocument) unless another object works on it. For a server whose
    // documents nobody else holds.
    bool m_bCloseUnusedDocuments = false;

private:
    struct Object;
    static void OnCall(GDBusConnection*, const gchar* sender, const gchar* path, const gchar* iface,
                       const gchar* method, GVariant* params, GDBusMethodInvocation* invocation,
                       gpointer self);
    static void OnClientVanished(GDBusConnection*, const gchar* name, gpointer self);
    void CallFactory(const char* sender, const char* method, GVariant* params,
                     GDBusMethodInvocation* invocation);
    void CallObject(const char* sender, const char* path, const char* method, GVariant* params,
                    GDBusMethodInvocation* invocation);
    std::string CreateObject(const std::string& owner, std::string& error);
    bool ReleaseObject(const std::string& path, const std::string& owner);
    void ReleaseAll(const std::string& owner);
    // Releases the document when no object works on it (m_bCloseUnusedDocuments).
    void ReleaseIfUnused(DocHandle doc);
    std::map<std::string, std::unique_ptr<Object>>::iterator
    Drop(std::map<std::string, std::unique_ptr<Object>>::iterator it);

    IAutomationHost& m_host;
    GDBusConnection* m_connection = nullptr;
    GDBusNodeInfo* m_nodeInfo = nullptr;
    unsigned m_factoryId = 0;
    unsigned long m_nextObject = 1;
    std::map<std::string, std::unique_ptr<Object>> m_objects; // by object path
    // The clients that made an object and are still on the bus: unique name -> its watch.
    std::map<std::string, unsigned> m_clients;
    std::string m_refusal;
};

// Plain values as a bus tuple, and the values of a tuple appended to out (16- and
// 32-bit integers, doubles and texts; other members are left out).
GVariant* AutoValuesToTuple(const std::vector<AutoValue>& values);
void AppendAutoValues(GVariant* tuple, std::vector<AutoValue>& out);

// The file of the interface description: beside the program, or in the installed
// interface folder next to it. Empty when not found.
std::string FindAutoInterfaceXml(const std::string& programPath);

// The service activation file in the user's data folder ($XDG_DATA_HOME, else
// .local/share in $HOME or the account's home folder): dbus-1/services/<bus name>.service.
// Empty when there is no such folder.
std::string UserServiceFilePath();
// The content of an activation file that starts programPath as the server.
std::string ServiceFileText(const std::string& programPath);
// Writes or removes the user's activation file. False, with the reason, on failure.
bool RegisterServer(const std::string& programPath, std::string& error);
bool UnregisterServer(std::string& error);

} // namespace Xeb
