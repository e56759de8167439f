#include "platform/DesktopSession.h"

#include "platform/KeyInjector.h"
#include "platform/WindowSystem.h"
#include "platform/wayland/Backends.h"
#include "platform/wayland/Connection.h"

#include <QLoggingCategory>

Q_LOGGING_CATEGORY(lcSession, "tl97.platform.session")

namespace platform {

namespace {

// Whether this is a Wayland session: WAYLAND_DISPLAY names the compositor's socket, or the
// login manager says so (the socket then has its default name).
bool waylandNamed()
{
    return !qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY") ||
           qEnvironmentVariable("XDG_SESSION_TYPE") == QLatin1String("wayland");
}

DesktopSession probe()
{
    DesktopSession session;
    if (waylandNamed()) {
        if (const auto connection = wayland::Connection::open()) {
            session.wayland = true;
            session.compositorListsWindows = connection->offersToplevels() && connection->seat();
            session.compositorTakesKeys = connection->keyboardManager() && connection->seat();
        }
    }
    // Beside a compositor, whether XWayland answers decides which windows scripts reach; an X11
    // desktop's own server is asked by the backends themselves.
    session.x11 = !qEnvironmentVariableIsEmpty("DISPLAY") &&
                  (!session.wayland || createX11WindowSystem()->isAvailable());
    qCInfo(lcSession) << "Wayland:" << session.wayland << "X11:" << session.x11
                      << "windows listed:" << session.compositorListsWindows
                      << "virtual keyboard:" << session.compositorTakesKeys;
    return session;
}

} // namespace

WindowReach DesktopSession::reach() const
{
    if (wayland && !compositorListsWindows)
        return x11 ? WindowReach::X11Only : WindowReach::None;
    return wayland || x11 ? WindowReach::All : WindowReach::None;
}

const DesktopSession &desktopSession()
{
    static const DesktopSession session = probe();
    return session;
}

namespace {

// A backend made when first asked for, by the factory given.
template <typename Backend> class MadeOnFirstUse {
public:
    explicit MadeOnFirstUse(std::unique_ptr<Backend> (*make)()) : m_make(make) {}

    Backend *operator->() const
    {
        if (!m_made)
            m_made = m_make();
        return m_made.get();
    }

private:
    std::unique_ptr<Backend> (*m_make)();
    mutable std::unique_ptr<Backend> m_made;
};

// Reaches the X server when first asked: an idle program keeps no connection for the scripts
// it is not running. (The compositor's list is joined at once instead: the order windows were
// activated in is only seen as it happens.)
class X11WindowsOnFirstUse final : public WindowSystem {
public:
    bool isAvailable() const override { return m_windows->isAvailable(); }
    std::vector<TopLevelWindow> topLevelWindows() override { return m_windows->topLevelWindows(); }
    WindowId foregroundWindow() override { return m_windows->foregroundWindow(); }
    bool activate(WindowId window) override { return m_windows->activate(window); }
    bool close(WindowId window) override { return m_windows->close(window); }
    qint64 processOf(WindowId window) override { return m_windows->processOf(window); }
    bool show(WindowId window, ShowMode mode) override { return m_windows->show(window, mode); }
    bool isShown(WindowId window) override { return m_windows->isShown(window); }

private:
    MadeOnFirstUse<WindowSystem> m_windows{[] { return createX11WindowSystem(); }};
};

std::unique_ptr<KeyInjector> createSessionKeyInjector()
{
    if (desktopSession().compositorTakesKeys) {
        if (auto connection = wayland::Connection::open())
            return wayland::createVirtualKeyboard(std::move(connection));
    }
    return createX11KeyInjector();
}

// Reaches the keyboard when first asked: most runs send no keystroke, and an idle program
// keeps no connection or keyboard map for them.
class KeyInjectorOnFirstUse final : public KeyInjector {
public:
    bool isAvailable() const override { return m_injector->isAvailable(); }
    void pressKey(int code) override { m_injector->pressKey(code); }
    QString pressText(const QString &text) override { return m_injector->pressText(text); }
    bool keyboardHeldElsewhere() override { return m_injector->keyboardHeldElsewhere(); }

private:
    MadeOnFirstUse<KeyInjector> m_injector{&createSessionKeyInjector};
};

} // namespace

std::unique_ptr<WindowSystem> createWindowSystem()
{
    if (desktopSession().compositorListsWindows) {
        if (auto connection = wayland::Connection::open())
            return wayland::createToplevelWindows(std::move(connection));
    }
    return std::make_unique<X11WindowsOnFirstUse>();
}

std::unique_ptr<KeyInjector> createKeyInjector()
{
    return std::make_unique<KeyInjectorOnFirstUse>();
}

} // namespace platform
