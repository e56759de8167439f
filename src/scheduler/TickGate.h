#pragma once

#include "store/Connection.h"

#include <QDateTime>
#include <QElapsedTimer>

#include <optional>

namespace scheduler {

// Whether the frame's tick must ask the database for due tasks and warnings. Only when
// something may have changed since the last read: a commit to the file (another process's or
// this one's), the clock reaching the moment that read found to wait for, a new day, or a clock
// that jumped (set by hand, a daylight-saving change, a resume from sleep). Otherwise the tick
// is a clock comparison.
class TickGate final {
public:
    explicit TickGate(store::Connection &tasks) : m_tasks(tasks) {}

    // Asked at each tick; a true answer is to be followed by the read and readDone().
    bool mustRead(const QDateTime &now);
    // After a read at `now`: the moment it found to wait for (nullopt: nothing until the
    // table changes).
    void readDone(const QDateTime &now, const std::optional<QDateTime> &waitingFor);

private:
    // A clock that moved further from the steady one than this has been set or has slept.
    static constexpr qint64 JumpMs = 5000;

    store::Connection &m_tasks;
    store::Connection::ChangeMark m_mark; // when the last read began
    store::Connection::ChangeMark m_markBeforeRead;
    std::optional<QDateTime> m_lastRead;
    std::optional<QDateTime> m_waitingFor;
    QElapsedTimer m_sinceRead; // steady, beside the wall clock
};

} // namespace scheduler
