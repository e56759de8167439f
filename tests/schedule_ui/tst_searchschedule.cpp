/*
 * Checks SearchSchedule, the search-by-example form over the schedule table. init gives each test
 * a DataFolder, a RecordContext on its store, open uses of the Schedule and TagFile tables, and
 * four "Once" tasks, noting each task number's position. Tests open the form, type into its field
 * editors and handle its modal dialogs through onNextModal handlers set before the call that opens
 * them. They check the match type kept for each field, the messages the folder records, and the
 * positions marked in the tag file under MarkedTable. The last test drives the tag routines on
 * 100000 marks, cancelling their progress windows half way.
 */
#include "DataFolder.h"
#include "ManualClock.h"
#include "Modal.h"
#include "Moments.h"
#include "RecordingSoundPlayer.h"
#include "Rows.h"
#include "schedule_ui/SearchSchedule.h"
#include "store/Connection.h"
#include "store/OpenTable.h"
#include "store/RecordIo.h"
#include "store/Settings.h"
#include "store/Tags.h"
#include "store/tables/Schedule.h"
#include "toolkit/FieldEditor.h"
#include "toolkit/FormPages.h"
#include "toolkit/TagRoutines.h"

#include <QCheckBox>
#include <QDialog>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QTimer>

using namespace store;
using schedule_ui::SearchSchedule;
using toolkit::FieldEditor;

namespace {

// The tag-table number under which select and unselect store their marks.
constexpr int Marked = SearchSchedule::MarkedTable;

// Presses Cancel in the progress window of this caption once it is half way; lets any other
// modal window come and go.
void cancelHalfWay(QObject *context, const QString &caption)
{
    // The handler fires once, for the next modal window only. When that window has another
    // caption, it sets itself up again for the one after and leaves the window alone.
    onNextModal(context, [context, caption](QWidget *w) {
        if (w->windowTitle() != caption) {
            cancelHalfWay(context, caption);
            return;
        }
        // Parented to the window, the timer is deleted with it. It polls every millisecond, but
        // only fires while the progress window's event loop runs.
        auto *poll = new QTimer(w);
        QObject::connect(poll, &QTimer::timeout, w, [w, poll] {
            if (w->findChild<QProgressBar *>()->value() >= 50) {
                poll->stop();
                static_cast<QDialog *>(w)->reject();
            }
        });
        poll->start(1);
    });
}

} // namespace

// The search by example: how fields take part in the query, marking, unmarking and stepping
// through the matches, and the marks' routines over many records.
class TestSearchSchedule final : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void aFieldFilledInJoinsTheQuery_data();
    void aFieldFilledInJoinsTheQuery();
    void searchTypeAndBeginSearchNeedAField();
    void textTypedCountsWhenAnAcceleratorEndsIt();
    void theScheduleTypeShowsItsRepetition();
    void theMatchTypeDialogOffersTheKindsTypes_data();
    void theMatchTypeDialogOffersTheKindsTypes();
    void aRangeAsksItsUpperLimit();
    void selectThenUnselectLeavesNoMark();
    void selectCanClearTheOldMarksFirst();
    void noMatchKeepsTheCriteria();
    void editStepsThroughTheMatchesThenRestoresTheQuery();
    void insertChangeAndDeleteRequestsAreRefused();
    void countingAndClearingManyMarksCanBeCancelledHalfWay();

private:
    void openSearch();
    // Looks up a field's editor by field number through the form's pages.
    FieldEditor *editor(int field) const { return m_search->pages().editor(field); }
    void type(int field, const QString &text);
    QString indicator(int field) const;
    qint64 addTask(qint64 id, const char *description, qint64 date);
    QList<qint64> marked() const;
    // The list of shown messages must not be empty here, since back() reads its last entry.
    QString lastMessage() const { return m_data->messages().shown().back().text; }

    std::unique_ptr<DataFolder> m_data;
    std::unique_ptr<RecordContext> m_ctx;
    // Keeps the Schedule and TagFile tables in use by the context for the whole test.
    std::unique_ptr<TableUse> m_tables[2];
    ManualClock m_clock{QDateTime(QDate(2026, 12, 10), QTime(9, 30))};
    RecordingSoundPlayer m_sound;
    std::unique_ptr<SearchSchedule> m_search;
    // Filled by addTask, so tests compare marks by task number rather than by raw position.
    std::map<qint64, qint64> m_positions; // task number to position
};

