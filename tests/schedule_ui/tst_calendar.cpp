/*
 * Checks the Calendar date picker against a ManualClock fixed at 10 December 2026, so "today" and
 * the month it opens on never change. Each test gets a fresh DataFolder from init and builds a
 * Calendar from its store, the clock, a start date (0 for none), two strings and an optional
 * schedule Record. The tests then read the 42 day buttons, the shown month and year, and the
 * result and date left after a pick or a close. The folder's messages record every message box
 * shown, and answerNext sets the button that answers the next one.
 */
#include "DataFolder.h"
#include "ManualClock.h"
#include "Moments.h"
#include "schedule_ui/Calendar.h"
#include "store/Dates.h"
#include "store/tables/Schedule.h"

#include <QLineEdit>
#include <QPushButton>
#include <QTest>

using namespace store;
using schedule_ui::Calendar;

namespace {

// The days of the shown month whose buttons can be pressed, and those shown at all.
QList<int> days(const Calendar &c, bool enabledOnly)
{
    // The grid always has 42 cells, six weeks of seven days; a cell outside the shown month has
    // blank text, so reading the text of the filled cells gives each day number once.
    QList<int> list;
    for (int i = 0; i < 42; ++i) {
        const QPushButton *b = c.dayButton(i);
        // With enabledOnly false the check on isEnabled is skipped, so every filled cell counts
        // whether or not it can be pressed.
        if (!b->text().isEmpty() && (!enabledOnly || b->isEnabled()))
            list << b->text().toInt();
    }
    return list;
}

} // namespace

class TestCalendar final : public QObject {
    Q_OBJECT

private slots:
    // A new folder per test keeps messages and store records from one test out of the next.
    void init() { m_data = std::make_unique<DataFolder>(); }
    void cleanup() { m_data.reset(); }
    void theGridStartsOnTheFirstsWeekday();
    void onlyTheDaysTheScheduleRunsOn();
    void everyDayWithNone();
    void monthAndYearWrap();
    void typedMonthAndYearOutOfRange_data();
    void typedMonthAndYearOutOfRange();
    void anEarlierDayIsConfirmed();
    void closeReturnsTheStartDate();
    void theStartDateStandsOut();
    void enterPicksTheDayTheKeyboardIsOn();

private:
    std::unique_ptr<DataFolder> m_data;
    // Fixing the clock makes 10 December 2026 today: it decides the opening month, which picks
    // need confirming, and which day is bold when no date is given.
    ManualClock m_clock{QDateTime(QDate(2026, 12, 10), QTime(9, 0))};
};

void TestCalendar::theGridStartsOnTheFirstsWeekday()
{
    // A start date of 0 means no date, so the calendar opens on the clock's month.
    Calendar c(m_data->store(), m_clock, 0, "Select Date", "None", nullptr);
    QCOMPARE(c.shownMonth(), 12);
    QCOMPARE(c.shownYear(), 2026);
    // 1 December 2026 is a Tuesday: the third button of the first row.
    QCOMPARE(c.dayButton(1)->text(), QString());
    QCOMPARE(c.dayButton(2)->text(), QString("1"));
    QCOMPARE(c.dayButton(32)->text(), QString("31"));
    QCOMPARE(days(c, false).size(), 31);
    // Sunday is column 0, so 1 to 28 fill indices 0 to 27 and index 28 starts the blank fifth row.
    c.showMonth(2, 2026); // February 2026 begins on a Sunday and fills four rows exactly
    QCOMPARE(c.dayButton(0)->text(), QString("1"));
    QCOMPARE(c.dayButton(27)->text(), QString("28"));
    QCOMPARE(c.dayButton(28)->text(), QString());
}

