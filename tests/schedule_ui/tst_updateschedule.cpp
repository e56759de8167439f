/*
 * Exercises the tabbed schedule form that adds, changes, copies and deletes a task, with a fresh
 * data folder per test and a clock fixed at 10 December 2026, 9:30. Tasks are stored directly with
 * addRow, loaded into the RecordContext's schedule record, and the form is opened for a Request.
 * The test then types, chooses and clicks through the editors on the form's pages and accepts or
 * rejects. Outcomes are read back by key, through scriptOf, by raw SQL or from the messages the
 * data folder recorded. The browsed day is published as 0 before each test, and the open tables,
 * context and folder are released in reverse order afterwards.
 */
#include "DataFolder.h"
#include "ManualClock.h"
#include "Modal.h"
#include "Moments.h"
#include "RecordingSoundPlayer.h"
#include "Rows.h"
#include "platform/WindowSystem.h"
#include "schedule_ui/SelectedDay.h"
#include "schedule_ui/TaskPages.h"
#include "schedule_ui/UpdateSchedule.h"
#include "script_ui/UpdateScripting.h"
#include "store/Dates.h"
#include "store/KeyRead.h"
#include "store/OpenTable.h"
#include "store/Pictures.h"
#include "store/Settings.h"
#include "store/tables/Holidays.h"
#include "store/tables/Schedule.h"
#include "store/tables/Scripting.h"
#include "toolkit/FieldEditor.h"
#include "toolkit/FormPages.h"
#include "toolkit/ListWindow.h"

#include <QApplication>
#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTest>

using namespace store;
using schedule_ui::ScheduleForm;
using toolkit::FieldEditor;

namespace {

// The stored task with this number; a blank record when there is none.
Record storedTask(RecordContext &ctx, qint64 id)
{
    Record found(SCH::table());
    KeyRead(SCH::table(), SCH::KEYID)
        .where(SCH::ID, id)
        .first(*ctx.connection(TableId::Schedule), &found);
    return found;
}

// Collects one entry per script line of task id by reading the Scripting ID column in key order
// and keeping the values equal to id; callers use only the count.
QVariantList scriptOf(RecordContext &ctx, qint64 id)
{
    QVariantList lines;
    for (const QVariant &v : columnInKeyOrder(ctx, TableId::Scripting, SCR::KeyID, SCR::ID)) {
        if (v.toLongLong() == id)
            lines << v;
    }
    return lines;
}

} // namespace

// Tests of ScheduleForm; the private helpers open the form and store tasks so that each test holds
// only the behaviour it checks.
class TestUpdateSchedule final : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void aNewTaskStartsOnTheBrowsedDay();
    void noneHidesTheTimeAndEndsTheDay();
    void aCopyStartsCleanWithTheSameScript();
    void cancellingACopyLeavesNothing();
    void theWarningPresetSetsTheAdvanceWarning();
    void anAdvanceWarningAfterTheTaskIsRefused_data();
    void anAdvanceWarningAfterTheTaskIsRefused();
    void okWithoutChangesWritesNothing();
    void theScheduleTypeShowsItsControls_data();
    void theScheduleTypeShowsItsControls();
    void monthEndDisablesTheOrdinalsAndDays();
    void aDateOffTheScheduleIsReportedAndKept();
    void theExceptionRuleAndTheUsersEditsBothReachTheStore();
    void aStaleLinkNeverDeletesAnotherTask();
    void deletingNeedsNoWindow();
    void aSoundThatCannotPlaySendsTheFocusToBrowse();
    void anUnreadableDateKeepsTheFormOpen();
    void aTaskThatRunsAProgramNeedsACommand_data();
    void aTaskThatRunsAProgramNeedsACommand();
    void enterPressesOkAfterTheFocusPassedAButton();
    void theFirstArrowKeyMovesTheChosenOption();
    void aScriptWrittenFromTheFormGoesWithTheTask_data();
    void aScriptWrittenFromTheFormGoesWithTheTask();

private:
    // Opens the form on the current task for the request.
    std::unique_ptr<ScheduleForm> openForm(Request request);
    // Null when the form has no editor for the field.
    FieldEditor *editor(int field) const { return m_form->pages().editor(field); }
    // Types into a line field and leaves it, as the user does.
    void type(int field, const QString &text);
    // Clicks the radio button with this label in the field's editor; fails the test when no option
    // has it.
    void choose(int field, const QString &choice);
    // Stores a task under the next number from a counter shared by all tests, followed by the
    // given values; returns the number.
    qint64 addTask(const FieldValues &values);
    // A monthly task on Saturday 12 December 2026, excepting weekends with "Next Day".
    qint64 addRentTask(const FieldValues &more);
    // Opens the stored task in the form, types a new description and presses OK.
    void changeDescription(qint64 id, const QString &description);

    std::unique_ptr<DataFolder> m_data;
    std::unique_ptr<RecordContext> m_ctx;
    // Keep Schedule, Scripting and Holidays in use by the context through the test; released
    // before the context in cleanup.
    std::unique_ptr<TableUse> m_tables[3];
    ManualClock m_clock{QDateTime(QDate(2026, 12, 10), QTime(9, 30))};
    RecordingSoundPlayer m_sound;
    // Owned here so cleanup destroys the form before the context it refers to.
    std::unique_ptr<ScheduleForm> m_form;
};

