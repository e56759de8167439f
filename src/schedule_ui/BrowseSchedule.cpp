/*
 * Builds the declaration of the schedule list window and keeps the state its views filter by: the
 * browsed day, the category and today's day. Each tab's filter is a lambda reading these members
 * when the list reloads, so the setters change a member and then reload. open creates the browser,
 * its ListWindow and then attach, which parents the browser to the window and connects the frame's
 * notices. Every action reads the highlighted task afresh from the store before using it.
 */
#include "schedule_ui/BrowseSchedule.h"

#include "frame/TaskNotices.h"
#include "schedule_ui/Calendar.h"
#include "schedule_ui/Categories.h"
#include "schedule_ui/QuickStart.h"
#include "schedule_ui/SearchSchedule.h"
#include "schedule_ui/SelectedDay.h"
#include "schedule_ui/TaskLook.h"
#include "schedule_ui/TaskWizards.h"
#include "schedule_ui/UpdateSchedule.h"
#include "script_ui/BrowseScripting.h"
#include "store/Clock.h"
#include "store/Dates.h"
#include "store/KeyRead.h"
#include "store/MessagePresenter.h"
#include "store/Pictures.h"
#include "store/RecordIo.h"
#include "store/Settings.h"
#include "store/tables/Categories.h"
#include "store/tables/Schedule.h"
#include "store/tables/TagFile.h"
#include "toolkit/ListBox.h"
#include "toolkit/ListDecl.h"
#include "toolkit/ListWindow.h"

