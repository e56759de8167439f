/*
 * Drives the task wizards through their windows as a user would, against a fresh data folder and a
 * clock fixed at 10 December 2026, 9:30. Each test opens a TaskWizard of one kind over the shared
 * RecordContext. It types, ticks and chooses through the field editors the wizard's pages expose,
 * moves with next, back and showStep, and then accepts or rejects. Results are read back from the
 * store by key or by raw SQL counts, and the messages the wizard showed are read from the data
 * folder. init and cleanup build and tear down the folder, context and open tables around every
 * test, in dependency order.
 */
#include "DataFolder.h"
#include "ManualClock.h"
#include "Moments.h"
#include "RecordingSoundPlayer.h"
#include "Rows.h"
#include "schedule_ui/TaskPages.h"
#include "schedule_ui/TaskWizards.h"
#include "store/KeyRead.h"
#include "store/OpenTable.h"
#include "store/Settings.h"
#include "store/tables/Categories.h"
#include "store/tables/Schedule.h"
#include "store/tables/Scripting.h"
#include "toolkit/FieldEditor.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

using namespace store;
using schedule_ui::TaskWizard;
using toolkit::FieldEditor;

// Registers the wizard kind with Qt's meta-type system so it can be a column type for
// QTest::addColumn and QFETCH in the data-driven tests.
Q_DECLARE_METATYPE(TaskWizard::Kind)

namespace {

// Reads the stored task with this ID through the schedule's key, starting from a blank schedule
// record; tests compare the result's ID with 0 to tell that a task is no longer stored.
Record storedTask(RecordContext &ctx, qint64 id)
{
    Record found(SCH::table());
    KeyRead(SCH::table(), SCH::KEYID)
        .where(SCH::ID, id)
        .first(*ctx.connection(TableId::Schedule), &found);
    return found;
}

// Finds a push button in the window by its full text, mnemonic ampersand included ("&Next ->", not
// "Next ->"); returns the first match in findChildren order, or null when none matches.
QPushButton *button(QWidget *window, const QString &text)
{
    for (auto *b : window->findChildren<QPushButton *>()) {
        if (b->text() == text)
            return b;
    }
    return nullptr;
}

} // namespace

// The wizards that add a task a step at a time, and the one that reschedules a copy of a task.
class TestTaskWizards final : public QObject {
    Q_OBJECT

private slots:
    // Qt runs this before every test function and before each data row of the data-driven ones, so
    // each starts on an empty data folder.
    void init();
    void cleanup();
    void eachWizardStartsItsOwnKindOfTask_data();
    void eachWizardStartsItsOwnKindOfTask();
    void generalIsAddedOnceAndFoundInAnyCase();
    void nextPassesOverTheStepsTheTypeLeavesOut_data();
    void nextPassesOverTheStepsTheTypeLeavesOut();
    void backKeepsWhatWasTyped();
    void finishRefusesADateOffTheSchedule();
    void finishWithoutACommandGoesToTheCommand();
    void cancellingLeavesNothing_data();
    void cancellingLeavesNothing();
    void rescheduleMakesAOneTimeCopy_data();
    void rescheduleMakesAOneTimeCopy();
    void rescheduleOfATaskDeletedMeanwhileStillWritesTheEvent();

private:
    // Opens the wizard over the test's context; for rescheduling, on the stored task.
    void openWizard(TaskWizard::Kind kind, qint64 copied = 0);
    // Null when this wizard has no editor for the field; eachWizardStartsItsOwnKindOfTask and the
    // reschedule test rely on that to see which fields a kind leaves out.
    FieldEditor *editor(int field) const { return m_wizard->pages().editor(field); }
    void type(int field, const QString &text);
    void choose(int field, const QString &choice);
    void tick(int field, bool ticked);
    QString stepTitle() const;
    bool shown(const QString &buttonText) const;
    // Goes on to the last step and presses Finish there.
    void finish();
    // Stores task number id as a disabled, already warned weekly task for Mondays, dated Monday 14
    // December, with one script line, so rescheduling and cancelling have a task and script to
    // copy or leave alone; returns id.
    qint64 addWeeklyTask(qint64 id);
    qint64 taskCount() const;
    qint64 scriptLines(qint64 id) const;

