// A program of its own, not one of the support tests: it installs the crash handler as the
// desktop program does and dies, as the crashing servers of the planted bus tests of
// tests/tools/ctest_stage.sh do.
//   test_crash_program               dies of SIGSEGV through the crash handler
//   test_crash_program --serve NAME  takes the bus name NAME on the session bus, and once
//                                    the bus has let it go (the process that started it has
//                                    ended) ends as the desktop's server does, the crash
//                                    handler going with the support library, and dies of
//                                    SIGABRT on its way out: a death that no "CRASH:" line of
//                                    its own tells
#include "support/Maintenance.h"

#include <gio/gio.h>
#include <unistd.h>

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace
{
int Serve(const char* name, pid_t starter)
{
    GError* err = nullptr;
    GDBusConnection* bus = g_bus_get_sync(G_BUS_TYPE_SESSION, nullptr, &err);
    if (!bus)
    {
        std::fprintf(stderr, "test_crash_program: no session bus: %s\n", err->message);
        return 1;
    }
    g_dbus_connection_set_exit_on_close(bus, FALSE);
    GVariant* reply = g_dbus_connection_call_sync(
        bus, "org.freedesktop.DBus", "/org/freedesktop/DBus", "org.freedesktop.DBus", "RequestName",
        g_variant_new("(su)", name, 4U /* do not queue */), G_VARIANT_TYPE("(u)"),
        G_DBUS_CALL_FLAGS_NONE, -1, nullptr, &err);
    if (!reply)
    {
        std::fprintf(stderr, "test_crash_program: cannot take %s: %s\n", name, err->message);
        return 1;
    }
    g_variant_unref(reply);
    // The bus's starter ends once the name is taken; from then on this process is on its own.
    for (int i = 0; i < 1000 && getppid() == starter; ++i)
        usleep(10000);
    Zarn::UninitialiseLibrary();
    std::abort();
}
} // namespace

int main(int argc, char** argv)
{
    const pid_t starter = getppid();
    Zarn::InitialiseLibrary("Xeb", Zarn::GetProgramModuleHandle(), true, true);
    if (argc == 3 && std::strcmp(argv[1], "--serve") == 0) return Serve(argv[2], starter);
    std::raise(SIGSEGV);
    return 0;
}
