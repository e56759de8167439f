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

std::unique_ptr<WindowSystem> createWindowSystem()
{
    if (desktopSession().compositorListsWindows) {
        if (auto connection = wayland::Connection::open())
            return wayland::createToplevelWindows(std::move(connection));
    }
    return createX11WindowSystem();
}

std::unique_ptr<KeyInjector> createKeyInjector()
{
    if (desktopSession().compositorTakesKeys) {
        if (auto connection = wayland::Connection::open())
            return wayland::createVirtualKeyboard(std::move(connection));
    }
    return createX11KeyInjector();
}

} // namespace platform
