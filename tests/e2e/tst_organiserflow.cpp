/*
 * Runs the real program on the test display that `Desktop` provides, drives it with key presses,
 * and checks what it stored by opening the same data folder through the store library. One test
 * writes a due message before start-up, runs the program on a fake clock seconds before it is due,
 * adds the reminder to the to-do list and changes its priority from the open list. The other
 * copies text in a helper window and waits for the clipboard table to hold it, then opens it from
 * the open list. Each test first rebuilds the data folder with `writeSettings`.
 */
#include "Desktop.h"
#include "FakeClock.h"
#include "ScriptedPresenter.h"
#include "store/Dates.h"
#include "store/KeyRead.h"
#include "store/OpenTable.h"
#include "store/RecordContext.h"
#include "store/RecordIo.h"
#include "store/Store.h"
#include "store/tables/Clipboard.h"
#include "store/tables/Schedule.h"
#include "store/tables/Todo.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include <csignal>

// The organiser's lists show what comes from elsewhere while they are open: a reminder's "Add to
// To Do List", a text copied in another program.
class TestOrganiserFlow final : public QObject {
    Q_OBJECT

private slots:
    void reminderAddedToTheOpenToDoList();
    void textCopiedElsewhereShowsInTheOpenClipboardList();

private:
    // Rewrites the data folder from scratch, so one test's tables never reach the next.
    void writeSettings(const QByteArray &settings);

    QTemporaryDir m_dir;
    // Built from `m_dir`, which must stay declared above this member so that it is constructed
    // first.
    QString m_data = m_dir.filePath("data");
    ScriptedPresenter m_messages;
};

void TestOrganiserFlow::writeSettings(const QByteArray &settings)
{
    QDir(m_data).removeRecursively();
    QDir().mkpath(m_data);
    QFile ini(m_data + "/TL97.INI");
    QVERIFY(ini.open(QIODevice::WriteOnly));
    ini.write("[Settings]\n" + settings);
}

void TestOrganiserFlow::reminderAddedToTheOpenToDoList()
{
    using namespace store;
    {
        // A message due at ten, written before the program starts.
        writeSettings("LogEvents=1\n");
        // This block ends before the program starts, so this Store and its context are destroyed
        // before the program opens the same folder.
        Store st(m_data, m_messages);
        RecordContext ctx(st);
        QVERIFY(OpenTable(ctx, TableId::Schedule));
        Record task(SCH::table());
        task.setNumber(SCH::ID, 1);
        task.setText(SCH::Description, "Order printer paper");
        task.setText(SCH::Message, "Two boxes, A4");
        task.setText(SCH::TaskType, "Display Message");
        task.setText(SCH::ScheduleType, "Once");
        // Date and time are stored as the store's own day number and time value.
        task.setNumber(SCH::Date, dates::dayNumber(QDate(2026, 12, 11)));
        task.setNumber(SCH::Time, dates::timeValue(QTime(10, 0)));
        QVERIFY(addRecord(*ctx.connection(TableId::Schedule), &task).ok());
    }

    Desktop desktop;
    QProcess program;
    // Ten seconds before the message's 10:00, so the reminder comes soon after start-up.
    program.setProcessEnvironment(
        onFakeClock(desktop.display().environment(), "@2026-12-11 09:59:50"));
    program.start(TL97_BINARY, {"--data-dir", m_data});
    QVERIFY(program.waitForStarted());
    const QString frame = desktop.waitForWindow("^Tallimer 97");
    QVERIFY(!frame.isEmpty());
    desktop.activate(frame);
    // Browse > To Do List.
    desktop.keys({"alt+b", "t"});

    // The reminder comes (in the frame, where the event log says it is shown); its "Add to To
    // Do List" saves it and says so.
    const auto logged = [this] {
        // The event log exists because the settings turn LogEvents on; polling it tells when the
        // reminder has been shown.
        QFile f(m_data + "/TL97Evnt.LOG");
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    };
    QTRY_VERIFY_WITH_TIMEOUT(logged().contains("Order printer paper"), 60000);
    desktop.activate(frame);
    desktop.keys({"alt+a"});
    const QString saved = desktop.waitForWindow("^Saved$");
    QVERIFY(!saved.isEmpty());
    desktop.activate(saved);
    desktop.keys({"Return"});
    QVERIFY(desktop.waitUntilGone("^Saved$"));
    desktop.activate(frame);
    desktop.keys({"alt+o"});

    // The open list shows it: brought to the front, Ctrl+Enter edits its highlighted item.
    desktop.keys({"alt+b", "t"});
    // The change window opens only if the list shows an item, so its absence means the added item
    // never reached the open list.
    desktop.keys({"ctrl+Return"});
    const QString item = desktop.waitForWindow("^Changing a To Do Item$");
    QVERIFY2(!item.isEmpty(), "the to-do list shows no item to change");
    desktop.activate(item);
    // Priority set to 2 so that the stored value proves the change made from the open list was
    // saved.
    desktop.keys({"alt+p", "ctrl+a"});
    desktop.type("2");
    desktop.keys({"Return"});
    QVERIFY(desktop.waitUntilGone("^Changing a To Do Item$"));

    // A fresh Store reads what the still-running program has written.
    Store st(m_data, m_messages);
    RecordContext ctx(st);
    QVERIFY(OpenTable(ctx, TableId::Todo));
    std::vector<Record> items;
    QVERIFY(KeyRead(TDO::table(), TDO::KEYTODO).read(*ctx.connection(TableId::Todo), &items).ok());
    // Exactly one item: the reminder added once.
    QCOMPARE(items.size(), std::size_t(1));
    QCOMPARE(items.front().text(TDO::ToDo), "Order printer paper");
    QCOMPARE(items.front().text(TDO::Notes), "Two boxes, A4");
    QCOMPARE(items.front().number(TDO::Priority), 2);

    ::kill(pid_t(program.processId()), SIGTERM);
    QVERIFY(program.waitForFinished(20000));
}

