/*
 * Tests how the scheduler displays messages. ShowMessage takes the title, text and alarm from the
 * messageHandOver global. Depending on settings, it opens a MessageWindow in an MDI area, shows a
 * plain message box, runs an external program through the Launcher or opens a modal dialog. Each
 * test gets default settings, a fresh data folder with the Schedule and To Do tables open, and a
 * manual clock at 23:55 on 1 May 1997, so snoozes and alarm repeats are driven by advancing that
 * clock. Buttons are found by their text, and openMessageCount tracks the non-modal windows still
 * open.
 */
#include "DataFolder.h"
#include "ManualClock.h"
#include "Modal.h"
#include "RecordingSoundPlayer.h"
#include "Rows.h"
#include "scheduler/Launcher.h"
#include "scheduler/MessageWindow.h"
#include "scheduler/TaskNotices.h"
#include "store/Dates.h"
#include "store/EventLog.h"
#include "store/OpenTable.h"
#include "store/Settings.h"
#include "store/tables/Schedule.h"
#include "store/tables/Todo.h"

#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSet>
#include <QSignalSpy>
#include <QTest>

using namespace store;
using scheduler::MessageWindow;

class TestMessageWindow final : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void windowShowsTheMessage();
    void snoozePastMidnight();
    void twoSnoozesTwoTasks();
    void addToToDoKeepsTheWindowOpen();
    void alarmRepeatsOnlyForTasksWithOne_data();
    void alarmRepeatsOnlyForTasksWithOne();
    void plainMessageBox();
    void externalProgramGetsTheTextUnchanged();
    void modalWindow();
    void messagesAreLogged();
    void messagesThatComeTogetherCascade();

private:
    std::unique_ptr<DataFolder> m_data;
    std::unique_ptr<RecordContext> m_ctx;
    // Starts five minutes before midnight so that a snooze crosses into the next day.
    ManualClock m_clock{QDateTime(QDate(1997, 5, 1), QTime(23, 55))};
    RecordingSoundPlayer m_sound;
    std::unique_ptr<scheduler::Launcher> m_launcher;
    QMdiArea m_area;
    scheduler::TaskNotices m_notices;
    // Bundles what ShowMessage needs. It dereferences m_data and m_launcher, so it is only usable
    // between init and cleanup.
    scheduler::MessageServices services()
    {
        return {m_data->store(), m_clock, m_sound, *m_launcher, &m_area, &m_notices};
    }
    // The hand-over must be filled before ShowMessage is called, because ShowMessage reads its
    // title, text and alarm from there.
    void show(const QString &title, const QString &text, const QString &alarm = {})
    {
        scheduler::messageHandOver() = {title, text, alarm};
        scheduler::ShowMessage(services());
    }
    // value() returns null when there is no i-th window, which lets a test assert that no window
    // opened.
    MessageWindow *window(int i = 0) { return m_area.findChildren<MessageWindow *>().value(i); }
    // Matches the full text including the & mnemonic marker, as in "Cl&ose"; returns null when no
    // button has that text.
    static QPushButton *button(QWidget *w, const QString &text)
    {
        for (QPushButton *b : w->findChildren<QPushButton *>()) {
            if (b->text() == text)
                return b;
        }
        return nullptr;
    }
};

void TestMessageWindow::init()
{
    // Settings are global, so they go back to defaults before every test to undo what the previous
    // test changed.
    settings() = Settings();
    m_data = std::make_unique<DataFolder>();
    m_ctx = std::make_unique<RecordContext>(m_data->store());
    QVERIFY(OpenTable(*m_ctx, TableId::Schedule));
    QVERIFY(OpenTable(*m_ctx, TableId::Todo));
    // The launcher reports errors through the data folder's presenter, where tests read them back.
    m_launcher = std::make_unique<scheduler::Launcher>(m_data->messages());
    m_sound.played.clear();
    m_area.show();
}

void TestMessageWindow::cleanup()
{
    // Windows close asynchronously, so the count is polled until it reaches zero. Only then are
    // the launcher, the record context and the data folder released, in that order.
    m_area.closeAllSubWindows();
    QTRY_COMPARE(scheduler::openMessageCount(), 0);
    m_launcher.reset();
    m_ctx.reset();
    m_data.reset();
}

