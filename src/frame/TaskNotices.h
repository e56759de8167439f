#pragma once

#include <QObject>

namespace frame {

// Tells the windows that list tasks when the scheduler has performed, moved or removed some,
// so they read them again.
class TaskNotices final : public QObject {
    Q_OBJECT

public:
    using QObject::QObject;

    void tell() { emit tasksChanged(); }
    void tellPerformed(qint64 id, const QString &description)
    {
        emit taskPerformed(id, description);
    }
    void tellToDoAdded() { emit toDoAdded(); }
    void tellClipboardKept() { emit clipboardKept(); }
    // Told the day at each look at the clock; windows hear of it only when it changes.
    void tellToday(qint64 day)
    {
        if (day != m_today)
            emit dayBegan(m_today = day);
    }

signals:
    void tasksChanged();
    // A task's occurrence was performed at its time.
    void taskPerformed(qint64 id, const QString &description);
    // An item was added to the to-do list from elsewhere (a message's "Add to To Do List").
    void toDoAdded();
    // A text copied to the clipboard was kept.
    void clipboardKept();
    // Another day has begun (midnight, or a clock set to another day).
    void dayBegan(qint64 day);

private:
    qint64 m_today = 0;
};

} // namespace frame
