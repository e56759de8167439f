#include "../script/ScriptFixture.h"
#include "DataFolder.h"
#include "Modal.h"
#include "Rows.h"
#include "platform/WindowSystem.h"
#include "script_ui/ActionHelp.h"
#include "script_ui/BrowseScripting.h"
#include "script_ui/PrintCurrentScript.h"
#include "script_ui/ScriptingStartProgramAdvanced.h"
#include "script_ui/UpdateScripting.h"
#include "script_ui/ViewScriptKeys.h"
#include "store/OpenTable.h"
#include "store/ScriptLines.h"
#include "store/tables/Schedule.h"
#include "store/tables/Scripting.h"
#include "toolkit/FieldEditor.h"
#include "toolkit/FormPages.h"
#include "toolkit/ListBox.h"
#include "toolkit/ListWindow.h"
#include "toolkit/ReportLayout.h"
#include "toolkit/TextLinesModel.h"
#include "toolkit/TextViewer.h"

#include <QAbstractItemView>
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QTest>

using namespace store;
using namespace script_ui;

namespace {

constexpr qint64 Task = 7;

QRadioButton *option(QWidget *window, const QString &text)
{
    for (QRadioButton *b : window->findChildren<QRadioButton *>()) {
        if (b->text() == text)
            return b;
    }
    return nullptr;
}

// The control of this name on the page shown (a field on several pages has one on each).
template <typename T> T *shown(QWidget *window, const QString &name)
{
    for (T *w : window->findChildren<T *>(name)) {
        if (w->isVisible())
            return w;
    }
    return nullptr;
}

// Chooses an option as a click does.
void choose(QWidget *window, const QString &text)
{
    QRadioButton *b = option(window, text);
    QVERIFY2(b, qPrintable(text));
    b->click();
}

} // namespace

class TestScriptingWindows final : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void addedLineStandsAfterTheHighlighted_data();
    void addedLineStandsAfterTheHighlighted();
    void copyKeepsEveryFieldButTheNumber();
    void cancelledNewLineLeavesTheScript();
    void emptyScriptOffersOnlyWhatNeedsNoLine();
    void exitScriptIsHeldAndStored();
    void waitStoresItsAndOr_data();
    void waitStoresItsAndOr();
    void anotherActionKeepsTheSharedField();
    void newTimeConditionKeepsItsValue();
    void aLineWithoutTaskIsTold();
    void helpFollowsTheAction();
    void openWindowsAreOffered();
    void advancedWritesTheStartCode_data();
    void advancedWritesTheStartCode();
    void listingPrintsActionsAndDetails();
    void keyListLoadsOrIsNamed();

private:
    void addLines(const QStringList &written, const QList<int> &numbers = {});
    QString order();
    Record line(qint64 sequence);
    // The form for a request on a line (a new one when sequence is 0), started.
    std::unique_ptr<ScriptLineForm> form(Request request, qint64 sequence = 0, bool copy = false);
    Record task() const;

    std::unique_ptr<DataFolder> m_data;
    std::unique_ptr<RecordContext> m_ctx;
    std::unique_ptr<platform::WindowSystem> m_windows;
};

void TestScriptingWindows::init()
{
    m_data = std::make_unique<DataFolder>();
    m_ctx = std::make_unique<RecordContext>(m_data->store());
    QVERIFY(OpenTable(*m_ctx, TableId::Scripting));
    m_windows = platform::createWindowSystem();
}

void TestScriptingWindows::cleanup()
{
    m_windows.reset();
    m_ctx.reset();
    m_data.reset();
}

Record TestScriptingWindows::task() const
{
    Record t(SCH::table());
    t.setNumber(SCH::ID, Task);
    t.setText(SCH::Description, "Mail the report");
    t.setText(SCH::Command, "xterm");
    return t;
}

void TestScriptingWindows::addLines(const QStringList &written, const QList<int> &numbers)
{
    for (qsizetype i = 0; i < written.size(); ++i)
        QVERIFY(addRow(*m_ctx, TableId::Scripting,
                       scriptLine(Task, numbers.isEmpty() ? i + 1 : numbers.at(i), written.at(i)))
                    .ok());
}

QString TestScriptingWindows::order()
{
    std::vector<Record> lines;
    readScriptLines(*m_ctx->connection(TableId::Scripting), Task, &lines);
    QStringList told;
    for (const Record &l : lines)
        told << l.text(SCR::KEYSTROKES) + u'=' + QString::number(l.number(SCR::Sequence));
    return told.join(u' ');
}

