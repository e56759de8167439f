#include "DataFolder.h"
#include "Modal.h"
#include "Rows.h"
#include "exchange/AskPicture.h"
#include "exchange/CsvFile.h"
#include "exchange/ExchangeTables.h"
#include "exchange/ExportWindow.h"
#include "exchange/ImportWindow.h"
#include "store/Dates.h"
#include "store/OpenTable.h"
#include "store/RecordContext.h"
#include "store/tables/Todo.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTest>
#include <QTreeWidget>

using namespace exchange;
using namespace store;

// The export and import windows as the user works them.
class TestExchangeWindows final : public QObject {
    Q_OBJECT

private slots:
    // A new folder for every test, so messages and rows from one test never reach the next.
    void init();
    void cleanup();
    void exportListsEachFieldOnce();
    void exportWithoutFieldsIsRefused();
    void toDoLineInTheDefaultPictures();
    void importShowsTheFileAndAssignsByName();
    void importWithoutAssignmentsIsRefused();
    void fileThatIsNoRecordsIsRefused_data();
    void fileThatIsNoRecordsIsRefused();
    void endsWithASummaryAfterCancelOrAFullDisk();
    void pictureMustBeginWithAnAt_data();
    void pictureMustBeginWithAnAt();

private:
    static QStringList texts(const QTreeWidget *list, int column);
    static QPushButton *button(QWidget *window, const QString &text);

    std::unique_ptr<DataFolder> m_data;
    std::unique_ptr<RecordContext> m_ctx;
};

// The context is built on the folder's store, so OpenTable must succeed here or the test stops
// before it runs.
void TestExchangeWindows::init()
{
    m_data = std::make_unique<DataFolder>();
    m_ctx = std::make_unique<RecordContext>(m_data->store());
    QVERIFY(OpenTable(*m_ctx, TableId::Todo));
}

void TestExchangeWindows::cleanup()
{
    // The context was made from the folder's store, so it is destroyed first.
    m_ctx.reset();
    m_data.reset();
}

// Collects one column's text from each top-level row, in row order. A list with no rows gives an
// empty list.
QStringList TestExchangeWindows::texts(const QTreeWidget *list, int column)
{
    QStringList all;
    for (int row = 0; row < list->topLevelItemCount(); ++row)
        all << list->topLevelItem(row)->text(column);
    return all;
}

// Matches the whole text, mnemonic '&' included, and returns the first match in findChildren
// order, or nullptr when none matches.
QPushButton *TestExchangeWindows::button(QWidget *window, const QString &text)
{
    for (QPushButton *b : window->findChildren<QPushButton *>()) {
        if (b->text() == text)
            return b;
    }
    return nullptr;
}

// The QListWidget holds every field of the table and the QTreeWidget holds the chosen ones. Column
// 1 of the tree gives each field's type or picture.
void TestExchangeWindows::exportListsEachFieldOnce()
{
    ExportWindow window(TodoExchange(), *m_ctx, nullptr);
    auto *all = window.findChild<QListWidget *>();
    auto *chosen = window.findChild<QTreeWidget *>();
    QCOMPARE(texts(chosen, 0), (QStringList{"TDO:Done", "TDO:Priority", "TDO:Category", "TDO:ToDo",
                                            "TDO:CompletionDate", "TDO:CompletionTime", "TDO:Notes",
                                            "TDO:Resolution"}));
    QCOMPARE(texts(chosen, 1).mid(0, 5),
             (QStringList{"Numeric", "Numeric", "Alpha-numeric", "Alpha-numeric", "@d3"}));
    chosen->topLevelItem(0)->setSelected(true);
    chosen->topLevelItem(3)->setSelected(true);
    button(&window, "&Remove")->click();
    QCOMPARE(chosen->topLevelItemCount(), 6);
    // Added again at the end; a field still listed is only marked.
    all->clearSelection();
    all->item(3)->setSelected(true);
    all->item(1)->setSelected(true);
    button(&window, "&Add ->")->click();
    QCOMPARE(texts(chosen, 0),
             (QStringList{"TDO:Priority", "TDO:Category", "TDO:CompletionDate",
                          "TDO:CompletionTime", "TDO:Notes", "TDO:Resolution", "TDO:ToDo"}));
    QVERIFY(chosen->topLevelItem(0)->isSelected());
    chosen->setCurrentItem(chosen->topLevelItem(0));
    button(&window, "Shift &Up")->click(); // the top stays the top
    // Up on row 0 does nothing. Down then swaps Priority with Category.
    button(&window, "Shift &Down")->click();
    QCOMPARE(texts(chosen, 0).mid(0, 2), (QStringList{"TDO:Category", "TDO:Priority"}));
    chosen->setCurrentItem(chosen->topLevelItem(6));
    button(&window, "Shift &Down")->click(); // the bottom stays the bottom
    QCOMPARE(texts(chosen, 0).last(), "TDO:ToDo");
}