void TestUpdateSchedule::init()
{
    m_data = std::make_unique<DataFolder>();
    m_ctx = std::make_unique<RecordContext>(m_data->store());
    m_tables[0] = std::make_unique<TableUse>(*m_ctx, TableId::Schedule);
    m_tables[1] = std::make_unique<TableUse>(*m_ctx, TableId::Scripting);
    m_tables[2] = std::make_unique<TableUse>(*m_ctx, TableId::Holidays);
    // A browsed day published by one test, as aNewTaskStartsOnTheBrowsedDay does with 24 December,
    // would otherwise carry into the next; publishing 0 before each test prevents that.
    schedule_ui::publishBrowsedDay(0);
}

void TestUpdateSchedule::cleanup()
{
    // Released in reverse of creation: the form holds the context, the tables were opened through
    // it, and the context uses the folder's store.
    m_form.reset();
    for (auto &t : m_tables)
        t.reset();
    m_ctx.reset();
    m_data.reset();
}

std::unique_ptr<ScheduleForm> TestUpdateSchedule::openForm(Request request)
{
    // The form reads the request and the schedule record from the context when it starts.
    m_ctx->request = request;
    auto form = std::make_unique<ScheduleForm>(*m_ctx, schedule_ui::TaskServices{m_clock, m_sound},
                                               nullptr);
    // start returns false when no window is to be shown, as for a delete; the caller then gets
    // null.
    if (!form->start())
        return nullptr;
    // Shown but not activated; tests that check the focus activate the form and wait themselves.
    form->show();
    return form;
}

qint64 TestUpdateSchedule::addRentTask(const FieldValues &more)
{
    FieldValues values{{SCH::Description, "Pay the rent"},
                       {SCH::TaskType, "Display Message"},
                       {SCH::ScheduleType, "Monthly"},
                       {SCH::Date, day(2026, 12, 12)},
                       {SCH::Time, at(8, 0)},
                       {SCH::ExceptWeekends, 1},
                       {SCH::ShiftType, "Next Day"}};
    // The extra values follow the defaults in the list handed to addTask.
    values.insert(values.end(), more.begin(), more.end());
    return addTask(values);
}

void TestUpdateSchedule::changeDescription(qint64 id, const QString &description)
{
    // Loads the stored row so the Change request edits it.
    m_ctx->record(TableId::Schedule) = storedTask(*m_ctx, id);
    m_form = openForm(Request::Change);
    QVERIFY(m_form);
    type(SCH::Description, description);
    m_form->accept();
}

void TestUpdateSchedule::type(int field, const QString &text)
{
    auto *line = qobject_cast<QLineEdit *>(editor(field)->widget());
    QVERIFY(line);
    // No focus is set: the line is cleared and the text sent key by key.
    line->clear();
    QTest::keyClicks(line, text);
    // Key clicks alone do not end the edit; emitting editingFinished runs the form's checks on
    // leaving the field, such as the date warning and the advance-warning refusal tested below.
    emit line->editingFinished();
}

void TestUpdateSchedule::choose(int field, const QString &choice)
{
    for (auto *option : editor(field)->widget()->findChildren<QRadioButton *>()) {
        if (option->text() == choice) {
            option->click();
            return;
        }
    }
    QFAIL(qPrintable("no option " + choice));
}

qint64 TestUpdateSchedule::addTask(const FieldValues &values)
{
    // Static, so numbers keep rising across tests: the first task is 101, and no two tasks added
    // here in one run share a number even though each test has a new folder.
    static qint64 id = 100;
    FieldValues all{{SCH::ID, ++id}};
    all.insert(all.end(), values.begin(), values.end());
    // The lambda gives QVERIFY a void function to return from, since addTask returns a value.
    [&] { QVERIFY(addRow(*m_ctx, TableId::Schedule, all).ok()); }();
    return id;
}

void TestUpdateSchedule::aNewTaskStartsOnTheBrowsedDay()
{
    // A new task must start on this browsed day, 24 December, rather than on the clock's 10
    // December.
    schedule_ui::publishBrowsedDay(day(2026, 12, 24));
    // A cleared record makes the form start a new task rather than a copy.
    m_ctx->record(TableId::Schedule).clear();
    m_form = openForm(Request::Insert);
    QVERIFY(m_form);
    QCOMPARE(m_form->windowTitle(), QString("Adding a Schedule Task"));
    type(SCH::Description, "Wrap the presents");
    // A new task's type is Both, which needs a command before OK is taken.
    type(SCH::Command, "N/A");
    m_form->accept();
    QCOMPARE(m_ctx->response, Response::Completed);

    const Record t = storedTask(*m_ctx, m_ctx->record(TableId::Schedule).number(SCH::ID));
    QCOMPARE(t.text(SCH::Description), QString("Wrap the presents"));
    // Date from the browsed day, time 9:30 from the clock; the other defaults are every weekday
    // and EveryLast ticked, Warn on, type Both and Every 1 hour(s).
    QCOMPARE(t.number(SCH::Date), day(2026, 12, 24));
    QCOMPARE(t.number(SCH::Time), at(9, 30));
    QCOMPARE(t.text(SCH::ScheduleType), QString("Day of Week"));
    for (int f : {SCH::Sunday, SCH::Monday, SCH::Tuesday, SCH::Wednesday, SCH::Thursday,
                  SCH::Friday, SCH::Saturday, SCH::EveryLast, SCH::Warn})
        QCOMPARE(t.number(f), 1);
    QCOMPARE(t.text(SCH::TaskType), QString("Both"));
    QCOMPARE(t.number(SCH::Every), 1);
    QCOMPARE(t.text(SCH::EveryType), QString("hour(s)"));
}