Record TestScriptingWindows::line(qint64 sequence)
{
    std::vector<Record> lines;
    readScriptLines(*m_ctx->connection(TableId::Scripting), Task, &lines);
    for (const Record &l : lines) {
        if (l.number(SCR::Sequence) == sequence)
            return l;
    }
    return Record(SCR::table());
}

std::unique_ptr<ScriptLineForm> TestScriptingWindows::form(Request request, qint64 sequence,
                                                           bool copy)
{
    Record &current = m_ctx->record(TableId::Scripting);
    current = sequence ? line(sequence) : Record(SCR::table());
    if (!sequence)
        current.setNumber(SCR::ID, Task);
    m_ctx->request = request;
    m_ctx->insertAsCopy = copy;
    auto made = std::make_unique<ScriptLineForm>(*m_ctx, *m_windows, nullptr);
    if (!made->start())
        return nullptr;
    made->show();
    return made;
}

void TestScriptingWindows::addedLineStandsAfterTheHighlighted_data()
{
    QTest::addColumn<QList<int>>("numbers");
    QTest::addColumn<int>("highlighted");
    QTest::addColumn<QString>("after");
    QTest::newRow("line 2 of 1-5") << QList{1, 2, 3, 4, 5} << 2 << "L1=1 L2=2 new=3 L3=4 L4=5 L5=6";
    QTest::newRow("line 2 of 1, 2, 5") << QList{1, 2, 5} << 2 << "L1=1 L2=2 new=5 L5=6";
    QTest::newRow("the last line") << QList{1, 2} << 2 << "L1=1 L2=2 new=3";
    QTest::newRow("an empty script") << QList<int>{} << 0 << "new=1";
}

void TestScriptingWindows::addedLineStandsAfterTheHighlighted()
{
    QFETCH(QList<int>, numbers);
    QFETCH(int, highlighted);
    QStringList written;
    for (int n : numbers)
        written << QStringLiteral("Send Keystrokes|L%1").arg(n);
    addLines(written, numbers);
    toolkit::ListWindow list(BrowseScriptingList(task(), *m_windows), m_data->store());
    list.show();
    QVERIFY(QTest::qWaitForWindowExposed(&list));
    if (highlighted)
        list.list()->highlight(int(numbers.indexOf(highlighted)));
    bool startedOnTheAction = false;
    onNextModal(this, [&startedOnTheAction](QWidget *w) {
        // The keyboard is in the first field, the action.
        startedOnTheAction = w->focusWidget() == option(w, "Send Keystrokes");
        w->findChild<QLineEdit *>("KEYSTROKES")->setText("new");
        qobject_cast<ScriptLineForm *>(w)->accept();
    });
    list.button(toolkit::Action::Insert)->click();
    QVERIFY(startedOnTheAction);
    QTEST(order(), "after");
    QCOMPARE(list.list()->highlighted()->text(SCR::KEYSTROKES), "new");
}

void TestScriptingWindows::copyKeepsEveryFieldButTheNumber()
{
    addLines({"Send Keystrokes|L1", "Wait|5|Untitled*|Or", "Send Keystrokes|L3",
              "Send Keystrokes|L4", "Send Keystrokes|L5"});
    toolkit::ListWindow list(BrowseScriptingList(task(), *m_windows), m_data->store());
    list.show();
    list.list()->highlight(1);
    onNextModal(this, [](QWidget *w) { qobject_cast<ScriptLineForm *>(w)->accept(); });
    list.button(toolkit::Action::Copy)->click();
    const Record copy = line(6);
    const Record original = line(2);
    for (int f = 0; f <= SCR::NEXTTASKID; ++f) {
        if (f != SCR::Sequence)
            QCOMPARE(copy.value(f), original.value(f));
    }
    QCOMPARE(copy.text(SCR::DDEAPPLICATIONNAME), "Or");
}

void TestScriptingWindows::cancelledNewLineLeavesTheScript()
{
    addLines({"Send Keystrokes|L1", "Send Keystrokes|L2"});
    toolkit::ListWindow list(BrowseScriptingList(task(), *m_windows), m_data->store());
    list.show();
    list.list()->highlight(0);
    onNextModal(this, [](QWidget *w) { qobject_cast<ScriptLineForm *>(w)->reject(); });
    list.button(toolkit::Action::Insert)->click();
    QCOMPARE(order(), "L1=1 L2=2");
    QCOMPARE(m_data->rawScalar("SELECT count(*) FROM Script").toInt(), 2);
}