void TestSearchSchedule::init()
{
    m_data = std::make_unique<DataFolder>();
    m_ctx = std::make_unique<RecordContext>(m_data->store());
    m_tables[0] = std::make_unique<TableUse>(*m_ctx, TableId::Schedule);
    m_tables[1] = std::make_unique<TableUse>(*m_ctx, TableId::TagFile);
    // Tasks 1 and 3 begin with "dent" in either case, and only task 4 begins with "gym". The dates
    // are 14 and 10 December 2026, 1 March 2027 and 11 December 2026.
    addTask(1, "Dentist", day(2026, 12, 14));
    addTask(2, "Report", day(2026, 12, 10));
    addTask(3, "dentist check-up", day(2027, 3, 1));
    addTask(4, "Gym", day(2026, 12, 11));
}

void TestSearchSchedule::cleanup()
{
    // Torn down in reverse order of use: the form holds the context, the context holds the tables
    // and store, and the store belongs to the data folder.
    m_search.reset();
    for (auto &t : m_tables)
        t.reset();
    m_ctx.reset();
    m_data.reset();
    m_positions.clear();
}

qint64 TestSearchSchedule::addTask(qint64 id, const char *description, qint64 date)
{
    Record task = makeRecord(TableId::Schedule, {{SCH::ID, id},
                                                 {SCH::Description, description},
                                                 {SCH::TaskType, "Display Message"},
                                                 {SCH::ScheduleType, "Once"},
                                                 {SCH::Date, date},
                                                 {SCH::Time, at(10, 0)}});
    // QVERIFY returns from the function it sits in, so the lambda lets a failure end only the
    // lambda, which returns void, unlike addTask.
    [&] { QVERIFY(addRecord(*m_ctx->connection(TableId::Schedule), &task).ok()); }();
    // The position is read back from the record after addRecord has stored it.
    m_positions[id] = task.position();
    return task.position();
}

void TestSearchSchedule::openSearch()
{
    // Clears any request left from before, so the form opens for searching: the insert, change and
    // delete requests are refused, as a test below checks.
    m_ctx->request = Request::None;
    m_search =
        std::make_unique<SearchSchedule>(*m_ctx, schedule_ui::TaskServices{m_clock, m_sound});
    m_search->show();
    m_search->activateWindow(); // no window manager here to do it
    // Waiting for the window to be active lets focus and Alt accelerators reach the form.
    QVERIFY(QTest::qWaitForWindowActive(m_search.get()));
}

void TestSearchSchedule::type(int field, const QString &text)
{
    // QVERIFY inside a void helper only ends the helper, so the test goes on and fails at its next
    // check.
    auto *line = qobject_cast<QLineEdit *>(editor(field)->widget());
    QVERIFY(line);
    // The editor's page is made current first so its line can take focus and key clicks.
    m_search->pages().setCurrentPage(m_search->pages().pageOf(field));
    line->setFocus();
    // Old text is cleared so each call types into an empty field.
    line->clear();
    QTest::keyClicks(line, text);
    // Sent by hand so the typed text is taken into the criteria at once.
    emit line->editingFinished();
}

QString TestSearchSchedule::indicator(int field) const
{
    // Turns the field's current match type into the symbol the form shows beside it.
    return store::matchIndicator(m_search->matchType(field));
}

QList<qint64> TestSearchSchedule::marked() const
{
    StoreError e;
    // The error out-parameter is filled but not checked; a failed read shows up as wrong
    // positions.
    return taggedPositions(*m_ctx->connection(TableId::TagFile), Marked, &e);
}

void TestSearchSchedule::aFieldFilledInJoinsTheQuery_data()
{
    QTest::addColumn<int>("field");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<int>("matchType");
    // Typed text defaults to type 9, "begins with"; a date or time to 1, "equals"; a blank field
    // stays at 0 and so is left out of the query.
    QTest::newRow("a text begins with it") << int(SCH::Description) << "den" << 9;
    QTest::newRow("a date equals it") << int(SCH::Date) << "DEC 14,2026" << 1;
    QTest::newRow("a time equals it") << int(SCH::Time) << "10:00AM" << 1;
    QTest::newRow("a blank field stays out") << int(SCH::Command) << "" << 0;
}

