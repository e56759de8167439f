/*
 * Checks QueryScan and QueryMatcher against ten tasks written into a Schedule table, and checks
 * the mark functions of the TagFile table. For each set of query terms, found runs the scan over
 * the live connection and collects task IDs. selected asks raw SQL over the same file for the IDs
 * that should match. The two must agree both with no keys and with TaskKeys, where the scan may
 * pick a key. All slots share the one data folder and context made by initTestCase, so a test that
 * sets marks clears them before it ends.
 */
#include "DataFolder.h"
#include "Moments.h"
#include "Rows.h"
#include "store/OpenTable.h"
#include "store/QueryScan.h"
#include "store/Tags.h"
#include "store/tables/Schedule.h"
#include "store/tables/TagFile.h"

#include <QTest>

#include <set>

using namespace store;

// Registers the vector of query terms so it can serve as a QTest column type read by QFETCH.
Q_DECLARE_METATYPE(std::vector<store::QueryTerm>)

namespace {

using Ids = std::set<qint64>;

// The keys a search of tasks may start from, in order.
const std::vector<int> TaskKeys{SCH::KEYDATE, SCH::KEYTASKNAME, SCH::KEYTASKTYPE, SCH::KEYTASKDATE,
                                SCH::KEYDATEENABLED};

// Builds a query term from field, kind, match type and value. upper carries the second bound that
// the InsideRange and OutsideRange rows pass, and is left empty elsewhere.
QueryTerm term(int field, FieldKind kind, int type, const QVariant &value,
               const QVariant &upper = {})
{
    return {field, kind, type, value, upper};
}

} // namespace

// Finding tasks by example: every match type on every kind of field, checked against what a
// plain SQL query over the same file returns, with and without the keys' help; and the marks.
class TestQuerySearch final : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void matchesWhatSqlFinds_data();
    void matchesWhatSqlFinds();
    void aScannedValueMatchesAsARecordDoes_data();
    void aScannedValueMatchesAsARecordDoes();
    void aQueryOnALeadingFieldReadsOnlyItsRange();
    void marksAreSetOnceClearedAndCounted();
    void clearingAllMarksKeepsOtherTablesMarks();

private:
    Ids found(const std::vector<QueryTerm> &terms, const std::vector<int> &keys, int *key) const;
    Ids selected(const QString &where) const;

    std::unique_ptr<DataFolder> m_data;
    // Built in initTestCase on m_data's store; the slots take their Schedule and TagFile
    // connections from it.
    std::unique_ptr<RecordContext> m_ctx;
};

// Both tables must open before any row is added or any connection is asked for.
void TestQuerySearch::initTestCase()
{
    m_data = std::make_unique<DataFolder>();
    m_ctx = std::make_unique<RecordContext>(m_data->store());
    QVERIFY(OpenTable(*m_ctx, TableId::Schedule));
    QVERIFY(OpenTable(*m_ctx, TableId::TagFile));
    struct Task {
        const char *description;
        const char *type;
        qint64 date;
        qint64 time;
        int every;
        int disabled;
        const char *message;
    };
    // The tasks hold the edge cases the queries probe: leading blanks, a lower-case task type, a
    // literal underscore and percent sign, a non-ASCII letter, upper-case words in a message, and
    // one task with empty description and date and time 0.
    const Task tasks[] = {
        {"Dentist", "Display Message", day(2026, 12, 14), at(9, 0), 1, 0, "Bring the card"},
        {"dentist check", "Display Message", day(2027, 1, 4), at(14, 30), 1, 0, ""},
        {"  Gym", "Run Program", day(2026, 12, 10), at(7, 0), 2, 0, ""},
        {"Taxes", "Both", day(2026, 4, 30), at(12, 0), 3, 1, "tax return, 50% done"},
        {"Pay the tax_man", "Both", day(2025, 12, 14), at(18, 0), 1, 0, "Taxes!"},
        {"Zo\u00eb's party", "Display Message", day(2026, 12, 24), at(20, 0), 1, 0, "Cake"},
        {"Backup", "Run Program", day(2026, 12, 1), at(23, 0), 7, 1, ""},
        {"", "None", 0, 0, 1, 0, "nothing at all"},
        {"Water the plants", "display message", day(2026, 6, 14), at(8, 0), 2, 0, "Ferns"},
        {"Report", "Both", day(2026, 12, 31), at(16, 45), 1, 0, "Quarterly REPORT"},
    };
    // IDs run 1 to 10 in the order listed, which the rows naming one ID rely on. Task 3 has the
    // leading blanks, 5 the underscore, 6 the non-ASCII letter, and 8 the blank date.
    qint64 id = 0;
    for (const Task &t : tasks)
        QVERIFY(addRow(*m_ctx, TableId::Schedule,
                       {{SCH::ID, ++id},
                        {SCH::Description, QString::fromUtf8(t.description)},
                        {SCH::TaskType, t.type},
                        {SCH::Date, t.date},
                        {SCH::Time, t.time},
                        {SCH::Every, t.every},
                        {SCH::Disabled, t.disabled},
                        {SCH::Message, t.message}})
                    .ok());
}