// With every chosen field removed, accept is refused. The window stays visible and the refusal is
// recorded as a message. reject then closes it.
void TestExchangeWindows::exportWithoutFieldsIsRefused()
{
    ExportWindow window(TodoExchange(), *m_ctx, nullptr);
    window.show();
    window.findChild<QTreeWidget *>()->selectAll();
    button(&window, "&Remove")->click();
    window.accept();
    QVERIFY(window.isVisible());
    QCOMPARE(m_data->messages().shown().back().caption, "No Fields Selected for Export!");
    QCOMPARE(m_data->messages().shown().back().text,
             "You must select one or more fields to export.");
    window.reject();
}

// Done is never set and is written as 0. Text fields are quoted, with inner quotes doubled. The
// date and time follow the default pictures. The 300-character note is written whole, and the
// empty Resolution is written as "".
void TestExchangeWindows::toDoLineInTheDefaultPictures()
{
    const QString notes(300, u'n');
    QVERIFY(addRow(*m_ctx, TableId::Todo,
                   {{TDO::Priority, 5},
                    {TDO::Category, "Work"},
                    {TDO::ToDo, "Call \"Ann\", then Bob"},
                    {TDO::CompletionDate, dates::dayNumber(QDate(2026, 12, 13))},
                    {TDO::CompletionTime, dates::timeValue(QTime(9, 30))},
                    {TDO::Notes, notes}})
                .ok());
    ExportWindow window(TodoExchange(), *m_ctx, nullptr);
    const QString path = m_data->path("todo.csv");
    QVERIFY(window.exportTo(path));
    QCOMPARE(m_data->messages().shown().back().caption, "Export Finished");
    QCOMPARE(m_data->messages().shown().back().text, "1 records were written to todo.csv.");
    // Lines end in "\r\n", so splitting on '\n' leaves '\r' on each line and an empty piece after
    // the last one.
    const QList<QByteArray> lines = m_data->readFile("todo.csv").split('\n');
    QCOMPARE(lines.size(), 3); // the names, one item, nothing after the last line end
    QCOMPARE(lines[1], "0,5,\"Work\",\"Call \"\"Ann\"\", then Bob\",\"DEC 13,2026\",\"9:30AM\",\"" +
                           notes.toLatin1() + "\",\"\"\r");
}