void TestScriptingWindows::emptyScriptOffersOnlyWhatNeedsNoLine()
{
    toolkit::ListWindow list(BrowseScriptingList(task(), *m_windows), m_data->store());
    list.show();
    for (const char *text : {"Cop&y", "&Edit", "&Delete"})
        QVERIFY2(!list.button(text)->isEnabled(), text);
    for (const char *text :
         {"&Add", "Move record up one", "Move record to the top", "Move record down one",
          "Move record to the bottom", "&Import", "E&xport", "C&lear All", "&Print", "Cl&ose"})
        QVERIFY2(list.button(text)->isEnabled(), text);
    // The task it works on stands above the lines.
    const QStringList shown = [&] {
        QStringList texts;
        for (const QLabel *label : list.findChildren<QLabel *>())
            texts << label->text();
        return texts;
    }();
    QVERIFY(shown.contains("Mail the report"));
    QVERIFY(shown.contains("xterm"));
}

void TestScriptingWindows::exitScriptIsHeldAndStored()
{
    auto adding = form(Request::Insert);
    QVERIFY(adding);
    choose(adding.get(), "Exit Script");
    QCOMPARE(adding->shownPage(), adding->pages().tabs()->count() - 1);
    QVERIFY(adding->pages().tabs()->isTabVisible(adding->shownPage()));
    adding->accept();
    QCOMPARE(line(1).text(SCR::ACTION), "Exit Script");

    auto changing = form(Request::Change, 1);
    QCOMPARE(changing->shownPage(), changing->pages().tabs()->count() - 1);
    QVERIFY(option(changing.get(), "Exit Script")->isChecked());
    changing->accept();
    QCOMPARE(line(1).text(SCR::ACTION), "Exit Script");
}

void TestScriptingWindows::waitStoresItsAndOr_data()
{
    QTest::addColumn<QString>("written");
    QTest::addColumn<QString>("chosen");
    QTest::addColumn<QString>("stored");
    QTest::newRow("Or") << "Wait|5|Untitled*"
                        << "Or"
                        << "Or";
    QTest::newRow("And, kept") << "Wait|5|Untitled*|And"
                               << ""
                               << "And";
    QTest::newRow("neither") << "Wait|5|Untitled*"
                             << ""
                             << "";
    // What the field held for the message is no choice; the whole field is replaced.
    QTest::newRow("a message line made a wait") << "Display Message|Hello there|Note"
                                                << ""
                                                << "";
}

void TestScriptingWindows::waitStoresItsAndOr()
{
    QFETCH(QString, written);
    QFETCH(QString, chosen);
    addLines({written});
    auto changing = form(Request::Change, 1);
    choose(changing.get(), "Wait");
    if (!chosen.isEmpty())
        choose(changing.get(), chosen);
    changing->accept();
    QCOMPARE(line(1).text(SCR::ACTION), "Wait");
    QTEST(line(1).text(SCR::DDEAPPLICATIONNAME), "stored");
    // And it reads back as chosen.
    auto again = form(Request::Change, 1);
    QFETCH(QString, stored);
    if (!stored.isEmpty())
        QVERIFY(option(again.get(), stored)->isChecked());
    again->reject();
}

void TestScriptingWindows::anotherActionKeepsTheSharedField()
{
    addLines({"Display Message|Hello there|Note"});
    auto changing = form(Request::Change, 1);
    QCOMPARE(changing->findChild<QLineEdit *>("MessageText")->text(), "Hello there");
    choose(changing.get(), "Start Program");
    shown<QLineEdit>(changing.get(), "COMMAND")->setText("xterm");
    changing->accept();
    const Record stored = line(1);
    QCOMPARE(stored.text(SCR::ACTION), "Start Program");
    QCOMPARE(stored.text(SCR::COMMAND), "xterm");
    QCOMPARE(stored.text(SCR::DDEAPPLICATIONNAME), "Hello there");
    QCOMPARE(stored.text(SCR::DDEAPPLICATIONTOPIC), "Note");
}