void TestOrganiserFlow::textCopiedElsewhereShowsInTheOpenClipboardList()
{
    // Clipboard watching is switched on; no fake clock is needed here.
    writeSettings("MonitorClipboard=1\n");
    Desktop desktop;
    QProcess program;
    program.setProcessEnvironment(desktop.display().environment());
    program.start(TL97_BINARY, {"--data-dir", m_data});
    QVERIFY(program.waitForStarted());
    const QString frame = desktop.waitForWindow("^Tallimer 97");
    QVERIFY(!frame.isEmpty());
    desktop.activate(frame);
    desktop.keys({"alt+b", "b"}); // Browse > Clipboard Saver

    // Another program: a text typed there and copied.
    QProcess other;
    other.setProcessEnvironment(desktop.display().environment());
    // A helper window from another process, so the copy comes from outside the program.
    other.start(TEST_WINDOW, {"Clip Source"});
    QVERIFY(other.waitForStarted());
    const QString source = desktop.waitForWindow("^Clip Source$");
    QVERIFY(!source.isEmpty());
    desktop.activate(source);
    desktop.type("Meeting moved to Room B");
    desktop.keys({"ctrl+a", "ctrl+c"});

    // The open list shows it: View opens the highlighted text.
    const auto kept = [this] {
        // Opens the store anew on each call so every poll sees the program's latest writes. It
        // gives an empty string unless exactly one text is kept, so a duplicate also fails.
        store::Store st(m_data, m_messages);
        store::RecordContext ctx(st);
        std::vector<store::Record> texts;
        // Early on the table may not be there yet; the poll then sees nothing and tries again.
        if (store::OpenTable(ctx, store::TableId::Clipboard))
            store::KeyRead(store::CLI::table(), store::CLI::KEYCLIPDATE)
                .read(*ctx.connection(store::TableId::Clipboard), &texts);
        return texts.size() == 1 ? texts.front().text(store::CLI::ClipContents) : QString();
    };
    QTRY_COMPARE_WITH_TIMEOUT(kept(), QString("Meeting moved to Room B"), 20000);
    desktop.activate(frame);
    desktop.keys({"alt+v"});
    const QString viewed = desktop.waitForWindow("^Clipboard Record$");
    QVERIFY2(!viewed.isEmpty(), "the clipboard list shows no text to view");
    desktop.activate(viewed);
    desktop.keys({"Escape"});
    QVERIFY(desktop.waitUntilGone("^Clipboard Record$"));

    // The helper is closed first, then the program is asked to end and given 20 seconds.
    other.kill();
    other.waitForFinished();
    ::kill(pid_t(program.processId()), SIGTERM);
    QVERIFY(program.waitForFinished(20000));
}

QTEST_GUILESS_MAIN(TestOrganiserFlow)
#include "tst_organiserflow.moc"
