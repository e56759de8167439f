#include "calendar/CalendarKeeper.h"

#include "calendar/CalendarFile.h"
#include "calendar/ScheduleReader.h"
#include "store/Clock.h"
#include "store/EventLog.h"

#include <QDir>
#include <QSaveFile>

namespace calendar {

namespace {

constexpr int ListedMonths = 12;
constexpr int MostListed = 1000;

} // namespace

CalendarKeeper::CalendarKeeper(store::Store &store, const store::Clock &clock)
    : m_ctx(store), m_clock(clock)
{
    // Opened (and made, in a new data folder) before the first mark is taken.
    openScheduleTables(m_ctx);
}

bool CalendarKeeper::keep(const QString &file)
{
    if (file.trimmed().isEmpty())
        return true;
    store::Connection *data = m_ctx.connection(store::Store::File::Database);
    if (!data)
        return false;
    const store::Connection::ChangeMark mark = data->changeMark();
    if (file == m_file && m_written == mark)
        return true;
    std::vector<scheduler::Task> tasks;
    std::vector<scheduler::Holiday> holidays;
    std::vector<TodoItem> todos;
    const QDateTime now = m_clock.now();
    QSaveFile out(file);
    QString failure;
    if (!readSchedule(m_ctx, &tasks, &holidays, &todos))
        failure = QStringLiteral("the schedule cannot be read");
    else if (!out.open(QIODevice::WriteOnly) ||
             out.write(calendarOf(tasks, holidays, {now.date().addMonths(ListedMonths), MostListed},
                                  now, todos)) < 0 ||
             !out.commit())
        failure = out.errorString();
    m_file = file;
    if (!failure.isEmpty()) {
        // Tried again at the next change; told once while it goes on failing.
        if (failure != m_lastFailure)
            store::AddLog(QStringLiteral("Calendar File"), QDir::toNativeSeparators(file) +
                                                               QStringLiteral(" not written: ") +
                                                               failure);
        m_lastFailure = failure;
        m_written.reset();
        return false;
    }
    m_lastFailure.clear();
    // The reads above change nothing: the mark taken before them stands for what was written.
    m_written = mark;
    return true;
}

} // namespace calendar