void TestUpdateSchedule::noneHidesTheTimeAndEndsTheDay()
{
    m_ctx->record(TableId::Schedule).clear();
    m_form = openForm(Request::Insert);
    QVERIFY(m_form);
    QTabWidget *tabs = m_form->pages().tabs();
    // None hides the time and the Command page but keeps the Message page.
    choose(SCH::TaskType, "None");
    QVERIFY(!editor(SCH::Time)->isShown());
    QVERIFY(!tabs->isTabVisible(schedule_ui::TaskPageCommand));
    QVERIFY(tabs->isTabVisible(schedule_ui::TaskPageMessage));
    choose(SCH::TaskType, "Both");
    QVERIFY(editor(SCH::Time)->isShown());
    // Switching back shows the time field holding NoTime as the form formats it, not the clock's
    // 9:30.
    QCOMPARE(qobject_cast<QLineEdit *>(editor(SCH::Time)->widget())->text(),
             pictures::formatTime(schedule_ui::TaskRules::NoTime));
    choose(SCH::TaskType, "Run Program");
    QVERIFY(!tabs->isTabVisible(schedule_ui::TaskPageMessage));
    QVERIFY(tabs->isTabVisible(schedule_ui::TaskPageCommand));
    choose(SCH::TaskType, "None");
    // OK with None stores NoTime as the task's time.
    m_form->accept();
    const Record t = storedTask(*m_ctx, m_ctx->record(TableId::Schedule).number(SCH::ID));
    QCOMPARE(t.number(SCH::Time), schedule_ui::TaskRules::NoTime);
    QCOMPARE(t.text(SCH::TaskType), QString("None"));
}

void TestUpdateSchedule::aCopyStartsCleanWithTheSameScript()
{
    // A Run Program task with Disabled, COMPLETED and AdvanceWarned set and two script lines, to
    // be copied.
    const qint64 original = addTask({{SCH::Description, "Backup"},
                                     {SCH::TaskType, "Run Program"},
                                     {SCH::ScheduleType, "Monthly"},
                                     {SCH::Date, day(2027, 1, 5)},
                                     {SCH::Time, at(22, 0)},
                                     {SCH::Disabled, 1},
                                     {SCH::COMPLETED, 1},
                                     {SCH::AdvanceWarned, 1}});
    for (int seq : {1, 2})
        QVERIFY(addRow(*m_ctx, TableId::Scripting,
                       {{SCR::ID, original}, {SCR::Sequence, seq}, {SCR::ACTION, "Wait"}})
                    .ok());
    m_ctx->record(TableId::Schedule) = storedTask(*m_ctx, original);
    // Insert with a stored task in the record opens a copy: it gets a new number and its own copy
    // of both script lines as soon as the form opens.
    m_form = openForm(Request::Insert);
    QVERIFY(m_form);
    const qint64 copy = m_ctx->record(TableId::Schedule).number(SCH::ID);
    QVERIFY(copy != original);
    QCOMPARE(scriptOf(*m_ctx, copy).size(), 2);
    // The copy starts enabled.
    QVERIFY(!qobject_cast<QCheckBox *>(editor(SCH::Disabled)->widget())->isChecked());
    m_form->accept();
    const Record t = storedTask(*m_ctx, copy);
    QCOMPARE(t.text(SCH::Description), QString("Backup"));
    QCOMPARE(t.number(SCH::Time), at(22, 0));
    // The three flags are cleared on the copy while description and time carry over; the original
    // keeps its flag and its two lines.
    for (int f : {SCH::Disabled, SCH::COMPLETED, SCH::AdvanceWarned})
        QCOMPARE(t.number(f), 0);
    QCOMPARE(storedTask(*m_ctx, original).number(SCH::Disabled), 1);
    QCOMPARE(scriptOf(*m_ctx, original).size(), 2);
}

