/*
 * Runs whole exports and imports of the schedule, contact and to-do tables through ExportRun and
 * ImportRun against real database files. Before each test init makes a fresh DataFolder and opens
 * all three tables in it; cleanup drops the reader, the context and the folder in that order.
 * exportAll and importByNames drive a run in steps of 25 records until it is done, and rowsOf
 * reads a table in its exchange key order so two tables can be compared row by row. The tests
 * cover full round trips, malformed lines, files written by other programs, a failing write, a run
 * stopped half way and matching column names.
 */
#include "DataFolder.h"
#include "Rows.h"
#include "exchange/CsvFile.h"
#include "exchange/ExchangeTables.h"
#include "exchange/ExportRun.h"
#include "exchange/ImportRun.h"
#include "store/Dates.h"
#include "store/KeyRead.h"
#include "store/OpenTable.h"
#include "store/RecordContext.h"
#include "store/RecordIo.h"
#include "store/Tables.h"
#include "store/Text.h"
#include "store/tables/Schedule.h"
#include "store/tables/Todo.h"

#include <QProcess>
#include <QTest>

using namespace exchange;
using namespace store;

// Whole exports and imports of the three tables against real database files.
class TestExchangeRuns final : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void everyFieldReadsBackAsWritten_data();
    void everyFieldReadsBackAsWritten();
    void malformedLinesAreToldAndPassedOver_data();
    void malformedLinesAreToldAndPassedOver();
    void filesOfOtherProgramsImport_data();
    void filesOfOtherProgramsImport();
    void aFailedWriteEndsTheExportWithCompleteLines();
    void stoppedHalfWayKeepsWhatWasAdded();
    void autoTakesNamesAsUsersWriteThem_data();
    void autoTakesNamesAsUsersWriteThem();

private:
    // Exports every offered field of the table, with the line of names.
    bool exportAll(const ExchangeDecl &decl, const QString &path);
    // Imports the file with its fields assigned by the names on its first line, which is left
    // out; the run as it ended.
    std::unique_ptr<ImportRun> importByNames(const ExchangeDecl &decl, const QString &path,
                                             RecordContext &ctx);
    static std::vector<Record> rowsOf(RecordContext &ctx, const ExchangeDecl &decl);

    // A fresh data folder for each test, made in init and dropped in cleanup.
    std::unique_ptr<DataFolder> m_data;
    // The record context on m_data's store, with the three tables opened in init.
    std::unique_ptr<RecordContext> m_ctx;
    // Kept as a member so the reader outlives importByNames, since the ImportRun it returns was
    // built on it.
    std::unique_ptr<CsvRecordReader> m_reader;
};

void TestExchangeRuns::init()
{
    m_data = std::make_unique<DataFolder>();
    m_ctx = std::make_unique<RecordContext>(m_data->store());
    // Each test may use any of the three tables, so all of them are opened here.
    for (TableId id : {TableId::Schedule, TableId::Contact, TableId::Todo})
        QVERIFY(OpenTable(*m_ctx, id));
}

void TestExchangeRuns::cleanup()
{
    // Reset in reverse order of creation: the reader first, then the context, which refers to the
    // folder's store, and the folder last.
    m_reader.reset();
    m_ctx.reset();
    m_data.reset();
}

bool TestExchangeRuns::exportAll(const ExchangeDecl &decl, const QString &path)
{
    std::vector<ExportColumn> columns;
    // One column per exported field, each with the field's own picture.
    for (const ExchangeField &f : decl.exported)
        columns.push_back({f.field, QLatin1String(f.picture)});
    CsvFileWriter file(path);
    if (!file.create())
        return false;
    ExportRun run(*m_ctx, decl, columns, file);
    // The line of names goes first; a failed write stops the export before any record is written.
    if (!run.writeNames())
        return false;
    while (!run.done())
        run.step(25);
    // The file is closed before the result is reported, so every line written is on disk.
    file.close();
    return !run.failed();
}

