#pragma once

#include "store/Connection.h"
#include "store/RecordContext.h"

#include <QString>

#include <optional>

namespace store {
class Clock;
}

namespace calendar {

// Keeps the schedule in an iCalendar file that calendar programs subscribe to: written again
// whenever the data file has changed since (by this program or another), beside it and then
// renamed, so a reader never sees half a calendar.
class CalendarKeeper final {
public:
    CalendarKeeper(store::Store &store, const store::Clock &clock);

    // Writes the file when it is another one than last time, or the data changed; blank: none.
    // False when it had to be written and could not (told once in the event log).
    bool keep(const QString &file);

private:
    store::RecordContext m_ctx;
    const store::Clock &m_clock;
    QString m_file;
    std::optional<store::Connection::ChangeMark> m_written;
    QString m_lastFailure;
};

} // namespace calendar
