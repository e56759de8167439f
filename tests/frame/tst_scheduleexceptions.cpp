/*
 * Tests the schedule exceptions window on the Schedule record of a fresh data folder. Each test
 * sets or leaves the task's fields, builds the window on the record context, drives its controls
 * by their shown text, and then checks the record, the saved position file or the messages shown.
 * The window reads and writes that one record, so fields set before construction are what it
 * shows, and fields read after Close are what it stored.
 */
#include "DataFolder.h"
#include "Modal.h"
#include "frame/ScheduleExceptions.h"
#include "store/Dates.h"
#include "store/OpenTable.h"
#include "store/tables/Schedule.h"
#include "toolkit/ListDecl.h"
#include "toolkit/ListWindow.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

using namespace store;
using frame::ScheduleExceptions;

class TestScheduleExceptions final : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void showsTheTasksRule();
    void controlsEnableEachOther();
    void closeTakesTheRuleIntoTheTask();
    void unreadableTimeKeepsTheWindowOpen();
    void defineHolidaysOpensTheHolidayList();

private:
    std::unique_ptr<DataFolder> m_data;
    std::unique_ptr<RecordContext> m_ctx;
    // The record the window edits, so the tests can seed it before building the window and inspect
    // it afterwards.
    Record &task() { return m_ctx->record(TableId::Schedule); }
    // The control showing this text, its accelerator marker aside.
    template <typename W> static W *child(QWidget *parent, const QString &text)
    {
        for (W *w : parent->findChildren<W *>()) {
            // The accelerator marker is dropped before comparing, so a label written as "&Close"
            // matches "Close".
            if (QString(w->text()).remove(QLatin1Char('&')) == text)
                return w;
        }
        // Callers use the result at once, so every label a test looks up must be present in the
        // window.
        return nullptr;
    }
};

void TestScheduleExceptions::init()
{
    m_data = std::make_unique<DataFolder>();
    m_ctx = std::make_unique<RecordContext>(m_data->store());
    QVERIFY(OpenTable(*m_ctx, TableId::Schedule));
}

void TestScheduleExceptions::cleanup()
{
    // Released in reverse order of creation: the context goes first, since it was built on the
    // folder's store.
    m_ctx.reset();
    m_data.reset();
}

void TestScheduleExceptions::showsTheTasksRule()
{
    task().setNumber(SCH::ExceptHolidays, 1);
    task().setNumber(SCH::ExceptTime, 1);
    task().setNumber(SCH::ExceptTimeBegin, dates::timeValue(QTime(12, 0)));
    task().setText(SCH::ShiftType, "Previous Day");
    ScheduleExceptions w(*m_ctx);
    QCOMPARE(w.windowTitle(), QString("Exceptions"));
    QVERIFY(child<QCheckBox>(&w, "Except Holidays")->isChecked());
    QVERIFY(child<QRadioButton>(&w, "Previous Day")->isChecked());
    // The first line edit holds the begin time, and the stored value for 12:00 is shown in 12-hour
    // form as "12:00PM".
    QCOMPARE(w.findChildren<QLineEdit *>().first()->text(), QString("12:00PM"));
    // The keyboard starts in the first field, not on Close, which a blank would press.
    QCOMPARE(w.focusWidget(), child<QCheckBox>(&w, "Except Weekends"));
}

void TestScheduleExceptions::controlsEnableEachOther()
{
    ScheduleExceptions w(*m_ctx);
    auto *weekends = child<QCheckBox>(&w, "Except Weekends");
    auto *weekdays = child<QCheckBox>(&w, "Except Weekdays");
    auto *range = child<QCheckBox>(&w, "Except Time Range");
    auto *action = w.findChild<QGroupBox *>();
    // With no exception ticked, the action group and the time fields start disabled.
    QVERIFY(!action->isEnabled());
    QVERIFY(!w.findChildren<QLineEdit *>().first()->isEnabled());
    // Weekends and weekdays exclude each other, so ticking one disables the other. A tick also
    // enables the action group, and unticking gives the other box back.
    weekends->click();
    QVERIFY(!weekdays->isEnabled());
    QVERIFY(action->isEnabled());
    weekends->click();
    QVERIFY(weekdays->isEnabled());
    weekdays->click();
    QVERIFY(!weekends->isEnabled());
    range->click();
    QVERIFY(w.findChildren<QLineEdit *>().first()->isEnabled());
}

void TestScheduleExceptions::closeTakesTheRuleIntoTheTask()
{
    ScheduleExceptions w(*m_ctx);
    child<QCheckBox>(&w, "Except Weekends")->click();
    child<QCheckBox>(&w, "Except Time Range")->click();
    // Field 0 is the begin time and field 1 the end time. The begin time is typed in 12-hour form
    // and the end time in 24-hour form, and only the end time is checked below.
    w.findChildren<QLineEdit *>()[0]->setText("12:00PM");
    w.findChildren<QLineEdit *>()[1]->setText("13:00");
    child<QRadioButton>(&w, "Skip (to Next Valid Day)")->click();
    child<QPushButton>(&w, "Close")->click();
    QCOMPARE(task().number(SCH::ExceptWeekends), 1);
    QCOMPARE(task().number(SCH::ExceptTime), 1);
    QCOMPARE(task().number(SCH::ExceptTimeEnd), dates::timeValue(QTime(13, 0)));
    // The stored shift type is shorter than the button's label, so the record does not hold the
    // whole label.
    QCOMPARE(task().text(SCH::ShiftType), QString("Skip (to Next Valid"));
    // Closing also records the window's place under its own section of POSITION.INI.
    QVERIFY(m_data->readFile("POSITION.INI").contains("[ScheduleExceptions]"));
}

void TestScheduleExceptions::unreadableTimeKeepsTheWindowOpen()
{
    ScheduleExceptions w(*m_ctx);
    // Shown first so that the window can be seen to stay visible after Close fails.
    w.show();
    child<QCheckBox>(&w, "Except Time Range")->click();
    w.findChildren<QLineEdit *>()[0]->setText("lunchtime");
    child<QPushButton>(&w, "Close")->click();
    QVERIFY(w.isVisible());
    QCOMPARE(m_data->messages().shown().back().caption, QString("Invalid Entry"));
    // A time that cannot be read stops Close before anything reaches the task.
    QCOMPARE(task().number(SCH::ExceptTime), 0);
}

void TestScheduleExceptions::defineHolidaysOpensTheHolidayList()
{
    ScheduleExceptions w(*m_ctx);
    w.show();
    QString caption;
    // Handles the next modal dialog. It keeps the dialog's title and presses the list's Close, so
    // the click below can return to the test.
    onNextModal(this, [&](QWidget *dialog) {
        auto *list = dialog->findChild<toolkit::ListWindow *>();
        caption = dialog->windowTitle();
        list->button(toolkit::Action::Close)->click();
    });
    child<QPushButton>(&w, "Define Holidays...")->click();
    QCOMPARE(caption, QString("Browse Holidays"));
}

QTEST_MAIN(TestScheduleExceptions)
#include "tst_scheduleexceptions.moc"
