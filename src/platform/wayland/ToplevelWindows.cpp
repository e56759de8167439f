#include "platform/wayland/Backends.h"
#include "platform/wayland/Connection.h"
#include "wlr-foreign-toplevel-management-unstable-v1-client-protocol.h"

#include <QCoreApplication>
#include <QGuiApplication>

#include <algorithm>
#include <wayland-client.h>

namespace platform::wayland {

namespace {

class ToplevelWindows;

// A window as the compositor announced it. Its title and states change in batches, each closed
// by a "done" event: only then are the new ones taken.
struct Toplevel {
    ToplevelWindows *list = nullptr;
    zwlr_foreign_toplevel_handle_v1 *handle = nullptr;
    WindowId id = 0;
    bool announced = false; // the first batch is done
    QString title, appId;
    bool activated = false, minimized = false;
    QString nextTitle, nextAppId;
    bool nextActivated = false, nextMinimized = false;
    quint64 lastActivated = 0; // when it last became the active window, in activations seen
    quint64 announcedAt = 0;
};

// Other programs' windows as a wlroots compositor lists them (its foreign-toplevel protocol),
// native Wayland programs' and those under XWayland alike.
class ToplevelWindows final : public WindowSystem {
public:
    explicit ToplevelWindows(std::unique_ptr<Connection> connection)
        : m_connection(std::move(connection))
    {
        static const zwlr_foreign_toplevel_manager_v1_listener listener{&ToplevelWindows::announced,
                                                                        &ToplevelWindows::finished};
        m_connection->bindToplevels();
        zwlr_foreign_toplevel_manager_v1_add_listener(m_connection->toplevelManager(), &listener,
                                                      this);
        m_connection->roundtrip();
    }
    ~ToplevelWindows() override
    {
        for (const auto &t : m_toplevels)
            zwlr_foreign_toplevel_handle_v1_destroy(t->handle);
        m_toplevels.clear();
        if (!m_finished)
            zwlr_foreign_toplevel_manager_v1_stop(m_connection->toplevelManager());
        m_connection->roundtrip();
    }

    bool isAvailable() const override { return !m_finished; }

    std::vector<TopLevelWindow> topLevelWindows() override
    {
        refresh();
        // The compositor does not say how windows are stacked: the active one comes first,
        // then those active most recently, then the newest.
        std::vector<const Toplevel *> order;
        for (const auto &t : m_toplevels) {
            if (t->announced && !t->title.isEmpty())
                order.push_back(t.get());
        }
        std::stable_sort(order.begin(), order.end(), [](const Toplevel *a, const Toplevel *b) {
            if (a->activated != b->activated)
                return a->activated;
            if (a->lastActivated != b->lastActivated)
                return a->lastActivated > b->lastActivated;
            return a->announcedAt > b->announcedAt;
        });
        std::vector<TopLevelWindow> windows;
        windows.reserve(order.size());
        for (const Toplevel *t : order)
            windows.push_back({t->id, t->title});
        return windows;
    }

    WindowId foregroundWindow() override
    {
        refresh();
        for (const auto &t : m_toplevels) {
            if (t->announced && t->activated)
                return t->id;
        }
        return 0;
    }

    bool activate(WindowId window) override
    {
        Toplevel *t = find(window);
        if (!t || !m_connection->seat())
            return false;
        if (t->minimized)
            zwlr_foreign_toplevel_handle_v1_unset_minimized(t->handle);
        zwlr_foreign_toplevel_handle_v1_activate(t->handle, m_connection->seat());
        return m_connection->roundtrip();
    }

    bool close(WindowId window) override
    {
        Toplevel *t = find(window);
        if (!t)
            return false;
        zwlr_foreign_toplevel_handle_v1_close(t->handle);
        return m_connection->roundtrip();
    }

    // The protocol does not say which process shows a window. The program's own windows are
    // known by their application id, so that a script never takes them for another's.
    qint64 processOf(WindowId window) override
    {
        const Toplevel *t = find(window);
        const QString own = QGuiApplication::desktopFileName();
        return t && !own.isEmpty() && t->appId == own ? QCoreApplication::applicationPid() : 0;
    }

    bool show(WindowId window, ShowMode mode) override
    {
        Toplevel *t = find(window);
        if (!t)
            return false;
        if (mode == ShowMode::Minimised)
            zwlr_foreign_toplevel_handle_v1_set_minimized(t->handle);
        else
            zwlr_foreign_toplevel_handle_v1_set_maximized(t->handle);
        return m_connection->roundtrip();
    }

