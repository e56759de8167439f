/*
 * Checks how the store's table keys behave: which second rows a unique key refuses, which rows
 * keys that leave blanks out skip, the order keys return rows in, and paging and positioning with
 * KeyRead. Each test builds a fresh DataFolder and wraps its store in a RecordContext. It opens
 * every table it touches with OpenTable before adding rows with addRow, then reads back through
 * columnInKeyOrder or through a KeyRead on that table's Connection. Expectations are lists of one
 * column's values in key order, so both the set of rows and their order are checked.
 */
#include "DataFolder.h"
#include "Rows.h"
#include "store/KeyRead.h"
#include "store/OpenTable.h"
#include "store/Tables.h"
#include "store/tables/Categories.h"
#include "store/tables/Clipboard.h"
#include "store/tables/Configuration.h"
#include "store/tables/Contact.h"
#include "store/tables/ContactCategories.h"
#include "store/tables/Holidays.h"
#include "store/tables/Link.h"
#include "store/tables/Schedule.h"
#include "store/tables/Todo.h"
#include "store/tables/WindowLookup.h"

#include <QTest>

using namespace store;

// QTest::addColumn only takes registered metatypes, so FieldValues must be declared before
// secondRecord_data can carry whole rows.
Q_DECLARE_METATYPE(FieldValues)

class TestKeys final : public QObject {
    Q_OBJECT

private slots:
    void secondRecord_data();
    void secondRecord();
    void blankRecordsAreLeftOutOfBlanksOutKeys();
    void dueOrderPutsEnabledTasksFirst();
    void caseInsensitiveOrder();
    void pagingFromARowAlreadySeen();
    void pagingOverTextsWithTrailingBlanks();
    void positioningAtAKeyValue();
};

// Each case names a table, two rows added in that order, and whether the second must be refused as
// a duplicate key. The cases show that unique keys compare without regard to case or trailing
// blanks. Two blank categories are both accepted, but a second blank window title is refused even
// with a different date. Matching clipboard signatures refuse different contents, while contents
// with no signature given are both accepted.
void TestKeys::secondRecord_data()
{
    // Tables travel as int and are cast back to TableId in secondRecord.
    QTest::addColumn<int>("table");
    QTest::addColumn<FieldValues>("first");
    QTest::addColumn<FieldValues>("second");
    QTest::addColumn<bool>("refused");

    const auto cat = [](const char *name) { return FieldValues{{CAT::Category, name}}; };
    QTest::newRow("category differing only in case")
        << int(TableId::Categories) << cat("Work") << cat("WORK") << true;
    QTest::newRow("two blank categories")
        << int(TableId::Categories) << cat("") << cat("") << false;
    QTest::newRow("category with trailing blanks")
        << int(TableId::Categories) << cat("Home") << cat("Home   ") << true;
    QTest::newRow("two holidays on one date")
        << int(TableId::Holidays) << FieldValues{{HOL::HOLIDAYDATE, 82190}, {HOL::HOLIDAY, "A"}}
        << FieldValues{{HOL::HOLIDAYDATE, 82190}, {HOL::HOLIDAY, "B"}} << true;
    QTest::newRow("window title in another case")
        << int(TableId::WindowLookup) << FieldValues{{WL::TITLE, "Untitled - Editor"}}
        << FieldValues{{WL::TITLE, "untitled - EDITOR"}} << true;
    QTest::newRow("blank window title only once")
        << int(TableId::WindowLookup) << FieldValues{{WL::TITLE, ""}, {WL::DATE, 1}}
        << FieldValues{{WL::TITLE, ""}, {WL::DATE, 2}} << true;
    QTest::newRow("contact linked twice to a task")
        << int(TableId::Link) << FieldValues{{L::ID, 3}, {L::ClientID, 9}}
        << FieldValues{{L::ID, 3}, {L::ClientID, 9}} << true;
    QTest::newRow("contacts sharing a name")
        << int(TableId::Contact)
        << FieldValues{{C_::ClientID, 1}, {C_::LastName, "Smith"}, {C_::FirstName, "Ann"}}
        << FieldValues{{C_::ClientID, 2}, {C_::LastName, "Smith"}, {C_::FirstName, "Ann"}} << false;
    QTest::newRow("contact category differing only in case")
        << int(TableId::ContactCategories) << FieldValues{{CC::ContactCategory, "Family"}}
        << FieldValues{{CC::ContactCategory, "family"}} << true;
    QTest::newRow("setting name in another case")
        << int(TableId::Configuration) << FieldValues{{CF::DATATYPE, "ScriptingDelay"}}
        << FieldValues{{CF::DATATYPE, "SCRIPTINGDELAY"}} << true;
    QTest::newRow("clipboard texts with one signature")
        << int(TableId::Clipboard)
        << FieldValues{{CLI::CLIPHASHKEY, "HW"}, {CLI::ClipContents, "Hello World"}}
        << FieldValues{{CLI::CLIPHASHKEY, "HW"}, {CLI::ClipContents, "Hello, wide World!"}} << true;
    QTest::newRow("clipboard texts without capitals")
        << int(TableId::Clipboard) << FieldValues{{CLI::ClipContents, "hello"}}
        << FieldValues{{CLI::ClipContents, "goodbye"}} << false;
}

