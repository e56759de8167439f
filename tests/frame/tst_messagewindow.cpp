#include "DataFolder.h"
#include "ManualClock.h"
#include "Modal.h"
#include "RecordingSoundPlayer.h"
#include "Rows.h"
#include "frame/MessageWindow.h"
#include "frame/TaskNotices.h"
#include "scheduler/Launcher.h"
#include "store/Dates.h"
#include "store/EventLog.h"
#include "store/OpenTable.h"
#include "store/Settings.h"
#include "store/tables/Categories.h"
#include "store/tables/Schedule.h"
#include "store/tables/Todo.h"

#include <QDBusConnection>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSet>
#include <QSignalSpy>
#include <QTest>

using namespace store;
using frame::MessageWindow;

namespace {

// The desktop's notification service, as the test's own on its session bus: it records what
// it is asked to show and presses a notice's buttons when told.
class NotificationServer final : public QObject {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.Notifications")

public:
    // Mirrors the arguments of Notify, except the replaced-notice id, which is not kept.
    struct Notice {
        QString app, icon, title, text;
        QStringList actions;
        QVariantMap hints;
        int timeout;
    };
    QList<Notice> notices;

    // Exports the object at the standard path and then claims the service name. It returns false
    // if there is no session bus or if either registration is refused.
    bool start()
    {
        return m_bus.isConnected() &&
               m_bus.registerObject("/org/freedesktop/Notifications", this,
                                    QDBusConnection::ExportAllSlots |
                                        QDBusConnection::ExportAllSignals) &&
               m_bus.registerService("org.freedesktop.Notifications");
    }
    // Gives up the name and closes this private connection, so the next case can claim the name
    // again.
    ~NotificationServer() override
    {
        m_bus.unregisterService("org.freedesktop.Notifications");
        QDBusConnection::disconnectFromBus(m_bus.name());
    }
    // Emits ActionInvoked as the real service would, with an id that Notify returned.
    void press(uint id, const QString &key) { emit ActionInvoked(id, key); }

public slots:
    uint Notify(const QString &app, uint, const QString &icon, const QString &title,
                const QString &text, const QStringList &actions, const QVariantMap &hints,
                int timeout)
    {
        notices << Notice{app, icon, title, text, actions, hints, timeout};
        // Ids are 1-based positions in notices, so the first notice sent gets id 1, which
        // announcedOnTheDesktop presses.
        return uint(notices.size());
    }
    // Advertising "actions" tells clients that notice buttons are supported.
    QStringList GetCapabilities() { return {"actions", "body"}; }

signals:
    void ActionInvoked(uint id, const QString &key);

private:
    // A connection of its own, under its own name, so the destructor's disconnectFromBus closes
    // only this one.
    QDBusConnection m_bus =
        QDBusConnection::connectToBus(QDBusConnection::SessionBus, "notification-server");
};

} // namespace

// Qt Test runs init before each private slot and cleanup after it. The clock, sound player, area
// and notices are members, so they carry over from case to case.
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
    void announcedOnTheDesktop_data();
    void announcedOnTheDesktop();
    void escapeClosesTheWindow();
    void modalWindow();
    void messagesAreLogged();
    void messagesThatComeTogetherCascade();

private:
    std::unique_ptr<DataFolder> m_data;
    std::unique_ptr<RecordContext> m_ctx;
    // Set five minutes before midnight, so a snooze lands on the next day.
    ManualClock m_clock{QDateTime(QDate(1997, 5, 1), QTime(23, 55))};
    RecordingSoundPlayer m_sound;
    std::unique_ptr<scheduler::Launcher> m_launcher;
    QMdiArea m_area;
    frame::TaskNotices m_notices;
    // Bundles what a message needs: the store, clock, sound player, launcher, a callback that
    // gives the area, and the task notices.
    frame::MessageServices services()
    {
        return {m_data->store(), m_clock, m_sound, *m_launcher, [this] { return &m_area; },
                &m_notices};
    }
    void show(const QString &title, const QString &text, const QString &alarm = {})
    {
        // A fresh MessageWindows is built for each message shown.
        frame::MessageWindows(services()).show({title, text, alarm});
    }
    // Returns null when there are fewer than i + 1 message windows, because QList::value gives a
    // default value when out of range.
    MessageWindow *window(int i = 0) { return m_area.findChildren<MessageWindow *>().value(i); }
    static QPushButton *button(QWidget *w, const QString &text)
    {
        // The text must match exactly, mnemonic ampersand included, and the first match is
        // returned.
        for (QPushButton *b : w->findChildren<QPushButton *>()) {
            if (b->text() == text)
                return b;
        }
        return nullptr;
    }
};

