/*
 * Tests the schedule browser: its rows, its view tabs, its buttons and context menu, and the forms
 * and wizards those open. init gives each test fresh settings, a fresh data folder, the Schedule,
 * Scripting and TagFile tables held open, and a clock set to one moment. cleanup tears these down
 * in the reverse order, deleting the window first. Tasks are written straight into the store with
 * addTask before openBrowser reads them. A window the browser raises modally is handled by a
 * callback queued with onNextModal, onForm or onModal before the click that opens it. Run Now is
 * observed through m_ran, which the services' run callback fills.
 */
#include "DataFolder.h"
#include "ManualClock.h"
#include "Modal.h"
#include "Moments.h"
#include "RecordingSoundPlayer.h"
#include "Rows.h"
#include "frame/TaskNotices.h"
#include "platform/WindowSystem.h"
#include "schedule_ui/BrowseSchedule.h"
#include "schedule_ui/Calendar.h"
#include "schedule_ui/Categories.h"
#include "schedule_ui/QuickStart.h"
#include "schedule_ui/SearchSchedule.h"
#include "schedule_ui/SelectedDay.h"
#include "schedule_ui/TaskLook.h"
#include "schedule_ui/TaskWizards.h"
#include "schedule_ui/UpdateSchedule.h"
#include "store/Dates.h"
#include "store/KeyRead.h"
#include "store/OpenTable.h"
#include "store/Pictures.h"
#include "store/RecordIo.h"
#include "store/Settings.h"
#include "store/tables/Schedule.h"
#include "store/tables/Scripting.h"
#include "store/tables/TagFile.h"
#include "toolkit/FieldEditor.h"
#include "toolkit/FormPages.h"
#include "toolkit/KeyListModel.h"
#include "toolkit/ListBox.h"
#include "toolkit/ListWindow.h"

#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QPushButton>
#include <QTabBar>
#include <QTest>

using namespace store;
using schedule_ui::ScheduleBrowser;
using toolkit::ListWindow;

namespace {

// Separators become "-" and disabled entries get " (off)", so a menu's entries and their states
// compare as one string list.
QStringList menuTexts(const QMenu *menu)
{
    QStringList texts;
    for (const QAction *a : menu->actions())
        texts << (a->isSeparator() ? QString("-") : a->text() + (a->isEnabled() ? "" : " (off)"));
    return texts;
}

} // namespace

class TestBrowseSchedule final : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void askedAgainTheOpenBrowserComesForward();
    void rowsShowTheTaskState_data();
    void rowsShowTheTaskState();
    void eachViewListsItsTasks();
    void buttonsFollowTheTabAndTheList();
    void theMenuMirrorsTheButtons();
    void quickStartAddsAOneTimeCopy_data();
    void quickStartAddsAOneTimeCopy();
    void aPickedDayIsWhereNewTasksStart();
    void addingInTheCategoryViewGivesTheCategory();
    void copyStartsFromTheHighlightedTask();
    void theShownDayFollowsMidnight();
    void rescheduleAddsAnEventForTheHighlightedTask();
    void theSelectedViewShowsWhatASearchMarked();
    void runNowTakesTheTaskAsStored();
    void runNowFromTheMenu();
    void scriptingOnlyForTasksThatStartAProgram();
    void theSchedulersNoticeReloads();
    void captionAndFirstViewFollowTheSettings();

