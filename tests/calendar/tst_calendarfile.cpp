/*
 * Checks that the iCalendar text `calendarOf` writes for one task yields the same occurrences as
 * `performedOccurrences`, read back once through libical and once through a Python interpreter
 * running the icalendar package. Each data row is a schedule phrase that `taskSaying` turns into a
 * task. Both readers and the program's own list produce the first `Compared` occurrences as sorted
 * "yyyy-MM-dd HH:mm:ss" strings, so the three lists compare directly. A second test looks in the
 * written text for the time zone block, the alarm trigger, the holidays and the left-out completed
 * copy.
 */
#include "TaskWords.h"
#include "calendar/CalendarFile.h"
#include "calendar/Recurrence.h"

#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include <libical/ical.h>

using namespace scheduler;

namespace {

// The length of every list compared: libical's, the program's and the count handed to
// `calendarOf`. The Python script writes 200 itself, so changing this means changing the script
// too.
constexpr int Compared = 200;
// Passed to `calendarOf` instead of the current time, so the written file does not depend on when
// the test runs.
const QDateTime Stamp(QDate(2026, 12, 13), QTime(12, 0));

QString text(const Moment &m)
{
    // A moment without a valid time prints as midnight, the same text a date-only libical time
    // gives with its zero hour, minute and second.
    return QDateTime(m.date, m.time.isValid() ? m.time : QTime(0, 0))
        .toString("yyyy-MM-dd HH:mm:ss");
}

QString text(const icaltimetype &t)
{
    // The fields are printed as they stand, with no zone conversion, so both readers give
    // wall-clock times in the zone DTSTART names.
    return QDateTime(QDate(t.year, t.month, t.day), QTime(t.hour, t.minute, t.second))
        .toString("yyyy-MM-dd HH:mm:ss");
}

// The first occurrences a calendar's only event yields, as libical expands it.
QStringList libicalOccurrences(const QByteArray &calendar, bool *hasRule)
{
    // An unparsable file gives an empty list, which can never equal the expected list of at least
    // five.
    icalcomponent *root = icalparser_parse_string(calendar.constData());
    QStringList out;
    if (!root)
        return out;
    icalcomponent *event = icalcomponent_get_first_component(root, ICAL_VEVENT_COMPONENT);
    // Without a rule, DTSTART alone is the whole list.
    const icaltimetype start = icalcomponent_get_dtstart(event);
    out << text(start);
    icalproperty *rule = icalcomponent_get_first_property(event, ICAL_RRULE_PROPERTY);
    *hasRule = rule != nullptr;
    if (rule) {
        icalrecur_iterator *it = icalrecur_iterator_new(icalproperty_get_rrule(rule), start);
        // With a rule, the list is restarted so that the rule's expansion alone gives the
        // recurring dates.
        out.clear();
        // Stops when the rule runs out (the iterator returns a null time) or once `Compared`
        // occurrences are listed.
        for (icaltimetype t = icalrecur_iterator_next(it);
             !icaltime_is_null_time(t) && out.size() < Compared; t = icalrecur_iterator_next(it))
            out << text(t);
        icalrecur_iterator_free(it);
    }
    // Dates listed one by one come after the rule's, which is why the list is sorted below.
    for (icalproperty *p = icalcomponent_get_first_property(event, ICAL_RDATE_PROPERTY); p;
         p = icalcomponent_get_next_property(event, ICAL_RDATE_PROPERTY))
        out << text(icalproperty_get_rdate(p).time);
    icalcomponent_free(root);
    // The fixed-width, zero-padded format sorts as text in time order; `mid` then trims the RDATE
    // additions back to `Compared`.
    out.sort();
    return out.mid(0, Compared);
}

// The same through Python's icalendar package, its rules expanded by dateutil.
QStringList pythonOccurrences(const QString &file)
{
    // Follows the libical reader step for step: DTSTART, or the RRULE expanded by dateutil to 200,
    // plus every RDATE, sorted and cut to 200. Dropping tzinfo keeps wall-clock times.
    const char *script = R"(
import sys, icalendar
from dateutil.rrule import rrulestr
cal = icalendar.Calendar.from_ical(open(sys.argv[1], 'rb').read())
event = next(c for c in cal.walk('VEVENT'))
start = event.decoded('DTSTART').replace(tzinfo=None)
out = [start]
if 'RRULE' in event:
    rule = rrulestr(event['RRULE'].to_ical().decode(), dtstart=start)
    out = [d for _, d in zip(range(200), rule)]
rdates = event.get('RDATE', [])
for r in rdates if isinstance(rdates, list) else [rdates]:
    out += [d.dt.replace(tzinfo=None) for d in r.dts]
for d in sorted(out)[:200]:
    print(d.strftime('%Y-%m-%d %H:%M:%S'))
)";
    QProcess python;
    // Debian's own Python, where its icalendar package is installed.
    python.start("/usr/bin/python3", {"-c", script, file});
    // A run that fails or hangs leaves little or no output, so the comparison fails; stderr is
    // printed to show why.
    python.waitForFinished(60000);
    if (python.exitCode() != 0)
        qWarning("%s", python.readAllStandardError().constData());
    // `SkipEmptyParts` drops the empty piece after the final newline.
    return QString::fromUtf8(python.readAllStandardOutput()).split('\n', Qt::SkipEmptyParts);
}

} // namespace

// The schedule written as iCalendar and read back by libical and by Python's icalendar: each
// schedule type with each exception rule yields the occurrences the program performs.
class TestCalendarFile final : public QObject {
    Q_OBJECT

private slots:
    // Set before any test so local times, and the zone the file names, are Europe/Berlin, as
    // `timeZoneAlarmAndHolidays` expects in its TZID.
    void initTestCase() { qputenv("TZ", "Europe/Berlin"); }
    void occurrencesReadBack_data();
    void occurrencesReadBack();
    void timeZoneAlarmAndHolidays();
};

