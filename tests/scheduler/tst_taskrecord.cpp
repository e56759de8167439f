/*
 * Tests the mapping between a stored Schedule record and the scheduler's Task value in both
 * directions, and the same mapping for Holiday records. Texts are read into enums leniently: by
 * their first letters, ignoring case, or falling back to a default. Even so, a task that is read
 * and written back unchanged reproduces the exact record, including its stored position and
 * revision. Only a value that was changed is written in the form's own text. A copy made with
 * asCopy loses its stored identity but keeps the fields the Task does not model.
 */
#include "Moments.h"
#include "Rows.h"
#include "scheduler/TaskRecord.h"
#include "store/tables/Holidays.h"
#include "store/tables/Schedule.h"

#include <QRandomGenerator>
#include <QTest>

using namespace store;
using namespace scheduler;

// Task values and stored records: every text a stored file may hold reads as a value, and
// writing a task back changes nothing it did not change.
class TestTaskRecord final : public QObject {
    Q_OBJECT

private slots:
    void textsReadAsValues_data();
    void textsReadAsValues();
    void eachFlagIsItsOwnValue();
    void unchangedTaskWritesItsRecordBack();
    void changedValueWritesTheFormsText();
    void copiesAreNewRecords();
    void valueMadeTaskIsARecord();
};

void TestTaskRecord::textsReadAsValues_data()
{
    QTest::addColumn<int>("field");
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("value"); // the enum's value
    // Each row holds a name, the field to set, the text stored in it, and the enum value expected
    // back, cast to int so that rows of different enums share one column.
    auto row = [](const char *name, int field, const char *text, int value) {
        QTest::newRow(name) << field << QString(text) << value;
    };
    row("a blank type was never set", SCH::ScheduleType, "", int(Repeat::Unset));
    row("Custom", SCH::ScheduleType, "Custom", int(Repeat::Every));
    // No case recognises this type, yet it still repeats as Every. The round trip in
    // textsReadAsValues also keeps the text 'Weekly-ish' exactly as it was stored.
    row("a type of another program repeats as Custom", SCH::ScheduleType, "Weekly-ish",
        int(Repeat::Every));
    row("Day of Month", SCH::ScheduleType, "Day of Month", int(Repeat::DayOfMonth));
    // 'WEEKS' in capitals still reads as weeks, so the match on the first letters ignores case.
    row("units by their first three letters", SCH::EveryType, "WEEKS", int(Unit::Weeks));
    row("MIN", SCH::EveryType, "MIN", int(Unit::Minutes));
    row("an unknown unit", SCH::EveryType, "decades", int(Unit::Unknown));
    row("a blank unit", SCH::EveryType, "", int(Unit::Unknown));
    row("shift by its first letter", SCH::ShiftType, "next", int(Shift::NextDay));
    row("Previous Day", SCH::ShiftType, "Previous Day", int(Shift::PreviousDay));
    row("skip", SCH::ShiftType, "Skip (to Next Valid Day)", int(Shift::Skip));
    row("Both", SCH::TaskType, "Both", int(TaskKind::Both));
    // 'Run' is not a known task type, so it reads as Unset rather than as a near match.
    row("an unknown task type", SCH::TaskType, "Run", int(TaskKind::Unset));
}

void TestTaskRecord::textsReadAsValues()
{
    QFETCH(int, field);
    QFETCH(QString, text);
    QFETCH(int, value);
    // Only the one text is set on an otherwise blank record, so no other field can steer the
    // reading.
    Record r(SCH::table());
    r.setText(field, text);
    const Task t = taskFromRecord(r);
    // This picks the enum that belongs to the field under test. Any field not listed here falls
    // through to the task kind, which covers the TaskType rows.
    const int read = field == SCH::ScheduleType ? int(t.schedule.repeat)
                     : field == SCH::EveryType  ? int(t.schedule.unit)
                     : field == SCH::ShiftType  ? int(t.exceptions.shift)
                                                : int(t.kind);
    QCOMPARE(read, value);
    // Reading must lose nothing: the unchanged task writes back exactly the text it was read from,
    // even a text no case knows.
    QVERIFY(recordFromTask(t).sameValues(r));
}