// Runs one secondRecord_data case on an empty folder, so only the two given rows can collide.
void TestKeys::secondRecord()
{
    QFETCH(int, table);
    QFETCH(FieldValues, first);
    QFETCH(FieldValues, second);
    QFETCH(bool, refused);
    DataFolder data;
    RecordContext ctx(data.store());
    QVERIFY(OpenTable(ctx, TableId(table)));
    // Comparing error texts rather than calling ok() makes a failed first insert print its reason.
    QCOMPARE(addRow(ctx, TableId(table), first).text(), StoreError().text());
    const StoreError e = addRow(ctx, TableId(table), second);
    // A refusal for any reason other than DuplicateKey fails the first check, and an unexpected
    // refusal fails both checks.
    QCOMPARE(e.is(ErrorCode::DuplicateKey), refused);
    QCOMPARE(e.ok(), !refused);
}

// A blanks-out key omits records whose key fields are blank, but the rows still exist and other
// keys reach them.
void TestKeys::blankRecordsAreLeftOutOfBlanksOutKeys()
{
    DataFolder data;
    RecordContext ctx(data.store());
    QVERIFY(OpenTable(ctx, TableId::Categories));
    QVERIFY(OpenTable(ctx, TableId::Schedule));
    QVERIFY(OpenTable(ctx, TableId::Todo));
    QVERIFY(addRow(ctx, TableId::Categories, {{CAT::Category, ""}}).ok());
    QVERIFY(addRow(ctx, TableId::Categories, {{CAT::Category, "General"}}).ok());
    // The blank category was accepted, yet the category key lists only "General".
    QCOMPARE(columnInKeyOrder(ctx, TableId::Categories, CAT::KEYCATEGORY, CAT::Category),
             QVariantList{"General"});

    // Enabled, with neither date nor time: not in the due order, but reachable by number.
    QVERIFY(addRow(ctx, TableId::Schedule, {{SCH::ID, 1}}).ok());
    // Only task 2 has a date and time, so only it enters KEYDATEENABLED, while KEYID lists both.
    QVERIFY(
        addRow(ctx, TableId::Schedule, {{SCH::ID, 2}, {SCH::Date, 80000}, {SCH::Time, 1}}).ok());
    QCOMPARE(columnInKeyOrder(ctx, TableId::Schedule, SCH::KEYDATEENABLED, SCH::ID),
             QVariantList{2});
    QCOMPARE(columnInKeyOrder(ctx, TableId::Schedule, SCH::KEYID, SCH::ID), (QVariantList{1, 2}));

    // A blanks-included key keeps even an all-blank record.
    QVERIFY(addRow(ctx, TableId::Todo, {}).ok());
    QCOMPARE(columnInKeyOrder(ctx, TableId::Todo, TDO::KEYDONE, TDO::ToDo), QVariantList{""});
    QCOMPARE(columnInKeyOrder(ctx, TableId::Todo, TDO::KEYCATEGORY, TDO::ToDo), QVariantList());
}