    std::unique_ptr<DataFolder> m_data;
    std::unique_ptr<RecordContext> m_ctx;
    // Hold the Schedule and Scripting tables in use by the context for the whole test; released in
    // cleanup before the context goes.
    std::unique_ptr<TableUse> m_tables[2];
    // New tasks take their date and time from this clock: 10 December at 9:30.
    ManualClock m_clock{QDateTime(QDate(2026, 12, 10), QTime(9, 30))}; // a Thursday
    RecordingSoundPlayer m_sound;
    // Owned here so cleanup destroys the wizard before the context it was built on.
    std::unique_ptr<TaskWizard> m_wizard;
};

void TestTaskWizards::init()
{
    // A new folder per test; the context is built on its store and the tables on the context, so
    // they are created in this order.
    m_data = std::make_unique<DataFolder>();
    m_ctx = std::make_unique<RecordContext>(m_data->store());
    m_tables[0] = std::make_unique<TableUse>(*m_ctx, TableId::Schedule);
    m_tables[1] = std::make_unique<TableUse>(*m_ctx, TableId::Scripting);
}

void TestTaskWizards::cleanup()
{
    // Torn down in reverse of creation: the wizard holds the context, the tables were opened
    // through it, and the context uses the folder's store.
    m_wizard.reset();
    for (auto &t : m_tables)
        t.reset();
    m_ctx.reset();
    m_data.reset();
}

void TestTaskWizards::openWizard(TaskWizard::Kind kind, qint64 copied)
{
    // A rescheduling wizard starts from the stored task loaded into the context's schedule record,
    // any other kind from a blank record; both use the Insert request, since rescheduling also
    // adds a task.
    m_ctx->record(TableId::Schedule) = copied ? storedTask(*m_ctx, copied) : Record(SCH::table());
    m_ctx->request = Request::Insert;
    m_wizard = std::make_unique<TaskWizard>(kind, *m_ctx,
                                            schedule_ui::TaskServices{m_clock, m_sound}, nullptr);
    // start fills the context's record (ID, type, category, date, time), as
    // eachWizardStartsItsOwnKindOfTask checks; a false return ends the test here.
    QVERIFY(m_wizard->start());
    m_wizard->show();
    m_wizard->activateWindow(); // no window manager here to do it
    // QApplication::focusWidget follows the active window, so the focus checks need the wizard
    // active first.
    QVERIFY(QTest::qWaitForWindowActive(m_wizard.get()));
}

void TestTaskWizards::type(int field, const QString &text)
{
    // qobject_cast gives null when the field's editor is not a line edit, which QVERIFY then
    // reports.
    auto *line = qobject_cast<QLineEdit *>(editor(field)->widget());
    QVERIFY(line);
    line->setFocus();
    // Cleared before typing so the field ends with exactly the given text, whatever the wizard put
    // there.
    line->clear();
    QTest::keyClicks(line, text);
}

void TestTaskWizards::choose(int field, const QString &choice)
{
    // Clicks rather than sets the radio button with this label, so the editor reacts as to a
    // user's click; the test fails when no option has that text.
    for (auto *option : editor(field)->widget()->findChildren<QRadioButton *>()) {
        if (option->text() == choice) {
            option->click();
            return;
        }
    }
    QFAIL(qPrintable("no option " + choice));
}

void TestTaskWizards::tick(int field, bool ticked)
{
    auto *box = qobject_cast<QCheckBox *>(editor(field)->widget());
    QVERIFY(box);
    // Clicks only when the box differs, so tick sets the state instead of toggling it.
    if (box->isChecked() != ticked)
        box->click();
}

QString TestTaskWizards::stepTitle() const
{
    // Maps the current page index to its step in the wizard's declaration; at() throws when the
    // index lies outside the declared steps.
    const int step = m_wizard->pages().currentPage();
    // The declared title is converted from Latin-1 bytes and keeps its mnemonic ampersand, as in
    // "&When".
    return QString::fromLatin1(m_wizard->declaration().steps.at(std::size_t(step)).page.title);
}

bool TestTaskWizards::shown(const QString &buttonText) const
{
    QPushButton *b = button(m_wizard.get(), buttonText);
    // isVisibleTo asks whether the button would be visible with the wizard shown, so a button
    // hidden on the current step counts as not shown.
    return b && b->isVisibleTo(m_wizard.get());
}