void TestUpdateSchedule::cancellingACopyLeavesNothing()
{
    const qint64 original = addTask(
        {{SCH::Description, "Backup"}, {SCH::TaskType, "Both"}, {SCH::ScheduleType, "Once"}});
    QVERIFY(addRow(*m_ctx, TableId::Scripting,
                   {{SCR::ID, original}, {SCR::Sequence, 1}, {SCR::ACTION, "Wait"}})
                .ok());
    m_ctx->record(TableId::Schedule) = storedTask(*m_ctx, original);
    m_form = openForm(Request::Insert);
    QVERIFY(m_form);
    const qint64 copy = m_ctx->record(TableId::Schedule).number(SCH::ID);
    QCOMPARE(scriptOf(*m_ctx, copy).size(), 1);
    // Rejecting removes the copy's row and the script line copied for it, leaving the original's
    // line.
    m_form->reject();
    QCOMPARE(m_ctx->response, Response::Cancelled);
    QCOMPARE(storedTask(*m_ctx, copy).number(SCH::ID), 0);
    QVERIFY(scriptOf(*m_ctx, copy).isEmpty());
    QCOMPARE(scriptOf(*m_ctx, original).size(), 1);
}

void TestUpdateSchedule::theWarningPresetSetsTheAdvanceWarning()
{
    // Written before the form opens so the new task uses the warning preset; with it, a task on 17
    // December at 4:15PM is expected to warn on 16 December at that same time.
    m_data->writeFile("TL97.INI", "[Warning]\r\nActive=1\r\nDate=1\r\nTime=0\r\n");
    m_ctx->record(TableId::Schedule).clear();
    m_form = openForm(Request::Insert);
    QVERIFY(m_form);
    type(SCH::Time, "4:15PM");
    // Dates are typed in the format the settings give, as the user sees them.
    type(SCH::Date, pictures::formatDate(day(2026, 12, 17), settings().dateFormat));
    type(SCH::Command, "N/A");
    m_form->accept();
    const Record t = storedTask(*m_ctx, m_ctx->record(TableId::Schedule).number(SCH::ID));
    QCOMPARE(t.number(SCH::Date), day(2026, 12, 17));
    QCOMPARE(t.number(SCH::AdvanceWarnDate), day(2026, 12, 16));
    QCOMPARE(t.number(SCH::AdvanceWarnTime), at(16, 15));
}

void TestUpdateSchedule::anAdvanceWarningAfterTheTaskIsRefused_data()
{
    // Rows place the warning against a task on 17 December at 4:15PM: a later time on that day or
    // any later day is refused, while the same moment or earlier, even a later hour on the day
    // before, is allowed.
    QTest::addColumn<qint64>("warnDate");
    QTest::addColumn<QString>("warnTime");
    QTest::addColumn<bool>("refused");
    QTest::newRow("same day, later") << day(2026, 12, 17) << "4:16PM" << true;
    QTest::newRow("same day, same time") << day(2026, 12, 17) << "4:15PM" << false;
    QTest::newRow("same day, earlier") << day(2026, 12, 17) << "3:00PM" << false;
    QTest::newRow("the day after") << day(2026, 12, 18) << "8:00AM" << true;
    QTest::newRow("the day before, later") << day(2026, 12, 16) << "11:00PM" << false;
}

void TestUpdateSchedule::anAdvanceWarningAfterTheTaskIsRefused()
{
    QFETCH(qint64, warnDate);
    QFETCH(QString, warnTime);
    QFETCH(bool, refused);
    const qint64 id = addTask({{SCH::Description, "Dentist"},
                               {SCH::TaskType, "Display Message"},
                               {SCH::ScheduleType, "Once"},
                               {SCH::Date, day(2026, 12, 17)},
                               {SCH::Time, at(16, 15)}});
    m_ctx->record(TableId::Schedule) = storedTask(*m_ctx, id);
    m_form = openForm(Request::Change);
    QVERIFY(m_form);
    type(SCH::AdvanceWarnTime, warnTime);
    type(SCH::AdvanceWarnDate, pictures::formatDate(warnDate, settings().dateFormat));
    // told is true only when the last message shown is the refusal; it is looked for after both
    // fields have been typed and left.
    const bool told = !m_data->messages().shown().empty() &&
                      m_data->messages().shown().back().text ==
                          "Advanced Warning cannot be after scheduled task.";
    QCOMPARE(told, refused);
    m_data->messages().clear();
    m_form->accept();
    QCOMPARE(m_ctx->response, Response::Completed);
    const Record t = storedTask(*m_ctx, id);
    // A refused warning is cleared, leaving its date and time 0; an allowed one is stored as
    // typed.
    QCOMPARE(t.number(SCH::AdvanceWarnDate), refused ? 0 : warnDate);
    QCOMPARE(t.number(SCH::AdvanceWarnTime) == 0, refused);
}