// Task 1 has the earliest date but is disabled, so it sorts after every enabled task.
void TestKeys::dueOrderPutsEnabledTasksFirst()
{
    DataFolder data;
    RecordContext ctx(data.store());
    QVERIFY(OpenTable(ctx, TableId::Schedule));
    const struct {
        int id, disabled, date, time;
    } tasks[] = {{1, 1, 100, 5}, {2, 0, 300, 1}, {3, 0, 200, 9}, {4, 0, 200, 2}, {5, 0, 300, 1}};
    for (const auto &t : tasks) {
        QVERIFY(addRow(ctx, TableId::Schedule,
                       {{SCH::ID, t.id},
                        {SCH::Disabled, t.disabled},
                        {SCH::Date, t.date},
                        {SCH::Time, t.time}})
                    .ok());
    }
    // Equal moments keep the order they were stored in.
    QCOMPARE(columnInKeyOrder(ctx, TableId::Schedule, SCH::KEYDATEENABLED, SCH::ID),
             (QVariantList{4, 3, 2, 5, 1}));
    // KeyRead::first must agree with the full read and return task 4.
    Record first(SCH::table());
    QVERIFY(KeyRead(SCH::table(), SCH::KEYDATEENABLED)
                .first(*ctx.connection(TableId::Schedule), &first)
                .ok());
    QCOMPARE(first.number(SCH::ID), 4);
}

// Plain byte order would put "Beta" and "Delta" before "alpha", so the expected order proves the
// key ignores case.
void TestKeys::caseInsensitiveOrder()
{
    DataFolder data;
    RecordContext ctx(data.store());
    QVERIFY(OpenTable(ctx, TableId::Categories));
    for (const char *name : {"gamma", "Beta", "alpha", "Delta"})
        QVERIFY(addRow(ctx, TableId::Categories, {{CAT::Category, name}}).ok());
    QCOMPARE(columnInKeyOrder(ctx, TableId::Categories, CAT::KEYCATEGORY, CAT::Category),
             (QVariantList{"alpha", "Beta", "Delta", "gamma"}));
}

// Tasks 1 to 5 share date 500 and tasks 6 and 7 share date 600. With pages of two, the pages are
// {1,2}, {3,4}, {5,6}, {7}, then an empty one, so two page boundaries fall inside the run of equal
// dates.
void TestKeys::pagingFromARowAlreadySeen()
{
    DataFolder data;
    RecordContext ctx(data.store());
    QVERIFY(OpenTable(ctx, TableId::Schedule));
    // Many equal key values: a page boundary inside them must lose and repeat nothing.
    for (int id = 1; id <= 7; ++id) {
        QVERIFY(addRow(ctx, TableId::Schedule,
                       {{SCH::ID, id}, {SCH::Date, id <= 5 ? 500 : 600}, {SCH::Time, 1}})
                    .ok());
    }
    Connection &c = *ctx.connection(TableId::Schedule);
    for (const bool forward : {true, false}) {
        QVariantList seen;
        std::vector<Record> page;
        KeyRead read(SCH::table(), SCH::KEYDATE);
        if (!forward)
            read.backward();
        read.limit(2);
        QVERIFY(read.read(c, &page).ok());
        while (!page.empty()) {
            for (const Record &r : page)
                seen << r.number(SCH::ID);
            // A copy keeps the page size and direction, and after() resumes strictly past the last
            // row already collected.
            KeyRead next = read;
            // The loop ends only once a read leaves page empty.
            QVERIFY(next.after(page.back()).read(c, &page).ok());
        }
        const QVariantList expected =
            forward ? QVariantList{1, 2, 3, 4, 5, 6, 7} : QVariantList{7, 6, 5, 4, 3, 2, 1};
        QCOMPARE(seen, expected);
    }
}