namespace schedule_ui {

using namespace toolkit;
using store::TableId;
namespace SCH = store::SCH;
namespace TF_ = store::TF_;

namespace {

// Only the picture column uses this: the task state's icon and its text as tooltip.
QVariant taskLook(const store::Record &task, int role)
{
    switch (role) {
    case Qt::DecorationRole:
        return stateIcon(taskState(task));
    case Qt::ToolTipRole:
        return stateText(taskState(task));
    default:
        return {};
    }
}

QVariant dateLook(const store::Record &task, int role)
{
    // Only the foreground is set; an invalid colour gives an empty QVariant, so the list's default
    // colour stays.
    if (role != Qt::ForegroundRole)
        return {};
    const QColor colour = dateColour(task);
    return colour.isValid() ? QVariant(colour) : QVariant();
}

QString caption()
{
    return store::withUser(QStringLiteral("View Schedule"));
}

} // namespace

// today() reads m_services.clock, so m_services must stay declared before m_day, and m_day before
// m_today.
ScheduleBrowser::ScheduleBrowser(const TaskServices &services)
    : m_services(services), m_day(today()), m_today(m_day)
{}

qint64 ScheduleBrowser::today() const
{
    return store::dates::dayNumber(m_services.clock.now().date());
}

ListDecl ScheduleBrowser::declaration()
{
    // Adapts a member function to the action signature, ignoring the widget and context it is
    // given.
    const auto act = [this](void (ScheduleBrowser::*what)()) {
        return [this, what](QWidget *, store::RecordContext &) { (this->*what)(); };
    };
    std::vector<MenuDecl> quickStarts;
    for (const QuickStartChoice &choice : quickStartChoices()) {
        // Copied per choice so each menu entry keeps its own delay; a delay of zero or less does
        // nothing on click.
        const qint64 delay = choice.delay;
        quickStarts.push_back(
            {choice.text, false, [this, delay](QWidget *, store::RecordContext &) {
                 if (delay > 0)
                     quickStart(delay);
             }});
    }
    std::vector<ButtonDecl> buttons{
        {Action::Insert, "&Add", "Add a new task (tabbed)"},
        {Action::Copy, "Cop&y", "Copy the highlighted task to a new task"},
        {Action::Change, "&Edit", "Edit the highlighted task"},
        {Action::Delete, "&Delete", "Delete the highlighted task"},
        {Action::Custom, "&Reschedule",
         "Rescheduling Wizard - ideal for holidays, and temporary changes",
         act(&ScheduleBrowser::reschedule), true},
    };
    std::vector<MenuDecl> menu{
        {"&Add", true},       {"&Edit", true}, {"&Delete", true}, {}, {"Cop&y", true}, {},
        {"&Reschedule", true}};
    // The button and menu entry exist only with a runNow service, so runNow() never calls an empty
    // one.
    if (m_services.runNow) {
        buttons.push_back({Action::Custom, "Run &Now", "Run the highlighted task",
                           act(&ScheduleBrowser::runNow), true});
        menu.push_back({"Run &Now", true});
    }
    menu.push_back({"Quick Start", false, nullptr, true, std::move(quickStarts)});
    // editScript dereferences m_services.windows, which this guard keeps from being null.
    if (m_services.windows) {
        menu.push_back({});
        menu.push_back(
            {"&Scripting", false, act(&ScheduleBrowser::editScript), true, {}, runsProgram});
    }
    buttons.push_back({Action::Close, "Cl&ose", "Close this window"});
    // The last field pairs the button with the view whose filter it sets.
    buttons.push_back({Action::Custom, "&Pick Day", "Select a day for which to view tasks",
                       act(&ScheduleBrowser::pickDay), false, DayView});
    buttons.push_back({Action::Custom, "&Pick Category",
                       "Select a category for which to view tasks",
                       act(&ScheduleBrowser::pickCategory), false, ByCategory});
    buttons.push_back({Action::Custom, "&Search", "Select criteria for schedule view",
                       act(&ScheduleBrowser::search), false, Marked});

    // Captured by value in the update-form lambda below, unlike the others, which capture this.
    const TaskServices services = m_services;
    return ListDecl{
        Procedure,
        "View Schedule",
        TableId::Schedule,
        {{"Day Schedule", SCH::KEYDATE,
          [this](store::KeyRead &read) { read.where(SCH::Date, m_day); }},
         {"All by Date", SCH::KEYDATE},
         {"All by Category", SCH::KeyCategory,
          [this](store::KeyRead &read) { read.whereNoCase(SCH::Category, m_category); }},
         {"Selected", SCH::KEYDATE,
          [this](store::KeyRead &read) { read.onlyPositions(markedTasks()); }}},
        {{"", SCH::ID, 2, Show::Picture, nullptr, taskLook},
         {"Date", SCH::Date, 11, Show::Date, nullptr, dateLook},
         {"Time", SCH::Time, 8, Show::Time},
         {"Category", SCH::Category, 14},
         {"Description", SCH::Description, 26},
         {"Task Type", SCH::TaskType, 16},
         {"Schedule Type", SCH::ScheduleType, 13}},
        std::move(buttons),
        nullptr,
        [services](store::RecordContext &ctx, QWidget *parent) {
            return UpdateSchedule(ctx, services, parent);
        },
        [this](int tab, store::Record &task) {
            // A task added on the category tab starts in the category shown.
            if (tab == ByCategory)
                task.setText(SCH::Category, m_category);
        },
        std::move(menu),
        {TableId::Categories, TableId::TagFile, TableId::Scripting}};
}

ListWindow *ScheduleBrowser::open(store::Store &store, const TaskServices &services, QMdiArea *area)
{
    // One browser is enough: asked again, the open one comes to the front.
    if (ListWindow *shown = raiseOpenList(area, Procedure))
        return shown;
    // Heap-allocated without a parent until attach makes it the window's child, so the window
    // deletes it.
    auto *browser = new ScheduleBrowser(services);
    // The declaration's lambdas capture the browser while m_window is still null; markedTasks
    // checks for that.
    auto *window = new ListWindow(browser->declaration(), store);
    browser->attach(window);
    window->setWindowTitle(caption());
    showList(window, area);
    return window;
}

void ScheduleBrowser::attach(ListWindow *window)
{
    setParent(window);
    m_window = window;
    window->setMinimumSize(300, 150);
    // Uses FormatDate here, while setSelectedDay titles the tab with the "@d3" picture.
    window->setTabTitle(DayView, store::FormatDate(m_day));
    publishBrowsedDay(m_day);
    // With the fullSchedule setting the window opens on All by Date.
    if (store::settings().fullSchedule)
        window->selectTab(AllByDate);
    // tasksChanged reloads the window, picked as the no-argument overload, and dayBegan drives
    // followDay. Both connections end with the window or the browser.
    if (m_services.notices) {
        connect(m_services.notices, &frame::TaskNotices::tasksChanged, window,
                qOverload<>(&ListWindow::reload));
        connect(m_services.notices, &frame::TaskNotices::dayBegan, this,
                &ScheduleBrowser::followDay);
    }
}

// Needs attach to have run, since it uses m_window; other tabs read m_day only when they next
// reload.
void ScheduleBrowser::setSelectedDay(qint64 day)
{
    m_day = day;
    publishBrowsedDay(day);
    m_window->setTabTitle(DayView, store::pictures::formatDate(day, QStringLiteral("@d3")));
    if (m_window->currentTab() == DayView)
        m_window->reload();
}

void ScheduleBrowser::setCategory(const QString &category)
{
    m_category = category;
    if (m_window->currentTab() == ByCategory)
        m_window->reload();
}

// With m_today 100: if m_day is 100 and now is 101, the day view moves to 101. If m_day is 95, it
// stays at 95 while m_today becomes 101. The same day again does nothing.
void ScheduleBrowser::followDay(qint64 now)
{
    if (now == m_today)
        return;
    const bool followed = m_day == m_today;
    m_today = now;
    if (followed)
        setSelectedDay(now);
}

// The TagFile rows with USR 0 and TBL SearchSchedule::MarkedTable. Their PTR numbers are Schedule
// record positions for the Selected tab's onlyPositions; with no window or TagFile connection the
// list is empty.
QList<qint64> ScheduleBrowser::markedTasks() const
{
    QList<qint64> positions;
    store::Connection *tags = m_window ? m_window->context().connection(TableId::TagFile) : nullptr;
    if (!tags)
        return positions;
    std::vector<store::Record> rows;
    store::KeyRead(TF_::table(), TF_::PTRKEY)
        .where(TF_::USR, 0)
        .where(TF_::TBL, SearchSchedule::MarkedTable)
        .read(*tags, &rows);
    for (const store::Record &row : rows)
        positions << row.number(TF_::PTR);
    return positions;
}

// Fetches by the row's position rather than using the list's copy, so the task is as stored now. A
// read error shows message 35 with the Schedule table's arguments.
bool ScheduleBrowser::readHighlighted(store::Record *task) const
{
    const store::Record *chosen = m_window->list()->highlighted();
    if (!chosen)
        return false;
    store::RecordContext &ctx = m_window->context();
    const store::StoreError e =
        store::fetchRecord(*ctx.connection(TableId::Schedule), chosen->position(), task);
    if (e.ok())
        return true;
    ctx.messages().show(35, store::argsFor(TableId::Schedule, e));
    return false;
}

// The day is set from calendar.date() after exec returns, whatever the dialog's result. The
// highlighted task is passed only when it could be read.
void ScheduleBrowser::pickDay()
{
    store::Record task(SCH::table());
    const bool highlighted = m_window->list()->highlighted() && readHighlighted(&task);
    Calendar calendar(m_window->context().store(), m_services.clock, m_day, QString(), QString(),
                      highlighted ? &task : nullptr, m_window);
    calendar.exec();
    setSelectedDay(calendar.date());
}

void ScheduleBrowser::pickCategory()
{
    store::RecordContext &ctx = m_window->context();
    // On completion pick leaves the chosen row in the context's Categories record, which is read
    // here.
    if (pick(SelectCategories(), ctx, m_window) == store::Response::Completed)
        setCategory(ctx.record(TableId::Categories).text(store::CAT::Category));
}

void ScheduleBrowser::reschedule()
{
    store::RecordContext &ctx = m_window->context();
    // The highlighted task is read into the context's own Schedule record, and the Insert request
    // makes the wizard treat it as a new task. The list reloads only when the wizard completes.
    store::Record &task = ctx.record(TableId::Schedule);
    if (!readHighlighted(&task))
        return;
    ctx.request = store::Request::Insert;
    if (SpecialEventWizard(ctx, m_services, m_window) == store::Response::Completed)
        m_window->reload();
}

void ScheduleBrowser::search()
{
    store::RecordContext &ctx = m_window->context();
    ctx.request = store::Request::None;
    SearchScheduleWindow(ctx, m_services, m_window);
    // Reloads whatever the search did, so marks it left show up.
    m_window->reload();
}

void ScheduleBrowser::runNow()
{
    store::Record task(SCH::table());
    if (readHighlighted(&task))
        m_services.runNow(task);
}

void ScheduleBrowser::editScript()
{
    store::Record task(SCH::table());
    if (readHighlighted(&task))
        script_ui::BrowseScripting(task, m_window->context().store(), *m_services.windows,
                                   m_window);
}

// Public: called by the Quick Start menu entries with their delays; nothing happens when no task
// can be read.
void ScheduleBrowser::quickStart(qint64 delay)
{
    store::Record task(SCH::table());
    if (readHighlighted(&task))
        QuickStart(m_window->context(), task, delay, m_services.clock, m_window);
}

} // namespace schedule_ui