void TestUpdateSchedule::okWithoutChangesWritesNothing()
{
    // Seconds the time field does not show must survive the form untouched.
    const qint64 id = addTask({{SCH::Description, "Stand up"},
                               {SCH::TaskType, "Display Message"},
                               {SCH::ScheduleType, "Custom"},
                               {SCH::Every, 2},
                               {SCH::EveryType, "hour(s)"},
                               {SCH::Date, day(2026, 12, 10)},
                               {SCH::Time, at(10, 0) + 4250},
                               {SCH::Message, "Walk around"}});
    // The loaded record's revision is kept to show that OK without edits leaves the stored row
    // untouched.
    m_ctx->record(TableId::Schedule) = storedTask(*m_ctx, id);
    const qint64 revision = m_ctx->record(TableId::Schedule).revision();
    m_form = openForm(Request::Change);
    QVERIFY(m_form);
    QCOMPARE(m_form->windowTitle(), QString("Changing a Schedule Task"));
    m_form->accept();
    QCOMPARE(m_ctx->response, Response::Completed);
    const Record t = storedTask(*m_ctx, id);
    // Same revision and the extra time intact: nothing was written, and no message was shown.
    QCOMPARE(t.revision(), revision);
    QCOMPARE(t.number(SCH::Time), at(10, 0) + 4250);
    QVERIFY(m_data->messages().shown().empty());
}

void TestUpdateSchedule::theScheduleTypeShowsItsControls_data()
{
    // Each row says whether the ordinal boxes (1st, last, month end), the weekday boxes, the Every
    // fields and the exception button are visible for that schedule type.
    QTest::addColumn<QString>("type");
    QTest::addColumn<bool>("ordinals");
    QTest::addColumn<bool>("weekdays");
    QTest::addColumn<bool>("every");
    QTest::addColumn<bool>("except");
    QTest::newRow("Once") << "Once" << false << false << false << false;
    QTest::newRow("Day of Week") << "Day of Week" << false << true << false << false;
    QTest::newRow("Day of Month") << "Day of Month" << true << true << false << true;
    QTest::newRow("Monthly") << "Monthly" << false << false << false << true;
    QTest::newRow("Yearly") << "Yearly" << false << false << false << true;
    QTest::newRow("Custom") << "Custom" << false << false << true << true;
}

void TestUpdateSchedule::theScheduleTypeShowsItsControls()
{
    QFETCH(QString, type);
    QFETCH(bool, ordinals);
    QFETCH(bool, weekdays);
    QFETCH(bool, every);
    QFETCH(bool, except);
    m_ctx->record(TableId::Schedule).clear();
    m_form = openForm(Request::Insert);
    QVERIFY(m_form);
    // The When page is brought forward first, since widgets on a hidden tab report isVisible false
    // whatever the type.
    m_form->pages().tabs()->setCurrentIndex(schedule_ui::TaskPageWhen);
    choose(SCH::ScheduleType, type);
    for (int f : {SCH::Every1st, SCH::EveryLast, SCH::LastDayofMonth})
        QCOMPARE(editor(f)->widget()->isVisible(), ordinals);
    // Only Sunday and Saturday are checked among the weekday boxes.
    for (int f : {SCH::Sunday, SCH::Saturday})
        QCOMPARE(editor(f)->widget()->isVisible(), weekdays);
    for (int f : {SCH::Every, SCH::EveryType})
        QCOMPARE(editor(f)->widget()->isVisible(), every);
    QCOMPARE(m_form->pages().button(schedule_ui::taskbutton::Except)->isVisible(), except);
}

void TestUpdateSchedule::monthEndDisablesTheOrdinalsAndDays()
{
    m_ctx->record(TableId::Schedule).clear();
    m_form = openForm(Request::Insert);
    QVERIFY(m_form);
    choose(SCH::ScheduleType, "Day of Month");
    auto *monthEnd = qobject_cast<QCheckBox *>(editor(SCH::LastDayofMonth)->widget());
    // Ticking month end disables the ordinal and weekday boxes but not itself; unticking enables
    // them again.
    monthEnd->click();
    for (int f : {SCH::Every1st, SCH::EveryLast, SCH::Monday})
        QVERIFY(!editor(f)->widget()->isEnabled());
    QVERIFY(monthEnd->isEnabled());
    monthEnd->click();
    for (int f : {SCH::Every1st, SCH::EveryLast, SCH::Monday})
        QVERIFY(editor(f)->widget()->isEnabled());
}

void TestUpdateSchedule::aDateOffTheScheduleIsReportedAndKept()
{
    m_ctx->record(TableId::Schedule).clear();
    m_form = openForm(Request::Insert);
    QVERIFY(m_form);
    choose(SCH::ScheduleType, "Day of Week");
    // Unticks every weekday but Monday, clicking each because new tasks start with all days
    // ticked.
    for (int f :
         {SCH::Sunday, SCH::Tuesday, SCH::Wednesday, SCH::Thursday, SCH::Friday, SCH::Saturday})
        qobject_cast<QCheckBox *>(editor(f)->widget())->click();
    // 16 December 2026 is a Wednesday; only Mondays are left.
    type(SCH::Date, pictures::formatDate(day(2026, 12, 16), settings().dateFormat));
    // Leaving the date shows exactly one warning, yet the date is kept and saved on OK.
    QCOMPARE(m_data->messages().shown().size(), std::size_t(1));
    QCOMPARE(m_data->messages().shown().front().caption, QString("Warning"));
    QCOMPARE(m_data->messages().shown().front().text,
             QString("Date given does not match schedule type."));
    type(SCH::Description, "Weekly report");
    type(SCH::Command, "N/A");
    m_form->accept();
    QCOMPARE(storedTask(*m_ctx, m_ctx->record(TableId::Schedule).number(SCH::ID)).number(SCH::Date),
             day(2026, 12, 16));
}