private:
    qint64 addTask(qint64 id, const char *description, qint64 date, const FieldValues &more = {});
    void tag(qint64 id, int table = 1);
    ListWindow *openBrowser();
    ScheduleBrowser *browser() const { return m_window->findChild<ScheduleBrowser *>(); }
    QStringList column(int column) const;
    void highlight(const QString &description);
    QPushButton *button(const char *text) const { return m_window->button(text); }
    // Acts on the task form once it is the window in front (after any progress window).
    void onForm(std::function<void(schedule_ui::ScheduleForm *)> act)
    {
        // If the window in front is not the task form (for example a progress window), the
        // callback queues itself again, so act runs only on the form.
        onNextModal(this, [this, act](QWidget *w) {
            if (auto *form = qobject_cast<schedule_ui::ScheduleForm *>(w))
                act(form);
            else
                onForm(act);
        });
    }

    // Acts on the next window of this kind once it is the one in front.
    template <typename Window> void onModal(std::function<void(Window *)> act)
    {
        // Same re-queuing as onForm, for any window type.
        onNextModal(this, [this, act](QWidget *w) {
            if (auto *window = qobject_cast<Window *>(w))
                act(window);
            else
                onModal(act);
        });
    }

    // Each of these is rebuilt by init and released by cleanup, so no test sees another's data.
    std::unique_ptr<DataFolder> m_data;
    std::unique_ptr<RecordContext> m_ctx;
    // Three slots, one per table opened in init; they hold the tables open while the test runs.
    std::unique_ptr<TableUse> m_tables[3];
    // Built with an empty date-time; init sets the moment each test starts from.
    ManualClock m_clock{QDateTime()};
    RecordingSoundPlayer m_sound;
    // The browser is handed these notices; tests call tell and tellToday on them to act as the
    // scheduler would.
    frame::TaskNotices m_notices;
    std::vector<Record> m_ran;
    // A QPointer becomes null when the window is deleted, so cleanup's delete is harmless after a
    // test has already deleted it.
    QPointer<ListWindow> m_window;
};

void TestBrowseSchedule::init()
{
    settings() = Settings();
    // Publishing 0 clears any browsed day a previous test left behind.
    schedule_ui::publishBrowsedDay(0);
    m_data = std::make_unique<DataFolder>();
    m_ctx = std::make_unique<RecordContext>(m_data->store());
    const TableId tables[] = {TableId::Schedule, TableId::Scripting, TableId::TagFile};
    for (std::size_t i = 0; i < std::size(tables); ++i)
        m_tables[i] = std::make_unique<TableUse>(*m_ctx, tables[i]);
    m_ran.clear();
    // Each test starts at this moment unless it sets the clock itself.
    m_clock.set(QDateTime(QDate(2026, 12, 10), QTime(9, 30)));
}

void TestBrowseSchedule::cleanup()
{
    // The window is deleted before the tables, the context and the folder, which hold the store it
    // was opened on.
    delete m_window;
    for (auto &t : m_tables)
        t.reset();
    m_ctx.reset();
    m_data.reset();
}

qint64 TestBrowseSchedule::addTask(qint64 id, const char *description, qint64 date,
                                   const FieldValues &more)
{
    // Later entries from more are appended after these defaults; the tests pass new ScheduleType,
    // TaskType and Time values this way, and their expected orders and types show the later value
    // stands.
    FieldValues values{{SCH::ID, id},
                       {SCH::Description, description},
                       {SCH::TaskType, "Display Message"},
                       {SCH::ScheduleType, "Once"},
                       {SCH::Date, date},
                       {SCH::Time, at(10, 0)}};
    values.insert(values.end(), more.begin(), more.end());
    Record task = makeRecord(TableId::Schedule, values);
    const bool added = addRecord(*m_ctx->connection(TableId::Schedule), &task).ok();
    // The record's position is returned so tag can point at it; 0 means the add failed.
    return added ? task.position() : 0;
}

void TestBrowseSchedule::tag(qint64 position, int table)
{
    // A tag row is stored for the given table number and record position; table 1 is the default,
    // and eachViewListsItsTasks passes 2 to tag another table's record at a task's position.
    QVERIFY(addRow(*m_ctx, TableId::TagFile,
                   {{TF_::USR, 0}, {TF_::TBL, table}, {TF_::PTR, position}, {TF_::VAL, "x"}})
                .ok());
}

ListWindow *TestBrowseSchedule::openBrowser()
{
    // The run callback only copies the task into m_ran, so Run Now can be checked without starting
    // anything.
    const schedule_ui::TaskServices services{
        m_clock, m_sound, [this](const Record &task) { m_ran.push_back(task); }, &m_notices};
    // No area is given, so the window is owned through m_window and deleted in cleanup.
    m_window = ScheduleBrowser::open(m_data->store(), services);
    return m_window;
}

QStringList TestBrowseSchedule::column(int c) const
{
    QStringList shown;
    const toolkit::KeyListModel *model = m_window->list()->model();
    // Reads the display text of one column for every row, top to bottom.
    for (int row = 0; row < model->rowCount(); ++row)
        shown << model->index(row, c).data().toString();
    return shown;
}

void TestBrowseSchedule::highlight(const QString &description)
{
    // Column 4 holds the description; QVERIFY returns from this helper, not the test, when the
    // task is missing.
    const int row = int(column(4).indexOf(description));
    QVERIFY(row >= 0);
    m_window->list()->highlight(row);
}