    // The compositor lists a window once it is mapped.
    bool isShown(WindowId window) override { return find(window) != nullptr; }

private:
    void refresh()
    {
        if (!m_finished)
            m_connection->roundtrip();
    }

    Toplevel *find(WindowId window)
    {
        refresh();
        const auto it = std::find_if(m_toplevels.begin(), m_toplevels.end(),
                                     [window](const auto &t) { return t->id == window; });
        return it == m_toplevels.end() || !(*it)->announced ? nullptr : it->get();
    }

    static void announced(void *data, zwlr_foreign_toplevel_manager_v1 *,
                          zwlr_foreign_toplevel_handle_v1 *handle)
    {
        static const zwlr_foreign_toplevel_handle_v1_listener listener{
            &ToplevelWindows::title,  &ToplevelWindows::appId, &ToplevelWindows::output,
            &ToplevelWindows::output, &ToplevelWindows::state, &ToplevelWindows::done,
            &ToplevelWindows::closed, &ToplevelWindows::parent};
        auto *self = static_cast<ToplevelWindows *>(data);
        auto toplevel = std::make_unique<Toplevel>();
        toplevel->list = self;
        toplevel->handle = handle;
        toplevel->id = ++self->m_lastId;
        toplevel->announcedAt = toplevel->id;
        zwlr_foreign_toplevel_handle_v1_add_listener(handle, &listener, toplevel.get());
        self->m_toplevels.push_back(std::move(toplevel));
    }

    static void finished(void *data, zwlr_foreign_toplevel_manager_v1 *)
    {
        static_cast<ToplevelWindows *>(data)->m_finished = true;
    }

    static Toplevel &of(void *data) { return *static_cast<Toplevel *>(data); }

    static void title(void *data, zwlr_foreign_toplevel_handle_v1 *, const char *text)
    {
        of(data).nextTitle = QString::fromUtf8(text);
    }

    static void appId(void *data, zwlr_foreign_toplevel_handle_v1 *, const char *text)
    {
        of(data).nextAppId = QString::fromUtf8(text);
    }

    static void output(void *, zwlr_foreign_toplevel_handle_v1 *, wl_output *) {}

    static void state(void *data, zwlr_foreign_toplevel_handle_v1 *, wl_array *states)
    {
        Toplevel &t = of(data);
        t.nextActivated = t.nextMinimized = false;
        const auto *entry = static_cast<const uint32_t *>(states->data);
        for (size_t i = 0; i < states->size / sizeof(uint32_t); ++i) {
            switch (entry[i]) {
            case ZWLR_FOREIGN_TOPLEVEL_HANDLE_V1_STATE_ACTIVATED:
                t.nextActivated = true;
                break;
            case ZWLR_FOREIGN_TOPLEVEL_HANDLE_V1_STATE_MINIMIZED:
                t.nextMinimized = true;
                break;
            default:
                break;
            }
        }
    }

    static void done(void *data, zwlr_foreign_toplevel_handle_v1 *)
    {
        Toplevel &t = of(data);
        if (t.nextActivated && !t.activated)
            t.lastActivated = ++t.list->m_activations;
        t.title = t.nextTitle;
        t.appId = t.nextAppId;
        t.activated = t.nextActivated;
        t.minimized = t.nextMinimized;
        t.announced = true;
    }

    static void closed(void *data, zwlr_foreign_toplevel_handle_v1 *handle)
    {
        std::erase_if(of(data).list->m_toplevels,
                      [handle](const auto &t) { return t->handle == handle; });
        zwlr_foreign_toplevel_handle_v1_destroy(handle);
    }

    static void parent(void *, zwlr_foreign_toplevel_handle_v1 *, zwlr_foreign_toplevel_handle_v1 *)
    {}

    std::unique_ptr<Connection> m_connection;
    std::vector<std::unique_ptr<Toplevel>> m_toplevels;
    WindowId m_lastId = 0;
    quint64 m_activations = 0;
    bool m_finished = false;
};

} // namespace

std::unique_ptr<WindowSystem> createToplevelWindows(std::unique_ptr<Connection> connection)
{
    return std::make_unique<ToplevelWindows>(std::move(connection));
}

} // namespace platform::wayland