void TestSearchSchedule::aFieldFilledInJoinsTheQuery()
{
    QFETCH(int, field);
    QFETCH(QString, typed);
    QFETCH(int, matchType);
    openSearch();
    type(field, typed);
    QCOMPARE(m_search->matchType(field), matchType);
    // Typing into a field makes its editor the current field, which the match-type dialog acts on.
    QCOMPARE(m_search->currentField(), editor(field));

    // A box ticked or an option chosen equals it; the memo contains what is typed.
    qobject_cast<QCheckBox *>(editor(SCH::Disabled)->widget())->click();
    QCOMPARE(indicator(SCH::Disabled), QString("="));
    // Clicking the first option of the task type counts as choosing a value.
    editor(SCH::TaskType)->widget()->findChildren<QRadioButton *>().front()->click();
    QCOMPARE(indicator(SCH::TaskType), QString("="));
}

void TestSearchSchedule::searchTypeAndBeginSearchNeedAField()
{
    m_ctx->request = Request::None;
    m_search =
        std::make_unique<SearchSchedule>(*m_ctx, schedule_ui::TaskServices{m_clock, m_sound});
    // The form is never shown and no field has focus, so the match-type dialog cannot open and an
    // error is shown instead.
    m_search->askMatchType();
    QCOMPARE(lastMessage(), QString("You must select a data field first!"));
    m_search->beginSearch();
    QCOMPARE(lastMessage(), QString("You must specify at least one search field!"));
}

void TestSearchSchedule::textTypedCountsWhenAnAcceleratorEndsIt()
{
    openSearch();
    auto *line = qobject_cast<QLineEdit *>(editor(SCH::Description)->widget());
    line->setFocus();
    // keyClicks alone never ends the edit: the text reaches the criteria only if Begin Search
    // takes it in.
    QTest::keyClicks(line, "dent");
    // Alt+B presses "Begin Search" with the keyboard still in the field.
    bool asked = false;
    // Begin Search opens a modal window; rejecting it lets the call return.
    onNextModal(this, [&asked](QWidget *w) {
        asked = true;
        static_cast<QDialog *>(w)->reject();
    });
    QTest::keyClick(line, Qt::Key_B, Qt::AltModifier);
    // Polls until the handler has run.
    QTRY_VERIFY(asked);
    // No "at least one search field" error, and the field now has the begins-with type: the typed
    // text was counted before the search began.
    QVERIFY(m_data->messages().shown().empty());
    QCOMPARE(indicator(SCH::Description), store::matchIndicator(9));
}

void TestSearchSchedule::theScheduleTypeShowsItsRepetition()
{
    openSearch();
    // Before a type is chosen, every repetition can be searched.
    for (int f : {SCH::Every1st, SCH::Monday, SCH::Every})
        QVERIFY(editor(f)->isShown());
    for (auto *option : editor(SCH::ScheduleType)->widget()->findChildren<QRadioButton *>()) {
        if (option->text() == "Day of Week")
            option->click();
    }
    // "Day of Week" keeps only the weekday fields, hiding the monthly and interval ones.
    QVERIFY(!editor(SCH::Every1st)->isShown());
    QVERIFY(editor(SCH::Monday)->isShown());
    QVERIFY(!editor(SCH::Every)->isShown());
    QCOMPARE(indicator(SCH::ScheduleType), QString("="));
}

void TestSearchSchedule::theMatchTypeDialogOffersTheKindsTypes_data()
{
    QTest::addColumn<int>("field");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<QStringList>("offered");
    // The caption names the field's kind, and each kind offers its own ordered list of types; each
    // text keeps its accelerator marker.
    QTest::newRow("a check box") << int(SCH::Disabled) << "Match Type for CHECK Field"
                                 << QStringList{"&Ignore this field", "&Equals this",
                                                "&Does not equal this"};
    QTest::newRow("the message") << int(SCH::Message) << "Match Type for TEXT Field"
                                 << QStringList{"&Ignore this field",    "&Equals this",
                                                "&Does not equal this",  "&Begins with this",
                                                "E&nds with this",       "&Contains this",
                                                "Doe&s not contain this"};
    QTest::newRow("a date") << int(SCH::Date) << "Match Type for DATE Field"
                            << QStringList{"&Ignore this field",
                                           "&Equals this",
                                           "&Does not equal this",
                                           "&More than this",
                                           "&Less than this",
                                           "More &than or equal to this",
                                           "Less t&han or equal to this",
                                           "Inside &range starting with this",
                                           "&Outside range starting with this",
                                           "I&n this month of each year",
                                           "On this d&ay of each month",
                                           "In this &year",
                                           "On thi&s month + day",
                                           "I&n this year + month"};
}