void TestBrowseSchedule::askedAgainTheOpenBrowserComesForward()
{
    QMdiArea area;
    area.show();
    const schedule_ui::TaskServices services{m_clock, m_sound, nullptr, &m_notices};
    // Opening the browser again while another subwindow is active must bring back the first one
    // rather than add a third.
    ListWindow *first = ScheduleBrowser::open(m_data->store(), services, &area);
    ListWindow *other =
        toolkit::showInArea(schedule_ui::BrowseCategories(services), m_data->store(), &area);
    QCOMPARE(area.activeSubWindow()->widget(), other);
    QCOMPARE(ScheduleBrowser::open(m_data->store(), services, &area), first);
    QCOMPARE(area.subWindowList().size(), 2);
    QCOMPARE(area.activeSubWindow()->widget(), first);
}

void TestBrowseSchedule::rowsShowTheTaskState_data()
{
    QTest::addColumn<FieldValues>("flags");
    QTest::addColumn<int>("state");
    QTest::addColumn<QColor>("colour");
    // A task with no flags expects an invalid QColor, meaning the model sets no foreground for it.
    const QColor gray(128, 128, 128);
    using schedule_ui::TaskState;
    QTest::newRow("history copy") << FieldValues{{SCH::COMPLETED, 1}, {SCH::Disabled, 1}}
                                  << int(TaskState::Done) << gray;
    QTest::newRow("skip next time")
        << FieldValues{{SCH::SkipNextTime, 1}} << int(TaskState::SkipNext) << QColor(Qt::blue);
    QTest::newRow("disabled") << FieldValues{{SCH::Disabled, 1}} << int(TaskState::Disabled)
                              << gray;
    QTest::newRow("waiting") << FieldValues{} << int(TaskState::Scheduled) << QColor();
}

void TestBrowseSchedule::rowsShowTheTaskState()
{
    QFETCH(FieldValues, flags);
    QFETCH(int, state);
    QFETCH(QColor, colour);
    addTask(1, "Task", day(2026, 12, 10), flags);
    openBrowser();
    const toolkit::KeyListModel *model = m_window->list()->model();
    QCOMPARE(model->rowCount(), 1);
    QCOMPARE(model->index(0, 0).data(Qt::ToolTipRole).toString(),
             schedule_ui::stateText(schedule_ui::TaskState(state)));
    QVERIFY(!model->index(0, 0).data(Qt::DecorationRole).value<QIcon>().isNull());
    QCOMPARE(model->index(0, 1).data(Qt::ForegroundRole).value<QColor>(), colour);
    // Only the date is coloured.
    QVERIFY(!model->index(0, 4).data(Qt::ForegroundRole).isValid());
}

void TestBrowseSchedule::eachViewListsItsTasks()
{
    // The day view shows only the clock's day, ordered by time, so Plants at 8:00 comes before
    // Report at 10:00. The category view matches "home" and "HOME" against "Home". The marked view
    // counts table 1 tags only, so Gym is left out.
    const qint64 marked1 = addTask(1, "Dentist", day(2026, 12, 14), {{SCH::Category, "home"}});
    addTask(2, "Report", day(2026, 12, 10), {{SCH::Category, "Work"}});
    addTask(3, "Plants", day(2026, 12, 10), {{SCH::Category, "HOME"}, {SCH::Time, at(8, 0)}});
    const qint64 marked2 = addTask(4, "Taxes", day(2026, 12, 11));
    // A mark of another table's record at the same position is not a task's.
    const qint64 unmarked = addTask(5, "Gym", day(2026, 12, 9));
    tag(marked1);
    tag(marked2);
    tag(unmarked, 2);
    openBrowser();
    QCOMPARE(m_window->currentTab(), int(ScheduleBrowser::DayView));
    QCOMPARE(column(4), (QStringList{"Plants", "Report"}));

    m_window->selectTab(ScheduleBrowser::AllByDate);
    QCOMPARE(column(4), (QStringList{"Gym", "Plants", "Report", "Taxes", "Dentist"}));

    browser()->setCategory("Home");
    m_window->selectTab(ScheduleBrowser::ByCategory);
    QCOMPARE(column(4), (QStringList{"Dentist", "Plants"}));

    m_window->selectTab(ScheduleBrowser::Marked);
    QCOMPARE(column(4), (QStringList{"Taxes", "Dentist"}));
}

