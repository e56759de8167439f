/*
 * Reads iCalendar text with `readCalendar` into an `ImportedCalendar` and checks its tasks,
 * holidays, to-do items, notes and refusal. Some tests round-trip the program's own output from
 * `calendarOf`; others read fixture files from the `FIXTURES` folder or inline text. Each problem
 * that does not stop reading becomes a note, often naming its line in the file, while a non-empty
 * refusal means nothing at all was read. `holidaysToAdd` is checked separately for how imported
 * holidays meet the ones already entered.
 */
#include "TaskWords.h"
#include "calendar/CalendarFile.h"
#include "calendar/CalendarImport.h"
#include "calendar/Recurrence.h"

#include <QFile>
#include <QTest>

using namespace scheduler;
using calendar::ImportedCalendar;

namespace {

// A missing fixture gives an empty array, which `readCalendar` refuses, so the test fails at its
// refusal check instead of reading nothing silently.
QByteArray fixture(const char *name)
{
    QFile f(QStringLiteral(FIXTURES "/") + name);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

} // namespace

// Calendars read into the program's values: its own files back whole, a published holiday
// calendar, another program's file, and files that are broken.
class TestCalendarImport final : public QObject {
    Q_OBJECT

private slots:
    // Fixes the local zone that imported times are converted into.
    void initTestCase() { qputenv("TZ", "Europe/Berlin"); }
    void ownFileReadsBackToTheSameSchedule_data();
    void ownFileReadsBackToTheSameSchedule();
    void publishedHolidays();
    void anotherProgramsFile();
    void todoItemsReadBack();
    void aDayHoldsOneHoliday();
    void textThatIsNotUtf8IsNamed();
    void notACalendarIsRefused_data();
    void notACalendarIsRefused();
};

void TestCalendarImport::ownFileReadsBackToTheSameSchedule_data()
{
    QTest::addColumn<QString>("schedule");
    // Each of these schedules is one that `tst_calendarfile` expects to be written as a recurrence
    // rule, so the round trip goes through RRULE parsing.
    for (const char *s :
         {"every 1 day from 2027-01-04 at 09:00", "every 3 days from 2027-01-04 at 09:00",
          "every 2 weeks from 2027-01-04 at 09:00", "every 1 month from 2027-01-15 at 09:00",
          "yearly from 2027-03-01 at 09:00", "on Mon,Wed,Fri from 2027-01-04 at 09:00",
          "on Fri,2nd,last from 2027-01-08 at 09:00", "on end from 2027-01-31 at 09:00"})
        QTest::newRow(s) << s;
}

void TestCalendarImport::ownFileReadsBackToTheSameSchedule()
{
    QFETCH(QString, schedule);
    Task task = taskSaying(schedule);
    task.id = 1;
    // A message task with no command. Its text holds a comma and a semicolon, which iCalendar TEXT
    // values must escape, so the round trip also checks the escaping.
    task.kind = TaskKind::Message;
    task.command.clear();
    task.description = "Pills";
    task.message = "With water, not tea; twice";
    // A warning ten minutes before the first occurrence, to come back through the alarm.
    task.warnAt = {task.next.date, task.next.time.addSecs(-600)};
    const ImportedCalendar read = calendar::readCalendar(
        calendar::calendarOf({task}, {}, {QDate(2030, 1, 1), 50}, QDateTime::currentDateTime()));
    QVERIFY2(read.refusal.isEmpty(), qPrintable(read.refusal));
    // The program's own file must read back with nothing cut or passed over.
    QCOMPARE(read.notes, QStringList());
    QCOMPARE(read.tasks.size(), 1u);
    const Task &back = read.tasks.front();
    // Yearly and monthly come back as every 12 or 1 months' own words, the same occurrences.
    QCOMPARE(calendar::performedOccurrences(back, {}, QDate(2040, 1, 1), 100),
             calendar::performedOccurrences(task, {}, QDate(2040, 1, 1), 100));
    QCOMPARE(back.description, task.description);
    QCOMPARE(back.message, task.message);
    QCOMPARE(back.warnAt, task.warnAt);
}

void TestCalendarImport::publishedHolidays()
{
    // A holidays-only calendar: it yields holidays and no tasks.
    const ImportedCalendar read = calendar::readCalendar(fixture("holidays-berlin.ics"));
    QVERIFY(read.refusal.isEmpty());
    QCOMPARE(read.tasks.size(), 0u);
    QStringList holidays;
    for (const Holiday &h : read.holidays)
        holidays << h.date.toString(Qt::ISODate) + ' ' + h.name + (h.annual ? " (annual)" : "");
    // Names are cut to 20 characters: "Internationaler Frau" is exactly 20, and "Tag der Deutschen
    // Ei" is too. Each cut is reported as a note with its line.
    QCOMPARE(holidays, (QStringList{"2027-01-01 Neujahr (annual)", "2027-03-26 Karfreitag",
                                    "2027-03-08 Internationaler Frau (annual)",
                                    "2027-10-03 Tag der Deutschen Ei (annual)"}));
    QCOMPARE(
        read.notes,
        (QStringList{"line 24: \"Internationaler Frauentag\" cut to \"Internationaler Frau\"",
                     "line 32: \"Tag der Deutschen Einheit\" cut to \"Tag der Deutschen Ei\""}));
}

void TestCalendarImport::anotherProgramsFile()
{
    const ImportedCalendar read = calendar::readCalendar(fixture("other-program.ics"));
    QVERIFY(read.refusal.isEmpty());
    QStringList tasks;
    for (const Task &t : read.tasks)
        tasks << QString("%1 %2 %3 %4")
                     .arg(t.description, t.next.date.toString(Qt::ISODate),
                          t.next.time.toString("HH:mm"), QString::number(int(t.schedule.repeat)));
    // The zone the other program names its own way, UTC and Berlin all come out in local time.
    QCOMPARE(
        tasks,
        (QStringList{"Stand-up 2027-01-04 09:30 " + QString::number(int(Repeat::DaysOfWeek)),
                     "Monthly review 2027-01-07 14:00 " + QString::number(int(Repeat::DayOfMonth)),
                     "Evening course 2027-01-11 18:00 " + QString::number(int(Repeat::Once))}));
    const Task &standup = read.tasks[0];
    QVERIFY(standup.schedule.weekdays.test(1) && standup.schedule.weekdays.test(3) &&
            standup.schedule.weekdays.test(5));
    QCOMPARE(standup.message, QString("Room 4, second floor"));
    QCOMPARE(standup.warnAt, (Moment{QDate(2027, 1, 4), QTime(9, 15)}));
    QVERIFY(read.tasks[1].schedule.weeksOfMonth.test(0) && read.tasks[1].schedule.weekdays.test(4));
    // Each problem skips one item and reading goes on. A rule the program cannot repeat keeps only
    // the first occurrence (hence Once above), an event in an unknown zone is dropped, and a line
    // without a colon is passed over.
    QCOMPARE(read.notes, (QStringList{"line 40: \"Evening course\" repeats in a way the program "
                                      "cannot: only its first occurrence is kept",
                                      "line 47: \"Call home\" is in the unknown time zone "
                                      "\"Mars/Olympus_Mons\", passed over",
                                      "line 53: cannot be read, passed over: BROKEN LINE WITHOUT A "
                                      "COLON"}));
    // To-do items come with their priority, category, done flag and completion time.
    QCOMPARE(read.todos.size(), 2u);
    QCOMPARE(read.todos[0].text, QString("File the taxes"));
    QCOMPARE(read.todos[0].priority, 1);
    QCOMPARE(read.todos[0].category, QString("Home"));
    QVERIFY(!read.todos[0].done);
    QVERIFY(read.todos[1].done);
    QCOMPARE(read.todos[1].completed, QDateTime(QDate(2026, 11, 30), QTime(17, 0)));
}

void TestCalendarImport::todoItemsReadBack()
{
    // The second item's priority of 10 lies beyond iCalendar's range.
    const std::vector<calendar::TodoItem> todos{
        {1, "File the taxes", "Forms in the drawer", "Money", 1, false, {}},
        {2, "Repot the plants", "", "", 10, true, QDateTime(QDate(2026, 11, 30), QTime(17, 0))}};
    // To-do items are the last argument to `calendarOf`; there are no tasks or holidays here.
    const ImportedCalendar read = calendar::readCalendar(
        calendar::calendarOf({}, {}, {QDate(2028, 1, 1), 10}, QDateTime::currentDateTime(), todos));
    QCOMPARE(read.todos.size(), 2u);
    QCOMPARE(read.todos[0].text, QString("File the taxes"));
    QCOMPARE(read.todos[0].notes, QString("Forms in the drawer"));
    QCOMPARE(read.todos[0].category, QString("Money"));
    QCOMPARE(read.todos[0].priority, 1);
    QVERIFY(!read.todos[0].done);
    // iCalendar's last priority is 9.
    QCOMPARE(read.todos[1].priority, 9);
    QVERIFY(read.todos[1].done);
    // The completion time survives the round trip unchanged.
    QCOMPARE(read.todos[1].completed, todos[1].completed);
}

void TestCalendarImport::aDayHoldsOneHoliday()
{
    const std::vector<Holiday> entered{{QDate(2027, 12, 25), "Christmas", true, {}}};
    const std::vector<Holiday> imported{{QDate(2027, 12, 25), "CHRISTMAS", true, {}},
                                        {QDate(2027, 12, 25), "Weihnachten", true, {}},
                                        {QDate(2027, 12, 26), "Boxing Day", true, {}},
                                        {QDate(2027, 12, 26), "Stephanstag", true, {}}};
    QStringList notes;
    // Traced through: CHRISTMAS on the entered Christmas day is dropped with no note, being the
    // same holiday; Weihnachten on that day is dropped with a note; Boxing Day is added;
    // Stephanstag then finds Boxing Day, from the same import, on its day and is dropped with a
    // note. So later imports are checked against earlier ones too.
    const std::vector<Holiday> added = calendar::holidaysToAdd(imported, entered, &notes);
    QCOMPARE(added.size(), 1u);
    QCOMPARE(added.front().name, QString("Boxing Day"));
    // The same holiday again is no news; another on its day is.
    QCOMPARE(notes, (QStringList{"\"Weihnachten\" on 2027-12-25 is passed over: that day is the "
                                 "holiday \"Christmas\" already",
                                 "\"Stephanstag\" on 2027-12-26 is passed over: that day is the "
                                 "holiday \"Boxing Day\" already"}));
}

void TestCalendarImport::textThatIsNotUtf8IsNamed()
{
    // The byte \xe9 on its own is not valid UTF-8. The file is still read, not refused.
    const ImportedCalendar read = calendar::readCalendar(
        "BEGIN:VCALENDAR\r\nVERSION:2.0\r\nBEGIN:VEVENT\r\nUID:1\r\nDTSTART:20270104T090000\r\n"
        "SUMMARY:Caf\xe9\r\nEND:VEVENT\r\nEND:VCALENDAR\r\n");
    QCOMPARE(read.tasks.size(), 1u);
    QCOMPARE(read.tasks.front().description, QString("Caf\uFFFD"));
    // The note counts lines from 1: SUMMARY is the sixth line, and the note quotes it with the
    // replacement character.
    QCOMPARE(read.notes, QStringList{"line 6: not UTF-8 text, its unreadable characters kept as "
                                     "\uFFFD: SUMMARY:Caf\uFFFD"});
}

void TestCalendarImport::notACalendarIsRefused_data()
{
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<QString>("refusal");
    // Every row lacks a leading BEGIN:VCALENDAR, including the empty file and a vCard, which
    // shares iCalendar's BEGIN/END form.
    QTest::newRow("a comma-delimited file")
        << QByteArray("Description,Date\nDentist,2027-01-05\n")
        << "not an iCalendar file: it does not begin with BEGIN:VCALENDAR";
    QTest::newRow("empty") << QByteArray()
                           << "not an iCalendar file: it does not begin with BEGIN:VCALENDAR";
    QTest::newRow("a vCard") << QByteArray("BEGIN:VCARD\r\nFN:Ann\r\nEND:VCARD\r\n")
                             << "not an iCalendar file: it does not begin with BEGIN:VCALENDAR";
}

void TestCalendarImport::notACalendarIsRefused()
{
    QFETCH(QByteArray, file);
    QFETCH(QString, refusal);
    const ImportedCalendar read = calendar::readCalendar(file);
    QCOMPARE(read.refusal, refusal);
    // A refused file yields no tasks, holidays or to-do items, whatever else it holds.
    QVERIFY(read.tasks.empty() && read.holidays.empty() && read.todos.empty());
}

QTEST_GUILESS_MAIN(TestCalendarImport)
#include "tst_calendarimport.moc"
