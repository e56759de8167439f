#pragma once

#include <QString>

#include <memory>
#include <vector>

namespace platform {

using WindowId = unsigned long;

// How a window is shown, as its title bar's buttons would leave it.
enum class ShowMode { Minimised, Maximised };

struct TopLevelWindow {
    WindowId id;
    QString title;
};

// Other applications' windows on the desktop.
class WindowSystem {
public:
    virtual ~WindowSystem() = default;

    // False when there is no desktop to reach (nothing is found, nothing happens).
    virtual bool isAvailable() const = 0;
    // The top-level windows that have a title, front to back; hidden windows too.
    virtual std::vector<TopLevelWindow> topLevelWindows() = 0;
    // The window that has the focus; 0 for none.
    virtual WindowId foregroundWindow() = 0;
    // Brings the window to the front with the focus, restoring it when minimised or hidden.
    // False when the window is gone.
    virtual bool activate(WindowId window) = 0;
    // Asks the window to close, as its close box would. False when it is gone.
    virtual bool close(WindowId window) = 0;
    // The process that owns the window, as it says or else as the X server knows it; 0 when
    // neither does.
    virtual qint64 processOf(WindowId window) = 0;
    // Minimises or maximises the window. False when it is gone.
    virtual bool show(WindowId window, ShowMode mode) = 0;
    // Whether the window is on the desktop as its program asked: taken in by the window
    // manager (shown or minimised), or mapped where there is none. A window that has a title
    // but is not shown yet ignores show().
    virtual bool isShown(WindowId window) = 0;
};

// This desktop's windows: through the compositor where a Wayland one lists them to programs,
// else through the X server (the desktop's own, or XWayland's beside a compositor).
std::unique_ptr<WindowSystem> createWindowSystem();
// The windows of the X server on the given display (the environment's when blank); one that
// reaches nothing when X is not there.
std::unique_ptr<WindowSystem> createX11WindowSystem(const QString &display = QString());

} // namespace platform