void TestBrowseSchedule::buttonsFollowTheTabAndTheList()
{
    // Pick Day shows on the day view and Pick Category on the category view; with no tasks listed,
    // every button that needs a highlighted task is off.
    openBrowser();
    m_window->show();
    QVERIFY(button("&Pick Day")->isVisible());
    QVERIFY(!button("&Pick Category")->isVisible());
    for (const char *needsTask : {"Cop&y", "&Edit", "&Delete", "&Reschedule", "Run &Now"})
        QVERIFY2(!button(needsTask)->isEnabled(), needsTask);
    QVERIFY(button("&Add")->isEnabled());
    m_window->selectTab(ScheduleBrowser::ByCategory);
    QVERIFY(!button("&Pick Day")->isVisible());
    QVERIFY(button("&Pick Category")->isVisible());
    QCOMPARE(button("Run &Now")->toolTip(), QString("Run the highlighted task"));
}

void TestBrowseSchedule::theMenuMirrorsTheButtons()
{
    addTask(1, "Report", day(2026, 12, 10));
    openBrowser();
    m_window->show();
    QStringList shown;
    QStringList quickStarts;
    // The callback copies the menu's entries and those of its one submenu, then closes the menu,
    // so emitting the signal returns.
    onNextModal(this, [&](QWidget *w) {
        auto *menu = qobject_cast<QMenu *>(w);
        shown = menuTexts(menu);
        for (QAction *a : menu->actions()) {
            if (a->menu())
                quickStarts = menuTexts(a->menu());
        }
        menu->close();
    });
    emit m_window->list()->view()->customContextMenuRequested(QPoint(5, 5));
    QCOMPARE(shown, (QStringList{"&Add", "&Edit", "&Delete", "-", "Cop&y", "-", "&Reschedule",
                                 "Run &Now", "Quick Start"}));
    QCOMPARE(quickStarts, (QStringList{"Start Now", "-", "5 minutes", "10 minutes", "30 minutes",
                                       "1 hour", "2 hours", "3 hours", "-", "Cancel"}));

    // The marked view is empty here, so only Add stays on.
    m_window->selectTab(ScheduleBrowser::Marked);
    onNextModal(this, [&](QWidget *w) {
        shown = menuTexts(qobject_cast<QMenu *>(w));
        w->close();
    });
    emit m_window->list()->view()->customContextMenuRequested(QPoint(5, 5));
    QCOMPARE(shown, (QStringList{"&Add", "&Edit (off)", "&Delete (off)", "-", "Cop&y (off)", "-",
                                 "&Reschedule (off)", "Run &Now (off)", "Quick Start (off)"}));
}

void TestBrowseSchedule::quickStartAddsAOneTimeCopy_data()
{
    QTest::addColumn<QTime>("now");
    QTest::addColumn<QString>("choice");
    QTest::addColumn<qint64>("date");
    QTest::addColumn<qint64>("time");
    // At 23:58, five minutes passes midnight, so the copy's date moves to the next day and its
    // time to 0:03.
    QTest::newRow("5 minutes before midnight runs into the next day")
        << QTime(23, 58) << "5 minutes" << day(2026, 12, 11) << at(0, 3, 1);
    QTest::newRow("start now") << QTime(9, 30) << "Start Now" << day(2026, 12, 10)
                               << at(9, 30, 1) + 1;
    QTest::newRow("3 hours") << QTime(9, 30) << "3 hours" << day(2026, 12, 10) << at(12, 30, 1);
}