void TestScriptingWindows::newTimeConditionKeepsItsValue()
{
    auto adding = form(Request::Insert);
    choose(adding.get(), "If Time Elapsed...");
    // None of the form's conditions is chosen for the new line's value.
    QVERIFY(!option(adding.get(), "Time Elapsed is Greater Than")->isChecked());
    adding->accept();
    QCOMPARE(line(1).text(SCR::IFTIMEELAPSED), "Greater Than");
    QCOMPARE(line(1).number(SCR::TIMEELAPSED), 86400);

    auto changing = form(Request::Change, 1);
    choose(changing.get(), "Time Elapsed is Less Than");
    changing->findChild<QSpinBox *>("TIMEELAPSED")->setValue(-30);
    changing->accept();
    QCOMPARE(line(1).text(SCR::IFTIMEELAPSED), "Time Elapsed is Less");
    QCOMPARE(line(1).number(SCR::TIMEELAPSED), -30);
    auto again = form(Request::Change, 1);
    QVERIFY(option(again.get(), "Time Elapsed is Less Than")->isChecked());
    again->reject();
}

void TestScriptingWindows::aLineWithoutTaskIsTold()
{
    Record &current = m_ctx->record(TableId::Scripting);
    current = Record(SCR::table());
    m_ctx->request = Request::Insert;
    m_ctx->insertAsCopy = false;
    ScriptLineForm adding(*m_ctx, *m_windows, nullptr);
    QVERIFY(adding.start());
    QCOMPARE(m_data->messages().shown().size(), 1u);
    QCOMPARE(m_data->messages().shown().front().caption, "Internal Error");
    QCOMPARE(m_data->messages().shown().front().text, "Unable to attach script to scheduled item.");
    adding.reject();
}

void TestScriptingWindows::helpFollowsTheAction()
{
    auto adding = form(Request::Insert);
    auto *help = adding->findChild<QLabel *>("help");
    for (const char *action :
         {"Send Keystrokes", "Wait", "Set Focus", "If Window...", "If Time Elapsed...", "...End If",
          "Display Message", "Start Program", "Close Program", "Exit Script",
          "DDE (Dynamic Data Exchange)"}) {
        choose(adding.get(), action);
        QCOMPARE(help->text(), actionHelp(action));
        QCOMPARE(help->text().isEmpty(), qstrcmp(action, "...End If") == 0);
        // Only the action's own page shows.
        int shown = 0;
        for (int i = 0; i < adding->pages().tabs()->count(); ++i)
            shown += adding->pages().tabs()->isTabVisible(i);
        QCOMPARE(shown, 1);
    }
    QVERIFY(actionHelp("DDE (Dynamic Data Exchange)").contains("D-Bus"));
    adding->reject();
}

void TestScriptingWindows::openWindowsAreOffered()
{
    QWidget other;
    other.setWindowTitle("Zebra Notes 42");
    other.show();
    QVERIFY(QTest::qWaitForWindowExposed(&other));
    auto adding = form(Request::Insert);
    choose(adding.get(), "Wait");
    auto *titles = adding->findChild<QComboBox *>("WAITFORWINDOW");
    adding->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(adding.get()));
    titles->setFocus();
    QVERIFY(QTest::qWaitFor([titles] { return titles->findText("Zebra Notes 42") >= 0; }));
    // Picked from the list with the keyboard, the title fills the field.
    QTest::keyClick(titles, Qt::Key_Down, Qt::AltModifier);
    QTRY_VERIFY(titles->view()->isVisible());
    titles->view()->setCurrentIndex(titles->model()->index(titles->findText("Zebra Notes 42"), 0));
    QTest::keyClick(titles->view(), Qt::Key_Return);
    QTRY_VERIFY(!titles->view()->isVisible());
    QCOMPARE(titles->currentText(), "Zebra Notes 42");
    adding->accept();
    QCOMPARE(line(1).text(SCR::WAITFORWINDOW), "Zebra Notes 42");

    // A pattern of one's own may be typed instead.
    auto changing = form(Request::Change, 1);
    titles = changing->findChild<QComboBox *>("WAITFORWINDOW");
    titles->setEditText("*Notes*");
    changing->accept();
    QCOMPARE(line(1).text(SCR::WAITFORWINDOW), "*Notes*");
}