void TestTaskRecord::eachFlagIsItsOwnValue()
{
    // Each entry pairs a numeric field with a reader of the Task member that field should set.
    // Weekday bits count from Sunday as 0, so Saturday is 6, and week-of-month bits count from the
    // 1st as 0.
    const std::pair<int, bool (*)(const Task &)> flags[] = {
        {SCH::Alarm, [](const Task &t) { return t.alarm; }},
        {SCH::AdvanceWarned, [](const Task &t) { return t.warned; }},
        {SCH::Warn, [](const Task &t) { return t.askWhenMissed; }},
        {SCH::UserSkip, [](const Task &t) { return t.confirmFirst; }},
        {SCH::SkipIfMissed, [](const Task &t) { return t.skipIfMissed; }},
        {SCH::SkipNextTime, [](const Task &t) { return t.skipNextTime; }},
        {SCH::NoHistory, [](const Task &t) { return t.keepNoHistory; }},
        {SCH::Disabled, [](const Task &t) { return t.disabled; }},
        {SCH::COMPLETED, [](const Task &t) { return t.completed; }},
        {SCH::Skipped, [](const Task &t) { return t.skipped; }},
        {SCH::EveryLast, [](const Task &t) { return t.schedule.lastWeek; }},
        {SCH::LastDayofMonth, [](const Task &t) { return t.schedule.lastDayOfMonth; }},
        {SCH::Sunday, [](const Task &t) { return t.schedule.weekdays.test(0); }},
        {SCH::Saturday, [](const Task &t) { return t.schedule.weekdays.test(6); }},
        {SCH::Every1st, [](const Task &t) { return t.schedule.weeksOfMonth.test(0); }},
        {SCH::Every4th, [](const Task &t) { return t.schedule.weeksOfMonth.test(3); }},
        {SCH::ExceptWeekends, [](const Task &t) { return t.exceptions.weekends; }},
        {SCH::ExceptWeekdays, [](const Task &t) { return t.exceptions.weekdays; }},
        {SCH::ExceptHolidays, [](const Task &t) { return t.exceptions.holidays; }},
        {SCH::ExceptTime, [](const Task &t) { return t.exceptions.quietHours; }},
    };
    for (const auto &[field, read] : flags) {
        Record r(SCH::table());
        // Exactly one field is 1 on each pass and every other flag must stay false. That catches
        // two fields mapped to one member as well as a flag read from the wrong field.
        r.setNumber(field, 1);
        const Task t = taskFromRecord(r);
        // The field's name becomes the failure message, so a failure names the flag that was
        // misread.
        QVERIFY2(read(t), SCH::table().fields[size_t(field)].name);
        for (const auto &[other, readOther] : flags) {
            if (other != field)
                QVERIFY2(!readOther(t), SCH::table().fields[size_t(other)].name);
        }
    }
}

void TestTaskRecord::unchangedTaskWritesItsRecordBack()
{
    // Records as another program may have written them: any flag value, odd texts, blank and
    // pre-1801 dates, times past the day's end, every field set.
    QRandomGenerator gen(1997);
    const QStringList texts{"", "Once", "Custom", "Day of Week", "x", "WEEKS", "Next Day", "p"};
    // Seeding with a fixed value makes the same 2000 records on every run, so the index in a
    // failure message can be replayed.
    for (int i = 0; i < 2000; ++i) {
        Record r(SCH::table());
        for (int f = 0; f < int(SCH::table().fields.size()); ++f) {
            // Texts are one of the listed strings, with a '  z' tail one time in three. Dates are
            // 0 to 3 one time in five and 4 to 89999 otherwise. Times are -2 to 0 one time in five
            // and 1 to 8999999 otherwise. Any other number is 0 or 1, except that one time in four
            // it is anywhere from -3 to 299. bounded's upper bound is exclusive throughout.
            const FieldType type = SCH::table().fields[size_t(f)].type;
            if (type == FieldType::String || type == FieldType::CString || type == FieldType::Memo)
                r.setText(f, texts[gen.bounded(int(texts.size()))] + (gen.bounded(3) ? "" : "  z"));
            else if (type == FieldType::Date)
                r.setNumber(f, gen.bounded(5) == 0 ? gen.bounded(4) : gen.bounded(4, 90000));
            else if (type == FieldType::Time)
                r.setNumber(f, gen.bounded(5) == 0 ? gen.bounded(-2, 1) : gen.bounded(1, 9000000));
            else
                r.setNumber(f, gen.bounded(4) == 0 ? gen.bounded(-3, 300) : gen.bounded(2));
        }
        // Position and revision are both at least 1, so a round trip that reset them to a new
        // record's 0 would show.
        r.setStored(gen.bounded(1, 1000), gen.bounded(1, 1000));
        const Record back = recordFromTask(taskFromRecord(r));
        // The loop index names the failing record.
        QVERIFY2(back.sameValues(r), qPrintable(QString::number(i)));
        QCOMPARE(back.position(), r.position());
        QCOMPARE(back.revision(), r.revision());
    }
}