std::unique_ptr<ImportRun> TestExchangeRuns::importByNames(const ExchangeDecl &decl,
                                                           const QString &path, RecordContext &ctx)
{
    m_reader = std::make_unique<CsvRecordReader>(path);
    if (!m_reader->open())
        return nullptr;
    // The first record is the line of names; an empty file gives an empty names line and thus no
    // assigned columns.
    const std::optional<CsvRecord> first = m_reader->next();
    const LineFields names = fieldsOf(first ? first->text : QString());
    // One entry per target, each starting unassigned at -1, with the names line's pictures as the
    // columns' pictures.
    ImportAssignment assignment{names.pictures, std::vector<int>(decl.targets.size(), -1)};
    assignment.assignByName(decl, names.values);
    // The reader is already past the names line, so the run starts with the first data line.
    auto run = std::make_unique<ImportRun>(ctx, decl, assignment.columns(decl), *m_reader, true);
    while (!run->done())
        run->step(25);
    return run;
}

std::vector<Record> TestExchangeRuns::rowsOf(RecordContext &ctx, const ExchangeDecl &decl)
{
    std::vector<Record> rows;
    // Rows come in exportKey order, so two tables read this way line up row by row.
    KeyRead(tableDef(decl.table), decl.exportKey).read(*ctx.connection(decl.table), &rows);
    return rows;
}

namespace {

// What the run told of its lines, for a failure's message.
QString toldOf(const ImportRun &run)
{
    QStringList told;
    // Each problem becomes "line N: text", one per line of the message.
    for (const LineProblem &p : run.problems())
        told << QStringLiteral("line %1: %2").arg(p.line).arg(p.text);
    return told.join(u'\n');
}

// The longest value of the field: commas, quotes, letters beyond ASCII and, in a memo, line
// ends, as far as it holds.
QVariant fullValue(const FieldDef &f)
{
    if (f.isText()) {
        // The memo pattern holds a line end; the other one holds a character beyond Latin-1.
        const QString pattern = f.type == FieldType::Memo ? QStringLiteral("Zoë, \"q\"\r\nnext ")
                                                          : QStringLiteral("Zoë, \"q\" €");
        QString text;
        // The pattern is repeated until it reaches the field's width, then cut to it exactly.
        while (text.size() < f.maxChars())
            text += pattern;
        // Trailing blanks are dropped because the writer drops them: with a width of 5, "Zoë, "
        // would come back as "Zoë,", so the stored value has to be "Zoë," already.
        return store::withoutTrailingBlanks(text.left(f.maxChars()));
    }
    switch (f.type) {
    case FieldType::Date:
        return dates::dayNumber(QDate(2026, 12, 31));
    case FieldType::Time:
        // A time with hundredths of a second, to see that the fraction survives the trip.
        return dates::timeValue(QTime(23, 59, 58, 990));
    default:
        return f.mostNumber();
    }
}

Record filled(const ExchangeDecl &decl, bool full, const QString &mark)
{
    const TableDef &def = tableDef(decl.table);
    Record r(def);
    for (const ExchangeField &e : decl.exported) {
        const FieldDef &f = def.fields.at(e.field);
        // Only the full record gets every exported field at its longest; the other keeps them
        // blank.
        if (full)
            r.setValue(e.field, fullValue(f));
    }
    // Something in the exchange key's first field, which no export leaves out, and in a field
    // exported: a line with no value at all is no record to import.
    const int first = def.keys.at(decl.exportKey).components.front();
    r.setValue(first, def.fields.at(first).isText() ? QVariant(mark) : QVariant(1));
    // The blank record's last exported field gets the mark too when it is text, so that field's
    // column is not empty.
    if (!full && r.isBlank(decl.exported.back().field) &&
        def.fields.at(decl.exported.back().field).isText())
        r.setValue(decl.exported.back().field, mark);
    return r;
}

} // namespace

void TestExchangeRuns::everyFieldReadsBackAsWritten_data()
{
    QTest::addColumn<int>("table");
    QTest::newRow("schedule") << int(TableId::Schedule);
    QTest::newRow("contacts") << int(TableId::Contact);
    QTest::newRow("to do") << int(TableId::Todo);
}

