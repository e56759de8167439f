/*
 * Checks the script-line helpers against a fresh data folder whose Scripting table is opened
 * before each test. init gives each test function its own DataFolder and a RecordContext on its
 * store, and cleanup drops them again. Data rows feed four kinds of checks: the list and print
 * details of a pipe-separated line, reordering task 7's lines by their Sequence numbers while a
 * task 8 line stays put, keystroke descriptions, and pattern tests against a fixed list of window
 * titles. Lines are either stored with addRow and read back, or only wrapped with makeRecord
 * without touching the table.
 */
#include "../script/ScriptFixture.h"
#include "DataFolder.h"
#include "Rows.h"
#include "script_ui/MoveScriptLine.h"
#include "script_ui/ScriptLineDetails.h"
#include "script_ui/ScriptLineTest.h"
#include "store/OpenTable.h"
#include "store/ScriptLines.h"
#include "store/tables/Scripting.h"

#include <QTest>

using namespace store;
using namespace script_ui;

// Registering LineMove as a metatype lets it be a QTest column and be read back with QFETCH.
Q_DECLARE_METATYPE(script_ui::LineMove)

class TestScriptLines final : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void details_data();
    void details();
    void moves_data();
    void moves();
    void aMoveOfALineGoneElsewhereChangesNothing();
    void keystrokesAsTheyWillBeSent_data();
    void keystrokesAsTheyWillBeSent();
    void windowsAPatternFindsNow_data();
    void windowsAPatternFindsNow();

private:
    // Lines of task 7 numbered as given, each marked "L<number>" in its keystrokes.
    void addLines(const QList<int> &numbers);
    // "L<first number>=<number now>" for each line, in the order they run.
    QString order();
    std::unique_ptr<DataFolder> m_data;
    std::unique_ptr<RecordContext> m_ctx;
};

// A new folder per test function keeps rows added by one test out of the next; the Scripting table
// must be open before addRow, loadRow or readScriptLines use the context.
void TestScriptLines::init()
{
    m_data = std::make_unique<DataFolder>();
    m_ctx = std::make_unique<RecordContext>(m_data->store());
    QVERIFY(OpenTable(*m_ctx, TableId::Scripting));
}

void TestScriptLines::cleanup()
{
    // The context was built on the folder's store, so it is released first.
    m_ctx.reset();
    m_data.reset();
}

void TestScriptLines::addLines(const QList<int> &numbers)
{
    for (int n : numbers)
        QVERIFY(addRow(*m_ctx, TableId::Scripting,
                       scriptLine(7, n, QStringLiteral("Send Keystrokes|L%1").arg(n)))
                    .ok());
}

QString TestScriptLines::order()
{
    std::vector<Record> lines;
    if (!readScriptLines(*m_ctx->connection(TableId::Scripting), 7, &lines).ok())
        return "unreadable";
    QStringList told;
    for (const Record &line : lines)
        told << line.text(SCR::KEYSTROKES) + u'=' + QString::number(line.number(SCR::Sequence));
    return told.join(u' ');
}

// Each row has the stored line, its text for the list, and its text for printing; the two texts
// differ only for Close Program lines, which print nothing.
void TestScriptLines::details_data()
{
    QTest::addColumn<QString>("line");
    QTest::addColumn<QString>("listed");
    QTest::addColumn<QString>("printed");
    QTest::newRow("close the window with focus") << "Close Program"
                                                 << "Window with focus"
                                                 << "";
    QTest::newRow("close a program") << "Close Program|/usr/bin/xterm"
                                     << "/usr/bin/xterm"
                                     << "";
    QTest::newRow("start, command and folder") << "Start Program|xterm -e top|/tmp|021|30"
                                               << "xterm -e top /tmp"
                                               << "xterm -e top /tmp";
    QTest::newRow("keystrokes") << "Send Keystrokes|abc[Enter]"
                                << "abc[Enter]"
                                << "abc[Enter]";
    // The empty field after the command name becomes an empty first word, so both texts start with
    // a space.
    QTest::newRow("command: the blank type leads")
        << "DDE (Dynamic Data Exchange)||org.example.Editor|/doc||Quit"
        << " org.example.Editor /doc"
        << " org.example.Editor /doc";
    QTest::newRow("focus") << "Set Focus|*Editor"
                           << "*Editor"
                           << "*Editor";
    // A wait of 0 seconds leaves the seconds out. With 5 it reads "5 seconds" before the pattern,
    // and the trailing "Or" field is not shown.
    QTest::newRow("wait for a window only") << "Wait|0|Untitled*"
                                            << "Untitled*"
                                            << "Untitled*";
    QTest::newRow("wait seconds and a window") << "Wait|5|Untitled*|Or"
                                               << "5 seconds Untitled*"
                                               << "5 seconds Untitled*";
    QTest::newRow("if window") << "If Window...|Window Exists|Save As"
                               << "Save As"
                               << "Save As";
    QTest::newRow("if time") << "If Time Elapsed...|Time Elapsed is Less|90"
                             << "90 seconds"
                             << "90 seconds";
    // A Display Message line gives no details in either form.
    QTest::newRow("message: nothing") << "Display Message|Text|Title"
                                      << ""
                                      << "";
    // 80 characters of keystrokes still come back whole in both forms.
    QTest::newRow("at most 80 characters")
        << "Send Keystrokes|" + QString(80, u'k') << QString(80, u'k') << QString(80, u'k');
}