void TestCalendarFile::occurrencesReadBack_data()
{
    QTest::addColumn<QString>("schedule");
    QTest::addColumn<bool>("exact"); // written as a recurrence rule
    auto row = [](const char *schedule, bool exact) {
        QTest::newRow(schedule) << schedule << exact;
    };
    // Over the changes to and from summer time, which the program steps over on the clock on
    // the wall and iCalendar in elapsed time: listed.
    row("every 90 minutes from 2027-03-27 at 21:00", false);
    row("every 3 hours from 2027-10-30 at 22:00", false);
    row("every 1 day from 2027-01-04 at 09:00", true);
    row("every 3 days from 2027-01-04 at 09:00", true);
    row("every 2 weeks from 2027-01-04 at 09:00", true);
    row("every 1 month from 2027-01-15 at 09:00", true);
    row("every 2 months from 2027-01-31 at 09:00", false);
    row("every 2 years from 2028-02-29 at 09:00", false);
    row("monthly from 2027-01-10 at 09:00", true);
    row("monthly from 2027-01-30 at 09:00", false);
    row("yearly from 2027-03-01 at 09:00", true);
    row("on Mon,Wed,Fri from 2027-01-04 at 09:00", true);
    row("on Fri,2nd,last from 2027-01-08 at 09:00", true);
    row("on Mon,1st from 2027-02-01 at 09:00", true);
    row("on 1st,last from 2027-01-01 at 09:00", true);
    row("on end from 2027-01-31 at 09:00", true);
    row("on Tue of the month from 2027-01-05 at 09:00", true);
    // Rows with an exception rule, and those with quiet hours below, are all expected to be
    // written without a recurrence rule.
    row("every 1 day from 2027-01-04 at 09:00 except weekends then next", false);
    row("every 1 day from 2027-01-04 at 09:00 except weekends then previous", false);
    row("on Sat,Mon from 2027-01-09 at 09:00 except weekends then skip", false);
    row("every 1 day from 2027-01-04 at 09:00 except weekdays then next", false);
    row("every 30 minutes from 2027-01-04 at 21:00 quiet 22:00-06:00", false);
    row("every 1 day from 2027-01-04 at 12:30 quiet 12:00-13:00", false);
}

void TestCalendarFile::occurrencesReadBack()
{
    QFETCH(QString, schedule);
    QFETCH(bool, exact);
    // `taskSaying` gives id -1 when it cannot read the phrase.
    Task task = taskSaying(schedule);
    QVERIFY(task.id != -1);
    task.id = 7;
    task.description = "Stand-up";
    // The data row states whether the schedule is written as a recurrence rule, and `exactRule`
    // must agree.
    QCOMPARE(calendar::exactRule(task).has_value(), exact);
    // Far enough off that `Compared`, not this date, ends every list.
    const QDate until(2400, 1, 1);
    const QByteArray file = calendar::calendarOf({task}, {}, {until, Compared}, Stamp);

    QStringList expected;
    for (const Moment &m : calendar::performedOccurrences(task, {}, until, Compared))
        expected << text(m);
    // At least five, so that a schedule yielding one or two occurrences cannot pass by matching
    // trivially.
    QVERIFY(expected.size() >= 5);
    bool hasRule = false;
    QCOMPARE(libicalOccurrences(file, &hasRule), expected);
    // The file's form (rule or listed dates) must also match `exactRule`.
    QCOMPARE(hasRule, exact);

    // The Python reader takes a path, so the calendar is written to a temporary folder first.
    QTemporaryDir dir;
    QFile out(dir.filePath("schedule.ics"));
    QVERIFY(out.open(QIODevice::WriteOnly));
    out.write(file);
    out.close();
    QCOMPARE(pythonOccurrences(out.fileName()), expected);
}

void TestCalendarFile::timeZoneAlarmAndHolidays()
{
    Task task = taskSaying("every 1 day from 2027-01-04 at 09:00");
    task.id = 3;
    task.description = "Pills";
    // A warning 15 minutes before the 09:00 start, which must appear as TRIGGER:-PT15M.
    task.warnAt = {QDate(2027, 1, 4), QTime(8, 45)};
    Task history = task;
    history.completed = true;
    // Two holidays, one annual and one not, besides the task. Only the annual one may carry a
    // yearly rule, so FREQ=YEARLY appears once.
    const QByteArray file = calendar::calendarOf({task, history},
                                                 {{QDate(2027, 12, 25), "Christmas", true, {}},
                                                  {QDate(2027, 4, 2), "Good Friday", false, {}}},
                                                 {QDate(2028, 1, 1), 100}, Stamp);
    // On failure the whole file is printed.
    QVERIFY2(file.contains("BEGIN:VTIMEZONE\r\nTZID:Europe/Berlin"), file.constData());
    QVERIFY(file.contains("DTSTART;TZID=Europe/Berlin:20270104T090000"));
    QVERIFY(file.contains("TRIGGER:-PT15M"));
    // A holiday is written as a whole day, a DATE rather than a date and time.
    QVERIFY(file.contains("DTSTART;VALUE=DATE:20271225"));
    QCOMPARE(file.count("BEGIN:VEVENT"), 3); // the history copy is left out
    QCOMPARE(file.count("RRULE:FREQ=YEARLY\r\n"), 1);
}

QTEST_GUILESS_MAIN(TestCalendarFile)
#include "tst_calendarfile.moc"