// Releases the context before the data folder it was built from, the reverse of initTestCase.
void TestQuerySearch::cleanupTestCase()
{
    m_ctx.reset();
    m_data.reset();
}

// Runs a scan over the Schedule table with the given keys, writes the key it chose (-1 for none)
// to key, and returns the IDs of all matches.
Ids TestQuerySearch::found(const std::vector<QueryTerm> &terms, const std::vector<int> &keys,
                           int *key) const
{
    QueryScan scan(SCH::table(), terms, keys);
    *key = scan.key();
    std::vector<Record> matches;
    StoreError e;
    // Small slices, so the scan's paging is part of what is checked.
    while (scan.next(*m_ctx->connection(TableId::Schedule), 3, &matches, &e)) {
    }
    // QVERIFY2 returns from the enclosing function on failure, which a function returning Ids
    // cannot do, so it sits in a void lambda. A failure is still recorded, and found goes on to
    // return what it has.
    [&] { QVERIFY2(e.ok(), qPrintable(e.text())); }();
    Ids ids;
    for (const Record &r : matches)
        ids.insert(r.number(SCH::ID));
    return ids;
}

// Asks the file directly for the IDs meeting an SQL condition on table S. GROUP_CONCAT gives one
// comma-separated string, or null when nothing matches; null becomes an empty string and, with
// SkipEmptyParts, an empty set.
Ids TestQuerySearch::selected(const QString &where) const
{
    Ids ids;
    const QString sql = "SELECT GROUP_CONCAT(ID) FROM S WHERE " + where;
    for (const QString &id : m_data->rawScalar(sql).toString().split(',', Qt::SkipEmptyParts))
        ids.insert(id.toLongLong());
    return ids;
}