void TestMessageWindow::windowShowsTheMessage()
{
    show("Dentist", "At 10, bring the forms");
    QVERIFY(window());
    QCOMPARE(window()->windowTitle(), QString("Message"));
    QVERIFY(window()->findChild<QLabel *>()->text() == "Dentist");
    QCOMPARE(window()->findChild<QPlainTextEdit *>()->toPlainText(),
             QString("At 10, bring the forms"));
    QVERIFY(window()->findChild<QPlainTextEdit *>()->isReadOnly());
    QCOMPARE(scheduler::openMessageCount(), 1);
    show("Second", "");
    QCOMPARE(scheduler::openMessageCount(), 2);
    // Closing one of two windows leaves one open and saves the window position under [ShowMessage]
    // in POSITION.INI.
    button(window(), "Cl&ose")->click();
    QTRY_COMPARE(scheduler::openMessageCount(), 1);
    QVERIFY(m_data->readFile("POSITION.INI").contains("[ShowMessage]"));
}

void TestMessageWindow::snoozePastMidnight()
{
    // With a task of id 41 already present, the snoozed task is expected to take id 42.
    QVERIFY(addRow(*m_ctx, TableId::Schedule, {{SCH::ID, 41}}).ok());
    show("Take the pills", "Two of them");
    QSignalSpy told(&m_notices, &scheduler::TaskNotices::tasksChanged);
    button(window(), "&Snooze")->click();
    QTRY_COMPARE(scheduler::openMessageCount(), 0);
    // Open lists of tasks are told of the new one.
    QCOMPARE(told.count(), 1);
    QVERIFY(loadRow(*m_ctx, TableId::Schedule, SCH::KEYID, SCH::ID, 42));
    const Record &task = m_ctx->record(TableId::Schedule);
    // The clock reads 23:55 and the snooze lands ten minutes later, at 00:05, so the date rolls
    // over to 2 May.
    QCOMPARE(dates::toDate(task.number(SCH::Date)), QDate(1997, 5, 2));
    QCOMPARE(dates::toTime(task.number(SCH::Time)), QTime(0, 5));
    QCOMPARE(task.text(SCH::Category), QString("Snooze"));
    QCOMPARE(task.text(SCH::Description), QString("Take the pills"));
    QCOMPARE(task.text(SCH::Message), QString("Two of them"));
    QCOMPARE(task.text(SCH::TaskType), QString("Display Message"));
    QCOMPARE(task.text(SCH::ScheduleType), QString("Once"));
    QCOMPARE(task.number(SCH::SkipIfMissed), 1);
    QCOMPARE(task.number(SCH::Alarm), 0);
}

void TestMessageWindow::twoSnoozesTwoTasks()
{
    show("First", "");
    show("Second", "");
    // Once the first snooze has closed its window, index 0 refers to the remaining window; each
    // snooze adds its own Schedule row.
    button(window(0), "&Snooze")->click();
    QTRY_COMPARE(scheduler::openMessageCount(), 1);
    button(window(0), "&Snooze")->click();
    QTRY_COMPARE(scheduler::openMessageCount(), 0);
    QCOMPARE(columnInKeyOrder(*m_ctx, TableId::Schedule, SCH::KEYID, SCH::Description).size(), 2);
}

void TestMessageWindow::addToToDoKeepsTheWindowOpen()
{
    show("Call the plumber", "The kitchen tap drips");
    button(window(), "&Add to To Do List")->click();
    // Adding to the list leaves the window open; the new item takes the title as its text and the
    // message as its notes.
    QVERIFY(window()->isVisible());
    QVERIFY(loadRow(*m_ctx, TableId::Todo, TDO::KEYTODO, TDO::ToDo, "Call the plumber"));
    const Record &item = m_ctx->record(TableId::Todo);
    QCOMPARE(item.number(TDO::Priority), 5);
    QCOMPARE(item.number(TDO::Done), 0);
    QCOMPARE(item.text(TDO::Category), QString("General"));
    QCOMPARE(item.text(TDO::Notes), QString("The kitchen tap drips"));
    QCOMPARE(m_data->messages().shown().back().caption, QString("Saved"));
    QCOMPARE(m_data->messages().shown().back().text,
             QString("Added to To Do List:\nCall the plumber"));
}

void TestMessageWindow::alarmRepeatsOnlyForTasksWithOne_data()
{
    QTest::addColumn<QString>("alarm");
    QTest::addColumn<int>("repeats");
    QTest::newRow("with an alarm") << "/sounds/bell.wav" << 2;
    QTest::newRow("without one") << "" << 0;
}