void TestTaskWizards::finish()
{
    // Presses Next until it is hidden, at most once per page, so a Next that never hides cannot
    // loop forever.
    for (int i = 0; i < m_wizard->pages().pageCount() && shown("&Next ->"); ++i)
        m_wizard->next();
    QVERIFY(shown("&Finish"));
    // accept may still refuse and leave the wizard open, as finishRefusesADateOffTheSchedule
    // expects.
    m_wizard->accept();
}

qint64 TestTaskWizards::addWeeklyTask(qint64 id)
{
    // On failure QVERIFY returns from the function it is in; inside this void lambda that return
    // compiles, whereas addWeeklyTask itself must return a value.
    [&] {
        QVERIFY(addRow(*m_ctx, TableId::Schedule,
                       {{SCH::ID, id},
                        {SCH::Description, "Team meeting"},
                        {SCH::TaskType, "Run Program"},
                        {SCH::Command, "N/A"},
                        {SCH::Category, "Work"},
                        {SCH::ScheduleType, "Day of Week"},
                        {SCH::Monday, 1},
                        {SCH::Date, day(2026, 12, 14)},
                        {SCH::Time, at(10, 0)},
                        {SCH::Disabled, 1},
                        {SCH::AdvanceWarned, 1}})
                    .ok());
        QVERIFY(addRow(*m_ctx, TableId::Scripting,
                       {{SCR::ID, id}, {SCR::Sequence, 1}, {SCR::ACTION, "Wait"}})
                    .ok());
    }();
    return id;
}

qint64 TestTaskWizards::taskCount() const
{
    // Counted with raw SQL rather than through the record context; a reserved record holding a new
    // task's number counts as well.
    return m_data->rawScalar("SELECT COUNT(*) FROM S").toLongLong();
}

qint64 TestTaskWizards::scriptLines(qint64 id) const
{
    // Counts the script lines stored for task id.
    return m_data->rawScalar(QString("SELECT COUNT(*) FROM Script WHERE ID = %1").arg(id))
        .toLongLong();
}

void TestTaskWizards::eachWizardStartsItsOwnKindOfTask_data()
{
    // Each row gives the wizard kind, its window title, the task type it gives the new record and
    // the title of its first step.
    QTest::addColumn<TaskWizard::Kind>("kind");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<QString>("taskType");
    QTest::addColumn<QString>("firstStep");
    QTest::newRow("message") << TaskWizard::AddMessage << "Add Message Wizard"
                             << "Display Message"
                             << "&Message";
    QTest::newRow("program") << TaskWizard::AddProgram << "Add Program Wizard"
                             << "Run Program"
                             << "&Command";
    QTest::newRow("any task") << TaskWizard::AddTask << "Add Task Wizard"
                              << "Both"
                              << "&Task";
}

void TestTaskWizards::eachWizardStartsItsOwnKindOfTask()
{
    QFETCH(TaskWizard::Kind, kind);
    QFETCH(QString, caption);
    QFETCH(QString, taskType);
    QFETCH(QString, firstStep);
    // The browser's day is not the wizards' concern: a new task starts today, now.
    openWizard(kind);
    QCOMPARE(m_wizard->windowTitle(), caption);
    QCOMPARE(stepTitle(), firstStep);
    QVERIFY(!shown("<- &Back"));
    QVERIFY(shown("&Next ->"));
    QVERIFY(!shown("&Finish"));
    // Only the Add Task wizard lets the user choose the task type; the other kinds fix it.
    QCOMPARE(editor(SCH::TaskType) != nullptr, kind == TaskWizard::AddTask);
    // The keyboard starts in the step's first field.
    QWidget *first = m_wizard->pages().editors().front()->focusWidget();
    QCOMPARE(QApplication::focusWidget(), first);

    const Record &t = m_ctx->record(TableId::Schedule);
    // start has already reserved a positive ID and filled the defaults: the clock's date and 9:30,
    // the category General, and Day of Week.
    QVERIFY(t.number(SCH::ID) > 0);
    QCOMPARE(t.text(SCH::TaskType), taskType);
    QCOMPARE(t.text(SCH::Category), QString("General"));
    QCOMPARE(t.number(SCH::Date), day(2026, 12, 10));
    QCOMPARE(t.number(SCH::Time), at(9, 30));
    QCOMPARE(t.text(SCH::ScheduleType), QString("Day of Week"));
}