// Match types go by number, as the row names show: 1 equals, 2 not equal, 3 more, 4 less, 5 at
// least, 6 at most, 9 begins with, 10 ends with, 11 contains, 12 does not contain, 13 same month,
// 14 same day of month, 15 same year, 16 same month and day, 17 same year and month.
void TestQuerySearch::matchesWhatSqlFinds_data()
{
    QTest::addColumn<std::vector<QueryTerm>>("terms");
    QTest::addColumn<QString>("where");
    QTest::addColumn<bool>("keyed"); // whether a key narrows the read
    const auto S = FieldKind::String;
    const auto D = FieldKind::Date;
    const int desc = SCH::Description;
    // Turns a stored day number back into a calendar month in SQLite. Day 0 is 28 December 1800,
    // so day 4 is 1 January 1801.
    const QString month = "strftime('%m', date('1800-12-28', '+' || Date || ' days'))";
    const QString dayOf = "strftime('%d', date('1800-12-28', '+' || Date || ' days'))";

    QTest::newRow("text begins with, any case") << std::vector{term(desc, S, 9, "DENT")}
                                                << "UPPER(LTRIM(Description)) LIKE 'DENT%'" << true;
    // Begins-with passes over the value's leading blanks, so "  Gym" matches "gym".
    QTest::newRow("text begins with, the value's leading blanks passed over")
        << std::vector{term(desc, S, 9, "gym")} << "ID = 3" << true;
    // The underscore is matched as itself, so only task 5 begins with "Pay the tax_".
    QTest::newRow("text begins with a wildcard taken as itself")
        << std::vector{term(desc, S, 9, "Pay the tax_")} << "ID = 5" << true;
    // Equals ignores case and blanks at both ends, so "dentist" finds task 1 but not "dentist
    // check".
    QTest::newRow("text equals") << std::vector{term(desc, S, 1, "dentist")}
                                 << "UPPER(TRIM(Description)) = 'DENTIST'" << true;
    QTest::newRow("text does not equal") << std::vector{term(desc, S, 2, "DENTIST")}
                                         << "UPPER(TRIM(Description)) <> 'DENTIST'" << false;
    QTest::newRow("text ends with")
        << std::vector{term(desc, S, 10, "IST")} << "UPPER(Description) LIKE '%IST'" << false;
    QTest::newRow("text contains")
        << std::vector{term(desc, S, 11, "TAX")} << "UPPER(Description) LIKE '%TAX%'" << false;
    QTest::newRow("text does not contain")
        << std::vector{term(desc, S, 12, "TAX")} << "UPPER(Description) NOT LIKE '%TAX%'" << false;
    QTest::newRow("text more than")
        << std::vector{term(desc, S, 3, "R")} << "UPPER(LTRIM(Description)) > 'R'" << false;
    // Both bounds are included, compared in upper case after leading blanks: Backup, Dentist and
    // dentist check fall between B and DZ, while blank and "  Gym" do not.
    QTest::newRow("text in a range") << std::vector{term(desc, S, InsideRange, "B", "DZ")}
                                     << "UPPER(LTRIM(Description)) BETWEEN 'B' AND 'DZ'" << false;
    // A value with a letter outside plain ASCII gets no key, yet the scan still finds task 6.
    QTest::newRow("text beyond plain letters: no key, same answer")
        << std::vector{term(desc, S, 9, "ZO\u00cb")} << "ID = 6" << false;
    // Option values compare without case, so task 9's "display message" matches along with tasks
    // 1, 2 and 6.
    QTest::newRow("option equals, any case")
        << std::vector{term(SCH::TaskType, FieldKind::Option, 1, "DISPLAY MESSAGE")}
        << "UPPER(TaskType) = 'DISPLAY MESSAGE'" << true;
    QTest::newRow("memo contains") << std::vector{term(SCH::Message, FieldKind::Text, 11, "TAX")}
                                   << "UPPER(Message) LIKE '%TAX%'" << false;
    // The percent sign is literal too: only task 4's message holds "50%".
    QTest::newRow("memo contains a percent sign")
        << std::vector{term(SCH::Message, FieldKind::Text, 11, "50%")} << "ID = 4" << false;
    QTest::newRow("memo equals") << std::vector{term(SCH::Message, FieldKind::Text, 1,
                                                     "quarterly report")}
                                 << "ID = 10" << false;

    const qint64 d = day(2026, 12, 14);
    QTest::newRow("date equals") << std::vector{term(SCH::Date, D, 1, d)}
                                 << QString("Date = %1").arg(d) << true;
    QTest::newRow("date does not equal")
        << std::vector{term(SCH::Date, D, 2, d)} << QString("Date <> %1").arg(d) << false;
    QTest::newRow("date later") << std::vector{term(SCH::Date, D, 3, d)}
                                << QString("Date > %1").arg(d) << true;
    // Task 8's date is 0, so it counts as earlier than any real date.
    QTest::newRow("date earlier, the blank date too")
        << std::vector{term(SCH::Date, D, 4, d)} << QString("Date < %1").arg(d) << true;
    QTest::newRow("date on or after")
        << std::vector{term(SCH::Date, D, 5, d)} << QString("Date >= %1").arg(d) << true;
    QTest::newRow("date on or before")
        << std::vector{term(SCH::Date, D, 6, d)} << QString("Date <= %1").arg(d) << true;
    QTest::newRow("date in a range")
        << std::vector{term(SCH::Date, D, InsideRange, day(2026, 12, 1), day(2026, 12, 24))}
        << QString("Date BETWEEN %1 AND %2").arg(day(2026, 12, 1)).arg(day(2026, 12, 24)) << true;
    QTest::newRow("date outside a range")
        << std::vector{term(SCH::Date, D, OutsideRange, day(2026, 12, 1), day(2026, 12, 24))}
        << QString("Date NOT BETWEEN %1 AND %2").arg(day(2026, 12, 1)).arg(day(2026, 12, 24))
        << false;
    // Type 15 keeps only the year of its value, so 3 March 2026 finds all of 2026; type 17 keeps
    // the year and the month.
    QTest::newRow("in this year")
        << std::vector{term(SCH::Date, D, 15, day(2026, 3, 3))}
        << QString("Date BETWEEN %1 AND %2").arg(day(2026, 1, 1)).arg(day(2026, 12, 31)) << true;
    QTest::newRow("in this year and month")
        << std::vector{term(SCH::Date, D, 17, day(2026, 12, 3))}
        << QString("Date BETWEEN %1 AND %2").arg(day(2026, 12, 1)).arg(day(2026, 12, 31)) << true;
    // Types 13, 14 and 16 ignore the year and get no key. The SQL drops day 0 first, because 0
    // reads as 28 December 1800 and would pass the December test; the scan must not match the
    // blank date here.
    QTest::newRow("in this month of each year")
        << std::vector{term(SCH::Date, D, 13, day(2020, 12, 1))}
        << QString("Date > 0 AND %1 = '12'").arg(month) << false;
    QTest::newRow("on this day of each month")
        << std::vector{term(SCH::Date, D, 14, day(2020, 1, 14))}
        << QString("Date > 0 AND %1 = '14'").arg(dayOf) << false;
    QTest::newRow("on this month and day")
        << std::vector{term(SCH::Date, D, 16, day(2020, 12, 14))}
        << QString("Date > 0 AND %1 = '12' AND %2 = '14'").arg(month, dayOf) << false;
    QTest::newRow("time before") << std::vector{term(SCH::Time, D, 6, at(9, 0))}
                                 << QString("Time <= %1").arg(at(9, 0)) << false;
    QTest::newRow("number at least")
        << std::vector{term(SCH::Every, FieldKind::Number, 5, 2)} << "Every >= 2" << false;
    QTest::newRow("check equals") << std::vector{term(SCH::Disabled, FieldKind::Check, 1, 1)}
                                  << "Disabled = 1" << true;
    // All terms must hold. The year term on Date is enough for a key, though the contains term
    // alone is not.
    QTest::newRow("two fields, both must match")
        << std::vector{term(SCH::Date, D, 15, day(2026, 1, 1)), term(desc, S, 11, "T")}
        << QString("Date BETWEEN %1 AND %2 AND UPPER(Description) LIKE '%T%'")
               .arg(day(2026, 1, 1))
               .arg(day(2026, 12, 31))
        << true;
    // IgnoreField drops its term entirely, so only Disabled = 0 decides, and that check term still
    // gets a key.
    QTest::newRow("an ignored field leaves the rest")
        << std::vector{term(desc, S, IgnoreField, "Dentist"),
                       term(SCH::Disabled, FieldKind::Check, 1, 0)}
        << "Disabled = 0" << true;
    // An empty value under equals finds only task 8, whose description is empty.
    QTest::newRow("the blank description equals blank")
        << std::vector{term(desc, S, 1, "")} << "Description = ''" << false;
}