void TestUpdateSchedule::theExceptionRuleAndTheUsersEditsBothReachTheStore()
{
    // A monthly task on the 12th, which in December 2026 is a Saturday: with weekends
    // excepted and "Next Day", the occurrence goes to a copy on Monday the 14th.
    const qint64 id = addRentTask({});
    changeDescription(id, "Pay the rent now");
    QCOMPARE(m_ctx->response, Response::Completed);
    // numbers() lists the numbered messages shown; none may appear while saving.
    QVERIFY2(m_data->messages().numbers().isEmpty(), "no station changed the task");
    QVERIFY(!m_form->isVisible());

    const Record t = storedTask(*m_ctx, id);
    QCOMPARE(t.text(SCH::Description), QString("Pay the rent now"));
    // The original is marked to skip its next run, and ExceptionLink points at the shifted
    // one-time copy on Monday the 14th, which carries the new description.
    QCOMPARE(t.number(SCH::SkipNextTime), 1);
    const qint64 link = t.number(SCH::ExceptionLink);
    QVERIFY(link != 0);
    const Record shifted = storedTask(*m_ctx, link);
    QCOMPARE(shifted.number(SCH::Date), day(2026, 12, 14));
    QCOMPARE(shifted.text(SCH::ScheduleType), QString("Once"));
    QCOMPARE(shifted.text(SCH::Description), QString("Pay the rent now"));

    // Saving it again replaces the earlier shifted copy instead of adding another.
    changeDescription(id, "Pay the rent today");
    QVERIFY(m_data->messages().numbers().isEmpty());
    const qint64 newLink = storedTask(*m_ctx, id).number(SCH::ExceptionLink);
    // A fresh link: the old copy's number no longer reads back (ID 0), and the new copy, with the
    // latest description, has no skip flag.
    QVERIFY(newLink != 0 && newLink != link);
    QCOMPARE(storedTask(*m_ctx, link).number(SCH::ID), 0);
    QCOMPARE(storedTask(*m_ctx, newLink).text(SCH::Description), QString("Pay the rent today"));
    QCOMPARE(storedTask(*m_ctx, newLink).number(SCH::SkipNextTime), 0);
}

void TestUpdateSchedule::aStaleLinkNeverDeletesAnotherTask()
{
    // The task's shifted copy ran and is gone; its number now belongs to the user's own task.
    const qint64 other = addTask({{SCH::Description, "Dentist"},
                                  {SCH::TaskType, "Display Message"},
                                  {SCH::ScheduleType, "Once"},
                                  {SCH::Date, day(2026, 12, 15)},
                                  {SCH::Time, at(8, 0)}});
    // The rent task starts linked to the dentist task, whose date, 15 December, and description
    // differ from a shifted rent copy.
    const qint64 id = addRentTask({{SCH::ExceptionLink, other}});
    changeDescription(id, "Pay the rent now");
    QCOMPARE(m_ctx->response, Response::Completed);
    // Saving must leave the dentist task intact and link a newly made copy on the 14th instead.
    QCOMPARE(storedTask(*m_ctx, other).text(SCH::Description), QString("Dentist"));
    const qint64 link = storedTask(*m_ctx, id).number(SCH::ExceptionLink);
    QVERIFY(link != 0 && link != other);
    QCOMPARE(storedTask(*m_ctx, link).number(SCH::Date), day(2026, 12, 14));
}

void TestUpdateSchedule::deletingNeedsNoWindow()
{
    const qint64 id =
        addTask({{SCH::Description, "Old"}, {SCH::TaskType, "Both"}, {SCH::ScheduleType, "Once"}});
    QVERIFY(addRow(*m_ctx, TableId::Scripting,
                   {{SCR::ID, id}, {SCR::Sequence, 1}, {SCR::ACTION, "Wait"}})
                .ok());
    m_ctx->record(TableId::Schedule) = storedTask(*m_ctx, id);
    // The answer is queued for the confirmation the delete asks for; the form then deletes without
    // opening a window.
    m_data->messages().answerNext(Button::Ok);
    QVERIFY(!openForm(Request::Delete));
    // Exactly one numbered message, 32, was shown, and the task and its script line are gone.
    QCOMPARE(m_data->messages().numbers(), QList<int>{32});
    QCOMPARE(m_ctx->response, Response::Completed);
    QCOMPARE(storedTask(*m_ctx, id).number(SCH::ID), 0);
    QVERIFY(scriptOf(*m_ctx, id).isEmpty());
}