// The file's first line holds the table's field names. The window lists them as Field_1..Field_3,
// with that line's values in column 2.
void TestExchangeWindows::importShowsTheFileAndAssignsByName()
{
    m_data->writeFile("in.csv", "TDO:ToDo,TDO:Priority,TDO:CompletionDate\r\n"
                                "\"Call Ann\",3,\"DEC 13,2026\"\r\n"
                                "\"Water plants\",2,\r\n");
    CsvRecordReader file(m_data->path("in.csv"));
    QVERIFY(file.open());
    ImportWindow window(TodoExchange(), *m_ctx, file, nullptr);
    const QList<QTreeWidget *> lists = window.findChildren<QTreeWidget *>();
    QTreeWidget *fields = lists.at(0);
    QTreeWidget *targets = lists.at(1);
    QCOMPARE(texts(fields, 0), (QStringList{"Field_1", "Field_2", "Field_3"}));
    // The first line stands unquoted: every field a number.
    QCOMPARE(texts(fields, 1), (QStringList{"Numeric", "Numeric", "Numeric"}));
    QCOMPARE(texts(fields, 2), (QStringList{"TDO:ToDo", "TDO:Priority", "TDO:CompletionDate"}));
    button(&window, "A&uto")->click();
    QVERIFY(window.findChild<QCheckBox *>()->isChecked());
    QCOMPARE(texts(targets, 2), (QStringList{"", "Field_2", "", "Field_1", "Field_3", "", "", ""}));
    QCOMPARE(texts(fields, 1), (QStringList{"Numeric", "Numeric", "@d3"}));
    // Choosing a table field highlights the file's field that fills it.
    targets->setCurrentItem(targets->topLevelItem(4));
    QCOMPARE(fields->currentItem(), fields->topLevelItem(2));
    button(&window, "Una&ssign")->click();
    QCOMPARE(targets->topLevelItem(4)->text(1), "");
    fields->setCurrentItem(fields->topLevelItem(2));
    targets->setCurrentItem(targets->topLevelItem(4));
    button(&window, "&Assign")->click();
    QCOMPARE(targets->topLevelItem(4)->text(2), "Field_3");

    QPushButton *next = button(&window, "&Next");
    // Next moves to the second line and shows its values. Auto on it finds no field name and says
    // so under the caption "Auto".
    next->click();
    QCOMPARE(window.findChild<QLabel *>()->text().isEmpty(), false);
    QCOMPARE(texts(fields, 2), (QStringList{"Call Ann", "3", "DEC 13,2026"}));
    // A line that names no field left to assign says so.
    button(&window, "A&uto")->click();
    QCOMPARE(m_data->messages().shown().back().caption, "Auto");
    // The third line is the last one, so Next is disabled there.
    next->click();
    QVERIFY(!next->isEnabled());

    // The name line counts among the 3 lines but is not added. The second record's empty date is
    // stored as 0.
    window.accept();
    QCOMPARE(window.lastRun()->added(), 2);
    QCOMPARE(m_data->messages().shown().back().caption, "Import Finished");
    QCOMPARE(m_data->messages().shown().back().text,
             "2 records were added from the 3 lines of in.csv.");
    QCOMPARE(m_data
                 ->rawScalar("SELECT group_concat(ToDo || ':' || Priority || ':' || "
                             "CompletionDate, '|') FROM (SELECT * FROM ToDo ORDER BY rowid)")
                 .toString(),
             QString("Call Ann:3:%1|Water plants:2:0").arg(dates::dayNumber(QDate(2026, 12, 13))));
}

// A single line with no names gives no assignments, so accept is refused and the table stays
// empty.
void TestExchangeWindows::importWithoutAssignmentsIsRefused()
{
    m_data->writeFile("in.csv", "\"Call Ann\",3\r\n");
    CsvRecordReader file(m_data->path("in.csv"));
    QVERIFY(file.open());
    ImportWindow window(TodoExchange(), *m_ctx, file, nullptr);
    window.show();
    window.accept();
    QVERIFY(window.isVisible());
    QCOMPARE(m_data->messages().shown().back().caption, "No Fields Selected for Import!");
    QCOMPARE(m_data->rawScalar("SELECT count(*) FROM ToDo").toInt(), 0);
    window.reject();
}

void TestExchangeWindows::fileThatIsNoRecordsIsRefused_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("told");
    QTest::newRow("empty") << QByteArray() << "That file is empty!  Please pick another file.";
    // The size is given because the literal holds NUL bytes, where a plain char* constructor would
    // stop.
    QTest::newRow("a picture") << QByteArray("\x89PNG\r\n\x1a\n\0\0\0\rIHDR", 16)
                               << "That file is not a text file!  Please pick another file.";
}

// The picker returns the path on its first call and an empty string on its second, which ends the
// import. asked == 2 shows the file was asked for again after the one notice.
void TestExchangeWindows::fileThatIsNoRecordsIsRefused()
{
    QFETCH(QByteArray, bytes);
    m_data->writeFile("chosen.csv", bytes);
    // The file is asked for again after the notice; the second time the user gives up.
    int asked = 0;
    ImportTable(TodoExchange(), m_data->store(), nullptr,
                [&] { return ++asked == 1 ? m_data->path("chosen.csv") : QString(); });
    QCOMPARE(asked, 2);
    QCOMPARE(m_data->messages().shown().size(), 1u);
    QCOMPARE(m_data->messages().shown().back().caption, "Attention!");
    QTEST(m_data->messages().shown().back().text, "told");
}