// Each row runs twice. With no keys, the scan must choose none and still find what SQL finds. With
// TaskKeys, it must reach the same IDs and choose a key exactly when keyed says so.
void TestQuerySearch::matchesWhatSqlFinds()
{
    QFETCH(std::vector<QueryTerm>, terms);
    QFETCH(QString, where);
    QFETCH(bool, keyed);
    const Ids expected = selected(where);
    int key = -1;
    QCOMPARE(found(terms, {}, &key), expected);
    QCOMPARE(key, -1);
    QCOMPARE(found(terms, TaskKeys, &key), expected);
    QCOMPARE(key >= 0, keyed);
}

// A scan compares plain ASCII without decoding it: every type, blanks and capitals as a record
// compares them, and any other text as a record does.
void TestQuerySearch::aScannedValueMatchesAsARecordDoes_data()
{
    QTest::addColumn<QString>("value");
    for (const char *value :
         {"Dentist", "  dentist\t", "\tdentist check  ", "DENTIST", "", "   ", "tax_man",
          "Zo\u00eb", "stra\u00dfe", "\u0131d", "Dent\u0131st", "b", "DZ", "dz", "d"})
        QTest::newRow(value) << QString::fromUtf8(value);
}

// Each value goes into both the description and the message. The scanned path works on the raw
// UTF-8 bytes and the record path on the decoded field, and for 2 kinds × 12 types × 8 queries the
// two answers must agree. Queries such as SS and ID sit beside values holding ß and ı, whose case
// mapping is not plain ASCII.
void TestQuerySearch::aScannedValueMatchesAsARecordDoes()
{
    QFETCH(QString, value);
    Record task(SCH::table());
    task.setText(SCH::Description, value);
    task.setText(SCH::Message, value);
    const QByteArray utf8 = value.toUtf8();
    for (const FieldKind kind : {FieldKind::String, FieldKind::Text}) {
        const int field = kind == FieldKind::Text ? SCH::Message : SCH::Description;
        for (int type = 1; type <= 12; ++type) {
            for (const char *query : {"DENT", "dentist", "IST", "SS", "ID", "", "D", "zo\u00cb"}) {
                const QueryMatcher matcher(
                    {term(field, kind, type, QString::fromUtf8(query), "DZ")});
                const ScannedValue scanned{0, utf8};
                QVERIFY2(matcher.matches(&scanned) == matcher.matches(task),
                         qPrintable(QString("type %1 query %2").arg(type).arg(query)));
            }
        }
    }
}

