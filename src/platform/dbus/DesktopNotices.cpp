/*
 * Sends notices to the freedesktop notification service over the session bus and reports the
 * buttons users press on them. announce() sends Notify without waiting and passes the number the
 * service gives back to the caller's callback. The constructor subscribes to the service's
 * ActionInvoked signal, which is re-emitted as actionInvoked, so callers match its id against the
 * number they were given. instance() gives one shared object.
 */
#include "platform/DesktopNotices.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QVariantMap>

namespace platform {

namespace {

const QString Service = QStringLiteral("org.freedesktop.Notifications");
const QString Path = QStringLiteral("/org/freedesktop/Notifications");
const QString Interface = QStringLiteral("org.freedesktop.Notifications");
// Urgency bytes of the notification spec: 1 is normal and 2 is critical.
constexpr uchar Normal = 1;
constexpr uchar Critical = 2;

} // namespace

DesktopNotices::DesktopNotices(QObject *parent) : QObject(parent)
{
    QDBusConnection::sessionBus().connect(Service, Path, Interface, QStringLiteral("ActionInvoked"),
                                          this, SLOT(onActionInvoked(uint, QString)));
}

DesktopNotices &DesktopNotices::instance()
{
    // Built on the first call, which is also when it starts listening for ActionInvoked.
    static DesktopNotices notices;
    return notices;
}

void DesktopNotices::announce(const DesktopNotice &notice, std::function<void(uint id)> shown)
{
    QDBusConnection bus = QDBusConnection::sessionBus();
    // With no session bus, nothing is sent and `shown` is never called.
    if (!bus.isConnected())
        return;
    QDBusMessage call =
        QDBusMessage::createMethodCall(Service, Path, Interface, QStringLiteral("Notify"));
    const QVariantMap hints{
        {QStringLiteral("urgency"), QVariant::fromValue(notice.urgent ? Critical : Normal)},
        {QStringLiteral("desktop-entry"), QStringLiteral("tallimer97")},
        {QStringLiteral("category"), QStringLiteral("reminder")}};
    // Arguments go in Notify's order. A replace id of 0 asks for a new notice, and a timeout of -1
    // leaves the display time to the service.
    call << QStringLiteral("Tallimer 97") << uint(0) << QStringLiteral("tallimer97") << notice.title
         << notice.text << notice.actions << hints
         << int(notice.urgent ? 0 : -1); // an alarm stays until answered
    // Asked without waiting: a desktop slow to answer never holds up the reminder's window.
    auto *watcher = new QDBusPendingCallWatcher(bus.asyncCall(call), this);
    connect(watcher, &QDBusPendingCallWatcher::finished, this,
            [shown = std::move(shown)](QDBusPendingCallWatcher *w) {
                const QDBusPendingReply<uint> reply = *w;
                // An error reply, or an empty callback, calls nothing.
                if (reply.isValid() && shown)
                    shown(reply.value());
                w->deleteLater();
            });
}

void DesktopNotices::onActionInvoked(uint id, const QString &key)
{
    emit actionInvoked(id, key);
}

} // namespace platform