void TestScriptingWindows::advancedWritesTheStartCode_data()
{
    QTest::addColumn<QString>("code");
    QTest::addColumn<bool>("waits");
    QTest::addColumn<QString>("priority");
    QTest::addColumn<QString>("mode");
    QTest::addColumn<QString>("chosen"); // "wait", a priority, a mode: what the user clicks
    QTest::addColumn<QString>("written");
    QTest::newRow("blank: the first choices") << "" << false << "Normal"
                                              << "Start and give focus"
                                              << ""
                                              << "021";
    QTest::newRow("every character read") << "137" << true << "High"
                                          << "Start minimized without focus"
                                          << ""
                                          << "137";
    QTest::newRow("unknown characters: the first choices") << "x95Text" << false << "Normal"
                                                           << "Start and give focus"
                                                           << ""
                                                           << "021Text";
    QTest::newRow("high, maximised") << "028" << false << "Normal"
                                     << "Start without focus"
                                     << "High"
                                     << "038";
    QTest::newRow("wait switched on") << "021" << false << "Normal"
                                      << "Start and give focus"
                                      << "wait"
                                      << "121";
}

void TestScriptingWindows::advancedWritesTheStartCode()
{
    QFETCH(QString, code);
    QFETCH(QString, chosen);
    Record l(SCR::table());
    l.setText(SCR::DDEAPPLICATIONNAME, code);
    l.setNumber(SCR::TIMEELAPSED, 86400);
    StartProgramAdvanced advanced(l, nullptr);
    advanced.show();
    auto *wait = advanced.findChild<QCheckBox *>();
    auto *timeOut = advanced.findChild<QSpinBox *>();
    QTEST(wait->isChecked(), "waits");
    QCOMPARE(timeOut->isEnabled(), wait->isChecked());
    QFETCH(QString, priority);
    QFETCH(QString, mode);
    QVERIFY(option(&advanced, priority)->isChecked());
    QVERIFY(option(&advanced, mode)->isChecked());
    if (chosen == "wait") {
        wait->click();
        QVERIFY(timeOut->isEnabled());
    } else if (!chosen.isEmpty()) {
        choose(&advanced, chosen);
    }
    timeOut->setValue(45);
    // Closed without "&Ok", nothing changes.
    advanced.reject();
    QCOMPARE(l.text(SCR::DDEAPPLICATIONNAME), code);
    advanced.accept();
    QTEST(l.text(SCR::DDEAPPLICATIONNAME), "written");
    QCOMPARE(l.number(SCR::TIMEELAPSED), 45);
}

void TestScriptingWindows::listingPrintsActionsAndDetails()
{
    toolkit::ReportLayout layout(scriptListing(), "Script: Mail the report", QSizeF(595, 842), 0,
                                 "d3");
    for (const char *written :
         {"Start Program|xterm|/tmp", "Close Program|/usr/bin/xterm", "Send Keystrokes|abc[Enter]"})
        layout.add(makeRecord(TableId::Scripting, scriptLine(Task, 1, written)));
    layout.finish();
    QStringList printed;
    const toolkit::ReportPage &page = layout.pages().front();
    for (const toolkit::ReportPage::Text &t : page.texts())
        printed << page.text(t);
    for (const char *expected : {"Script: Mail the report", "Action", "Details", "Start Program",
                                 "xterm /tmp", "Close Program", "Send Keystrokes", "abc[Enter]"})
        QVERIFY2(printed.contains(expected), expected);
    // The listing leaves a Close Program line's target out.
    QVERIFY(!printed.join(u'|').contains("/usr/bin/xterm"));
}

void TestScriptingWindows::keyListLoadsOrIsNamed()
{
    toolkit::TextViewer *keys = ViewScriptKeys(m_data->store(), nullptr, KEYCODES_TXT);
    QCOMPARE(keys->windowTitle(), "List of Key Abbreviations");
    QVERIFY(QTest::qWaitFor([keys] { return keys->model().rowCount() > 50; }));
    keys->close();

    toolkit::TextViewer *missing =
        ViewScriptKeys(m_data->store(), nullptr, m_data->path("KEYCODES.TXT"));
    QVERIFY(QTest::qWaitFor([this] { return !m_data->messages().shown().empty(); }));
    // Named, without the system's error code.
    QCOMPARE(m_data->messages().numbers(), QList<int>{26});
    QVERIFY(m_data->messages().shown().front().text.contains("KEYCODES.TXT"));
    missing->close();
}

QTEST_MAIN(TestScriptingWindows)
#include "tst_scriptingwindows.moc"