void TestSearchSchedule::theMatchTypeDialogOffersTheKindsTypes()
{
    QFETCH(int, field);
    QFETCH(QString, caption);
    QFETCH(QStringList, offered);
    openSearch();
    // The field's page is made current and its focus widget given focus, because askMatchType acts
    // on the field that has the keyboard.
    m_search->pages().setCurrentPage(m_search->pages().pageOf(field));
    editor(field)->focusWidget()->setFocus();
    QString shownCaption;
    QStringList shown;
    // Records the caption and choices of the dialog, then chooses the last type and accepts it.
    onNextModal(this, [&](QWidget *w) {
        shownCaption = w->windowTitle();
        for (auto *choice : w->findChildren<QRadioButton *>())
            shown << choice->text();
        // The last type offered is chosen.
        w->findChildren<QRadioButton *>().back()->click();
        static_cast<QDialog *>(w)->accept();
    });
    m_search->askMatchType();
    QCOMPARE(shownCaption, caption);
    QCOMPARE(shown, offered);
    // The type stored for the field is the one chosen, read back as the dialog's text.
    QCOMPARE(matchTypeText(m_search->matchType(field)), offered.back());
}

void TestSearchSchedule::aRangeAsksItsUpperLimit()
{
    openSearch();
    type(SCH::Date, "DEC 11,2026");
    onNextModal(this, [this](QWidget *w) {
        for (auto *choice : w->findChildren<QRadioButton *>()) {
            if (choice->text() == "Inside &range starting with this")
                choice->click();
        }
        static_cast<QDialog *>(w)->accept();
        // Set up inside the first handler, so it catches the window that opens once the range type
        // is accepted: the one asking for the upper limit.
        onNextModal(this, [](QWidget *limit) {
            // The last line edit of that window takes the upper limit.
            limit->findChildren<QLineEdit *>().back()->setText("DEC 31,2026");
            static_cast<QDialog *>(limit)->accept();
        });
    });
    m_search->askMatchType();
    // The range type shows its own indicator.
    QCOMPARE(indicator(SCH::Date), QString("\u2194"));
    m_data->messages().answerNext(Button::No);
    m_search->select();
    // The range from 11 to 31 December 2026 takes in task 4 (11th) and task 1 (14th). Task 2
    // (10th) is before it and task 3 falls in 2027.
    QCOMPARE(marked(), (QList<qint64>{m_positions[1], m_positions[4]}));
}

void TestSearchSchedule::selectThenUnselectLeavesNoMark()
{
    openSearch();
    type(SCH::Description, "dent");
    m_search->select();
    // Matching ignores case: "dent" marks both "Dentist" and "dentist check-up".
    QCOMPARE(marked(), (QList<qint64>{m_positions[1], m_positions[3]}));
    // A count of 2 gives the plural "tasks".
    QCOMPARE(lastMessage(), QString("2 tasks marked."));
    // The criteria are done with: the search buttons no longer act.
    m_search->askMatchType();
    // Once select has run, the criteria buttons do nothing, so the marks stay as they are.
    QCOMPARE(marked().size(), 2);
    m_search.reset();

    openSearch();
    // Any case matches, so "DENTIST" finds the same two tasks and unselect removes both marks.
    type(SCH::Description, "DENTIST");
    m_search->unselect();
    QCOMPARE(marked(), QList<qint64>());
    QCOMPARE(lastMessage(), QString("2 tasks unmarked."));
}

void TestSearchSchedule::selectCanClearTheOldMarksFirst()
{
    // An existing mark on task 2 makes select ask whether to clear old marks first.
    QVERIFY(SetTag_(*m_ctx->connection(TableId::TagFile), Marked, m_positions[2], "2").ok());
    // The second pass starts with the marks the first pass left, tasks 2 and 4. Answering Yes
    // clears them, then marks task 4 again.
    for (const Button answer : {Button::No, Button::Yes}) {
        openSearch();
        type(SCH::Description, "gym");
        m_data->messages().answerNext(answer);
        m_search->select();
        const auto &shown = m_data->messages().shown();
        // The question comes just before the count, so it is the last message but one.
        QCOMPARE(shown.at(shown.size() - 2).text, QString("Clear old selections first?"));
        QCOMPARE(shown.back().text, QString("1 task marked."));
        const QList<qint64> expected = answer == Button::No
                                           ? QList<qint64>{m_positions[2], m_positions[4]}
                                           : QList<qint64>{m_positions[4]};
        QCOMPARE(marked(), expected);
    }
}

