#include "platform/wayland/Connection.h"

#include "virtual-keyboard-unstable-v1-client-protocol.h"
#include "wlr-foreign-toplevel-management-unstable-v1-client-protocol.h"
#include "wlr-virtual-pointer-unstable-v1-client-protocol.h"

#include <QLoggingCategory>

#include <algorithm>
#include <cstring>
#include <wayland-client.h>

Q_LOGGING_CATEGORY(lcWayland, "tl97.platform.wayland")

namespace platform::wayland {

namespace {

// The newest versions whose requests and events this program knows.
constexpr uint32_t SeatVersion = 1;
constexpr uint32_t ToplevelsVersion = 3;

template <typename T>
T *bind(wl_registry *registry, uint32_t name, const wl_interface *interface, uint32_t offered,
        uint32_t known)
{
    return static_cast<T *>(wl_registry_bind(registry, name, interface, std::min(offered, known)));
}

} // namespace

std::unique_ptr<Connection> Connection::open()
{
    wl_display *display = wl_display_connect(nullptr);
    if (!display)
        return nullptr;
    std::unique_ptr<Connection> connection(new Connection(display));
    if (!connection->roundtrip())
        return nullptr;
    return connection;
}

Connection::Connection(wl_display *display) : m_display(display)
{
    static const wl_registry_listener listener{&Connection::global, &Connection::globalRemove};
    m_registry = wl_display_get_registry(m_display);
    wl_registry_add_listener(m_registry, &listener, this);
}

Connection::~Connection()
{
    if (m_pointers)
        zwlr_virtual_pointer_manager_v1_destroy(m_pointers);
    if (m_keyboards)
        zwp_virtual_keyboard_manager_v1_destroy(m_keyboards);
    if (m_toplevels)
        zwlr_foreign_toplevel_manager_v1_destroy(m_toplevels);
    if (m_seat)
        wl_seat_destroy(m_seat);
    wl_registry_destroy(m_registry);
    wl_display_disconnect(m_display);
}

bool Connection::roundtrip()
{
    if (wl_display_roundtrip(m_display) >= 0)
        return true;
    qCWarning(lcWayland) << "the connection to the compositor is lost, error"
                         << wl_display_get_error(m_display);
    return false;
}

void Connection::bindToplevels()
{
    if (m_toplevels || !m_toplevelsName)
        return;
    m_toplevels = bind<zwlr_foreign_toplevel_manager_v1>(
        m_registry, m_toplevelsName, &zwlr_foreign_toplevel_manager_v1_interface,
        m_toplevelsVersion, ToplevelsVersion);
}

void Connection::global(void *data, wl_registry *registry, uint32_t name, const char *interface,
                        uint32_t version)
{
    auto *self = static_cast<Connection *>(data);
    if (std::strcmp(interface, wl_seat_interface.name) == 0 && !self->m_seat)
        self->m_seat = bind<wl_seat>(registry, name, &wl_seat_interface, version, SeatVersion);
    else if (std::strcmp(interface, zwlr_foreign_toplevel_manager_v1_interface.name) == 0) {
        self->m_toplevelsName = name;
        self->m_toplevelsVersion = version;
    } else if (std::strcmp(interface, zwp_virtual_keyboard_manager_v1_interface.name) == 0)
        self->m_keyboards = bind<zwp_virtual_keyboard_manager_v1>(
            registry, name, &zwp_virtual_keyboard_manager_v1_interface, version, 1);
    else if (std::strcmp(interface, zwlr_virtual_pointer_manager_v1_interface.name) == 0)
        self->m_pointers = bind<zwlr_virtual_pointer_manager_v1>(
            registry, name, &zwlr_virtual_pointer_manager_v1_interface, version, 1);
}

void Connection::globalRemove(void *, wl_registry *, uint32_t) {}

} // namespace platform::wayland