void TestBrowseSchedule::quickStartAddsAOneTimeCopy()
{
    QFETCH(QTime, now);
    QFETCH(QString, choice);
    QFETCH(qint64, date);
    QFETCH(qint64, time);
    m_clock.set(QDateTime(QDate(2026, 12, 10), now));
    // The source task carries an advance warning, the disabled and skip flags, a message and two
    // script lines; the copy must take the next ID, 8, become Once with those flags cleared, and
    // keep the description and message.
    addTask(7, "Backup", day(2026, 12, 1),
            {{SCH::ScheduleType, "Day of Week"},
             {SCH::Monday, 1},
             {SCH::AdvanceWarnDate, day(2026, 11, 30)},
             {SCH::AdvanceWarnTime, at(9, 0)},
             {SCH::Disabled, 1},
             {SCH::SkipNextTime, 1},
             {SCH::Message, "Back up the files"}});
    for (qint64 sequence : {1, 2})
        QVERIFY(addRow(*m_ctx, TableId::Scripting,
                       {{SCR::ID, 7}, {SCR::Sequence, sequence}, {SCR::ACTION, "Wait"}})
                    .ok());
    openBrowser();
    m_window->selectTab(ScheduleBrowser::AllByDate);
    highlight("Backup");
    qint64 delay = -1;
    for (const schedule_ui::QuickStartChoice &c : schedule_ui::quickStartChoices()) {
        // Some choices carry no text, so the text is checked before comparing; delay stays -1 if
        // no choice matches.
        if (c.text && choice == c.text)
            delay = c.delay;
    }
    browser()->quickStart(delay);

    Record copy(SCH::table());
    QVERIFY(KeyRead(SCH::table(), SCH::KEYID)
                .where(SCH::ID, 8)
                .first(*m_ctx->connection(TableId::Schedule), &copy)
                .ok());
    QCOMPARE(copy.number(SCH::Date), date);
    QCOMPARE(copy.number(SCH::Time), time);
    QCOMPARE(copy.text(SCH::ScheduleType), QString("Once"));
    for (int cleared : {SCH::AdvanceWarnDate, SCH::AdvanceWarnTime, SCH::Disabled, SCH::COMPLETED,
                        SCH::Skipped, SCH::SkipNextTime})
        QCOMPARE(copy.number(cleared), 0);
    QCOMPARE(copy.text(SCH::Description), QString("Backup"));
    QCOMPARE(copy.text(SCH::Message), QString("Back up the files"));
    // Both script lines are copied under the new ID, so the key order reads 7, 7, 8, 8.
    QCOMPARE(columnInKeyOrder(*m_ctx, TableId::Scripting, SCR::KeyID, SCR::ID),
             (QVariantList{7, 7, 8, 8}));
    // The task it came from is left as it was.
    QVERIFY(loadRow(*m_ctx, TableId::Schedule, SCH::KEYID, SCH::ID, 7));
    QCOMPARE(m_ctx->record(TableId::Schedule).number(SCH::Disabled), 1);
}

void TestBrowseSchedule::rescheduleAddsAnEventForTheHighlightedTask()
{
    addTask(1, "Report", day(2026, 12, 10));
    addTask(2, "Backup", day(2026, 12, 11), {{SCH::ScheduleType, "Day of Week"}, {SCH::Friday, 1}});
    openBrowser();
    m_window->selectTab(ScheduleBrowser::AllByDate);
    highlight("Backup");
    QString caption;
    QString description;
    onModal<schedule_ui::TaskWizard>([&](schedule_ui::TaskWizard *wizard) {
        caption = wizard->windowTitle();
        description =
            qobject_cast<QLineEdit *>(wizard->pages().editor(SCH::Description)->widget())->text();
        // The wizard jumps to its last step and clicks Finish; if it is still visible, reject
        // closes it so the test cannot hang.
        wizard->showStep(wizard->pages().pageCount() - 1);
        for (auto *b : wizard->findChildren<QPushButton *>()) {
            if (b->text() == "&Finish")
                b->click();
        }
        if (wizard->isVisible())
            wizard->reject();
    });
    button("&Reschedule")->click();
    QCOMPARE(caption, QString("Reschedule Event Wizard"));
    QCOMPARE(description, QString("Backup"));
    // The list shows the event beside the task.
    QCOMPARE(column(4), (QStringList{"Report", "Backup", "Backup"}));
}

void TestBrowseSchedule::theSelectedViewShowsWhatASearchMarked()
{
    addTask(1, "Dentist", day(2026, 12, 14));
    addTask(2, "Report", day(2026, 12, 10));
    addTask(3, "Dentist again", day(2027, 1, 4));
    openBrowser();
    m_window->selectTab(ScheduleBrowser::Marked);
    QVERIFY(column(4).isEmpty());
    QVERIFY(button("&Search")->isVisibleTo(m_window));
    onModal<schedule_ui::SearchSchedule>([](schedule_ui::SearchSchedule *search) {
        auto *line = qobject_cast<QLineEdit *>(search->pages().editor(SCH::Description)->widget());
        // Typing "dent" and emitting editingFinished puts the text into the search field before
        // select marks what matches.
        QTest::keyClicks(line, "dent");
        emit line->editingFinished();
        search->select();
        search->reject();
    });
    button("&Search")->click();
    QCOMPARE(column(4), (QStringList{"Dentist", "Dentist again"}));
}

