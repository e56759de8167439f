#pragma once

#include <cstdint>
#include <memory>

struct wl_display;
struct wl_registry;
struct wl_seat;
struct zwlr_foreign_toplevel_manager_v1;
struct zwp_virtual_keyboard_manager_v1;
struct zwlr_virtual_pointer_manager_v1;

namespace platform::wayland {

// A connection of the program's own to the Wayland compositor (whatever toolkit backend its
// windows use), with the globals through which scripts reach other programs' windows bound
// where the compositor offers them.
class Connection final {
public:
    // Nullptr when no compositor answers.
    static std::unique_ptr<Connection> open();
    ~Connection();
    Connection(const Connection &) = delete;
    Connection &operator=(const Connection &) = delete;

    wl_display *display() const { return m_display; }
    wl_seat *seat() const { return m_seat; }
    zwlr_foreign_toplevel_manager_v1 *toplevelManager() const { return m_toplevels; }
    zwp_virtual_keyboard_manager_v1 *keyboardManager() const { return m_keyboards; }
    zwlr_virtual_pointer_manager_v1 *pointerManager() const { return m_pointers; }

    // Sends what is queued and handles every answer the compositor gives to it. False when
    // the connection is lost (the compositor ended, or refused a request).
    bool roundtrip();
    // The foreign-toplevel manager is bound only by the window list, which then handles the
    // windows it announces; the session probe asks only whether it is offered.
    bool offersToplevels() const { return m_toplevelsName != 0; }
    void bindToplevels();

private:
    explicit Connection(wl_display *display);
    static void global(void *data, wl_registry *registry, uint32_t name, const char *interface,
                       uint32_t version);
    static void globalRemove(void *data, wl_registry *registry, uint32_t name);

    wl_display *m_display;
    wl_registry *m_registry = nullptr;
    wl_seat *m_seat = nullptr;
    zwlr_foreign_toplevel_manager_v1 *m_toplevels = nullptr;
    zwp_virtual_keyboard_manager_v1 *m_keyboards = nullptr;
    zwlr_virtual_pointer_manager_v1 *m_pointers = nullptr;
    uint32_t m_toplevelsName = 0;
    uint32_t m_toplevelsVersion = 0;
};

} // namespace platform::wayland
