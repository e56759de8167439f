#pragma once

#include "scheduler/Task.h"
#include "service/TaskDesk.h"

#include <QDBusArgument>
#include <QString>
#include <QStringList>

// The bus interface's arguments, and what they mean as requests on the schedule. The command
// line sends the same arguments, over the bus or straight to the schedule, so both are read and
// checked in one place.
namespace service {

inline constexpr const char *ObjectPath = "/Tasks";
inline constexpr const char *Interface = "org.tallimer97.Tallimer97.Tasks";
inline constexpr const char *RefusedError = "org.tallimer97.Tallimer97.Error.Refused";

// The well-known name of the program running for a data folder: the plain name for the
// default folder, one with a mark of the folder's path for any other.
QString busName(const QString &dataFolder, const QString &defaultFolder);

// AddTask's arguments.
struct AddArguments {
    QString description;
    QString message;
    QString command;
    QString category;
    bool createCategory = false;
    QString at; // "YYYY-MM-DD HH:MM"
    uint every = 0;
    QString unit;
    QStringList days;
    bool alarm = false;
    int warnMinutes = -1;
};
Answer<NewTask> newTaskFrom(const AddArguments &args);

// A date written "YYYY-MM-DD"; the refusal says what is wrong with it.
Answer<QDate> dateFrom(const QString &text);

// A task as ListTasks and NextDue give it.
struct TaskEntry {
    qint64 id = 0;
    QString description;
    QString category;
    QString kind; // message, program or both
    QString next; // "YYYY-MM-DD HH:MM"
    QString schedule;
    bool enabled = true;
};
TaskEntry entryOf(const scheduler::Task &task);

QDBusArgument &operator<<(QDBusArgument &arg, const TaskEntry &entry);
const QDBusArgument &operator>>(const QDBusArgument &arg, TaskEntry &entry);
// Makes TaskEntry known to the bus; once per process, before the first call.
void registerBusTypes();

} // namespace service

Q_DECLARE_METATYPE(service::TaskEntry)