void TestTaskWizards::generalIsAddedOnceAndFoundInAnyCase()
{
    // GROUP_CONCAT joins every category row with '|', so a second General row would read
    // "General|General".
    const auto categories = [this] {
        return m_data->rawScalar("SELECT GROUP_CONCAT(Category, '|') FROM Categories").toString();
    };
    openWizard(TaskWizard::AddMessage);
    QCOMPARE(categories(), QString("General"));
    m_wizard->reject();
    openWizard(TaskWizard::AddMessage);
    m_wizard->reject();
    QCOMPARE(categories(), QString("General"));

    // Renamed in upper case straight in the database: opening again must find it regardless of
    // case and add no second row, and the new task takes the stored spelling.
    m_data->rawExec("UPDATE Categories SET Category = 'GENERAL'");
    openWizard(TaskWizard::AddProgram);
    QCOMPARE(categories(), QString("GENERAL"));
    QCOMPARE(m_ctx->record(TableId::Schedule).text(SCH::Category), QString("GENERAL"));
}

void TestTaskWizards::nextPassesOverTheStepsTheTypeLeavesOut_data()
{
    // Each row gives a task type chosen on the Task step and the step titles walked for it;
    // Command appears only for Run Program and Both, Message for every type but Run Program.
    QTest::addColumn<QString>("taskType");
    QTest::addColumn<QStringList>("steps");
    QTest::newRow("a message") << "Display Message"
                               << QStringList{"&Task", "&Category", "&Message", "&When",
                                              "&Advanced"};
    QTest::newRow("a program") << "Run Program"
                               << QStringList{"&Task", "&Category", "&Command", "&When",
                                              "&Advanced"};
    QTest::newRow("both") << "Both" << QStringList{"&Task",    "&Category", "&Command",
                                                   "&Message", "&When",     "&Advanced"};
    QTest::newRow("neither") << "None"
                             << QStringList{"&Task", "&Category", "&Message", "&When", "&Advanced"};
}

void TestTaskWizards::nextPassesOverTheStepsTheTypeLeavesOut()
{
    QFETCH(QString, taskType);
    QFETCH(QStringList, steps);
    openWizard(TaskWizard::AddTask);
    choose(SCH::TaskType, taskType);
    // The page count bounds both walks so a button that never hides cannot loop forever.
    const int pageCount = m_wizard->pages().pageCount();
    QStringList forward{stepTitle()};
    // Finish stays hidden until the last step, and Back appears after the first Next.
    for (int i = 0; i < pageCount && shown("&Next ->"); ++i) {
        QVERIFY(!shown("&Finish"));
        m_wizard->next();
        forward << stepTitle();
        QVERIFY(shown("<- &Back"));
    }
    QCOMPARE(forward, steps);
    QVERIFY(shown("&Finish"));
    // On the last step Finish is the default button, so Enter finishes.
    QVERIFY(button(m_wizard.get(), "&Finish")->isDefault());

    QStringList backward{stepTitle()};
    for (int i = 0; i < pageCount && shown("<- &Back"); ++i) {
        m_wizard->back();
        // Prepending while going back rebuilds the titles in forward order, so the list must equal
        // the same steps.
        backward.prepend(stepTitle());
    }
    QCOMPARE(backward, steps);
    // Back on the first step, Next is the default button again.
    QVERIFY(button(m_wizard.get(), "&Next ->")->isDefault());
}

void TestTaskWizards::backKeepsWhatWasTyped()
{
    openWizard(TaskWizard::AddMessage);
    type(SCH::Description, "Call the plumber");
    m_wizard->next();
    type(SCH::Time, "4:15PM");
    // Returning to the first step must not reset the description typed there.
    m_wizard->back();
    QCOMPARE(qobject_cast<QLineEdit *>(editor(SCH::Description)->widget())->text(),
             QString("Call the plumber"));
    // The message, left empty, offers the description, selected so typing replaces it.
    auto *memo = qobject_cast<QPlainTextEdit *>(editor(SCH::Message)->widget());
    memo->setFocus();
    QCOMPARE(memo->toPlainText(), QString("Call the plumber"));
    // Typing over the selected suggestion leaves only the new text.
    QTest::keyClicks(memo, "Ring before noon");
    m_wizard->next();
    // The time typed before going back is still there on returning to its step.
    QCOMPARE(qobject_cast<QLineEdit *>(editor(SCH::Time)->widget())->text(), QString("4:15PM"));
    m_wizard->next();
    m_wizard->accept();
    // Accept completes, and the stored row has the typed time as 16:15 and the message typed over
    // the suggestion.
    QCOMPARE(m_ctx->response, Response::Completed);

    const Record t = storedTask(*m_ctx, m_ctx->record(TableId::Schedule).number(SCH::ID));
    QCOMPARE(t.text(SCH::Description), QString("Call the plumber"));
    QCOMPARE(t.text(SCH::Message), QString("Ring before noon"));
    QCOMPARE(t.number(SCH::Time), at(16, 15));
    QCOMPARE(t.text(SCH::TaskType), QString("Display Message"));
}

