#pragma once

#include "calendar/CalendarImport.h"
#include "scheduler/Task.h"

#include <QByteArray>
#include <QDateTime>

#include <vector>

// The schedule as an iCalendar file (RFC 5545), written through libical.
namespace calendar {

struct ExportSpan {
    // Tasks whose occurrences have no exact recurrence rule list them from their next one up
    // to this day, at most `most` of them.
    QDate until;
    int most = 1000;
};

// A calendar of the tasks (VEVENT: a recurrence rule where one is exact, else the list of the
// occurrences the program would perform; an alarm for an advance warning) and the holidays
// (all-day VEVENT, yearly when annual), with the local time zone as a VTIMEZONE so that the
// times mean the same in the program that reads it. History copies and tasks turned off are
// left out. To-do items are VTODO (their priority, category and whether done). `stamp` is
// the moment the file is made (DTSTAMP).
QByteArray calendarOf(const std::vector<scheduler::Task> &tasks,
                      const std::vector<scheduler::Holiday> &holidays, const ExportSpan &span,
                      const QDateTime &stamp, const std::vector<TodoItem> &todos = {});

} // namespace calendar
