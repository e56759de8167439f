// The real program in a Wayland session (a headless sway of the test's own, the program on
// Qt's Wayland platform): it starts minimised into a StatusNotifierItem tray, and the tray's
// icon or a reminder brings it back, as the compositor's window list sees it.
#include "platform/WindowSystem.h"
#include "script/WindowFinder.h"

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

namespace {

// The panel side of the tray: the watcher a StatusNotifierItem registers with, saying a host
// shows the items.
class TrayWatcher final : public QObject {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.kde.StatusNotifierWatcher")
    Q_PROPERTY(bool IsStatusNotifierHostRegistered READ hostRegistered)
    Q_PROPERTY(int ProtocolVersion READ protocolVersion)
    Q_PROPERTY(QStringList RegisteredStatusNotifierItems READ items)

public:
    bool hostRegistered() const { return true; }
    int protocolVersion() const { return 0; }
    QStringList items() const { return m_items; }
    // The bus name and object path an item registered from, blank before one has.
    QString sender;

public slots:
    void RegisterStatusNotifierItem(const QString &service, const QDBusMessage &message)
    {
        sender = message.service();
        m_items << service;
    }
    void RegisterStatusNotifierHost(const QString &) {}

private:
    QStringList m_items;
};

} // namespace

class TestWaylandSession final : public QObject {
    Q_OBJECT

private slots:
    void trayAndReminderOnWayland();
};

void TestWaylandSession::trayAndReminderOnWayland()
{
    QDBusConnection bus = QDBusConnection::sessionBus();
    QVERIFY(bus.isConnected());
    TrayWatcher watcher;
    QVERIFY(
        bus.registerObject("/StatusNotifierWatcher", &watcher, QDBusConnection::ExportAllContents));
    QVERIFY(bus.registerService("org.kde.StatusNotifierWatcher"));
    const auto windows = platform::createWindowSystem();
    QTemporaryDir data;

    // The program started minimised, docked in the tray with no window on the desktop.
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("QT_QPA_PLATFORM", "wayland");
    const auto startInTray = [&](QProcess &program) {
        watcher.sender.clear();
        program.setProcessEnvironment(env);
        program.setProcessChannelMode(QProcess::ForwardedChannels);
        program.start(TL97_BINARY, {"--minimized", "--data-dir", data.path()});
        QVERIFY(program.waitForStarted());
        QTRY_VERIFY_WITH_TIMEOUT(!watcher.sender.isEmpty(), 20000);
        QCOMPARE(script::FindScriptWindow(*windows, "Tallimer 97"), platform::WindowId(0));
    };
    const auto end = [](QProcess &program) {
        program.terminate();
        QVERIFY(program.waitForFinished(20000));
        QCOMPARE(program.exitCode(), 0);
    };

    {
        // The tray's icon brings it back.
        QProcess program;
        startInTray(program);
        QDBusMessage activate = QDBusMessage::createMethodCall(
            watcher.sender, "/StatusNotifierItem", "org.kde.StatusNotifierItem", "Activate");
        activate << 0 << 0;
        QCOMPARE(bus.call(activate).type(), QDBusMessage::ReplyMessage);
        QTRY_VERIFY_WITH_TIMEOUT(script::FindScriptWindow(*windows, "Tallimer 97") != 0, 20000);
        end(program);
    }
    {
        // A reminder run now from the command line brings the frame up with its message.
        QProcess program;
        startInTray(program);
        QProcess add;
        add.start(TL97_BINARY, {"--data-dir", data.path(), "add", "Zahnarzt Müller – Термин",
                                "--at", "2031-01-02T10:00"});
        QVERIFY(add.waitForFinished(20000));
        QCOMPARE(add.exitCode(), 0);
        QProcess run;
        run.start(TL97_BINARY, {"--data-dir", data.path(), "run",
                                QString::fromUtf8(add.readAllStandardOutput()).trimmed()});
        QVERIFY(run.waitForFinished(20000));
        QCOMPARE(run.exitCode(), 0);
        QTRY_VERIFY_WITH_TIMEOUT(script::FindScriptWindow(*windows, "Tallimer 97") != 0, 20000);
        end(program);
    }
}

QTEST_GUILESS_MAIN(TestWaylandSession)
#include "tst_waylandsession.moc"