void TestUpdateSchedule::aSoundThatCannotPlaySendsTheFocusToBrowse()
{
    // The sound file name has trailing spaces, which Play must drop.
    const qint64 id = addTask({{SCH::Description, "Wake up"},
                               {SCH::TaskType, "Display Message"},
                               {SCH::ScheduleType, "Once"},
                               {SCH::Alarm, 1},
                               {SCH::AlarmFile, "/sounds/bell.wav   "}});
    m_ctx->record(TableId::Schedule) = storedTask(*m_ctx, id);
    m_form = openForm(Request::Change);
    QVERIFY(m_form);
    m_form->activateWindow();
    m_form->activateWindow();
    // The focus check at the end needs the form active.
    QVERIFY(QTest::qWaitForWindowActive(m_form.get()));
    m_form->pages().tabs()->setCurrentIndex(schedule_ui::TaskPageAdvanced);
    // The first Play hands the trimmed path to the sound player.
    m_form->pages().button(schedule_ui::taskbutton::Play)->click();
    QCOMPARE(m_sound.played, QStringList{"/sounds/bell.wav"});
    // Once the player cannot play, Play moves the keyboard to the browse button.
    m_sound.playable = false;
    m_form->pages().button(schedule_ui::taskbutton::Play)->click();
    QCOMPARE(QApplication::focusWidget(),
             m_form->pages().button(schedule_ui::taskbutton::BrowseSound));
}

void TestUpdateSchedule::anUnreadableDateKeepsTheFormOpen()
{
    m_ctx->record(TableId::Schedule).clear();
    m_form = openForm(Request::Insert);
    QVERIFY(m_form);
    m_form->activateWindow();
    m_form->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(m_form.get()));
    auto *line = qobject_cast<QLineEdit *>(editor(SCH::Date)->widget());
    // setText, not type: no editingFinished fires, so the unreadable date is first checked when OK
    // is pressed.
    line->setText("the 40th");
    m_form->accept();
    // OK is refused with an Invalid Entry message, and the keyboard goes back to the date.
    QVERIFY(m_form->isVisible());
    QCOMPARE(m_data->messages().shown().back().caption, QString("Invalid Entry"));
    QCOMPARE(QApplication::focusWidget(), line);
}

void TestUpdateSchedule::aTaskThatRunsAProgramNeedsACommand_data()
{
    QTest::addColumn<QString>("taskType");
    QTest::addColumn<bool>("accepted");
    // Both is the type a new task starts with, so it is refused like Run Program.
    QTest::newRow("both, the new task's type") << "Both" << false;
    QTest::newRow("a program") << "Run Program" << false;
    QTest::newRow("a message") << "Display Message" << true;
}

void TestUpdateSchedule::aTaskThatRunsAProgramNeedsACommand()
{
    QFETCH(QString, taskType);
    QFETCH(bool, accepted);
    m_form = openForm(Request::Insert);
    QVERIFY(m_form);
    choose(SCH::TaskType, taskType);
    type(SCH::Description, "Back up");
    m_form->accept();
    // Accepted forms close; refused ones stay visible.
    QCOMPARE(m_form->isVisible(), !accepted);
    if (accepted) {
        QVERIFY(m_data->messages().shown().empty());
        return;
    }
    // A refusal gives one message, brings the Command page forward and puts the keyboard in the
    // command; once a command is typed, OK closes the form.
    QCOMPARE(m_data->messages().shown().size(), 1u);
    QVERIFY(m_data->messages().shown().front().text.startsWith(
        "Enter the program to start on the Command page"));
    QCOMPARE(m_form->findChild<QTabWidget *>()->currentIndex(), int(schedule_ui::TaskPageCommand));
    QCOMPARE(m_form->focusWidget(), editor(SCH::Command)->widget());
    type(SCH::Command, "N/A");
    m_form->accept();
    QVERIFY(!m_form->isVisible());
    QCOMPARE(m_ctx->response, Response::Completed);
}

void TestUpdateSchedule::enterPressesOkAfterTheFocusPassedAButton()
{
    m_form = openForm(Request::Insert);
    // A command is given so OK is not refused for the new task's type Both.
    type(SCH::Command, "N/A");
    // The focus passes Cancel (as it does on its way between pages): while Cancel has the
    // focus Enter would press it, afterwards OK again.
    QPushButton *cancel = nullptr;
    for (QPushButton *b : m_form->findChildren<QPushButton *>()) {
        if (b->text() == "Cancel")
            cancel = b;
    }
    QVERIFY(cancel);
    // Sending the focus events directly moves Cancel in and out of focus; a dialog's auto-default
    // button becomes the default while it has the focus.
    QFocusEvent in(QEvent::FocusIn, Qt::TabFocusReason);
    QApplication::sendEvent(cancel, &in);
    QVERIFY(cancel->isDefault());
    QFocusEvent out(QEvent::FocusOut, Qt::TabFocusReason);
    QApplication::sendEvent(cancel, &out);
    auto *time = qobject_cast<QLineEdit *>(editor(SCH::Time)->widget());
    time->selectAll();
    QTest::keyClicks(time, "10:00AM");
    // Return in the time line must press OK, the default again once Cancel lost the focus; the
    // close may need an event loop pass, hence QTRY_VERIFY.
    QTest::keyClick(time, Qt::Key_Return);
    QTRY_VERIFY(!m_form->isVisible());
    QCOMPARE(m_ctx->response, Response::Completed);
    // In a fresh folder the form's new task is number 1.
    QCOMPARE(storedTask(*m_ctx, 1).number(SCH::Time), at(10, 0));
}