void TestExchangeRuns::everyFieldReadsBackAsWritten()
{
    QFETCH(int, table);
    const ExchangeDecl &decl = table == int(TableId::Schedule)  ? ScheduleExchange()
                               : table == int(TableId::Contact) ? ContactExchange()
                                                                : TodoExchange();
    // One record with every field at its longest, marked "A", and one almost blank, marked "B".
    std::vector<Record> written{filled(decl, true, "A"), filled(decl, false, "B")};
    for (std::size_t i = 0; i < written.size(); ++i) {
        // When the table has a number field, the records are numbered 1 and 2.
        if (decl.numberField >= 0)
            written[i].setNumber(decl.numberField, qint64(i) + 1);
        QVERIFY(addRecord(*m_ctx->connection(decl.table), &written[i]).ok());
    }
    const QString path = m_data->path("out.csv");
    QVERIFY(exportAll(decl, path));

    // The import goes into a second, empty folder, so the rows read back cannot be the ones
    // written.
    DataFolder other;
    RecordContext otherCtx(other.store());
    QVERIFY(OpenTable(otherCtx, decl.table));
    const std::unique_ptr<ImportRun> run = importByNames(decl, path, otherCtx);
    QVERIFY(run && !run->failed());
    QVERIFY2(run->problems().empty(), qPrintable(toldOf(*run)));
    QCOMPARE(run->added(), 2);
    // Both tables are read in exchange key order and compared field by field; on a mismatch the
    // message names the field and shows both values.
    const std::vector<Record> before = rowsOf(*m_ctx, decl);
    const std::vector<Record> after = rowsOf(otherCtx, decl);
    QCOMPARE(after.size(), before.size());
    for (std::size_t i = 0; i < after.size(); ++i) {
        for (const ExchangeField &e : decl.exported)
            QVERIFY2(after[i].value(e.field) == before[i].value(e.field),
                     qPrintable(exchangeName(decl.table, e.field) + ": " +
                                after[i].value(e.field).toString() + " / " +
                                before[i].value(e.field).toString()));
    }
}

void TestExchangeRuns::malformedLinesAreToldAndPassedOver_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QStringList>("added");        // to-do texts, in the order added
    QTest::addColumn<QList<qint64>>("toldLines");  // lines told of
    QTest::addColumn<QList<bool>>("toldImported"); // and whether each was read all the same
    const QByteArray names = "\"TDO:ToDo\",\"TDO:Priority\"\r\n";
    // The unclosed line is told but still imported, its text taking the rest of the line, comma
    // and 3 included.
    QTest::newRow("quote never closed")
        << names + "\"Call Ann,3\r\n\"Water plants\",2\r\n"
        << QStringList{"Call Ann,3", "Water plants"} << QList<qint64>{2} << QList<bool>{true};
    // Fields beyond the names are told of, but the line still goes in.
    QTest::newRow("more fields than names")
        << names + "\"Call Ann\",3,extra,more\r\n"
        << QStringList{"Call Ann"} << QList<qint64>{2} << QList<bool>{true};
    // A line of control characters is told and dropped; the line after it is still imported.
    QTest::newRow("control characters")
        << names + "\x01\x02garbage\x7f,\x04\r\n\"Water plants\",2\r\n"
        << QStringList{"Water plants"} << QList<qint64>{2} << QList<bool>{false};
    QTest::newRow("empty file") << QByteArray() << QStringList{} << QList<qint64>{}
                                << QList<bool>{};
    // The over-long line is told and dropped, and the import goes on to the next line.
    QTest::newRow("1 MB line") << names + QByteArray(1 << 20, 'z') + "\r\n\"Water plants\",2\r\n"
                               << QStringList{"Water plants"} << QList<qint64>{2}
                               << QList<bool>{false};
    // Windows-1252 text is read without any problem and stored as proper text.
    QTest::newRow("Windows-1252") << names + "\"Caf\xe9 \x80 5\",2\r\n"
                                  << QStringList{"Café € 5"} << QList<qint64>{} << QList<bool>{};
    // A number that is none, or beyond its field, is refused, never wrapped round or cut.
    QTest::newRow("numbers that do not fit")
        << names + "\"Above\",300\r\n\"Below\",-1\r\n\"Exponent\",1e3\r\n\"Word\",high\r\n"
                   "\"Fits\",255\r\n"
        << QStringList{"Fits"} << QList<qint64>{2, 3, 4, 5}
        << QList<bool>{false, false, false, false};
    QTest::newRow("blank lines passed over, a line of no values told")
        << names + "\r\n\"Water plants\",2\r\n   \r\n,\r\n\"\",\r\n"
        << QStringList{"Water plants"} << QList<qint64>{5, 6} << QList<bool>{false, false};
    // 79 letters and an emoji fill the 80 characters of a to-do text: the emoji stays whole.
    QTest::newRow("a text cut at its field's width")
        << names + "\"" + QByteArray(79, 'x') + "\xF0\x9F\x98\x80tail\",1\r\n"
        << QStringList{QString(79, u'x') + "\U0001F600"} << QList<qint64>{2} << QList<bool>{true};
}