void TestBrowseSchedule::aPickedDayIsWhereNewTasksStart()
{
    openBrowser();
    m_window->show();
    onNextModal(this, [](QWidget *w) {
        auto *calendar = qobject_cast<schedule_ui::Calendar *>(w);
        QVERIFY(calendar);
        // pick(24) chooses the 24th of the calendar's month; the first tab then shows that day.
        calendar->pick(24);
    });
    button("&Pick Day")->click();
    QCOMPARE(browser()->selectedDay(), day(2026, 12, 24));
    QCOMPARE(m_window->findChild<QTabBar *>()->tabText(0),
             pictures::formatDate(day(2026, 12, 24), "@d3"));

    qint64 formDate = 0;
    onNextModal(this, [&](QWidget *w) {
        // The Add form is not accepted; only the date the browser put into the context record is
        // read before closing it.
        formDate = m_window->context().record(TableId::Schedule).number(SCH::Date);
        w->close();
    });
    button("&Add")->click();
    QCOMPARE(formDate, day(2026, 12, 24));
}

void TestBrowseSchedule::addingInTheCategoryViewGivesTheCategory()
{
    addTask(1, "Dentist", day(2026, 12, 14), {{SCH::Category, "Home"}});
    openBrowser();
    m_window->show();
    browser()->setCategory("Home");
    m_window->selectTab(ScheduleBrowser::ByCategory);
    onForm([](schedule_ui::ScheduleForm *form) {
        // A new task runs a program and a message, so it needs a command.
        auto *command = qobject_cast<QLineEdit *>(form->pages().editor(SCH::Command)->widget());
        command->setText("N/A");
        form->accept();
        if (form->isVisible())
            form->reject();
    });
    button("&Add")->click();
    QCOMPARE(column(3), (QStringList{"Home", "Home"}));
    // The new task is the highlighted row.
    QCOMPARE(m_window->list()->highlighted()->number(SCH::ID), 2);
    QCOMPARE(m_window->list()->highlighted()->text(SCH::TaskType), QString("Both"));
}

void TestBrowseSchedule::copyStartsFromTheHighlightedTask()
{
    addTask(1, "Dentist", day(2026, 12, 10), {{SCH::Disabled, 1}, {SCH::Category, "Home"}});
    openBrowser();
    m_window->show();
    highlight("Dentist");
    QString caption;
    onForm([&caption](schedule_ui::ScheduleForm *form) {
        caption = form->windowTitle();
        form->accept();
    });
    button("Cop&y")->click();
    // The copy opens as an added task; it takes the next ID, keeps the category and clears
    // Disabled.
    QCOMPARE(caption, QString("Adding a Schedule Task"));
    QCOMPARE(column(4), (QStringList{"Dentist", "Dentist"}));
    const Record *copy = m_window->list()->highlighted();
    QCOMPARE(copy->number(SCH::ID), 2);
    QCOMPARE(copy->text(SCH::Category), QString("Home"));
    QCOMPARE(copy->number(SCH::Disabled), 0);
}

void TestBrowseSchedule::theShownDayFollowsMidnight()
{
    // One second before midnight the task dated the next day is not on the day view.
    m_clock.set(QDateTime(QDate(2026, 12, 10), QTime(23, 59, 59)));
    addTask(1, "Early start", day(2026, 12, 11), {{SCH::Time, at(0, 30)}});
    openBrowser();
    QVERIFY(column(4).isEmpty());
    // tellToday with the same day leaves the selected day unchanged.
    m_notices.tellToday(day(2026, 12, 10));
    QCOMPARE(browser()->selectedDay(), day(2026, 12, 10));
    m_clock.advanceSeconds(2);
    // After the clock passes midnight, the new day is both selected and published, and the task
    // appears.
    m_notices.tellToday(day(2026, 12, 11));
    QCOMPARE(browser()->selectedDay(), day(2026, 12, 11));
    QCOMPARE(schedule_ui::browsedDay(), day(2026, 12, 11));
    QCOMPARE(column(4), QStringList{"Early start"});
    // A day the user picked stays when the next midnight passes.
    browser()->setSelectedDay(day(2026, 12, 20));
    m_clock.advanceSeconds(24 * 3600);
    m_notices.tellToday(day(2026, 12, 12));
    QCOMPARE(browser()->selectedDay(), day(2026, 12, 20));
}

