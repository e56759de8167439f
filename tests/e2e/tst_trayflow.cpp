#include "Desktop.h"
#include "FakeClock.h"
#include "ScriptedPresenter.h"
#include "store/Dates.h"
#include "store/KeyRead.h"
#include "store/OpenTable.h"
#include "store/RecordContext.h"
#include "store/Store.h"
#include "store/tables/Schedule.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include <csignal>

// The program as it waits in the tray: what its menu there starts, worked with the keyboard.
class TestTrayFlow final : public QObject {
    Q_OBJECT

private slots:
    void messageAddedFromTheTrayAppearsAtItsTime();
};

void TestTrayFlow::messageAddedFromTheTrayAppearsAtItsTime()
{
    QTemporaryDir dir;
    const QString data = dir.filePath("data");
    QDir().mkpath(data);
    {
        QFile ini(data + "/TL97.INI");
        QVERIFY(ini.open(QIODevice::WriteOnly));
        ini.write("[Settings]\nLogEvents=1\n");
    }

    Desktop desktop;
    QProcess tray;
    tray.setProcessEnvironment(desktop.display().environment());
    tray.start("trayer",
               {"--edge", "top", "--align", "left", "--widthtype", "request", "--height", "24"});
    QVERIFY(tray.waitForStarted());
    const QString panel = desktop.waitForWindow("^panel$");
    QVERIFY(!panel.isEmpty());

    QProcess program;
    program.setProcessEnvironment(
        onFakeClock(desktop.display().environment(), "@2026-12-11 09:59:00"));
    program.start(TL97_BINARY, {"--minimized", "--data-dir", data});
    QVERIFY(program.waitForStarted());
    // Docked once the program's icon window sits in the tray's panel.
    const auto docked = [&] {
        QProcess info;
        info.setProcessEnvironment(desktop.display().environment());
        info.start("xwininfo", {"-tree", "-id", panel});
        info.waitForFinished(10000);
        return info.readAllStandardOutput().contains("(\"tl97\" \"tl97\")");
    };
    QTRY_VERIFY_WITH_TIMEOUT(docked(), 20000);

    // One click on the icon brings the frame back, even though it started minimised (the
    // window manager maps it minimised again), and minimising it puts it back in the tray.
    desktop.click(panel, 12, 12, 1);
    const QString frame = desktop.waitForWindow("^Tallimer 97$");
    QVERIFY(!frame.isEmpty());
    QTRY_VERIFY_WITH_TIMEOUT(!docked(), 10000);
    QTest::qWait(1500);
    QCOMPARE(desktop.waitForWindow("^Tallimer 97$", 1000), frame);
    desktop.xdotool({"windowminimize", frame});
    QTRY_VERIFY_WITH_TIMEOUT(docked(), 20000);

    // The tray's menu: Add Message. A menu that has not come up yet when the letter is pressed
    // is asked for again, as a user would.
    QString wizard;
    for (int attempt = 0; attempt < 5 && wizard.isEmpty(); ++attempt) {
        desktop.click(panel, 12, 12, 3);
        QTest::qWait(500);
        desktop.keys({"m"});
        wizard = desktop.waitForWindow("^Add Message Wizard$", 5000);
        if (wizard.isEmpty())
            desktop.keys({"Escape"});
    }
    QVERIFY(!wizard.isEmpty());
    desktop.activate(wizard);
    // The category is filled in; the description follows, then the message, which offers the
    // description to be typed over.
    desktop.keys({"Tab"});
    desktop.type("Water the plants");
    desktop.keys({"Tab"});
    desktop.type("The ferns too");
    // When: once, at ten.
    desktop.keys({"alt+n", "Left", "alt+t", "ctrl+a"});
    desktop.type("10:00AM");
    // The last step; Enter finishes.
    desktop.keys({"alt+n", "Return"});
    QVERIFY(desktop.waitUntilGone("^Add Message Wizard$"));

    // The message is shown in the frame, which the event log says.
    const auto logged = [&data] {
        QFile f(data + "/TL97Evnt.LOG");
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    };
    QTRY_VERIFY_WITH_TIMEOUT(logged().contains("Water the plants"), 120000);
    ::kill(pid_t(program.processId()), SIGTERM);
    QVERIFY(program.waitForFinished(20000));
    tray.terminate();
    tray.waitForFinished();

    using namespace store;
    ScriptedPresenter messages;
    Store st(data, messages);
    RecordContext ctx(st);
    QVERIFY(OpenTable(ctx, TableId::Schedule));
    std::vector<Record> tasks;
    QVERIFY(
        KeyRead(SCH::table(), SCH::KEYID).read(*ctx.connection(TableId::Schedule), &tasks).ok());
    QCOMPARE(tasks.size(), std::size_t(1));
    const Record &performed = tasks.front();
    QCOMPARE(performed.text(SCH::Description), QString("Water the plants"));
    QCOMPARE(performed.text(SCH::Message), QString("The ferns too"));
    QCOMPARE(performed.text(SCH::TaskType), QString("Display Message"));
    QCOMPARE(performed.text(SCH::ScheduleType), QString("Once"));
    QCOMPARE(performed.number(SCH::Date), dates::dayNumber(QDate(2026, 12, 11)));
    QCOMPARE(performed.number(SCH::Time), dates::timeValue(QTime(10, 0)));
    QCOMPARE(performed.number(SCH::COMPLETED), 1);
}

QTEST_MAIN(TestTrayFlow)
#include "tst_trayflow.moc"