void TestCalendar::onlyTheDaysTheScheduleRunsOn()
{
    // A weekly task that runs only on Mondays.
    Record task(SCH::table());
    task.setText(SCH::ScheduleType, "Day of Week");
    task.setNumber(SCH::Monday, 1);
    task.setNumber(SCH::Date, day(2026, 12, 14));
    Calendar c(m_data->store(), m_clock, day(2026, 12, 14), QString(), QString(), &task);
    // December 2026 starts on a Tuesday, so its Mondays are the 7th, 14th, 21st and 28th. The
    // other days are still drawn but cannot be pressed.
    QCOMPARE(days(c, true), (QList<int>{7, 14, 21, 28}));
    QCOMPARE(days(c, false).size(), 31);
    // The limit follows the shown month: 1 January 2027 is a Friday, so its Mondays are the 4th,
    // 11th, 18th and 25th.
    c.showMonth(1, 2027);
    QCOMPARE(days(c, true), (QList<int>{4, 11, 18, 25}));
}

void TestCalendar::everyDayWithNone()
{
    Record task(SCH::table());
    task.setText(SCH::ScheduleType, "Day of Week");
    task.setNumber(SCH::Monday, 1);
    // Unlike the test above, the task has no Date set and the calendar has no start date, and all
    // 31 days stay enabled.
    Calendar c(m_data->store(), m_clock, 0, "Select Date", "None", &task);
    QCOMPARE(days(c, true).size(), 31);
    QCOMPARE(c.windowTitle(), QString("Select Date"));
}

void TestCalendar::monthAndYearWrap()
{
    // Years run only from 1801 to 2099, as the typed-year errors below state. Stepping past either
    // end wraps to the other end, and months 13 and 0 move into the next or previous year.
    Calendar c(m_data->store(), m_clock, day(2099, 12, 1), QString(), "None", nullptr);
    // 2100 is out of range and wraps to 1801.
    c.showMonth(c.shownMonth(), c.shownYear() + 1);
    QCOMPARE(c.shownYear(), 1801);
    // Month 13 becomes January of the next year, 1802.
    c.showMonth(c.shownMonth() + 1, c.shownYear());
    QCOMPARE(c.shownMonth(), 1);
    QCOMPARE(c.shownYear(), 1802);
    // Month 0 becomes December of the year before, 1801.
    c.showMonth(c.shownMonth() - 1, c.shownYear());
    QCOMPARE(c.shownMonth(), 12);
    QCOMPARE(c.shownYear(), 1801);
    // 1800 is out of range and wraps back to 2099.
    c.showMonth(c.shownMonth(), c.shownYear() - 1);
    QCOMPARE(c.shownYear(), 2099);
}

void TestCalendar::typedMonthAndYearOutOfRange_data()
{
    QTest::addColumn<int>("field"); // 0 the month, 1 the year
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("message"); // blank: accepted
    QTest::addColumn<int>("month");
    QTest::addColumn<int>("year");
    // A value out of range shows an error and leaves the calendar on December 2026; a value in
    // range, such as 3 or 1959, is shown.
    QTest::newRow("month 13") << 0 << "13"
                              << "Month should be between 1 to 12" << 12 << 2026;
    QTest::newRow("month 0") << 0 << "0"
                             << "Month should be between 1 to 12" << 12 << 2026;
    QTest::newRow("month 3") << 0 << "3"
                             << "" << 3 << 2026;
    QTest::newRow("year 1800") << 1 << "1800"
                               << "Year should be between 1801 to 2099" << 12 << 2026;
    QTest::newRow("year 2100") << 1 << "2100"
                               << "Year should be between 1801 to 2099" << 12 << 2026;
    QTest::newRow("year 1959") << 1 << "1959"
                               << "" << 12 << 1959;
}

void TestCalendar::typedMonthAndYearOutOfRange()
{
    QFETCH(int, field);
    QFETCH(QString, typed);
    QFETCH(QString, message);
    QFETCH(int, month);
    QFETCH(int, year);
    Calendar c(m_data->store(), m_clock, 0, QString(), "None", nullptr);
    // This relies on findChildren returning the month's edit before the year's.
    QLineEdit *edit = c.findChildren<QLineEdit *>().at(field);
    edit->setText(typed);
    // The signal is sent by hand because no focus change ends the edit in a window that is never
    // shown.
    emit edit->editingFinished();
    const auto &shown = m_data->messages().shown();
    // An empty list of shown messages counts as a blank message, which matches the rows where the
    // value is accepted.
    QCOMPARE(shown.empty() ? QString() : shown.front().text, message);
    if (!message.isEmpty())
        QCOMPARE(shown.front().caption, QString("Error Message"));
    QCOMPARE(c.shownMonth(), month);
    QCOMPARE(c.shownYear(), year);
}