void TestMessageWindow::init()
{
    settings() = Settings();
    m_data = std::make_unique<DataFolder>();
    m_ctx = std::make_unique<RecordContext>(m_data->store());
    QVERIFY(OpenTable(*m_ctx, TableId::Schedule));
    QVERIFY(OpenTable(*m_ctx, TableId::Todo));
    m_launcher = std::make_unique<scheduler::Launcher>(m_data->messages());
    // The recorder is a member, so sounds from an earlier case are cleared here.
    m_sound.played.clear();
    m_area.show();
}

void TestMessageWindow::cleanup()
{
    m_area.closeAllSubWindows();
    // Closing can finish later, so this polls until no message is open before the data is
    // released.
    QTRY_COMPARE(frame::openMessageCount(), 0);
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
    QCOMPARE(frame::openMessageCount(), 1);
    show("Second", "");
    QCOMPARE(frame::openMessageCount(), 2);
    // window() is the first message window, so this closes Dentist and leaves Second open.
    button(window(), "Cl&ose")->click();
    QTRY_COMPARE(frame::openMessageCount(), 1);
    // Closing a window saves its position under the [ShowMessage] section.
    QVERIFY(m_data->readFile("POSITION.INI").contains("[ShowMessage]"));
}

void TestMessageWindow::snoozePastMidnight()
{
    // An existing task with ID 41, so the snoozed copy is expected at ID 42.
    QVERIFY(addRow(*m_ctx, TableId::Schedule, {{SCH::ID, 41}}).ok());
    show("Take the pills", "Two of them");
    QSignalSpy told(&m_notices, &frame::TaskNotices::tasksChanged);
    button(window(), "&Snooze")->click();
    QTRY_COMPARE(frame::openMessageCount(), 0);
    // Open lists of tasks are told of the new one.
    QCOMPARE(told.count(), 1);
    QVERIFY(loadRow(*m_ctx, TableId::Schedule, SCH::KEYID, SCH::ID, 42));
    const Record &task = m_ctx->record(TableId::Schedule);
    // 23:55 plus ten minutes is 0:05, on the day after the clock's date.
    QCOMPARE(dates::toDate(task.number(SCH::Date)), QDate(1997, 5, 2));
    QCOMPARE(dates::toTime(task.number(SCH::Time)), QTime(0, 5));
    QCOMPARE(task.text(SCH::Category), QString("Snooze"));
    // The category is listed, so the copies can be found by it.
    RecordContext categories(m_data->store());
    QVERIFY(OpenTable(categories, TableId::Categories));
    QVERIFY(columnInKeyOrder(categories, TableId::Categories, CAT::KEYCATEGORY, CAT::Category)
                .contains("Snooze"));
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
    // After the first snooze closes, index 0 refers to the window that remains.
    button(window(0), "&Snooze")->click();
    QTRY_COMPARE(frame::openMessageCount(), 1);
    button(window(0), "&Snooze")->click();
    QTRY_COMPARE(frame::openMessageCount(), 0);
    // Two snoozes make two separate tasks rather than one rewritten task.
    QCOMPARE(columnInKeyOrder(*m_ctx, TableId::Schedule, SCH::KEYID, SCH::Description).size(), 2);
}

void TestMessageWindow::addToToDoKeepsTheWindowOpen()
{
    show("Call the plumber", "The kitchen tap drips");
    button(window(), "&Add to To Do List")->click();
    QVERIFY(window()->isVisible());
    QVERIFY(loadRow(*m_ctx, TableId::Todo, TDO::KEYTODO, TDO::ToDo, "Call the plumber"));
    const Record &item = m_ctx->record(TableId::Todo);
    // Added with priority 5, not done, in the General category, with the message text as its
    // notes.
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
    // Repeats are 30 seconds apart. After 20 seconds, two check periods pass in silence. At 31
    // seconds the alarm plays once. The second pass counts from that last play, which makes the
    // total 2, or 0 when no alarm is set.
    settings().repeatAlarmInterval = 30;
    show("Wake up", "", alarm);
    for (int i = 0; i < 2; ++i) {
        m_clock.advanceSeconds(20);
        QTest::qWait(MessageWindow::RepeatCheckMs * 2);
        QCOMPARE(m_sound.played.size(), repeats ? i : 0);
        m_clock.advanceSeconds(11);
        QTRY_COMPARE(m_sound.played.size(), repeats ? i + 1 : 0);
    }
    QCOMPARE(m_sound.played.size(), repeats);
    if (repeats)
        QCOMPARE(m_sound.played.front(), alarm);
}

