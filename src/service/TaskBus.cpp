/*
 * Serves the schedule on the session bus as a virtual object whose calls are carried out by a
 * TaskDesk. publish registers the object at ObjectPath and then claims the bus name; the
 * destructor undoes both, but only after a publish succeeded. handleMessage passes calls meant for
 * Interface to answer, which checks the member and signature against a fixed table, unpacks the
 * arguments, asks the desk and turns any refusal into a RefusedError reply. introspect returns the
 * interface elements cut from the resource file, and taskPerformed sends a signal once the name is
 * held.
 */
#include "service/TaskBus.h"

#include "service/BusRequests.h"

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusMetaType>
#include <QFile>
#include <QLoggingCategory>

Q_LOGGING_CATEGORY(lcBus, "tl97.service.bus")

namespace service {

namespace {

// The interface elements of the installed introspection file.
QString interfaceXml()
{
    // An unreadable resource gives a blank result, which introspect passes on unchanged.
    QFile file(QStringLiteral(":/dbus/org.tallimer97.Tallimer97.Tasks.xml"));
    if (!file.open(QIODevice::ReadOnly))
        return {};
    const QString xml = QString::fromUtf8(file.readAll());
    // Keeps everything from the first "<interface" through the end of the last "</interface>" and
    // drops the surrounding node element. For example, begin 10 and last 100 give mid(10, 102),
    // which ends at index 111, the closing '>'.
    const qsizetype begin = xml.indexOf(QLatin1String("<interface"));
    const QLatin1String end("</interface>");
    const qsizetype last = xml.lastIndexOf(end);
    return begin < 0 || last < 0 ? QString() : xml.mid(begin, last + end.size() - begin);
}

QVariant entries(const QList<TaskEntry> &list)
{
    return QVariant::fromValue(list);
}

} // namespace

TaskBus::TaskBus(TaskDesk &desk, Hooks hooks, QObject *parent)
    : QDBusVirtualObject(parent), m_desk(desk), m_hooks(std::move(hooks))
{
    // The bus types are registered here, before publish can let any call in, so replies carrying
    // TaskEntry lists can be built.
    registerBusTypes();
}

TaskBus::~TaskBus()
{
    // Only a successful publish sets m_name, so an object that never took its name unregisters
    // nothing.
    if (!m_name.isEmpty()) {
        QDBusConnection bus = QDBusConnection::sessionBus();
        bus.unregisterObject(QLatin1String(ObjectPath));
        bus.unregisterService(m_name);
    }
}

bool TaskBus::publish(const QString &name)
{
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected()) {
        qCInfo(lcBus) << "no session bus: the schedule is not offered on it";
        return false;
    }
    // The object is registered before the name so it is already callable when the name appears. If
    // the name is refused, the registration is withdrawn again, and a failed publish leaves
    // nothing behind.
    if (!bus.registerVirtualObject(QLatin1String(ObjectPath), this)) {
        qCWarning(lcBus) << "cannot serve" << ObjectPath << bus.lastError().message();
        return false;
    }
    if (!bus.registerService(name)) {
        qCInfo(lcBus) << name << "is held by another program:" << bus.lastError().message();
        bus.unregisterObject(QLatin1String(ObjectPath));
        return false;
    }
    m_name = name;
    return true;
}

void TaskBus::taskPerformed(qint64 id, const QString &description)
{
    // No signal is sent before publish has succeeded.
    if (m_name.isEmpty())
        return;
    QDBusMessage signal = QDBusMessage::createSignal(
        QLatin1String(ObjectPath), QLatin1String(Interface), QStringLiteral("TaskPerformed"));
    signal << id << description;
    QDBusConnection::sessionBus().send(signal);
}

QString TaskBus::introspect(const QString &path) const
{
    return path == QLatin1String(ObjectPath) ? interfaceXml() : QString();
}

bool TaskBus::handleMessage(const QDBusMessage &message, const QDBusConnection &connection)
{
    // Calls without an interface are accepted, because callers may leave it out. Signals, and
    // calls on other interfaces, are left to the connection.
    if (message.type() != QDBusMessage::MethodCallMessage ||
        (!message.interface().isEmpty() && message.interface() != QLatin1String(Interface)))
        return false;
    QDBusMessage reply = answer(message);
    // answer returns a default, invalid message for members it does not know, so those stay
    // unhandled as well.
    if (reply.type() == QDBusMessage::InvalidMessage)
        return false;
    // The call has still been carried out; only the reply is dropped.
    if (!message.isReplyRequired())
        return true;
    return connection.send(reply);
}