void TestTaskWizards::finishRefusesADateOffTheSchedule()
{
    openWizard(TaskWizard::AddMessage);
    const qint64 id = m_ctx->record(TableId::Schedule).number(SCH::ID);
    type(SCH::Description, "Bins out");
    m_wizard->next();
    // Leaves Monday as the only ticked day on the When step, so the clock's date no longer fits
    // the schedule.
    for (int d :
         {SCH::Sunday, SCH::Tuesday, SCH::Wednesday, SCH::Thursday, SCH::Friday, SCH::Saturday})
        tick(d, false);
    // Cleared so back() below reads the message this finish shows.
    m_data->messages().clear();
    finish(); // today is a Thursday; the task runs on Mondays only
    // Finish is refused: the wizard stays open, back on the When step with the keyboard in the
    // date, and the reserved row still has no description.
    QVERIFY(m_wizard->isVisible());
    QCOMPARE(m_data->messages().shown().back().text,
             QString("Date given does not match schedule type."));
    QCOMPARE(stepTitle(), QString("&When"));
    QCOMPARE(m_wizard->focusWidget(), editor(SCH::Date)->widget());
    QVERIFY(storedTask(*m_ctx, id).isBlank(SCH::Description));

    // Monday 14 December fits the schedule, so the second finish completes and stores that date.
    type(SCH::Date, store::FormatDate(day(2026, 12, 14)));
    finish();
    QCOMPARE(m_ctx->response, Response::Completed);
    QCOMPARE(storedTask(*m_ctx, id).number(SCH::Date), day(2026, 12, 14));
}

void TestTaskWizards::finishWithoutACommandGoesToTheCommand()
{
    openWizard(TaskWizard::AddProgram);
    // Two Next presses leave the Command step empty; the description goes in on the step reached.
    m_wizard->next();
    m_wizard->next();
    type(SCH::Description, "Backup");
    m_wizard->next();
    m_wizard->accept();
    // Accept is refused without a command; the wizard returns to the Command step with the
    // keyboard in it, and since Command is this wizard's first step Back is hidden and Next shown.
    QVERIFY(m_wizard->isVisible());
    QCOMPARE(stepTitle(), QString("&Command"));
    QCOMPARE(m_wizard->focusWidget(), editor(SCH::Command)->widget());
    QVERIFY(shown("&Next ->"));
    QVERIFY(!shown("<- &Back"));
}

void TestTaskWizards::cancellingLeavesNothing_data()
{
    QTest::addColumn<TaskWizard::Kind>("kind");
    QTest::newRow("a new task") << TaskWizard::AddProgram;
    QTest::newRow("a rescheduled one") << TaskWizard::Reschedule;
}

void TestTaskWizards::cancellingLeavesNothing()
{
    QFETCH(TaskWizard::Kind, kind);
    // Task 7 with one script line; in the reschedule row it is also the task copied.
    const qint64 original = addWeeklyTask(7);
    openWizard(kind, kind == TaskWizard::Reschedule ? original : 0);
    const qint64 id = m_ctx->record(TableId::Schedule).number(SCH::ID);
    // The new or copied task has a number of its own, reserved at start, so the store holds two
    // rows before anything is finished.
    QVERIFY(id != original);
    QCOMPARE(taskCount(), 2); // the number is held by a reserved record
    // A script written for the new task meanwhile, as its script editor would.
    QVERIFY(addRow(*m_ctx, TableId::Scripting,
                   {{SCR::ID, id}, {SCR::Sequence, 2}, {SCR::ACTION, "Wait"}})
                .ok());
    // Reject must remove the reserved row and the script written for its number, yet leave task 7,
    // its script line and its skip flag as they were.
    m_wizard->reject();
    QCOMPARE(m_ctx->response, Response::Cancelled);
    QCOMPARE(taskCount(), 1);
    QCOMPARE(scriptLines(id), 0);
    QCOMPARE(scriptLines(original), 1);
    QCOMPARE(storedTask(*m_ctx, original).number(SCH::SkipNextTime), 0);
}

