#pragma once

#include "store/Clock.h"
#include "store/Connection.h"

#include <QDateTime>

#include <optional>

namespace scheduler {

// Whether the frame's tick must ask the database for due tasks and warnings. Only when
// something may have changed since the last read: a commit to the file (another process's or
// this one's), the clock reaching the moment that read found to wait for, a new day, a clock
// that jumped (set by hand, a resume from sleep) or a local time that moved against UTC (a
// daylight-saving change, the desktop moved into another zone). Otherwise the tick compares
// instants: the local zone's rules are looked up once a minute, not at every tick.
class TickGate final {
public:
    explicit TickGate(store::Connection &tasks) : m_tasks(tasks) {}

    // Asked at each tick; a true answer is to be followed by the read and readDone().
    bool mustRead(const store::Clock &clock);
    // After a read at `now`: the moment it found to wait for (nullopt: nothing until the
    // table changes).
    void readDone(const store::Clock &clock, const QDateTime &now,
                  const std::optional<QDateTime> &waitingFor);

private:
    // A clock that moved further from the steady one than this has been set or has slept.
    static constexpr qint64 JumpMs = 5000;
    // How long a change of the local zone may go unseen.
    static constexpr qint64 ZoneCheckMs = 60000;

    bool clockSaysRead(const store::Clock &clock);

    store::Connection &m_tasks;
    store::Connection::ChangeMark m_mark; // when the last read began
    store::Connection::ChangeMark m_markBeforeRead;
    bool m_read = false;
    qint64 m_lastReadMs = 0;
    qint64 m_waitUntilMs = 0; // the moment waited for, the next midnight if sooner
    qint64 m_zoneCheckMs = 0;
    qint64 m_steadyAtRead = 0;
    int m_offsetAtRead = 0; // the local time's distance from UTC, in seconds
};

} // namespace scheduler