QDBusMessage TaskBus::answer(const QDBusMessage &call)
{
    // The signatures use D-Bus type codes. AddTask's eleven codes match the indices 0 to 10 read
    // into AddArguments below.
    static const std::pair<const char *, const char *> signatures[] = {{"AddTask", "ssssbsusasbi"},
                                                                       {"ListTasks", "ss"},
                                                                       {"NextDue", ""},
                                                                       {"RunNow", "x"},
                                                                       {"Delete", "x"},
                                                                       {"SetEnabled", "xb"},
                                                                       {"Show", ""}};
    const QString member = call.member();
    const auto known =
        std::find_if(std::begin(signatures), std::end(signatures),
                     [&](const auto &s) { return member == QLatin1String(s.first); });
    if (known == std::end(signatures))
        return {};
    // The signature must match exactly before any argument is read, so the indexing into a below
    // always stays in range.
    if (call.signature() != QLatin1String(known->second))
        return call.createErrorReply(
            QDBusError::InvalidArgs,
            QStringLiteral("%1 takes (%2), not (%3)")
                .arg(member, QLatin1String(known->second), call.signature()));
    const QVariantList a = call.arguments();
    // A blank refusal gives a normal reply carrying values. Otherwise the reply is a RefusedError
    // whose message is the refusal text.
    auto refusedOr = [&](const QString &refusal, const QVariantList &values = {}) {
        return refusal.isEmpty() ? call.createReply(values)
                                 : call.createErrorReply(QLatin1String(RefusedError), refusal);
    };
    if (member == QLatin1String("AddTask")) {
        AddArguments args{a[0].toString(),     a[1].toString(), a[2].toString(), a[3].toString(),
                          a[4].toBool(),       a[5].toString(), a[6].toUInt(),   a[7].toString(),
                          a[8].toStringList(), a[9].toBool(),   a[10].toInt()};
        const Answer<NewTask> task = newTaskFrom(args);
        if (!task.ok())
            return refusedOr(task.refusal);
        const Answer<qint64> added = m_desk.add(task.value);
        return refusedOr(added.refusal, {added.value});
    }
    // NextDue replies with the same list type as ListTasks, holding zero entries or one.
    if (member == QLatin1String("ListTasks") || member == QLatin1String("NextDue")) {
        QList<TaskEntry> list;
        if (member == QLatin1String("NextDue")) {
            const Answer<std::optional<scheduler::Task>> next = m_desk.next();
            if (!next.ok())
                return refusedOr(next.refusal);
            if (next.value)
                list << entryOf(*next.value);
            return call.createReply(entries(list));
        }
        TaskFilter filter;
        // A blank or all-space date means no date filter.
        if (!a[0].toString().trimmed().isEmpty()) {
            const Answer<QDate> date = dateFrom(a[0].toString());
            if (!date.ok())
                return refusedOr(date.refusal);
            filter.date = date.value;
        }
        filter.category = a[1].toString();
        const Answer<std::vector<scheduler::Task>> tasks = m_desk.list(filter);
        for (const scheduler::Task &t : tasks.value)
            list << entryOf(t);
        return tasks.ok() ? call.createReply(entries(list)) : refusedOr(tasks.refusal);
    }
    // An unknown id is refused without calling the hook. A found task with no runNow hook set
    // still gets a normal reply.
    if (member == QLatin1String("RunNow")) {
        const Answer<scheduler::Task> task = m_desk.find(a[0].toLongLong());
        if (task.ok() && m_hooks.runNow)
            m_hooks.runNow(task.value);
        return refusedOr(task.refusal);
    }
    if (member == QLatin1String("Delete"))
        return refusedOr(m_desk.remove(a[0].toLongLong()).refusal);
    if (member == QLatin1String("SetEnabled"))
        return refusedOr(m_desk.setEnabled(a[0].toLongLong(), a[1].toBool()).refusal);
    // Show is the only member left once the others have been handled.
    if (m_hooks.show)
        m_hooks.show();
    return call.createReply();
}

} // namespace service