void TestSearchSchedule::noMatchKeepsTheCriteria()
{
    openSearch();
    type(SCH::Description, "holiday");
    m_search->select();
    // With no match, the form stays in search mode: the text and its begins-with type are kept.
    QCOMPARE(lastMessage(), QString("There are no matching records!"));
    QCOMPARE(qobject_cast<QLineEdit *>(editor(SCH::Description)->widget())->text(),
             QString("holiday"));
    QCOMPARE(m_search->matchType(SCH::Description), 9);
    // Still searching: another value can be tried.
    type(SCH::Description, "gym");
    m_search->select();
    QCOMPARE(marked(), QList<qint64>{m_positions[4]});
}

void TestSearchSchedule::editStepsThroughTheMatchesThenRestoresTheQuery()
{
    openSearch();
    type(SCH::Description, "dent");
    const auto shownDescription = [this] {
        return qobject_cast<QLineEdit *>(editor(SCH::Description)->widget())->text();
    };
    // Stepping shows the matches one at a time in the form, in position order, with the fields
    // locked; it marks nothing.
    m_search->startStepping();
    QCOMPARE(shownDescription(), QString("Dentist"));
    QVERIFY(!editor(SCH::Description)->widget()->isEnabled());
    QStringList buttons;
    for (auto *b : m_search->findChildren<QPushButton *>())
        buttons << b->text();
    QVERIFY(buttons.contains("&Edit This"));
    QVERIFY(buttons.contains("&Find Next"));
    m_search->findNext();
    QCOMPARE(shownDescription(), QString("dentist check-up"));
    // Past the last match, a message is shown and the typed criteria come back, with the field
    // enabled again.
    m_search->findNext();
    QCOMPARE(lastMessage(), QString("There are no more matching records!"));
    QCOMPARE(shownDescription(), QString("dent"));
    QVERIFY(editor(SCH::Description)->widget()->isEnabled());
    QCOMPARE(marked(), QList<qint64>());
}

void TestSearchSchedule::insertChangeAndDeleteRequestsAreRefused()
{
    for (const auto &[request, number] :
         {std::pair{Request::Insert, 19}, std::pair{Request::Change, 20},
          std::pair{Request::Delete, 21}}) {
        m_ctx->request = request;
        // Each request opens the window, which refuses at once and returns Cancelled, recording
        // the message number the test expects for that request.
        QCOMPARE(schedule_ui::SearchScheduleWindow(*m_ctx, {m_clock, m_sound}, nullptr),
                 Response::Cancelled);
        QCOMPARE(m_data->messages().numbers().back(), number);
    }
}

void TestSearchSchedule::countingAndClearingManyMarksCanBeCancelledHalfWay()
{
    Connection &tags = *m_ctx->connection(TableId::TagFile);
    // Adds 100000 marks for table 1, with positions and values 1 to 100000, in one statement. This
    // is the table Marked counts, as the count of 100000 below confirms.
    QVERIFY(tags.exec("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < "
                      "100000) INSERT INTO TagFile_ (USR, TBL, PTR, VAL) SELECT 0, 1, i, i FROM n")
                .ok());
    // Another table's mark keeps the file from being emptied at one go.
    QVERIFY(SetTag_(tags, 2, 1, "1").ok());

    cancelHalfWay(this, "Counting Tags");
    // A count cancelled part way through returns -1; the next run, left alone, returns the full
    // 100000.
    QCOMPARE(toolkit::CntTag_(tags, Marked, m_data->messages()), -1);
    QCOMPARE(toolkit::CntTag_(tags, Marked, m_data->messages()), 100000);

    cancelHalfWay(this, "Clearing Tags");
    // A clear cancelled part way through returns false, after removing at least half of the marks
    // but not all of them.
    QVERIFY(!toolkit::NewTag_(tags, Marked, m_data->messages()));
    const qint64 left = toolkit::CntTag_(tags, Marked, m_data->messages());
    QVERIFY2(left > 0 && left <= 50000, qPrintable(QString::number(left)));
    // The other table's mark outlives the cancelled clear.
    QCOMPARE(taggedPositions(tags, 2, nullptr).size(), 1);

    // A clear left to finish returns true, leaves no marks of this table and keeps the other
    // table's mark at position 1.
    QVERIFY(toolkit::NewTag_(tags, Marked, m_data->messages()));
    QCOMPARE(toolkit::CntTag_(tags, Marked, m_data->messages()), 0);
    QCOMPARE(taggedPositions(tags, 2, nullptr), QList<qint64>{1});
}

QTEST_MAIN(TestSearchSchedule)
#include "tst_searchschedule.moc"