// With the year-and-month term, the scan picks KEYDATE, and count reports the rows it reads, not
// the matches. Those are tasks 1, 3, 6, 7 and 10 in December 2026; task 5, in December 2025, is
// outside the range.
void TestQuerySearch::aQueryOnALeadingFieldReadsOnlyItsRange()
{
    const std::vector terms{term(SCH::Date, FieldKind::Date, 17, day(2026, 12, 1)),
                            term(SCH::Description, FieldKind::String, 9, "D")};
    QueryScan keyed(SCH::table(), terms, TaskKeys);
    QCOMPARE(keyed.key(), int(SCH::KEYDATE));
    qint64 total = 0;
    QVERIFY(keyed.count(*m_ctx->connection(TableId::Schedule), &total).ok());
    QCOMPARE(total, 5); // the December tasks, of which one begins with D
    QueryScan plain(SCH::table(), terms, {});
    QVERIFY(plain.count(*m_ctx->connection(TableId::Schedule), &total).ok());
    QCOMPARE(total, 10);
}

// Marks are set per table number and position, each with a value. Setting an existing mark
// replaces it, taggedPositions lists positions in ascending order, and clearing an absent mark
// still succeeds.
void TestQuerySearch::marksAreSetOnceClearedAndCounted()
{
    Connection &tags = *m_ctx->connection(TableId::TagFile);
    QVERIFY(SetTag_(tags, 1, 5, "5").ok());
    QVERIFY(SetTag_(tags, 1, 5, "9").ok()); // a second mark rewrites the first
    QVERIFY(SetTag_(tags, 1, 2, "2").ok());
    QVERIFY(SetTag_(tags, 2, 5, "x").ok());
    StoreError e;
    QCOMPARE(taggedPositions(tags, 1, &e), (QList<qint64>{2, 5}));
    QVERIFY(isTagged(tags, 1, 5, &e));
    QVERIFY(!isTagged(tags, 1, 3, &e));
    int counted = 0;
    qint64 last = 0;
    // Counting table 1's marks after position 2 finds only the one at 5, which is reported as the
    // last.
    QVERIFY(countTagsAfter(tags, 1, 2, 100, &counted, &last).ok());
    QCOMPARE(counted, 1);
    QCOMPARE(last, 5);
    QVERIFY(ClrTag_(tags, 1, 5).ok());
    QVERIFY(ClrTag_(tags, 1, 5).ok()); // gone already: nothing to do
    QCOMPARE(taggedPositions(tags, 1, &e), (QList<qint64>{2}));
    QCOMPARE(taggedPositions(tags, 2, &e), (QList<qint64>{5}));
    QVERIFY(e.ok());
    // Every slot shares one file, and the next test expects table 1 to start empty and table 2 to
    // hold only the mark it sets, so these marks are removed here.
    ClrTag_(tags, 1, 2);
    ClrTag_(tags, 2, 5);
}

void TestQuerySearch::clearingAllMarksKeepsOtherTablesMarks()
{
    Connection &tags = *m_ctx->connection(TableId::TagFile);
    for (qint64 p = 1; p <= 250; ++p)
        QVERIFY(SetTag_(tags, 1, p, QString::number(p)).ok());
    QVERIFY(SetTag_(tags, 2, 7, "7").ok());
    bool emptied = true;
    // Quick emptying reports false while another table has marks, and removes none of table 1's:
    // after deleteSomeTags takes 100 of the 250, 150 are left.
    QVERIFY(emptyTagsQuickly(tags, 1, 1000, &emptied).ok());
    QVERIFY(!emptied); // the file holds another table's mark
    int deleted = 0;
    QVERIFY(deleteSomeTags(tags, 1, 100, &deleted).ok());
    // deleteSomeTags stops at its limit of 100 even though 250 marks are present.
    QCOMPARE(deleted, 100);
    StoreError e;
    QCOMPARE(taggedPositions(tags, 1, &e).size(), 150);
    QVERIFY(ClrTag_(tags, 2, 7).ok());
    // With table 2's mark cleared, the quick path now empties table 1.
    QVERIFY(emptyTagsQuickly(tags, 1, 1000, &emptied).ok());
    QVERIFY(emptied);
    QCOMPARE(taggedPositions(tags, 1, &e).size(), 0);
}

QTEST_MAIN(TestQuerySearch)
#include "tst_querysearch.moc"