void TestBrowseSchedule::runNowTakesTheTaskAsStored()
{
    addTask(1, "Report", day(2026, 12, 10));
    openBrowser();
    // Another window renames it after the list was read.
    QVERIFY(loadRow(*m_ctx, TableId::Schedule, SCH::KEYID, SCH::ID, 1));
    Record renamed = m_ctx->record(TableId::Schedule);
    renamed.setText(SCH::Description, "Quarterly report");
    QVERIFY(putRecord(*m_ctx->connection(TableId::Schedule), &renamed).ok());
    highlight("Report");
    button("Run &Now")->click();
    QCOMPARE(m_ran.size(), std::size_t(1));
    QCOMPARE(m_ran.front().text(SCH::Description), QString("Quarterly report"));
    QCOMPARE(column(4), QStringList{"Quarterly report"});
}

void TestBrowseSchedule::runNowFromTheMenu()
{
    addTask(1, "Report", day(2026, 12, 10));
    openBrowser();
    m_window->show();
    highlight("Report");
    onNextModal(this, [](QWidget *w) {
        for (QAction *a : qobject_cast<QMenu *>(w)->actions()) {
            if (a->text() == "Run &Now")
                a->trigger();
        }
        w->close();
    });
    // Emitting the context-menu signal opens the menu; the callback triggers Run Now inside it.
    emit m_window->list()->view()->customContextMenuRequested(QPoint(5, 5));
    QCOMPARE(m_ran.size(), std::size_t(1));
}

void TestBrowseSchedule::scriptingOnlyForTasksThatStartAProgram()
{
    addTask(1, "Backup", day(2026, 12, 10), {{SCH::TaskType, "Run Program"}});
    addTask(2, "Call home", day(2026, 12, 10));
    addTask(3, "Mail", day(2026, 12, 10), {{SCH::TaskType, "Both"}});
    const std::unique_ptr<platform::WindowSystem> windows = platform::createWindowSystem();
    // The services here carry a window system and no run callback or notices.
    const schedule_ui::TaskServices services{m_clock, m_sound, nullptr, nullptr, windows.get()};
    m_window = ScheduleBrowser::open(m_data->store(), services);
    m_window->show();
    // Scripting is on for "Run Program" and "Both" and off for the default "Display Message" task
    // type.
    for (const auto &[task, enabled] :
         {std::pair{"Backup", true}, std::pair{"Call home", false}, std::pair{"Mail", true}}) {
        highlight(task);
        bool offered = false;
        onNextModal(this, [&offered](QWidget *w) {
            for (QAction *a : qobject_cast<QMenu *>(w)->actions()) {
                if (a->text() == "&Scripting")
                    offered = a->isEnabled();
            }
            w->close();
        });
        emit m_window->list()->view()->customContextMenuRequested(QPoint(5, 5));
        QCOMPARE(offered, enabled);
    }
}

void TestBrowseSchedule::theSchedulersNoticeReloads()
{
    openBrowser();
    QVERIFY(column(4).isEmpty());
    addTask(1, "Snoozed", day(2026, 12, 10));
    // tell alone, with no new day, must make the browser read the store again.
    m_notices.tell();
    QCOMPARE(column(4), QStringList{"Snoozed"});
}

void TestBrowseSchedule::captionAndFirstViewFollowTheSettings()
{
    openBrowser();
    QCOMPARE(m_window->windowTitle(), QString("View Schedule"));
    QCOMPARE(m_window->findChild<QTabBar *>()->tabText(0), FormatDate(day(2026, 12, 10)));
    // Deleting the window nulls m_window, and openBrowser assigns a new one under the changed
    // settings.
    delete m_window;
    settings().currentUser = "alice";
    // fullSchedule makes the browser open on the all-by-date view, and the current user is added
    // to the caption.
    settings().fullSchedule = true;
    openBrowser();
    QCOMPARE(m_window->windowTitle(), QString("View Schedule - alice"));
    QCOMPARE(m_window->currentTab(), int(ScheduleBrowser::AllByDate));
}

QTEST_MAIN(TestBrowseSchedule)
#include "tst_browseschedule.moc"