void TestTaskWizards::rescheduleMakesAOneTimeCopy_data()
{
    QTest::addColumn<bool>("skip");
    QTest::newRow("skipping the regular occurrence") << true;
    QTest::newRow("keeping it") << false;
}

void TestTaskWizards::rescheduleMakesAOneTimeCopy()
{
    QFETCH(bool, skip);
    const qint64 original = addWeeklyTask(7);
    openWizard(TaskWizard::Reschedule, original);
    QCOMPARE(m_wizard->windowTitle(), QString("Reschedule Event Wizard"));
    // Rescheduling offers neither a schedule type nor the exception button; the copy's type is set
    // by the wizard.
    QVERIFY(!editor(SCH::ScheduleType));
    QVERIFY(!m_wizard->pages().button(schedule_ui::taskbutton::Except));
    // Jumps straight to the step holding the date instead of walking there with Next.
    m_wizard->showStep(m_wizard->pages().pageOf(SCH::Date));
    // The meeting moves from Monday to Tuesday this week.
    type(SCH::Date, store::FormatDate(day(2026, 12, 15)));
    // skip decides whether the regular Monday occurrence is to be skipped.
    tick(SCH::SkipNextTime, skip);
    finish();
    QCOMPARE(m_ctx->response, Response::Completed);

    const qint64 id = m_ctx->record(TableId::Schedule).number(SCH::ID);
    const Record event = storedTask(*m_ctx, id);
    QCOMPARE(event.text(SCH::Description), QString("Team meeting"));
    // The event is a one-time copy: description and script carried over, type Once, the new date,
    // the original's Disabled and AdvanceWarned (both 1) cleared, and SkipNextTime left 0 on the
    // copy in both rows.
    QCOMPARE(event.text(SCH::ScheduleType), QString("Once"));
    QCOMPARE(event.number(SCH::Date), day(2026, 12, 15));
    QCOMPARE(event.number(SCH::SkipNextTime), 0);
    QCOMPARE(event.number(SCH::Disabled), 0);
    QCOMPARE(event.number(SCH::AdvanceWarned), 0);
    QCOMPARE(scriptLines(id), 1);

    const Record regular = storedTask(*m_ctx, original);
    // Only SkipNextTime changes on the original, following the tick; its type, date and script
    // stay.
    QCOMPARE(regular.number(SCH::SkipNextTime), skip ? 1 : 0);
    QCOMPARE(regular.text(SCH::ScheduleType), QString("Day of Week"));
    QCOMPARE(regular.number(SCH::Date), day(2026, 12, 14));
    QCOMPARE(scriptLines(original), 1);
}

void TestTaskWizards::rescheduleOfATaskDeletedMeanwhileStillWritesTheEvent()
{
    const qint64 original = addWeeklyTask(7);
    openWizard(TaskWizard::Reschedule, original);
    const qint64 id = m_ctx->record(TableId::Schedule).number(SCH::ID);
    // The original is deleted after the wizard opened, so setting its skip flag has no row to
    // update.
    m_data->rawExec("DELETE FROM S WHERE ID = 7");
    tick(SCH::SkipNextTime, true);
    m_data->messages().clear();
    // Finish still completes and stores the Once event; the failed flag update is reported in
    // exactly one message naming task 7, and QVERIFY2 prints the actual text if the prefix
    // differs.
    finish();
    QCOMPARE(m_ctx->response, Response::Completed);
    QCOMPARE(storedTask(*m_ctx, id).text(SCH::ScheduleType), QString("Once"));
    QCOMPARE(m_data->messages().shown().size(), std::size_t(1));
    QVERIFY2(m_data->messages().shown().front().text.startsWith(
                 "Could not set SKIP status  ID #7 Error: "),
             qPrintable(m_data->messages().shown().front().text));
}

// Creates the application the widgets need and runs every private slot as a test.
QTEST_MAIN(TestTaskWizards)
#include "tst_taskwizards.moc"
