#pragma once
// What the tests that speak to the session bus share: a connection of a client's own and
// whether a bus name has an owner.

#include <gio/gio.h>

namespace XebAutoTest
{

// A connection of its own to the session bus (a client apart from the others); null
// when there is no session bus.
inline GDBusConnection* NewBusConnection()
{
    gchar* address = g_dbus_address_get_for_bus_sync(G_BUS_TYPE_SESSION, nullptr, nullptr);
    if (!address) return nullptr;
    GDBusConnection* c = g_dbus_connection_new_for_address_sync(
        address,
        static_cast<GDBusConnectionFlags>(G_DBUS_CONNECTION_FLAGS_AUTHENTICATION_CLIENT |
                                          G_DBUS_CONNECTION_FLAGS_MESSAGE_BUS_CONNECTION),
        nullptr, nullptr, nullptr);
    g_free(address);
    return c;
}

inline bool NameHasOwner(GDBusConnection* bus, const char* name)
{
    GVariant* r = g_dbus_connection_call_sync(bus, "org.freedesktop.DBus", "/org/freedesktop/DBus",
                                              "org.freedesktop.DBus", "NameHasOwner",
                                              g_variant_new("(s)", name), G_VARIANT_TYPE("(b)"),
                                              G_DBUS_CALL_FLAGS_NONE, -1, nullptr, nullptr);
    gboolean has = FALSE;
    if (r)
    {
        g_variant_get(r, "(b)", &has);
        g_variant_unref(r);
    }
    return has;
}

} // namespace XebAutoTest