void TestExchangeRuns::malformedLinesAreToldAndPassedOver()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QStringList, added);
    QFETCH(QList<qint64>, toldLines);
    QFETCH(QList<bool>, toldImported);
    // What the table held before stays as it was.
    QVERIFY(addRow(*m_ctx, TableId::Todo, {{TDO::ToDo, "Kept"}, {TDO::Priority, 1}}).ok());
    m_data->writeFile("in.csv", bytes);
    const std::unique_ptr<ImportRun> run =
        importByNames(TodoExchange(), m_data->path("in.csv"), *m_ctx);
    QVERIFY(run && !run->failed());
    QList<qint64> lines;
    QList<bool> imported;
    for (const LineProblem &p : run->problems()) {
        lines << p.line;
        imported << p.imported;
    }
    QCOMPARE(lines, toldLines);
    QCOMPARE(imported, toldImported);
    // The imported texts, joined by '|' in rowid order, must equal the expected ones in the order
    // they were added, with the row that was there before left out.
    QCOMPARE(m_data
                 ->rawScalar("SELECT group_concat(ToDo, '|') FROM (SELECT ToDo FROM ToDo WHERE "
                             "ToDo <> 'Kept' ORDER BY rowid)")
                 .toString(),
             added.join('|'));
    // The row added before the import is still there exactly once, its priority unchanged.
    QCOMPARE(
        m_data->rawScalar("SELECT count(*) FROM ToDo WHERE ToDo = 'Kept' AND Priority = 1").toInt(),
        1);
    // Another program reads the whole table: Python's sqlite3 refuses text that is not UTF-8.
    QProcess python;
    python.start("python3", {"-c",
                             "import sqlite3, sys\n"
                             "rows = sqlite3.connect(sys.argv[1]).execute('SELECT * FROM ToDo')\n"
                             "print(len(rows.fetchall()))",
                             m_data->databasePath()});
    QVERIFY(python.waitForFinished(30000));
    QCOMPARE(python.exitCode(), 0);
    // The exit code of 0 shows Python read every row without error; the count is the added rows
    // plus "Kept".
    QCOMPARE(python.readAllStandardOutput().trimmed().toInt(), added.size() + 1);
}

void TestExchangeRuns::filesOfOtherProgramsImport_data()
{
    QTest::addColumn<QString>("file");
    QTest::newRow("Python's csv module") << "python-csv-module.csv";
    QTest::newRow("spreadsheet quoting") << "spreadsheet-quoting.csv";
}

void TestExchangeRuns::filesOfOtherProgramsImport()
{
    QFETCH(QString, file);
    // QFINDTESTDATA finds the file in the test's data folder.
    const std::unique_ptr<ImportRun> run =
        importByNames(ScheduleExchange(), QFINDTESTDATA("data/" + file), *m_ctx);
    QVERIFY(run && !run->failed());
    QVERIFY2(run->problems().empty(), qPrintable(toldOf(*run)));
    QCOMPARE(run->added(), 3);
    // One string for the whole table: fields joined by '|', rows by '#', in ID order.
    const QString rows =
        m_data
            ->rawScalar("SELECT group_concat(ID || '|' || Description || '|' || Category || '|' "
                        "|| Date || '|' || Time || '|' || Sunday || '|' || Message, '#') FROM "
                        "(SELECT * FROM S ORDER BY ID)")
            .toString();
    // Quotes, a comma and a line end survive in row 1's texts; row 3 is expected with 0 for its
    // date and time and with Sunday 0.
    QCOMPARE(rows, QString("1|Call \"Bob\", then Ann|Work|%1|%2|1|Line one\nLine two#"
                           "2|Café visit|Privé|%3|%4|0|#"
                           "3|Plain|General|0|0|0|Commas, everywhere, \"quoted\"")
                       .arg(dates::dayNumber(QDate(2026, 12, 13)))
                       .arg(dates::timeValue(QTime(9, 30)))
                       .arg(dates::dayNumber(QDate(2027, 1, 1)))
                       .arg(dates::timeValue(QTime(12, 0))));
}