void TestMessageWindow::alarmRepeatsOnlyForTasksWithOne()
{
    QFETCH(QString, alarm);
    QFETCH(int, repeats);
    // With a 30-second interval, nothing plays after 20 seconds and one repeat plays after 31. The
    // second round is checked at 51 and 62 seconds, again 20 and 31 seconds after the last play,
    // so the interval counts from the previous repeat.
    settings().repeatAlarmInterval = 30;
    show("Wake up", "", alarm);
    for (int i = 0; i < 2; ++i) {
        m_clock.advanceSeconds(20);
        // Waiting twice the check period lets the window's timer look at the clock at least once
        // before the test asserts that nothing played.
        QTest::qWait(MessageWindow::RepeatCheckMs * 2);
        QCOMPARE(m_sound.played.size(), repeats ? i : 0);
        m_clock.advanceSeconds(11);
        // A message without an alarm never plays, however long its window stays open.
        QTRY_COMPARE(m_sound.played.size(), repeats ? i + 1 : 0);
    }
    QCOMPARE(m_sound.played.size(), repeats);
    if (repeats)
        QCOMPARE(m_sound.played.front(), alarm);
}

void TestMessageWindow::plainMessageBox()
{
    // With the system message box, no window opens and no position is saved; the title becomes the
    // box's caption.
    settings().useWinMessage = true;
    settings().repeatAlarmInterval = 5;
    show("Backup", "Insert the disk", "BEEP");
    QVERIFY(!window());
    QCOMPARE(m_data->messages().shown().back().caption, QString("Backup"));
    QCOMPARE(m_data->messages().shown().back().text, QString("Insert the disk"));
    QVERIFY(!m_data->readFile("POSITION.INI").contains("[ShowMessage]"));
}

void TestMessageWindow::externalProgramGetsTheTextUnchanged()
{
    settings().useExternalMessage = true;
    show("Quote", "He said \"hello\"   ");
    QVERIFY(!window());
    // The text is quoted as a whole, its own quotes are left as they are, and trailing blanks are
    // dropped; the title is not passed at all.
    QCOMPARE(m_launcher->lastCommand(), QString("TLMsg.EXE \"He said \"hello\"\""));
}

void TestMessageWindow::modalWindow()
{
    settings().useModalMessage = true;
    QString text;
    // Runs while the modal dialog is open, before show returns; a modal window is not counted as
    // an open message.
    onNextModal(this, [&](QWidget *dialog) {
        QCOMPARE(scheduler::openMessageCount(), 0);
        text = dialog->findChild<QPlainTextEdit *>()->toPlainText();
        button(dialog, "Cl&ose")->click();
    });
    show("Modal", "Acknowledge me");
    QCOMPARE(text, QString("Acknowledge me"));
    QVERIFY(!window());
}

void TestMessageWindow::messagesAreLogged()
{
    EventLog log(m_data->store(), m_clock);
    installEventLog(&log);
    settings().logEvents = true;
    settings().useModalMessage = true;
    onNextModal(this, [&](QWidget *dialog) { button(dialog, "Cl&ose")->click(); });
    // The title's trailing blanks must not reach the log entry.
    show("Dentist   ", "", "/sounds/bell.wav");
    installEventLog(nullptr);
    // The modal window writes its own entry besides the one of ShowMessage.
    const QByteArray logged = m_data->readFile(EventLog::FileName);
    // Each entry is the padded word Message followed by the trimmed title and the alarm.
    QCOMPARE(logged.count("Message                       Dentist /sounds/bell.wav"), 2);
}

void TestMessageWindow::messagesThatComeTogetherCascade()
{
    m_area.resize(900, 700);
    // Where the user last left a message window: each new one would open there.
    m_data->writeFile("POSITION.INI",
                      "[ShowMessage]\nXPosit=40\nYPosit=30\nWidth=420\nHeight=260\n");
    // Shown together, the three windows must not stack at that one saved spot; the test requires
    // three different corners.
    for (const char *title : {"First", "Second", "Third"})
        show(title, "");
    QSet<QPoint> corners;
    for (QMdiSubWindow *sub : m_area.subWindowList())
        corners << sub->pos();
    QCOMPARE(corners.size(), 3);
}

QTEST_MAIN(TestMessageWindow)
#include "tst_messagewindow.moc"
