#pragma once

#include <QString>

// Where the dispatcher shows a task's message; the program's message windows implement it.
namespace scheduler {

struct Reminder {
    QString title;     // the task's description
    QString text;      // the task's message
    QString alarmFile; // what its alarm plays when it has one, else blank
};

class Reminders {
public:
    virtual ~Reminders() = default;
    // The reminders open now; the dispatcher opens no more beyond a limit.
    virtual int openCount() const = 0;
    virtual void show(const Reminder &reminder) = 0;
};

} // namespace scheduler
