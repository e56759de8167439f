#include "platform/KeyInjector.h"

#include <QDBusConnection>
#include <QDBusMessage>

namespace platform {

namespace {

// Asked while a script waits to type: a desktop that does not answer at once is taken to say
// nothing.
constexpr int AnswerMs = 250;

} // namespace

bool screenSaverActive()
{
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected())
        return false;
    const QDBusMessage reply =
        bus.call(QDBusMessage::createMethodCall(QStringLiteral("org.freedesktop.ScreenSaver"),
                                                QStringLiteral("/org/freedesktop/ScreenSaver"),
                                                QStringLiteral("org.freedesktop.ScreenSaver"),
                                                QStringLiteral("GetActive")),
                 QDBus::Block, AnswerMs);
    return reply.type() == QDBusMessage::ReplyMessage && !reply.arguments().isEmpty() &&
           reply.arguments().front().toBool();
}

} // namespace platform