void TestMessageWindow::plainMessageBox()
{
    // The message goes to the message sink with the title as its caption; no window opens and no
    // position is saved.
    settings().useWinMessage = true;
    settings().repeatAlarmInterval = 5;
    show("Backup", "Insert the disk", "BEEP");
    QVERIFY(!window());
    QCOMPARE(m_data->messages().shown().back().caption, QString("Backup"));
    QCOMPARE(m_data->messages().shown().back().text, QString("Insert the disk"));
    QVERIFY(!m_data->readFile("POSITION.INI").contains("[ShowMessage]"));
}

void TestMessageWindow::announcedOnTheDesktop_data()
{
    QTest::addColumn<QString>("alarm");
    QTest::addColumn<QString>("pressed"); // the notice's button pressed
    QTest::newRow("a reminder, snoozed from the notice") << ""
                                                         << "snooze";
    QTest::newRow("an alarm, done from the notice") << "BEEP"
                                                    << "done";
}

void TestMessageWindow::announcedOnTheDesktop()
{
    QFETCH(QString, alarm);
    QFETCH(QString, pressed);
    NotificationServer server;
    QVERIFY(server.start());
    show("Take the pills", "Two of them", alarm);
    QTRY_COMPARE(server.notices.size(), 1);
    const NotificationServer::Notice notice = server.notices.front();
    QCOMPARE(notice.app, QString("Tallimer 97"));
    QCOMPARE(notice.icon, QString("tallimer97"));
    QCOMPARE(notice.title, QString("Take the pills"));
    QCOMPARE(notice.text, QString("Two of them"));
    QCOMPARE(notice.actions, (QStringList{"snooze", "Snooze", "done", "Done"}));
    const bool urgent = !alarm.isEmpty();
    // An alarm makes the notice urgent (2) with timeout 0, which in the notification specification
    // means it does not expire. Without an alarm, the urgency is normal (1) and the timeout is -1,
    // the server's default.
    QCOMPARE(notice.hints.value("urgency").toInt(), urgent ? 2 : 1);
    QCOMPARE(notice.timeout, urgent ? 0 : -1);
    QVERIFY(window()); // the window shows as well

    // The first notice has id 1. Snooze adds a task, while Done adds none, and both close the
    // window.
    server.press(1, pressed);
    QTRY_COMPARE(frame::openMessageCount(), 0);
    const QVariantList snoozes =
        columnInKeyOrder(*m_ctx, TableId::Schedule, SCH::KEYID, SCH::Description);
    QCOMPARE(snoozes.size(), pressed == "snooze" ? 1 : 0);

    // Turned off in Setup: the window alone. The next notice sent is the one after it.
    settings().announceOnDesktop = false;
    show("Quietly", "");
    QVERIFY(window());
    settings().announceOnDesktop = true;
    show("Loudly", "");
    // Quietly sent no notice, so the second one received is Loudly.
    QTRY_COMPARE(server.notices.size(), 2);
    QCOMPARE(server.notices.back().title, QString("Loudly"));
}

void TestMessageWindow::escapeClosesTheWindow()
{
    show("Dentist", "At 10");
    m_area.activateWindow();
    // The area must be the active window before the key press can reach the text field.
    QVERIFY(QTest::qWaitForWindowActive(&m_area));
    window()->findChild<QPlainTextEdit *>()->setFocus();
    QTest::keyClick(window()->findChild<QPlainTextEdit *>(), Qt::Key_Escape);
    QTRY_COMPARE(frame::openMessageCount(), 0);
}

void TestMessageWindow::modalWindow()
{
    settings().useModalMessage = true;
    QString text;
    onNextModal(this, [&](QWidget *dialog) {
        // The callback runs while the modal dialog is open. The dialog is not counted as an open
        // message window, and show() returns only after it closes.
        QCOMPARE(frame::openMessageCount(), 0);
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
    // The trailing spaces in the title do not appear in the logged line.
    show("Dentist   ", "", "/sounds/bell.wav");
    installEventLog(nullptr);
    // The modal window writes its own entry besides the one of ShowMessage.
    const QByteArray logged = m_data->readFile(EventLog::FileName);
    QCOMPARE(logged.count("Message                       Dentist /sounds/bell.wav"), 2);
}

void TestMessageWindow::messagesThatComeTogetherCascade()
{
    m_area.resize(900, 700);
    // Where the user last left a message window: each new one would open there.
    m_data->writeFile("POSITION.INI",
                      "[ShowMessage]\nXPosit=40\nYPosit=30\nWidth=420\nHeight=260\n");
    for (const char *title : {"First", "Second", "Third"})
        show(title, "");
    QSet<QPoint> corners;
    for (QMdiSubWindow *sub : m_area.subWindowList())
        corners << sub->pos();
    // Three distinct corners mean that each window was offset rather than placed on top of the one
    // before it.
    QCOMPARE(corners.size(), 3);
}

QTEST_MAIN(TestMessageWindow)
#include "tst_messagewindow.moc"
