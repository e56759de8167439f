#include "script/StartedWindowMode.h"

namespace script {

namespace {

constexpr int LookEveryMs = 50;
// A program slower than this to show a window is shown as it chooses.
constexpr qint64 GiveUpMs = 30000;

} // namespace

StartedWindowMode::StartedWindowMode(platform::WindowSystem &windows, qint64 pid, int windowState)
    : m_windows(windows), m_pid(pid), m_state(windowState),
      m_focusBefore(windows.foregroundWindow())
{
    m_waited.start();
    m_timer.setInterval(LookEveryMs);
    QObject::connect(&m_timer, &QTimer::timeout, [this] { look(); });
    m_timer.start();
}

void StartedWindowMode::look()
{
    platform::WindowId found = 0;
    // The frontmost one on the desktop: a toolkit's hidden helper windows never are, and a
    // window just made is left until the window manager has taken it in (it would ignore
    // being asked to minimise one it does not know yet).
    for (const platform::TopLevelWindow &w : m_windows.topLevelWindows()) {
        if (m_windows.processOf(w.id) == m_pid && m_windows.isShown(w.id)) {
            found = w.id;
            break;
        }
    }
    if (!found) {
        if (m_waited.elapsed() > GiveUpMs)
            m_timer.stop();
        return;
    }
    m_timer.stop();
    if (m_state == 2 || m_state == 7)
        m_windows.show(found, platform::ShowMode::Minimised);
    else if (m_state == 3)
        m_windows.show(found, platform::ShowMode::Maximised);
    if ((m_state == 7 || m_state == 8) && m_focusBefore && m_focusBefore != found)
        m_windows.activate(m_focusBefore);
}

} // namespace script
