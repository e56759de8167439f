#include "scheduler/TickGate.h"

#include <cstdlib>

namespace scheduler {

bool TickGate::mustRead(const QDateTime &now)
{
    // Taken before the read it may lead to: a commit made while reading is seen next tick.
    m_markBeforeRead = m_tasks.changeMark();
    if (m_markBeforeRead.others < 0 || m_markBeforeRead != m_mark || !m_lastRead ||
        now.date() != m_lastRead->date() || (m_waitingFor && now >= *m_waitingFor))
        return true;
    return std::abs(m_lastRead->msecsTo(now) - m_sinceRead.elapsed()) > JumpMs;
}

void TickGate::readDone(const QDateTime &now, const std::optional<QDateTime> &waitingFor)
{
    m_mark = m_markBeforeRead;
    m_lastRead = now;
    m_waitingFor = waitingFor;
    m_sinceRead.start();
}

} // namespace scheduler
