#include "scheduler/TickGate.h"

#include <algorithm>
#include <cstdlib>

namespace scheduler {

bool TickGate::mustRead(const store::Clock &clock)
{
    // Taken before the read it may lead to: a commit made while reading is seen next tick.
    m_markBeforeRead = m_tasks.changeMark();
    return m_markBeforeRead.others < 0 || m_markBeforeRead != m_mark || !m_read ||
           clockSaysRead(clock);
}

bool TickGate::clockSaysRead(const store::Clock &clock)
{
    const qint64 now = clock.msecsSinceEpoch();
    const qint64 steadily = clock.steadyMsecs() - m_steadyAtRead;
    if (now >= m_waitUntilMs || std::abs(now - m_lastReadMs - steadily) > JumpMs)
        return true;
    if (now < m_zoneCheckMs)
        return false;
    m_zoneCheckMs = now + ZoneCheckMs;
    return clock.now().offsetFromUtc() != m_offsetAtRead;
}

void TickGate::readDone(const store::Clock &clock, const QDateTime &now,
                        const std::optional<QDateTime> &waitingFor)
{
    m_mark = m_markBeforeRead;
    m_read = true;
    m_lastReadMs = now.toMSecsSinceEpoch();
    m_offsetAtRead = now.offsetFromUtc();
    m_zoneCheckMs = m_lastReadMs + ZoneCheckMs;
    // The next day's first moment (later than midnight where the clocks skip midnight).
    m_waitUntilMs = now.date().addDays(1).startOfDay().toMSecsSinceEpoch();
    if (waitingFor)
        m_waitUntilMs = std::min(m_waitUntilMs, waitingFor->toMSecsSinceEpoch());
    m_steadyAtRead = clock.steadyMsecs();
}

} // namespace scheduler
