// The automation server over the session bus. These tests run on a private session
// bus whose service folder activates the server from the build tree (the "dbus"
// test run: XEB_AUTOMATION_BUS_TEST=1 under dbus-run-session); elsewhere they are
// skipped. The registration test needs no bus.

#include "AutoFixture.h"
#include "BusClient.h"
#include "DocExample.h"
#include "WholeJob.h"
#include "app/automation/AutoServer.h"

#include <gio/gio.h>
#include <pwd.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <thread>

using namespace Xeb;
using namespace XebAutoTest;

namespace
{

std::string ServerProgram()
{
    std::error_code ec;
    const auto self = std::filesystem::read_symlink("/proc/self/exe", ec);
    const auto exe = self.parent_path().parent_path() / "app" / "xeb";
    return std::filesystem::exists(exe) ? exe.string() : std::string();
}

// Runs the program's command line through the shell and gives its exit status (-1 when it
// could not be run). A death by a signal (the shell's 128 + signal, or the shell's own) is a
// crash: told by the "CRASH:" line the test stages read, so that it is never run again.
int RunProgram(const std::string& command)
{
    const int status = std::system(command.c_str());
    if (status == -1) return -1;
    int signal = 0;
    if (WIFSIGNALED(status))
        signal = WTERMSIG(status);
    else if (WIFEXITED(status) && WEXITSTATUS(status) > 128 && WEXITSTATUS(status) < 160)
        signal = WEXITSTATUS(status) - 128;
    if (signal != 0)
        std::fprintf(stderr, "\nCRASH: %s died by signal %d\n", command.c_str(), signal);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

class Bus : public ::testing::Test
{
protected:
    void SetUp() override
    {
        const char* on = std::getenv("XEB_AUTOMATION_BUS_TEST");
        if (!on || std::string(on) != "1") GTEST_SKIP() << "not on the automation test bus";
        // One client for the whole run: it keeps the server from one test to the next.
        static GDBusConnection* const client = NewBusConnection();
        bus = client;
        ASSERT_NE(bus, nullptr);
    }
    void TearDown() override
    {
        for (const std::string& o : objects)
            Call(kAutoFactoryPath, kAutoFactoryInterface, "ReleaseObject",
                 g_variant_new("(o)", o.c_str()));
    }

    // A call on the server (the owner of the bus name, or the connection named by to); the
    // reply, or null with the error in lastError and its name in lastErrorName.
    GVariant* Call(const std::string& path, const char* iface, const char* method, GVariant* args,
                   GDBusConnection* on = nullptr, const std::string& to = kAutoBusName)
    {
        GError* err = nullptr;
        GVariant* reply = g_dbus_connection_call_sync(
            on ? on : bus, to.c_str(), path.c_str(), iface, method, args, nullptr,
            G_DBUS_CALL_FLAGS_NONE, 600000, nullptr, &err);
        lastError.clear();
        lastErrorName.clear();
        if (!reply)
        {
            gchar* remote = g_dbus_error_get_remote_error(err);
            lastErrorName = remote ? remote : "";
            g_free(remote);
            g_dbus_error_strip_remote_error(err);
            lastError = err->message;
            g_error_free(err);
        }
        return reply;
    }
    std::string NewObject(GDBusConnection* on = nullptr, const std::string& to = kAutoBusName)
    {
        GVariant* r =
            Call(kAutoFactoryPath, kAutoFactoryInterface, "CreateObject", nullptr, on, to);
        if (!r) return {};
        const gchar* path = nullptr;
        g_variant_get(r, "(&o)", &path);
        std::string p = path;
        g_variant_unref(r);
        if (!on) objects.push_back(p);
        return p;
    }
    // The objects the server exports now.
    int NumServerObjects()
    {
        GVariant* r =
            Call(kAutoFactoryPath, "org.freedesktop.DBus.Introspectable", "Introspect", nullptr);
        if (!r) return -1;
        const gchar* xml = nullptr;
        g_variant_get(r, "(&s)", &xml);
        GDBusNodeInfo* info = g_dbus_node_info_new_for_xml(xml, nullptr);
        int n = 0;
        for (GDBusNodeInfo** c = info ? info->nodes : nullptr; c && *c; ++c)
            ++n;
        if (info) g_dbus_node_info_unref(info);
        g_variant_unref(r);
        return n;
    }
    bool ServerRunning() { return NameHasOwner(bus, kAutoBusName); }
    // A second client: a connection of its own to the same session bus.
    static GDBusConnection* SecondConnection() { return NewBusConnection(); }
    // Waits for pred, at most about timeoutMs.
    template <class Pred> bool WaitFor(Pred pred, int timeoutMs = 5000)
    {
        for (int i = 0; i < timeoutMs / 50; ++i)
        {
            if (pred()) return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
        return false;
    }

    GDBusConnection* bus = nullptr;
    std::vector<std::string> objects;
    std::string lastError, lastErrorName;
};

} // namespace

TEST_F(Bus, ACallOnTheNameActivatesTheServerInAutomationMode)
{
    const std::string object = NewObject();
    ASSERT_FALSE(object.empty()) << lastError;
    GVariant* r = g_dbus_connection_call_sync(
        bus, "org.freedesktop.DBus", "/org/freedesktop/DBus", "org.freedesktop.DBus",
        "GetConnectionUnixProcessID", g_variant_new("(s)", kAutoBusName), G_VARIANT_TYPE("(u)"),
        G_DBUS_CALL_FLAGS_NONE, -1, nullptr, nullptr);
    ASSERT_NE(r, nullptr);
    guint32 pid = 0;
    g_variant_get(r, "(u)", &pid);
    g_variant_unref(r);
    std::ifstream cmd("/proc/" + std::to_string(pid) + "/cmdline", std::ios::binary);
    std::string line((std::istreambuf_iterator<char>(cmd)), std::istreambuf_iterator<char>());
    // The desktop program itself, in its automation run.
    const std::string program = line.substr(0, line.find('\0'));
    EXPECT_EQ(std::filesystem::path(program).filename(), "xeb") << program;
    EXPECT_NE(line.find("--automation"), std::string::npos);
    // Its main window stays hidden: no window is mapped on the test's own display.
    const char* display = std::getenv("DISPLAY");
    if (!display || !*display) return;
    const std::string query = "xwininfo -root -children 2>/dev/null | awk '/^ +0x/{print $1}' | "
                              "while read w; do xwininfo -id $w | grep -q IsViewable && "
                              "echo $w; done | wc -l";
    FILE* out = popen(query.c_str(), "r");
    ASSERT_NE(out, nullptr);
    char buf[64] = {};
    const bool read = std::fgets(buf, sizeof buf, out) != nullptr;
    pclose(out);
    ASSERT_TRUE(read);
    EXPECT_EQ(std::stoi(buf), 0) << "a window is mapped on the display";
}

TEST_F(Bus, IntrospectionListsExactlyTheMethodsWithTheirSignatures)
{
    const std::string object = NewObject();
    ASSERT_FALSE(object.empty()) << lastError;
    GVariant* r = Call(object, "org.freedesktop.DBus.Introspectable", "Introspect", nullptr);
    ASSERT_NE(r, nullptr) << lastError;
    const gchar* xml = nullptr;
    g_variant_get(r, "(&s)", &xml);
    GDBusNodeInfo* info = g_dbus_node_info_new_for_xml(xml, nullptr);
    ASSERT_NE(info, nullptr);
    GDBusInterfaceInfo* iface = g_dbus_node_info_lookup_interface(info, kAutoInterface);
    ASSERT_NE(iface, nullptr);
    std::vector<AutoMethod> table = AutoMethods();
    std::size_t i = 0;
    for (GDBusMethodInfo** m = iface->methods; m && *m; ++m, ++i)
    {
        ASSERT_LT(i, table.size());
        std::string in, out;
        for (GDBusArgInfo** a = (*m)->in_args; a && *a; ++a)
            in += (*a)->signature;
        for (GDBusArgInfo** a = (*m)->out_args; a && *a; ++a)
            out += (*a)->signature;
        EXPECT_EQ((*m)->name, table[i].name);
        EXPECT_EQ(in, table[i].in) << (*m)->name;
        EXPECT_EQ(out, table[i].out) << (*m)->name;
    }
    EXPECT_EQ(i, 122u);
    g_dbus_node_info_unref(info);
    g_variant_unref(r);
}

TEST_F(Bus, RefusedCallsReturnTheirReasonAndArithmeticWorks)
{
    const std::string object = NewObject();
    ASSERT_FALSE(object.empty()) << lastError;
    EXPECT_EQ(Call(object, kAutoInterface, "GetNumNodes", nullptr), nullptr);
    EXPECT_EQ(lastErrorName, kAutoErrorFailed);
    EXPECT_EQ(lastError, "no document");
    GVariant* r = Call(object, kAutoInterface, "Divide", g_variant_new("(dd)", 1.0, 0.0));
    ASSERT_NE(r, nullptr) << lastError;
    double v = 0;
    g_variant_get(r, "(d)", &v);
    g_variant_unref(r);
    EXPECT_TRUE(std::isinf(v) && v > 0);
    r = Call(object, kAutoInterface, "Add", g_variant_new("(dd)", 1.5, 2.25));
    ASSERT_NE(r, nullptr);
    g_variant_get(r, "(d)", &v);
    g_variant_unref(r);
    EXPECT_EQ(v, 3.75);
}

TEST_F(Bus, TheWholeJobGivesTheNumbersOfTheInProcessRun)
{
    TempDir dir;
    const std::string object = NewObject();
    ASSERT_FALSE(object.empty()) << lastError;
    const auto busScript = WholeJobScript(dir / "bus.xbw");
    std::vector<AutoValue> overBus;
    for (const ScriptCall& c : busScript)
    {
        GVariant* r = Call(object, kAutoInterface, c.method.c_str(), AutoValuesToTuple(c.args));
        ASSERT_NE(r, nullptr) << c.method << ": " << lastError;
        if (c.result) AppendAutoValues(r, overBus);
        g_variant_unref(r);
    }
    EXPECT_TRUE(std::filesystem::exists(dir / "bus.xbw"));

    CHeadlessAutomationHost host;
    CXebAuto local(host);
    std::vector<AutoValue> inProcess;
    for (const ScriptCall& c : WholeJobScript(dir / "local.xbw"))
    {
        std::vector<AutoValue> out;
        ASSERT_TRUE(FindAutoMethod(c.method)->call(local, c.args, out).Succeeded()) << c.method;
        if (c.result) inProcess.insert(inProcess.end(), out.begin(), out.end());
    }
    ASSERT_EQ(overBus.size(), 12u);
    EXPECT_EQ(overBus, inProcess);
}

TEST_F(Bus, AnotherClientCannotCallMethodsOnMyObject)
{
    TempDir dir;
    const std::string mine = NewObject();
    ASSERT_FALSE(mine.empty()) << lastError;
    GVariant* r =
        Call(mine, kAutoInterface, "New", g_variant_new("(s)", std::string(dir / "m.xbw").c_str()));
    ASSERT_NE(r, nullptr) << lastError;
    g_variant_unref(r);

    GDBusConnection* other = SecondConnection();
    ASSERT_NE(other, nullptr);
    // Read, save elsewhere, change, close: each refused for the other connection.
    const std::string elsewhere = dir / "stolen.xbw";
    struct Attempt
    {
        const char* method;
        GVariant* args;
    };
    for (const Attempt& a :
         {Attempt{"GetNumNodes", nullptr},
          Attempt{"SaveAs", g_variant_new("(s)", elsewhere.c_str())},
          Attempt{"SetJobTitle", g_variant_new("(s)", "not yours")}, Attempt{"Close", nullptr}})
    {
        EXPECT_EQ(Call(mine, kAutoInterface, a.method, a.args, other), nullptr) << a.method;
        EXPECT_EQ(lastError, "the object belongs to another client") << a.method;
    }
    EXPECT_FALSE(std::filesystem::exists(elsewhere));
    g_dbus_connection_close_sync(other, nullptr, nullptr);
    g_object_unref(other);
    // The owner still has its model.
    r = Call(mine, kAutoInterface, "GetNumNodes", nullptr);
    ASSERT_NE(r, nullptr) << lastError;
    g_variant_unref(r);
}

// Two clients open the same file: each works on a model of its own. The second's change
// and Close leave the first's model alone, and the first can still save it.
TEST_F(Bus, TwoClientsOnOneFileWorkOnModelsOfTheirOwn)
{
    TempDir dir;
    const std::string file = dir / "shared.xbw";
    std::filesystem::copy_file(std::string(XEB_SOURCE_DIR) + "/examples/bored-concrete-sand.xbw",
                               file);
    GDBusConnection* other = SecondConnection();
    ASSERT_NE(other, nullptr);
    const std::string a = NewObject();
    const std::string b = NewObject(other);
    ASSERT_FALSE(a.empty() || b.empty()) << lastError;
    auto numLoads = [&](const std::string& object, GDBusConnection* on)
    {
        GVariant* r = Call(object, kAutoInterface, "GetNumLoads", nullptr, on);
        if (!r) return -1;
        gint16 n = -1;
        g_variant_get(r, "(n)", &n);
        g_variant_unref(r);
        return static_cast<int>(n);
    };
    auto call =
        [&](const std::string& object, const char* method, GVariant* args, GDBusConnection* on)
    {
        GVariant* r = Call(object, kAutoInterface, method, args, on);
        if (r) g_variant_unref(r);
        return r != nullptr;
    };
    ASSERT_TRUE(call(a, "Open", g_variant_new("(s)", file.c_str()), nullptr)) << lastError;
    ASSERT_TRUE(call(b, "Open", g_variant_new("(s)", file.c_str()), other)) << lastError;
    const int loads = numLoads(a, nullptr);
    ASSERT_GT(loads, 0) << lastError;

    ASSERT_TRUE(call(b, "DeleteAllLoads", nullptr, other)) << lastError;
    EXPECT_EQ(numLoads(b, other), 0);
    EXPECT_EQ(numLoads(a, nullptr), loads);
    ASSERT_TRUE(call(b, "Close", nullptr, other)) << lastError;
    EXPECT_EQ(numLoads(a, nullptr), loads) << lastError;
    EXPECT_TRUE(call(a, "SetJobTitle", g_variant_new("(s)", "client A"), nullptr)) << lastError;
    EXPECT_TRUE(call(a, "Save", nullptr, nullptr)) << lastError;

    Call(kAutoFactoryPath, kAutoFactoryInterface, "ReleaseObject", g_variant_new("(o)", b.c_str()),
         other);
    g_dbus_connection_close_sync(other, nullptr, nullptr);
    g_object_unref(other);
}

// The example of docs/automation.md over the bus gives the results the page states.
TEST_F(Bus, TheDocumentedExampleGivesItsStatedResults)
{
    TempDir dir;
    const std::string object = NewObject();
    ASSERT_FALSE(object.empty()) << lastError;
    std::vector<AutoValue> results;
    for (const ScriptCall& c : DocExampleScript(dir / "pile.xbw"))
    {
        GVariant* r = Call(object, kAutoInterface, c.method.c_str(), AutoValuesToTuple(c.args));
        ASSERT_NE(r, nullptr) << c.method << ": " << lastError;
        if (c.result) AppendAutoValues(r, results);
        g_variant_unref(r);
    }
    ASSERT_EQ(results.size(), 3u);
    EXPECT_NEAR(std::get<double>(results[0]), -5.27, 0.02);
    EXPECT_NEAR(std::get<double>(results[1]), 151.6, 0.2);
    EXPECT_NEAR(std::get<double>(results[2]), -3.5, 1e-9);
}

// The server's lifetime, each test on a session bus of its own (the "dbus" test run's
// automation_bus_lifetime) and with clients of its own, so that the server ends once they
// have left.
class BusLifetime : public Bus
{
protected:
    void TearDown() override
    {
        for (GDBusConnection* c : clients)
        {
            g_dbus_connection_close_sync(c, nullptr, nullptr);
            g_object_unref(c);
        }
    }
    // A client of its own (a script); it leaves the bus with Leave or at the test's end.
    GDBusConnection* NewClient()
    {
        GDBusConnection* c = NewBusConnection();
        if (c) clients.push_back(c);
        return c;
    }
    void Leave(GDBusConnection* c)
    {
        std::erase(clients, c);
        g_dbus_connection_close_sync(c, nullptr, nullptr);
        g_object_unref(c);
    }
    // A question to the bus itself about a name; null when it has no answer.
    GVariant* AskBus(const char* method, const std::string& name, const char* type)
    {
        return g_dbus_connection_call_sync(bus, "org.freedesktop.DBus", "/org/freedesktop/DBus",
                                           "org.freedesktop.DBus", method,
                                           g_variant_new("(s)", name.c_str()), G_VARIANT_TYPE(type),
                                           G_DBUS_CALL_FLAGS_NONE, -1, nullptr, nullptr);
    }
    // The connection that holds the bus name now: what a proxy made now is bound to.
    std::string ServerConnection()
    {
        GVariant* r = AskBus("GetNameOwner", kAutoBusName, "(s)");
        if (!r) return {};
        const gchar* owner = nullptr;
        g_variant_get(r, "(&s)", &owner);
        std::string s = owner;
        g_variant_unref(r);
        return s;
    }
    pid_t ServerProcess()
    {
        GVariant* r = AskBus("GetConnectionUnixProcessID", kAutoBusName, "(u)");
        if (!r) return 0;
        guint32 pid = 0;
        g_variant_get(r, "(u)", &pid);
        g_variant_unref(r);
        return static_cast<pid_t>(pid);
    }
    // The process has ended (gone, or a zombie that nobody has reaped yet).
    static bool Ended(pid_t pid)
    {
        std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
        std::string line;
        if (!std::getline(stat, line)) return true;
        const auto close = line.rfind(')');
        return close == std::string::npos || line.compare(close, 3, ") Z") == 0;
    }
    bool ReleaseObject(const std::string& object, GDBusConnection* on, const std::string& to)
    {
        GVariant* r = Call(kAutoFactoryPath, kAutoFactoryInterface, "ReleaseObject",
                           g_variant_new("(o)", object.c_str()), on, to);
        if (r) g_variant_unref(r);
        return r != nullptr;
    }
    std::vector<GDBusConnection*> clients;
};

// A script as docs/automation.md shows one: a factory bound to the server it reached first,
// then object after object with pauses between them. The client keeps the server while it
// stays on the bus, also without an object and past the moment the server once ended, a
// second after the last object; once it leaves, the server ends.
TEST_F(BusLifetime, AClientThatMadeAnObjectKeepsTheServerUntilItLeaves)
{
    GDBusConnection* script = NewClient();
    ASSERT_NE(script, nullptr);
    const std::string first = NewObject(script);
    ASSERT_FALSE(first.empty()) << lastError;
    const std::string server = ServerConnection();
    const pid_t process = ServerProcess();
    ASSERT_FALSE(server.empty());
    ASSERT_GT(process, 0);
    ASSERT_TRUE(ReleaseObject(first, script, server)) << lastError;
    for (const int pauseMs : {900, 1000, 1100, 3000})
    {
        std::this_thread::sleep_for(std::chrono::milliseconds(pauseMs));
        const std::string next = NewObject(script, server);
        ASSERT_FALSE(next.empty())
            << "after " << pauseMs << " ms: " << lastErrorName << ": " << lastError;
        ASSERT_TRUE(ReleaseObject(next, script, server)) << lastError;
    }
    EXPECT_EQ(ServerProcess(), process);

    Leave(script);
    // A second after the client has left, and the time the program takes to end.
    EXPECT_TRUE(WaitFor([&] { return !ServerRunning() && Ended(process); }, 30000))
        << "the server still runs after its last client left";
}

TEST_F(BusLifetime, AClientThatLeavesReleasesItsObjectsAndTheServerEndsAfterTheLast)
{
    GDBusConnection* mine = NewClient();
    GDBusConnection* other = NewClient();
    ASSERT_TRUE(mine && other);
    ASSERT_FALSE(NewObject(mine).empty()) << lastError;
    const pid_t process = ServerProcess();
    ASSERT_FALSE(NewObject(other).empty()) << lastError;
    ASSERT_FALSE(NewObject(other).empty()) << lastError;
    EXPECT_EQ(NumServerObjects(), 3);
    Leave(other);
    EXPECT_TRUE(WaitFor([&] { return NumServerObjects() == 1; }));

    // Releasing someone else's object is refused.
    EXPECT_FALSE(ReleaseObject("/com/vexal/xebLib_20_0/XebAuto/999999", mine, kAutoBusName));
    EXPECT_EQ(lastErrorName, kAutoErrorFailed);

    // The last client leaves with its object: the server ends.
    Leave(mine);
    EXPECT_TRUE(WaitFor([&] { return !ServerRunning() && Ended(process); }, 30000));
}

// Calls on the bus name while the server ends, one after another with several on their
// way at once: each is answered by a server, the ending one (a refusal with the reason) or
// the one the bus starts after it let the name go; none is lost (no reply, an unknown
// method or object, a disconnected recipient).
TEST_F(BusLifetime, EveryCallThatReachesAnEndingServerIsAnswered)
{
    GDBusConnection* holder = NewClient();
    GDBusConnection* caller = NewClient();
    ASSERT_TRUE(holder && caller);
    ASSERT_FALSE(NewObject(holder).empty()) << lastError;
    const std::string ending = ServerConnection();
    const pid_t process = ServerProcess();
    ASSERT_FALSE(ending.empty());

    struct Replies
    {
        int pending = 0;
        std::map<std::string, int> lost;     // how a call was lost: its error's name
        std::map<std::string, int> refusals; // the servers' refusals, by reason
        std::set<std::string> servers;       // the connections that answered
    } replies;
    GMainContext* context = g_main_context_new();
    g_main_context_push_thread_default(context);
    auto send = [&]
    {
        // Refused by every server (an object of no client's), so the caller holds none.
        GDBusMessage* call = g_dbus_message_new_method_call(kAutoBusName, kAutoFactoryPath,
                                                            kAutoFactoryInterface, "ReleaseObject");
        g_dbus_message_set_body(call, g_variant_new("(o)", "/com/vexal/xebLib_20_0/XebAuto/0"));
        ++replies.pending;
        g_dbus_connection_send_message_with_reply(
            caller, call, G_DBUS_SEND_MESSAGE_FLAGS_NONE, 30000, nullptr, nullptr,
            [](GObject* source, GAsyncResult* result, gpointer data)
            {
                auto* r = static_cast<Replies*>(data);
                --r->pending;
                GError* err = nullptr;
                GDBusMessage* reply = g_dbus_connection_send_message_with_reply_finish(
                    G_DBUS_CONNECTION(source), result, &err);
                if (!reply)
                {
                    ++r->lost[err->message];
                    g_error_free(err);
                    return;
                }
                const char* name = g_dbus_message_get_error_name(reply);
                const char* sender = g_dbus_message_get_sender(reply);
                if (name && std::string(name) == kAutoErrorFailed)
                {
                    r->servers.insert(sender ? sender : "");
                    const gchar* reason = "";
                    g_variant_get(g_dbus_message_get_body(reply), "(&s)", &reason);
                    ++r->refusals[std::string(reason).rfind("no object", 0) == 0 ? "no object"
                                                                                 : reason];
                }
                else
                    ++r->lost[name ? name : "a success"];
                g_object_unref(reply);
            },
            &replies);
        g_object_unref(call);
    };
    // The holder leaves: the server ends in about a second. Call until it has ended and a
    // new server has answered.
    Leave(holder);
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (!(Ended(process) && replies.servers.size() > 1) &&
           std::chrono::steady_clock::now() < deadline)
    {
        while (replies.pending < 4)
            send();
        g_main_context_iteration(context, TRUE);
    }
    while (replies.pending > 0 && std::chrono::steady_clock::now() < deadline)
        g_main_context_iteration(context, TRUE);
    g_main_context_pop_thread_default(context);
    g_main_context_unref(context);

    EXPECT_TRUE(Ended(process)) << "the server did not end";
    EXPECT_TRUE(replies.servers.count(ending));
    EXPECT_EQ(replies.servers.size(), 2u) << "no other server answered after it";
    EXPECT_TRUE(replies.lost.empty()) << [&]
    {
        std::string s;
        for (const auto& [how, n] : replies.lost)
            s += std::to_string(n) + " calls lost: " + how + "\n";
        return s;
    }();
    for (const auto& [reason, n] : replies.refusals)
        std::printf("%d calls refused: %s\n", n, reason.c_str());
}

// Runs last: a server whose window was shown stays after its last object.
TEST_F(Bus, AShownServerStaysAfterItsLastObject)
{
    const std::string object = NewObject();
    ASSERT_FALSE(object.empty()) << lastError;
    GVariant* r = Call(object, kAutoInterface, "Show", nullptr);
    ASSERT_NE(r, nullptr) << lastError; // a normal reply
    g_variant_unref(r);
    r = Call(kAutoFactoryPath, kAutoFactoryInterface, "ReleaseObject",
             g_variant_new("(o)", object.c_str()));
    ASSERT_NE(r, nullptr) << lastError;
    g_variant_unref(r);
    objects.clear();
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    EXPECT_TRUE(ServerRunning());
}

TEST(Registration, WritesAndRemovesTheActivationFileWithoutADisplay)
{
    const std::string program = ServerProgram();
    if (program.empty()) GTEST_SKIP() << "the server program is not built";
    TempDir dir;
    const std::string data = dir / "data";
    const std::string env = "env -u DISPLAY -u WAYLAND_DISPLAY XDG_DATA_HOME='" + data +
                            "' HOME='" + (dir / "home") + "' ";
    ASSERT_EQ(RunProgram(env + "'" + program + "' --regserver"), 0);
    const std::string file = data + "/dbus-1/services/com.vexal.xebLib_20_0.XebAuto.service";
    std::ifstream in(file);
    std::stringstream text;
    text << in.rdbuf();
    EXPECT_EQ(text.str(), "[D-BUS Service]\nName=com.vexal.xebLib_20_0.XebAuto\nExec=" + program +
                              " --automation\n");
    ASSERT_EQ(RunProgram(env + "'" + program + "' --unregserver"), 0);
    EXPECT_FALSE(std::filesystem::exists(file));
    // Nothing else was written: no settings, no home folder.
    EXPECT_FALSE(std::filesystem::exists(dir / "home"));
    std::size_t files = 0;
    for (const auto& e : std::filesystem::recursive_directory_iterator(data))
        files += e.is_regular_file() ? 1 : 0;
    EXPECT_EQ(files, 0u);
}

// With HOME and XDG_DATA_HOME unset the program registers in the account's home folder.
// (On the test bus only: it writes, and then removes, the account's own activation file.)
TEST_F(Bus, RegistrationWithoutHomeUsesTheAccountsHomeFolder)
{
    const std::string program = ServerProgram();
    if (program.empty()) GTEST_SKIP() << "the server program is not built";
    // Root registers the desktop entry in the system's folders: not in a test.
    if (::geteuid() == 0) GTEST_SKIP() << "run as root";
    const struct passwd* pw = ::getpwuid(::geteuid());
    if (!pw || !pw->pw_dir || pw->pw_dir[0] != '/') GTEST_SKIP() << "the account has no home";
    const std::string file = std::string(pw->pw_dir) +
                             "/.local/share/dbus-1/services/com.vexal.xebLib_20_0.XebAuto.service";
    // The account's own registration is never touched.
    if (std::filesystem::exists(file)) GTEST_SKIP() << "the account has registered the server";
    const std::string env = "env -u DISPLAY -u WAYLAND_DISPLAY -u HOME -u XDG_DATA_HOME ";
    ASSERT_EQ(RunProgram(env + "'" + program + "' --regserver"), 0);
    EXPECT_TRUE(std::filesystem::exists(file));
    EXPECT_FALSE(std::filesystem::exists(
        "/.local/share/dbus-1/services/com.vexal.xebLib_20_0.XebAuto.service"));
    ASSERT_EQ(RunProgram(env + "'" + program + "' --unregserver"), 0);
    EXPECT_FALSE(std::filesystem::exists(file));
}

TEST(Registration, AProgramPathThatNeedsQuotingIsQuoted)
{
    EXPECT_EQ(ServiceFileText("/opt/xeb/bin/xeb-automation"),
              "[D-BUS Service]\nName=com.vexal.xebLib_20_0.XebAuto\n"
              "Exec=/opt/xeb/bin/xeb-automation --automation\n");
    EXPECT_EQ(ServiceFileText("/home/a b/it's/xeb"),
              "[D-BUS Service]\nName=com.vexal.xebLib_20_0.XebAuto\n"
              "Exec='/home/a b/it'\\''s/xeb' --automation\n");
}

// The desktop program draws the picture on the fixed export page, never from a window:
// over the bus it is byte for byte the picture of the same job run in process.
TEST_F(Bus, GraphicalOutputOverTheBusIsThePictureOfTheInProcessRun)
{
    TempDir dir;
    const std::string object = NewObject();
    ASSERT_FALSE(object.empty()) << lastError;
    for (const ScriptCall& c : WholeJobScript(dir / "bus.xbw"))
    {
        GVariant* r = Call(object, kAutoInterface, c.method.c_str(), AutoValuesToTuple(c.args));
        ASSERT_NE(r, nullptr) << c.method << ": " << lastError;
        g_variant_unref(r);
    }
    const std::string busPicture = dir / "bus.wmf";
    GVariant* r = Call(object, kAutoInterface, "ExportGraphicalOutput",
                       g_variant_new("(siiiii)", busPicture.c_str(), 1, 1, 1, 1, 1));
    ASSERT_NE(r, nullptr) << lastError;
    g_variant_unref(r);

    CHeadlessAutomationHost host;
    CXebAuto local(host);
    for (const ScriptCall& c : WholeJobScript(dir / "local.xbw"))
    {
        std::vector<AutoValue> out;
        ASSERT_TRUE(FindAutoMethod(c.method)->call(local, c.args, out).Succeeded()) << c.method;
    }
    ASSERT_TRUE(local.ExportGraphicalOutput(dir / "local.wmf", 1, 1, 1, 1, 1).Succeeded());
    auto bytes = [](const std::string& p)
    {
        std::ifstream in(p, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    };
    const std::string a = bytes(busPicture);
    ASSERT_GT(a.size(), 4u);
    EXPECT_EQ(a.substr(0, 4), std::string("\xD7\xCD\xC6\x9A", 4));
    EXPECT_EQ(a, bytes(dir / "local.wmf"));
}

TEST_F(Bus, ReportAndCurveExportsWriteTheirFilesAndABadPathIsRefused)
{
    TempDir dir;
    const std::string object = NewObject();
    ASSERT_FALSE(object.empty()) << lastError;
    for (const ScriptCall& c : WholeJobScript(dir / "job.xbw"))
    {
        GVariant* r = Call(object, kAutoInterface, c.method.c_str(), AutoValuesToTuple(c.args));
        ASSERT_NE(r, nullptr) << c.method << ": " << lastError;
        g_variant_unref(r);
    }
    using V = std::vector<AutoValue>;
    using S = std::int16_t;
    const std::int32_t on = 1, off = 0;
    const std::vector<ScriptCall> exports = {
        {"ExportTextOutput", V{dir / "text.txt"}},
        {"ExportTabularOutput", V{dir / "tabular.html"}},
        {"ExportOutputSelection",
         V{dir / "selection.txt", off, on, off, off, off, off, off, off, off, off, off, off, on}},
        {"ExportResultCurve", V{dir / "moment.cur", S{0}, S{1}}},
        {"ExportPushoverCurve", V{dir / "pushover.cur"}},
    };
    for (const ScriptCall& c : exports)
    {
        GVariant* r = Call(object, kAutoInterface, c.method.c_str(), AutoValuesToTuple(c.args));
        ASSERT_NE(r, nullptr) << c.method << ": " << lastError;
        g_variant_unref(r);
        EXPECT_GT(std::filesystem::file_size(std::get<std::string>(c.args[0])), 0u) << c.method;
    }
    std::ifstream in(dir / "selection.txt");
    std::string first;
    std::getline(in, first);
    EXPECT_EQ(first, "General Data");

    const std::string bad = dir / "missing/out.txt";
    EXPECT_EQ(Call(object, kAutoInterface, "ExportTextOutput", g_variant_new("(s)", bad.c_str())),
              nullptr);
    EXPECT_NE(lastError.find("missing"), std::string::npos) << lastError;
    EXPECT_FALSE(std::filesystem::exists(dir / "missing"));
}
