#pragma once

#include "service/TaskDesk.h"

#include <QDBusVirtualObject>

#include <functional>

namespace service {

// The schedule of the running program on the session bus: the interface in
// resources/dbus/org.tallimer97.Tallimer97.Tasks.xml at /Tasks, served from that very file.
class TaskBus final : public QDBusVirtualObject {
    Q_OBJECT

public:
    struct Hooks {
        std::function<void(const scheduler::Task &)> runNow; // Run Now of View Schedule
        std::function<void()> show;                          // brings the window up
    };

    TaskBus(TaskDesk &desk, Hooks hooks, QObject *parent = nullptr);
    ~TaskBus() override;

    // Takes the name on the session bus and serves the object; false, with the reason logged,
    // when there is no session bus or another program holds the name.
    bool publish(const QString &name);
    // Tells the bus's listeners that a task's occurrence was performed.
    void taskPerformed(qint64 id, const QString &description);

    QString introspect(const QString &path) const override;
    bool handleMessage(const QDBusMessage &message, const QDBusConnection &connection) override;

private:
    QDBusMessage answer(const QDBusMessage &call);

    TaskDesk &m_desk;
    Hooks m_hooks;
    QString m_name;
};

} // namespace service