void TestScriptLines::details()
{
    QFETCH(QString, line);
    const Record record = makeRecord(TableId::Scripting, scriptLine(1, 1, line));
    QTEST(scriptDetails(record, DetailsFor::List), "listed");
    QTEST(scriptDetails(record, DetailsFor::Print), "printed");
}

// numbers are the Sequence values the task 7 lines start with, moved picks one line by its "L<n>"
// keystrokes, and after is what order() gives once the move is done. A ToAfter move carries a
// third value, the Sequence to land after.
void TestScriptLines::moves_data()
{
    QTest::addColumn<QList<int>>("numbers");
    QTest::addColumn<int>("moved");
    QTest::addColumn<LineMove>("move");
    QTest::addColumn<QString>("after");
    const LineMove up{LineMove::Back, LineMove::OneStep};
    const LineMove down{LineMove::Forward, LineMove::OneStep};
    const LineMove top{LineMove::Back, LineMove::ToEnd};
    const LineMove bottom{LineMove::Forward, LineMove::ToEnd};
    QTest::newRow("up one") << QList{1, 2, 3} << 3 << up << "L1=1 L3=2 L2=3";
    QTest::newRow("up from the first: nothing") << QList{1, 2, 3} << 1 << up << "L1=1 L2=2 L3=3";
    QTest::newRow("down from the last: nothing") << QList{1, 2, 3} << 3 << down << "L1=1 L2=2 L3=3";
    // L3 and L7 trade their numbers 3 and 7, so the gap moves instead of closing.
    QTest::newRow("down one across a gap") << QList{1, 3, 7} << 3 << down << "L1=1 L7=3 L3=7";
    // L4 takes 1, and each line that was before it moves one place later, taking the next number
    // up.
    QTest::newRow("to the top") << QList{1, 2, 3, 4} << 4 << top << "L4=1 L1=2 L2=3 L3=4";
    // With 2, 4 and 9, moving L2 to the bottom hands 2 to L4, 4 to L9 and 9 to L2, so the set of
    // numbers stays the same.
    QTest::newRow("to the bottom, gaps kept") << QList{2, 4, 9} << 2 << bottom << "L4=2 L9=4 L2=9";
    // A line added last goes directly after the highlighted one.
    QTest::newRow("after line 2 of 1-5")
        << QList{1, 2, 3, 4, 5, 6} << 6 << LineMove{LineMove::Back, LineMove::ToAfter, 2}
        << "L1=1 L2=2 L6=3 L3=4 L4=5 L5=6";
    // With 1, 2, 5, 6, L6 takes 5, the first number after 2, and L5 moves up to 6.
    QTest::newRow("after line 2 of 1, 2, 5")
        << QList{1, 2, 5, 6} << 6 << LineMove{LineMove::Back, LineMove::ToAfter, 2}
        << "L1=1 L2=2 L6=5 L5=6";
}

void TestScriptLines::moves()
{
    QFETCH(QList<int>, numbers);
    QFETCH(int, moved);
    QFETCH(LineMove, move);
    addLines(numbers);
    // Lines of another task stay as they are.
    QVERIFY(addRow(*m_ctx, TableId::Scripting, scriptLine(8, 1, "Send Keystrokes|other")).ok());
    // Finds the line to move by its keystroke text and loads it into the context's Scripting
    // record.
    QVERIFY(loadRow(*m_ctx, TableId::Scripting, SCR::KeyID, SCR::KEYSTROKES,
                    QStringLiteral("L%1").arg(moved)));
    const Record line = m_ctx->record(TableId::Scripting);
    const QString before = order();
    const std::optional<Record> result = moveScriptLine(*m_ctx, line, move);
    QTEST(order(), "after");
    // A move returns a record only when the order changed. Moving up from the first line or down
    // from the last returns nothing.
    QCOMPARE(result.has_value(), order() != before);
    if (result)
        QCOMPARE(result->position(), line.position());
    // No message is shown, whether the move was made or not.
    QVERIFY(m_data->messages().shown().empty());
    QCOMPARE(m_data->rawScalar("SELECT count(*) FROM Script WHERE ID = 8").toInt(), 1);
}