void TestExchangeRuns::aFailedWriteEndsTheExportWithCompleteLines()
{
    QVERIFY(addRow(*m_ctx, TableId::Todo, {{TDO::ToDo, "Call Ann"}, {TDO::Priority, 1}}).ok());
    // The device that is always full: every write fails, as on a full disk.
    CsvFileWriter file("/dev/full");
    QVERIFY(file.create());
    // A single column: the to-do text with the picture @s80.
    ExportRun run(*m_ctx, TodoExchange(), {{TDO::ToDo, "@s80"}}, file);
    // The two answers are queued: the first failed write is answered Retry, and when that write
    // fails too, Cancel.
    m_data->messages().answerNext(Button::Retry);
    m_data->messages().answerNext(Button::Cancel);
    // One step is enough, because the Cancel ends the run as failed.
    run.step(25);
    QVERIFY(run.done() && run.failed());
    QCOMPARE(m_data->messages().shown().size(), 2u);
    // The last message names the file in its caption and shows errno 28's text.
    QCOMPARE(m_data->messages().shown().back().caption, "Cannot ADD to /dev/full");
    QCOMPARE(m_data->messages().shown().back().text, "Error #28 - No space left on device");
}

void TestExchangeRuns::stoppedHalfWayKeepsWhatWasAdded()
{
    // A names line and 60 items: more than the one step of 25 will take.
    QByteArray lines = "\"TDO:ToDo\"\r\n";
    for (int i = 0; i < 60; ++i)
        lines += "\"Item " + QByteArray::number(i) + "\"\r\n";
    m_data->writeFile("in.csv", lines);
    m_reader = std::make_unique<CsvRecordReader>(m_data->path("in.csv"));
    QVERIFY(m_reader->open());
    // One column with the picture @S1000, and all to-do targets unassigned until the name is
    // matched.
    ImportAssignment assignment{{"@S1000"}, std::vector<int>(TodoExchange().targets.size(), -1)};
    assignment.assignByName(TodoExchange(), {"TDO:ToDo"});
    {
        ImportRun run(*m_ctx, TodoExchange(), assignment.columns(TodoExchange()), *m_reader, true);
        run.step(25); // then Cancel
        QCOMPARE(run.added(), 25);
    }
    // The 25 records added before the stop stay in the table.
    QCOMPARE(m_data->rawScalar("SELECT count(*) FROM ToDo").toInt(), 25);
}

void TestExchangeRuns::autoTakesNamesAsUsersWriteThem_data()
{
    QTest::addColumn<QStringList>("names");
    QTest::addColumn<QStringList>("assigned"); // the names of the targets assigned, in order
    // Expected targets are listed in the declaration's target order, not in the file's column
    // order.
    QTest::newRow("as exported") << QStringList{"TDO:ToDo", "TDO:Priority"}
                                 << QStringList{"TDO:Priority", "TDO:ToDo"};
    QTest::newRow("case and blanks") << QStringList{"To Do", "priority", " CATEGORY "}
                                     << QStringList{"TDO:Priority", "TDO:Category", "TDO:ToDo"};
    QTest::newRow("the exact name first")
        << QStringList{"todo", "TDO:ToDo"} << QStringList{"TDO:ToDo"};
    // Names matching no target leave every target unassigned, so the count is 0.
    QTest::newRow("nothing to assign") << QStringList{"Task", "Due"} << QStringList{};
}

void TestExchangeRuns::autoTakesNamesAsUsersWriteThem()
{
    QFETCH(QStringList, names);
    QFETCH(QStringList, assigned);
    const ExchangeDecl &decl = TodoExchange();
    // One picture per name in the file and one unassigned entry per target.
    ImportAssignment assignment{QStringList(names.size(), "@S1000"),
                                std::vector<int>(decl.targets.size(), -1)};
    // assignByName returns how many targets it assigned.
    QCOMPARE(assignment.assignByName(decl, names), assigned.size());
    QStringList found;
    for (std::size_t t = 0; t < decl.targets.size(); ++t) {
        // fieldOfTarget holds the file column given to each target, or -1 when it has none.
        if (const int field = assignment.fieldOfTarget[t]; field >= 0) {
            found << exchangeName(decl.table, decl.targets[t]);
            // The exact name is taken over one written loosely.
            if (found.back() == "TDO:ToDo" && names.contains("TDO:ToDo"))
                QCOMPARE(names.at(field), "TDO:ToDo");
        }
    }
    QCOMPARE(found, assigned);
}

QTEST_GUILESS_MAIN(TestExchangeRuns)
#include "tst_exchangeruns.moc"
