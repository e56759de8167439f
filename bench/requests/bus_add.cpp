// Calls AddTask on a running tl97 over the session bus, one call after another, and prints
// the seconds they took. Usage: bench_bus_add BUS_NAME COUNT
#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QElapsedTimer>
#include <QStringList>

#include <cstdio>

// Each call below waits for its reply, so the printed time is the sum of every round trip, message
// building included.
int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    // Without both arguments it exits with 2 before any call is made.
    if (argc < 3)
        return 2;
    const QString name = QString::fromLocal8Bit(argv[1]);
    // A count that is not a number reads as 0, so no call is made and the printed time is near
    // zero.
    const int count = QString::fromLocal8Bit(argv[2]).toInt();
    QDBusConnection bus = QDBusConnection::sessionBus();
    QElapsedTimer timer;
    timer.start();
    for (int i = 0; i < count; ++i) {
        QDBusMessage call = QDBusMessage::createMethodCall(
            name, QStringLiteral("/Tasks"), QStringLiteral("org.tallimer97.Tallimer97.Tasks"),
            QStringLiteral("AddTask"));
        // The arguments must match the method's signature type for type: 0u goes as an unsigned
        // and -1 as a signed integer.
        call.setArguments({QStringLiteral("Task %1").arg(i), QString(), QString(), QString(), false,
                           QStringLiteral("2030-01-01 09:00"), 0u, QString(), QStringList(), false,
                           -1});
        const QDBusMessage reply = bus.call(call);
        // The first error reply ends the run with exit code 1 and that call's index, so no partial
        // time is printed.
        if (reply.type() != QDBusMessage::ReplyMessage) {
            std::fprintf(stderr, "call %d: %s\n", i, qPrintable(reply.errorMessage()));
            return 1;
        }
    }
    // Nanoseconds to seconds: 2500000000 prints as 2.500.
    std::printf("%.3f\n", double(timer.nsecsElapsed()) / 1e9);
    return 0;
}