void TestScriptLines::aMoveOfALineGoneElsewhereChangesNothing()
{
    addLines({1, 2, 3});
    QVERIFY(loadRow(*m_ctx, TableId::Scripting, SCR::KeyID, SCR::KEYSTROKES, "L3"));
    const Record line = m_ctx->record(TableId::Scripting);
    // Another program deletes it while the list still shows it.
    m_data->rawExec("DELETE FROM Script WHERE Sequence = 3");
    QVERIFY(!moveScriptLine(*m_ctx, line, {LineMove::Back, LineMove::ToEnd}));
    QCOMPARE(order(), "L1=1 L2=2");
    QCOMPARE(m_data->messages().shown().size(), 1u);
    const StandardMessage &told = m_data->messages().shown().front();
    QCOMPARE(told.caption, "Error!");
    // Only the start and end of the message are checked; on failure the whole text is printed.
    QVERIFY2(told.text.startsWith("Record swap error: \n"), qPrintable(told.text));
    QVERIFY2(told.text.endsWith("\nScripting, SCR:KeyID\nKey Field SCR:ID = 7\n"
                                "Key Field SCR:Sequence = 3\nSection = Get Orig\n"),
             qPrintable(told.text));
}

// Each item reads "type" with quoted text or "press" with a bracketed key name. Notes about
// problems come after all the items.
void TestScriptLines::keystrokesAsTheyWillBeSent_data()
{
    QTest::addColumn<QString>("keys");
    QTest::addColumn<QStringList>("told");
    QTest::newRow("text") << "Hello" << QStringList{"type \"Hello\""};
    QTest::newRow("keys by the names written")
        << "ab[Enter][ctrlA]" << QStringList{"type \"ab\"", "press [Enter]", "press [ctrlA]"};
    // The unknown name is typed without its brackets. Its note is added after every item, even
    // after the "x" that follows it.
    QTest::newRow("an unknown name is typed and flagged")
        << "[Foo]x"
        << QStringList{"type \"Foo\"", "type \"x\"", "[Foo] is no key name: typed as written"};
    // [Pause] gives no item, yet it still splits the text into two typed parts.
    QTest::newRow("the pause token is no key and no text")
        << "a[Pause]b" << QStringList{"type \"a\"", "type \"b\""};
    // An unclosed "[" is dropped, and the rest is typed as text.
    QTest::newRow("an unclosed bracket")
        << "a[bc"
        << QStringList{"type \"a\"", "type \"bc\"", "\"[\" without \"]\": the bracket is left out"};
    // Text made only of spaces gives no items at all.
    QTest::newRow("blank") << "   " << QStringList{};
}

void TestScriptLines::keystrokesAsTheyWillBeSent()
{
    QFETCH(QString, keys);
    QTEST(describeKeystrokes(keys, 7), "told");
}

// The titles are given front first. "untitled -*" matches both Untitled windows, so case is
// ignored and "*" stands for any text; "Mail" is matched by none of the patterns.
void TestScriptLines::windowsAPatternFindsNow_data()
{
    QTest::addColumn<QString>("line");
    QTest::addColumn<QString>("told");
    QTest::newRow("a prefix")
        << "Set Focus|untitled -*"
        << "Open windows whose titles match \"untitled -*\" now, front first:\n"
           "  Untitled - Editor\n  Untitled - Notes";
    QTest::newRow("a phrase anywhere") << "If Window...|Window Exists|*Notes"
                                       << "Open windows whose titles match \"*Notes\" now, front "
                                          "first:\n  Untitled - Notes";
    // With a leading "~" the pattern is quoted without it, and the answer speaks of waiting until
    // the window is gone.
    QTest::newRow("until gone") << "Wait|0|~Save As"
                                << "No open window's title matches \"Save As\" now.\n\nWith the "
                                   "\"~\" the line waits until no such window is open.";
    QTest::newRow("seconds only") << "Wait|12|"
                                  << "The line waits 12 seconds and looks for no window.";
}

void TestScriptLines::windowsAPatternFindsNow()
{
    QFETCH(QString, line);
    const Record record = makeRecord(TableId::Scripting, scriptLine(1, 1, line));
    // canTestLine has to accept each of these lines before testLine is asked about it.
    QVERIFY(canTestLine(record));
    QTEST(testLine(record, {"Untitled - Editor", "Mail", "Untitled - Notes"}, 7,
                   platform::WindowReach::All),
          "told");
}

QTEST_MAIN(TestScriptLines)
#include "tst_scriptlines.moc"