void TestCalendar::anEarlierDayIsConfirmed()
{
    Calendar c(m_data->store(), m_clock, 0, QString(), "None", nullptr);
    // The answer is queued before the pick, since picking the 9th, one day before today, asks a
    // question first.
    m_data->messages().answerNext(Button::No);
    // pick takes a day number, not a button index: here it gives 9 December.
    c.pick(9);
    QCOMPARE(m_data->messages().shown().back().caption, QString("Confirm"));
    QCOMPARE(
        m_data->messages().shown().back().text,
        QString("You have selected a date earlier than today.  Do you wish to use this date?"));
    // Answering No leaves the dialog rejected with no date chosen.
    QCOMPARE(c.result(), int(QDialog::Rejected));
    QCOMPARE(c.date(), 0);
    m_data->messages().answerNext(Button::Yes);
    c.pick(9);
    QCOMPARE(c.result(), int(QDialog::Accepted));
    QCOMPARE(c.date(), day(2026, 12, 9));
    // Today and later need no question.
    m_data->messages().clear();
    Calendar later(m_data->store(), m_clock, 0, QString(), "None", nullptr);
    // Button 11 is the 10th because December's first day is at index 2.
    later.dayButton(11)->click(); // the 10th
    QVERIFY(m_data->messages().shown().empty());
    QCOMPARE(later.date(), day(2026, 12, 10));
}

void TestCalendar::closeReturnsTheStartDate()
{
    Calendar c(m_data->store(), m_clock, day(2027, 3, 5), QString(), "None", nullptr);
    // Browsing to another month and then closing still gives back the start date, not a day of the
    // shown month.
    c.showMonth(6, 2030);
    for (QPushButton *b : c.findChildren<QPushButton *>()) {
        // The button is found by its text, accelerator marker included.
        if (b->text() == "Cl&ose")
            b->click();
    }
    QCOMPARE(c.result(), int(QDialog::Rejected));
    QCOMPARE(c.date(), day(2027, 3, 5));
}

void TestCalendar::theStartDateStandsOut()
{
    // The date given, or today without one; only in its own month.
    const auto bold = [](const Calendar &c) {
        QStringList shown;
        for (int i = 0; i < 42; ++i) {
            // Collects the text of each bold button among the 42.
            if (c.dayButton(i)->font().bold())
                shown << c.dayButton(i)->text();
        }
        return shown;
    };
    Calendar given(m_data->store(), m_clock, day(2026, 12, 24), QString(), "None", nullptr);
    QCOMPARE(bold(given), QStringList{"24"});
    given.showMonth(1, 2027);
    // The start date's month is not shown, so no button is bold.
    QCOMPARE(bold(given), QStringList());
    Calendar none(m_data->store(), m_clock, 0, QString(), "None", nullptr);
    // With no date given, today's button, the 10th, is bold.
    QCOMPARE(bold(none), QStringList{"10"});
}

void TestCalendar::enterPicksTheDayTheKeyboardIsOn()
{
    Calendar c(m_data->store(), m_clock, day(2026, 12, 24), QString(), "None", nullptr);
    // The window must be shown and exposed before it can take keyboard focus and key events.
    c.show();
    QVERIFY(QTest::qWaitForWindowExposed(&c));
    // Index 26 is 2 + 25 - 1, the 25th.
    c.dayButton(26)->setFocus(); // the 25th
    QTest::keyClick(c.dayButton(26), Qt::Key_Return);
    QCOMPARE(c.result(), int(QDialog::Accepted));
    QCOMPARE(c.date(), day(2026, 12, 25));
}

QTEST_MAIN(TestCalendar)
#include "tst_calendar.moc"