void TestTaskRecord::changedValueWritesTheFormsText()
{
    // The test starts from texts that are read leniently ('Weekly-ish' as Every, 'n' as NextDay)
    // and a Monday flag stored as 2.
    Record r = makeRecord(TableId::Schedule, {{SCH::ScheduleType, "Weekly-ish"},
                                              {SCH::EveryType, "WEEKS"},
                                              {SCH::ShiftType, "n"},
                                              {SCH::Monday, 2},
                                              {SCH::Date, day(1997, 5, 1)},
                                              {SCH::Time, at(9, 0)}});
    // Every field below is changed, so each is expected in the form's own spelling rather than the
    // text it came from.
    Task t = taskFromRecord(r);
    t.schedule.unit = Unit::Days;
    t.schedule.repeat = Repeat::DaysOfWeek;
    t.exceptions.shift = Shift::PreviousDay;
    // Bit 1 is Monday, since bit 0 is Sunday, so the stored 2 is written back as 0.
    t.schedule.weekdays.reset(1);
    t.next = {QDate(1997, 5, 2), QTime(9, 30)};
    const Record back = recordFromTask(t);
    // The record held 'WEEKS', but the changed unit is written as the form's 'day(s)'.
    QCOMPARE(back.text(SCH::EveryType), QString("day(s)"));
    QCOMPARE(back.text(SCH::ScheduleType), QString("Day of Week"));
    QCOMPARE(back.text(SCH::ShiftType), QString("Previous Day"));
    QCOMPARE(back.number(SCH::Monday), 0);
    // The value next is split back into the separate Date and Time fields.
    QCOMPARE(back.number(SCH::Date), day(1997, 5, 2));
    QCOMPARE(back.number(SCH::Time), at(9, 30));
}

void TestTaskRecord::copiesAreNewRecords()
{
    // UNDEFINEDOPTION1 is a field the Task value has no member for, so only the record carried
    // along with the copy can keep it.
    Record r = makeRecord(TableId::Schedule, {{SCH::ID, 4}, {SCH::UNDEFINEDOPTION1, 3}});
    r.setStored(12, 5);
    Task copy = taskFromRecord(r);
    // asCopy keeps the values but drops the stored position and revision, so the written record is
    // a new row, not an overwrite of row 12.
    copy.origin = copy.origin.asCopy();
    const Record back = recordFromTask(copy);
    QCOMPARE(back.position(), 0);
    QCOMPARE(back.revision(), 0);
    // What the value does not hold comes with the copy.
    QCOMPARE(back.number(SCH::UNDEFINEDOPTION1), 3);

    Record h = makeRecord(TableId::Holidays, {{HOL::HOLIDAYDATE, day(1996, 12, 25)}});
    // This holiday at position 3 keeps its position after its date changes, because it is the same
    // record written back, not a copy.
    h.setStored(3, 1);
    Holiday moved = holidayFromRecord(h);
    moved.date = QDate(1997, 12, 25);
    QCOMPARE(recordFromHoliday(moved).number(HOL::HOLIDAYDATE), day(1997, 12, 25));
    QCOMPARE(recordFromHoliday(moved).position(), 3);
}

void TestTaskRecord::valueMadeTaskIsARecord()
{
    // A Task built in code has no stored record behind it, so its record starts at position 0 with
    // texts derived only from the values.
    Task t;
    t.kind = TaskKind::Message;
    t.description = "Dentist";
    t.schedule.repeat = Repeat::Every;
    t.schedule.every = 2;
    t.schedule.unit = Unit::Weeks;
    // Bit 2 is Tuesday, which is why the Tuesday field is expected to be 1.
    t.schedule.weekdays.set(2);
    t.next = {QDate(2027, 1, 5), QTime(9, 0)};
    t.exceptions.weekends = true;
    const Record r = recordFromTask(t);
    QCOMPARE(r.position(), 0);
    QCOMPARE(r.text(SCH::TaskType), QString("Display Message"));
    QCOMPARE(r.text(SCH::ScheduleType), QString("Custom"));
    QCOMPARE(r.text(SCH::EveryType), QString("week(s)"));
    QCOMPARE(r.number(SCH::Every), 2);
    QCOMPARE(r.number(SCH::Tuesday), 1);
    QCOMPARE(r.number(SCH::ExceptWeekends), 1);
    // An unset shift is written as an empty text, not as one of the shift names.
    QCOMPARE(r.text(SCH::ShiftType), QString());
    // Reading the record gives back an equal Task, so nothing set here is lost in either
    // direction.
    QCOMPARE(taskFromRecord(r), t);
}

QTEST_GUILESS_MAIN(TestTaskRecord)
#include "tst_taskrecord.moc"