void TestExchangeWindows::pictureMustBeginWithAnAt_data()
{
    QTest::addColumn<QStringList>("typed"); // tried one after the other, the last accepted
    QTest::addColumn<QString>("answer");
    QTest::addColumn<int>("refusals");
    QTest::newRow("a date picture") << QStringList{"@d6"} << "@d6" << 0;
    QTest::newRow("without @, then with") << QStringList{"d6", "@d6"} << "@d6" << 1;
}

// The callback is registered before askPicture opens its modal. It types each text in turn and
// clicks OK, so "d6" is refused once before "@d6" is taken. No other message is shown, so the
// message count equals the refusals.
void TestExchangeWindows::pictureMustBeginWithAnAt()
{
    QFETCH(QStringList, typed);
    onNextModal(this, [typed](QWidget *w) {
        auto *edit = w->findChild<QLineEdit *>("Picture");
        for (const QString &text : typed) {
            edit->setText(text);
            button(w, "&OK")->click();
        }
    });
    QTEST(askPicture("@S1000", m_data->messages(), nullptr), "answer");
    QFETCH(int, refusals);
    QCOMPARE(int(m_data->messages().shown().size()), refusals);
    if (refusals > 0)
        QCOMPARE(m_data->messages().shown().back().caption, "Invalid Picture!");
}

// The recursive CTE counts i from 0 to 3999, adding 4,000 rows.
void TestExchangeWindows::endsWithASummaryAfterCancelOrAFullDisk()
{
    // Enough records for Cancel to come half way.
    m_data->rawExec(
        "WITH RECURSIVE n(i) AS (SELECT 0 UNION ALL SELECT i + 1 FROM n WHERE i < 3999) "
        "INSERT INTO ToDo (ToDo) SELECT 'Item ' || i FROM n");
    // The disk is full: the system's reason once, then what was written.
    {
        ExportWindow window(TodoExchange(), *m_ctx, nullptr);
        // Writing to /dev/full fails with no space left. Cancel answers the retry question, so the
        // export stops with nothing written.
        m_data->messages().answerNext(Button::Cancel); // no more tries
        QVERIFY(!window.exportTo("/dev/full"));
        const auto &shown = m_data->messages().shown();
        QCOMPARE(
            std::count_if(shown.begin(), shown.end(),
                          [](const auto &m) { return m.text.contains("No space left on device"); }),
            1);
        QCOMPARE(shown.back().text, "Export ended by the error: 0 of 4,000 records were written to "
                                    "full, each line whole.");
    }
    // Cancel half way: what was written, of how many.
    ExportWindow exporting(TodoExchange(), *m_ctx, nullptr);
    // The progress window is rejected as soon as it comes up. How many records were written by
    // then is not fixed, so only the start and end of the summary are checked.
    onNextModal(this, [](QWidget *progress) { static_cast<QDialog *>(progress)->reject(); });
    QVERIFY(!exporting.exportTo(m_data->path("out.csv")));
    QVERIFY(m_data->messages().shown().back().text.startsWith("Export stopped by Cancel: "));
    QVERIFY(m_data->messages().shown().back().text.endsWith(" of 4,000 records were written to "
                                                            "out.csv."));

    // One name line plus 4,000 records gives the 4,001 lines that the summary counts.
    QByteArray lines = "\"TDO:ToDo\"\r\n";
    for (int i = 0; i < 4000; ++i)
        lines += "\"Again " + QByteArray::number(i) + "\"\r\n";
    m_data->writeFile("in.csv", lines);
    CsvRecordReader file(m_data->path("in.csv"));
    QVERIFY(file.open());
    ImportWindow importing(TodoExchange(), *m_ctx, file, nullptr);
    button(&importing, "A&uto")->click();
    onNextModal(this, [](QWidget *progress) { static_cast<QDialog *>(progress)->reject(); });
    importing.accept();
    const QString told = m_data->messages().shown().back().text;
    QVERIFY2(
        told.startsWith("Import stopped by Cancel after line ") &&
            told.contains(" of 4,001 of in.csv: ") &&
            told.endsWith(
                QString(" %1 records were added before it.").arg(importing.lastRun()->added())),
        qPrintable(told));
}

QTEST_MAIN(TestExchangeWindows)
#include "tst_exchangewindows.moc"
