#pragma once

#include "platform/WindowSystem.h"

#include <QElapsedTimer>
#include <QTimer>

namespace script {

// Gives the first window a started program shows the mode its Start Program line asks for:
// minimised (2), maximised (3), minimised without the focus (7) or shown without taking the
// focus from the window that had it (8). Looks for it a while after the start, then gives up.
class StartedWindowMode final {
public:
    StartedWindowMode(platform::WindowSystem &windows, qint64 pid, int windowState);

    // Whether the window was found and given its mode, or the search gave up.
    bool finished() const { return !m_timer.isActive(); }

private:
    void look();

    platform::WindowSystem &m_windows;
    qint64 m_pid;
    int m_state;
    platform::WindowId m_focusBefore;
    QTimer m_timer;
    QElapsedTimer m_waited;
};

} // namespace script
