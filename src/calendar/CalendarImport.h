#pragma once

#include "scheduler/Task.h"

#include <QByteArray>
#include <QStringList>

#include <vector>

// What an iCalendar file holds that the program keeps, read through libical.
namespace calendar {

struct TodoItem {
    qint64 id = 0; // where it is stored; 0 for one not stored yet
    QString text;
    QString notes;
    QString category;
    int priority = 5; // 1 (first) to 10
    bool done = false;
    QDateTime completed;
};

struct ImportedCalendar {
    // Refused whole (not iCalendar at all): why; nothing is read.
    QString refusal;
    // Timed events as tasks: a recurrence the program can keep becomes its schedule, any
    // other is a one-time task at its first occurrence, listed in `notes`.
    std::vector<scheduler::Task> tasks;
    // All-day events: yearly ones are annual holidays.
    std::vector<scheduler::Holiday> holidays;
    std::vector<TodoItem> todos;
    // What was passed over or changed, each with the line it stands on ("line 12: ...").
    QStringList notes;
};

// Reads the calendar; times in other zones are moved to the local one.
ImportedCalendar readCalendar(const QByteArray &text);

// The imported holidays to add beside those entered: a day holds one holiday, so the one there
// first (entered, or earlier in the file) stays; one on another's day is named in `notes`.
std::vector<scheduler::Holiday> holidaysToAdd(const std::vector<scheduler::Holiday> &imported,
                                              const std::vector<scheduler::Holiday> &entered,
                                              QStringList *notes);

} // namespace calendar