void TestKeys::pagingOverTextsWithTrailingBlanks()
{
    DataFolder data;
    {
        // This context only creates the Schedule table and is gone before the raw insert writes to
        // the file directly.
        RecordContext ctx(data.store());
        QVERIFY(OpenTable(ctx, TableId::Schedule));
    }
    // Written by another program: texts with trailing blanks, which a record leaves out.
    data.rawExec("INSERT INTO \"S\" (\"ID\", \"Category\", \"Description\") VALUES "
                 "(1, 'Work  ', 'same'), (2, 'Work', 'same'), (3, 'Work   ', 'same'), "
                 "(4, 'Home ', 'x'), (5, 'Work', 'z  ')");
    RecordContext ctx(data.store());
    QVERIFY(OpenTable(ctx, TableId::Schedule));
    Connection &c = *ctx.connection(TableId::Schedule);
    for (const bool forward : {true, false}) {
        QVariantList seen;
        std::vector<Record> page;
        // Rows 1 to 3 differ only by trailing blanks in Category, so once the blanks are dropped
        // their key values are identical and only the row itself tells them apart.
        KeyRead read(SCH::table(), SCH::KeyCategory);
        if (!forward)
            read.backward();
        // A page size of one makes every step resume from a record whose texts have lost their
        // blanks.
        read.limit(1);
        QVERIFY(read.read(c, &page).ok());
        // The cap of 20 ends a read that keeps returning rows already seen, so the comparison
        // below reports it instead of the test hanging.
        while (!page.empty() && seen.size() < 20) {
            seen << page.front().number(SCH::ID);
            KeyRead next = read;
            QVERIFY(next.after(page.back()).read(c, &page).ok());
        }
        // Sorting leaves order among tied rows unchecked; the comparison still fails on any id
        // that is lost or repeated.
        std::sort(seen.begin(), seen.end(),
                  [](const QVariant &a, const QVariant &b) { return a.toInt() < b.toInt(); });
        QCOMPARE(seen, (QVariantList{1, 2, 3, 4, 5}));
    }
}

// Rows 1 to 4 hold "Backup", "home", "Home" and "Work" in that order.
void TestKeys::positioningAtAKeyValue()
{
    DataFolder data;
    RecordContext ctx(data.store());
    QVERIFY(OpenTable(ctx, TableId::Schedule));
    const char *categories[] = {"Backup", "home", "Home", "Work"};
    int id = 0;
    for (const char *category : categories) {
        QVERIFY(addRow(ctx, TableId::Schedule,
                       {{SCH::ID, ++id}, {SCH::Category, category}, {SCH::Description, "x"}})
                    .ok());
    }
    Connection &c = *ctx.connection(TableId::Schedule);
    std::vector<Record> rows;
    const Record at = makeRecord(TableId::Schedule, {{SCH::Category, "HOME"}});
    // Positioning at "HOME" forward starts at both case spellings, so three rows come back, "home"
    // first as it was stored first.
    QVERIFY(KeyRead(SCH::table(), SCH::KeyCategory).from(at).read(c, &rows).ok());
    QCOMPARE(rows.size(), 3u);
    QCOMPARE(rows.front().text(SCH::Category), QString("home"));

    // Backward from the same value yields only the row before the equal run.
    QVERIFY(KeyRead(SCH::table(), SCH::KeyCategory).from(at).backward().read(c, &rows).ok());
    QCOMPARE(rows.size(), 1u);
    QCOMPARE(rows.front().text(SCH::Category), QString("Backup"));

    // where() matches the exact spelling and finds one row, while whereNoCase() finds both
    // spellings.
    QVERIFY(
        KeyRead(SCH::table(), SCH::KeyCategory).where(SCH::Category, "Home").read(c, &rows).ok());
    QCOMPARE(rows.size(), 1u);
    QVERIFY(KeyRead(SCH::table(), SCH::KeyCategory)
                .whereNoCase(SCH::Category, "HOME")
                .read(c, &rows)
                .ok());
    QCOMPARE(rows.size(), 2u);

    // Marked rows, still in key order; no marks, no rows.
    QVERIFY(KeyRead(SCH::table(), SCH::KeyCategory).onlyPositions({4, 1, 99}).read(c, &rows).ok());
    QCOMPARE(rows.size(), 2u);
    QCOMPARE(rows.front().text(SCH::Category), QString("Backup"));
    QCOMPARE(rows.back().text(SCH::Category), QString("Work"));
    // An empty mark list gives no rows at all, not every row.
    QVERIFY(KeyRead(SCH::table(), SCH::KeyCategory).onlyPositions({}).read(c, &rows).ok());
    QVERIFY(rows.empty());
}

// Each test file holds a Q_OBJECT class, so the generated moc file is included here and
// QTEST_GUILESS_MAIN supplies a main without a GUI application.
QTEST_GUILESS_MAIN(TestKeys)
#include "tst_keys.moc"