void TestUpdateSchedule::theFirstArrowKeyMovesTheChosenOption()
{
    // A page comes to the front with the keyboard on its chosen option, not on the first one,
    // so the first arrow key already chooses the next.
    m_form = openForm(Request::Insert);
    m_form->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(m_form.get()));
    // Alt+W brings the When page forward by its mnemonic.
    QTest::keyClick(m_form.get(), Qt::Key_W, Qt::AltModifier);
    QWidget *chosen = QApplication::focusWidget();
    QVERIFY(qobject_cast<QRadioButton *>(chosen));
    QCOMPARE(qobject_cast<QRadioButton *>(chosen)->text(), QString("Day of Week"));
    // Right moves the focus to the next option and checks it at once.
    QTest::keyClick(chosen, Qt::Key_Right);
    QCOMPARE(qobject_cast<QRadioButton *>(QApplication::focusWidget())->text(),
             QString("Day of Month"));
    QVERIFY(qobject_cast<QRadioButton *>(QApplication::focusWidget())->isChecked());
}

void TestUpdateSchedule::aScriptWrittenFromTheFormGoesWithTheTask_data()
{
    // change edits a stored task rather than adding one, kept presses OK rather than Cancel, and
    // lines is the number of script lines stored for the task afterwards.
    QTest::addColumn<bool>("change");
    QTest::addColumn<bool>("kept");
    QTest::addColumn<int>("lines");
    QTest::newRow("the task added") << false << true << 1;
    QTest::newRow("the new task cancelled") << false << false << 0;
    QTest::newRow("the task changed") << true << true << 2;
    // Cancel leaves the script as it was when the form opened.
    QTest::newRow("the change cancelled") << true << false << 1;
}

void TestUpdateSchedule::aScriptWrittenFromTheFormGoesWithTheTask()
{
    QFETCH(bool, change);
    QFETCH(bool, kept);
    QFETCH(int, lines);
    // Created for this test and given to the form as the fifth member of its services.
    const std::unique_ptr<platform::WindowSystem> windows = platform::createWindowSystem();
    if (change) {
        // The stored task runs a program with a command and no weekend exception, and has one
        // script line with the keystrokes "before".
        const qint64 existing = addRentTask(
            {{SCH::TaskType, "Run Program"}, {SCH::Command, "xterm"}, {SCH::ExceptWeekends, 0}});
        QVERIFY(addRow(*m_ctx, TableId::Scripting,
                       {{SCR::ID, existing},
                        {SCR::Sequence, 1},
                        {SCR::ACTION, "Send Keystrokes"},
                        {SCR::KEYSTROKES, "before"}})
                    .ok());
        m_ctx->record(TableId::Schedule) = storedTask(*m_ctx, existing);
    }
    m_ctx->request = change ? Request::Change : Request::Insert;
    m_form = std::make_unique<ScheduleForm>(
        *m_ctx, schedule_ui::TaskServices{m_clock, m_sound, nullptr, nullptr, windows.get()},
        nullptr);
    QVERIFY(m_form->start());
    m_form->show();
    // A command is given so OK is taken whatever the task's type.
    type(SCH::Command, "xterm");
    const qint64 id = m_ctx->record(TableId::Schedule).number(SCH::ID);
    QVERIFY(id > 0);
    // In the script's list: a line added, the list closed.
    onNextModal(this, [this](QWidget *w) {
        auto *list = w->findChild<toolkit::ListWindow *>();
        onNextModal(this, [](QWidget *line) {
            line->findChild<QLineEdit *>("KEYSTROKES")->setText("hello");
            qobject_cast<script_ui::ScriptLineForm *>(line)->accept();
        });
        list->button(toolkit::Action::Insert)->click();
        list->button(toolkit::Action::Close)->click();
    });
    // Returns once the handlers have added a line and closed the list.
    m_form->pages().button(schedule_ui::taskbutton::Scripting)->click();
    const QString count = QStringLiteral("SELECT count(*) FROM Script WHERE ID = %1").arg(id);
    // The line is written at once, before OK or Cancel: one line for a new task, two beside the
    // existing line.
    QCOMPARE(m_data->rawScalar(count).toInt(), change ? 2 : 1);
    // OK keeps the script; Cancel brings it back to how it stood when the form opened, which for a
    // new task means no lines.
    if (kept)
        m_form->accept();
    else
        m_form->reject();
    QCOMPARE(m_data->rawScalar(count).toInt(), lines);
    // A cancelled change also keeps the original line's keystrokes.
    if (change && !kept)
        QCOMPARE(
            m_data->rawScalar(QStringLiteral("SELECT KEYSTROKES FROM Script WHERE ID = %1").arg(id))
                .toString(),
            QString("before"));
}

// Creates the application the widgets need and runs every private slot as a test.
QTEST_MAIN(TestUpdateSchedule)
#include "tst_updateschedule.moc"
