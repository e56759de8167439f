/*
 * Connects the task pages to the Schedule record of the record context and keeps the controls
 * consistent with the record's values. start fills the category choices, loads the record, runs
 * the alarm, schedule-type and task-type rules, and only then connects the editors and buttons.
 * Each accepted field is taken into the record and, by its field number, triggers the rule that
 * depends on it. Button handlers first take every field so that the dialogs they open see what was
 * typed, then show what those dialogs changed. acceptAll checks the whole record before a save,
 * and applyExceptionRule gives the form controller writes that run inside the form's own
 * transaction.
 */
#include "schedule_ui/TaskRules.h"

#include "frame/ScheduleExceptions.h"
#include "platform/Sound.h"
#include "schedule_ui/Calendar.h"
#include "schedule_ui/Categories.h"
#include "schedule_ui/TaskPages.h"
#include "scheduler/Exceptions.h"
#include "scheduler/Occurrence.h"
#include "scheduler/TaskRecord.h"
#include "script_ui/BrowseScripting.h"
#include "store/Clock.h"
#include "store/Config.h"
#include "store/Dates.h"
#include "store/FormController.h"
#include "store/MessagePresenter.h"
#include "store/ProfileFile.h"
#include "store/RecordContext.h"
#include "store/Store.h"
#include "store/UnitOfWork.h"
#include "store/tables/Schedule.h"
#include "toolkit/FieldEditor.h"
#include "toolkit/FileChooser.h"
#include "toolkit/FormPages.h"
#include "toolkit/Icons.h"

#include <QFileInfo>
#include <QPushButton>
#include <QStyle>

namespace schedule_ui {

namespace SCH = store::SCH;
using store::TableId;
using toolkit::FieldEditor;

namespace {

// The key under which the last alarm sound file is remembered. applyAlarmRule keeps it in the
// settings file's Settings section, while rememberSoundFile keeps it through GetConfig and
// PutConfig.
const QString SoundKey = QStringLiteral("LastWAVFile");

// The controls the schedule type shows or hides, in the order of the page.
constexpr std::initializer_list<int> Ordinals = {SCH::Every1st, SCH::Every2nd, SCH::Every3rd,
                                                 SCH::Every4th, SCH::EveryLast};
constexpr std::initializer_list<int> Weekdays = {SCH::Sunday,    SCH::Monday,   SCH::Tuesday,
                                                 SCH::Wednesday, SCH::Thursday, SCH::Friday,
                                                 SCH::Saturday};

// Fields the pages lack are skipped, so the same lists serve sets of pages that carry only some of
// these controls.
void showFields(toolkit::FormPages &pages, std::initializer_list<int> fields, bool shown)
{
    for (int f : fields) {
        if (FieldEditor *e = pages.editor(f))
            e->setShown(shown);
    }
}

} // namespace

// Defaults for a new task: Day of Week with all seven days and Last checked, warning on, and Every
// set to 1 hour(s), which is prefilled for the Custom type.
void primeNewTask(store::Record &task, qint64 day, qint64 time, const QString &taskType)
{
    task.setNumber(SCH::Date, day);
    task.setNumber(SCH::Time, time);
    task.setText(SCH::ScheduleType, QStringLiteral("Day of Week"));
    task.setNumber(SCH::EveryLast, 1);
    for (int weekday : Weekdays)
        task.setNumber(weekday, 1);
    task.setNumber(SCH::Warn, 1);
    task.setText(SCH::TaskType, taskType);
    task.setNumber(SCH::Every, 1);
    task.setText(SCH::EveryType, QStringLiteral("hour(s)"));
}

TaskTables::TaskTables(store::RecordContext &ctx)
    : schedule(ctx, TableId::Schedule), categories(ctx, TableId::Categories),
      holidays(ctx, TableId::Holidays), configuration(ctx, TableId::Configuration),
      scripting(ctx, TableId::Scripting)
{}

TaskRules::TaskRules(store::RecordContext &ctx, const TaskServices &services,
                     toolkit::FormPages &pages, QWidget *window)
    : QObject(window), m_ctx(ctx), m_services(services), m_pages(pages), m_window(window)
{
    // Icons and the Scripting button's enabled state are set at construction, before start loads
    // anything.
    decorateButtons();
}

store::Record &TaskRules::task() const
{
    return m_ctx.record(TableId::Schedule);
}

FieldEditor *TaskRules::editor(int field) const
{
    return m_pages.editor(field);
}

void TaskRules::decorateButtons()
{
    const QStyle *style = m_window->style();
    if (QPushButton *b = m_pages.button(taskbutton::BrowseProgram))
        b->setIcon(style->standardIcon(QStyle::SP_DirOpenIcon));
    if (QPushButton *b = m_pages.button(taskbutton::Play))
        b->setIcon(style->standardIcon(QStyle::SP_MediaVolume));
    if (QPushButton *b = m_pages.button(taskbutton::Scripting)) {
        b->setIcon(toolkit::ownIcon("script"));
        // editScript dereferences m_services.windows, so the button stays disabled when there are
        // no windows.
        b->setEnabled(m_services.windows != nullptr);
    }
}

// Call once: a second call would connect every handler a second time. Connections come last, so
// nothing that loading or the rules emit reaches fieldAccepted.
void TaskRules::start()
{
    if (FieldEditor *category = editor(SCH::Category))
        category->setChoices(categoryNames(m_ctx));
    m_pages.load(task());
    applyAlarmRule();
    applyScheduleTypeRule();
    applyTaskTypeRule();
    connectRules();
}

void TaskRules::connectRules()
{
    for (FieldEditor *e : m_pages.editors())
        connect(e, &FieldEditor::accepted, this, [this, e] { fieldAccepted(e); });
    if (FieldEditor *message = editor(SCH::Message))
        connect(message, &FieldEditor::focusEntered, this, &TaskRules::fillMessage);
    if (FieldEditor *sound = editor(SCH::AlarmFile))
        connect(sound, &FieldEditor::focusEntered, this, &TaskRules::rememberSoundFile);

    using namespace taskbutton;
    // Buttons absent from these pages are skipped, so no signal is connected for them.
    const auto onClick = [this](const char *name, auto action) {
        if (QPushButton *b = m_pages.button(name))
            connect(b, &QPushButton::clicked, this, action);
    };
    onClick(BrowseProgram, [this] { browseProgram(); });
    onClick(Scripting, [this] { editScript(); });
    onClick(Except, [this] { editExceptions(); });
    onClick(PickDate, [this] { pickDate(SCH::Date, true); });
    onClick(PickWarningDate, [this] { pickDate(SCH::AdvanceWarnDate, false); });
    onClick(BrowseSound, [this] { browseSound(); });
    onClick(Play, [this] { play(); });
}

// take stores the editor's text in the record and returns a problem text when it cannot. On a
// problem, the field's page is brought forward, its control is focused, and no rule runs.
bool TaskRules::fieldAccepted(FieldEditor *e)
{
    if (const QString problem = e->take(task()); !problem.isEmpty()) {
        m_ctx.messages().notify(QStringLiteral("Invalid Entry"), problem);
        m_pages.setCurrentPage(m_pages.pageOf(e->field()));
        e->focusWidget()->setFocus();
        return false;
    }
    switch (e->field()) {
    case SCH::TaskType:
        applyTaskTypeRule();
        break;
    case SCH::ScheduleType:
        applyScheduleTypeRule();
        break;
    case SCH::LastDayofMonth:
        applyMonthEndRule();
        break;
    case SCH::Date:
        checkNextDate();
        break;
    case SCH::AdvanceWarnDate:
        checkAdvanceWarning();
        break;
    case SCH::Alarm:
        applyAlarmRule();
        break;
    case SCH::AlarmFile:
        rememberSoundFile();
        break;
    default:
        break;
    }
    return true;
}

// Problems returned by take are ignored here. Callers that must report them go through
// fieldAccepted instead.
void TaskRules::takeAll()
{
    for (FieldEditor *e : m_pages.editors())
        e->take(task());
}

// Every field is taken first, so rules such as checkNextDate read the Date and Time as typed on
// every page. Each editor then goes through fieldAccepted in editor order, which reruns its rule
// and stops at the first invalid field. The date-fit check follows, then the command check.
bool TaskRules::acceptAll(bool dateMustFit)
{
    takeAll();
    for (FieldEditor *e : m_pages.editors()) {
        if (!fieldAccepted(e))
            return false;
    }
    if (dateMustFit && !dateFits()) {
        m_pages.setCurrentPage(m_pages.pageOf(SCH::Date));
        editor(SCH::Date)->focusWidget()->setFocus();
        return false;
    }
    return hasCommandIfNeeded();
}

// A task with no valid next date counts as fitting its schedule.
bool TaskRules::dateFits() const
{
    const store::Record &t = task();
    const scheduler::Task value = scheduler::taskFromRecord(t);
    return !value.next.date.isValid() ||
           scheduler::DateFitsSchedule(value.schedule, value.next.date);
}

void TaskRules::showField(int field)
{
    if (FieldEditor *e = editor(field))
        e->load(task());
}

void TaskRules::setEnabled(std::initializer_list<int> fields, bool enabled)
{
    for (int f : fields) {
        if (FieldEditor *e = editor(f))
            e->setEnabled(enabled);
    }
}

// The Command page is shown only for kinds that run a program, and the Message page is hidden only
// for the Program kind. A pageOf result below zero means the pages lack that page. The "None" type
// stores NoTime and shows it before hiding the Time control, so a hidden stale time is never kept.
void TaskRules::applyTaskTypeRule()
{
    const QString type = task().text(SCH::TaskType);
    const bool timed = type != QLatin1String("None");
    const scheduler::TaskKind kind = scheduler::kindFromText(type);
    if (const int command = m_pages.pageOf(SCH::Command); command >= 0)
        m_pages.setPageShown(command, scheduler::runsProgram(kind));
    if (const int message = m_pages.pageOf(SCH::Message); message >= 0)
        m_pages.setPageShown(message, kind != scheduler::TaskKind::Program);
    if (!timed) {
        task().setNumber(SCH::Time, NoTime);
        showField(SCH::Time);
    }
    showFields(m_pages, {SCH::Time}, timed);
}

// For Day of Month, the month-end rule decides whether the weekdays are enabled. Every other type
// re-enables the weekdays, which undoes an earlier month-end disable.
void TaskRules::applyScheduleTypeRule()
{
    const QString type = task().text(SCH::ScheduleType);
    showRepetitionOf(m_pages, scheduler::repeatFromText(type));
    if (type == QLatin1String("Day of Month"))
        applyMonthEndRule();
    else
        setEnabled(Weekdays, true);
}

// Unset shows everything. DaysOfWeek shows only the weekdays. DayOfMonth shows the ordinals, Month
// End and the weekdays. Every shows only Every, its unit and Except. Once hides them all. Except
// stays hidden for Once and DaysOfWeek.
void showRepetitionOf(toolkit::FormPages &pages, scheduler::Repeat repeat)
{
    using scheduler::Repeat;
    const bool any = repeat == Repeat::Unset;
    const bool dayOfMonth = any || repeat == Repeat::DayOfMonth;
    const bool weekdays = dayOfMonth || repeat == Repeat::DaysOfWeek;
    const bool custom = any || repeat == Repeat::Every;
    showFields(pages, Ordinals, dayOfMonth);
    showFields(pages, {SCH::LastDayofMonth}, dayOfMonth);
    showFields(pages, Weekdays, weekdays);
    // The frames of the ordinals and of the days go with them.
    for (const auto &[first, shown] :
         {std::pair{SCH::Every1st, dayOfMonth}, std::pair{SCH::Sunday, weekdays}}) {
        // The parent widget of the first box in a row is taken to be the frame around that row.
        if (FieldEditor *editor = pages.editor(first))
            editor->widget()->parentWidget()->setVisible(shown);
    }
    showFields(pages, {SCH::Every, SCH::EveryType}, custom);
    if (QPushButton *except = pages.button(taskbutton::Except))
        except->setVisible(repeat != Repeat::Once && repeat != Repeat::DaysOfWeek);
}

void TaskRules::applyMonthEndRule()
{
    // A checked Month End disables the ordinals and weekdays, because the last day of the month
    // needs neither.
    const bool monthEnd = task().number(SCH::LastDayofMonth) != 0;
    setEnabled(Ordinals, !monthEnd);
    setEnabled(Weekdays, !monthEnd);
}

// A blank file is filled from the settings file's Settings section, and any non-blank file is
// written back and saved. Because start also runs this rule, loading a task that has the alarm on
// rewrites the settings file.
void TaskRules::applyAlarmRule()
{
    const bool alarm = task().number(SCH::Alarm) != 0;
    setEnabled({SCH::AlarmFile}, alarm);
    for (const char *name : {taskbutton::BrowseSound, taskbutton::Play}) {
        if (QPushButton *b = m_pages.button(name))
            b->setEnabled(alarm);
    }
    if (!alarm)
        return;
    store::ProfileFile settingsFile(m_ctx.store().settingsPath());
    const QString section = QStringLiteral("Settings");
    if (task().text(SCH::AlarmFile).trimmed().isEmpty()) {
        task().setText(SCH::AlarmFile, settingsFile.value(section, SoundKey));
        showField(SCH::AlarmFile);
    }
    if (!task().text(SCH::AlarmFile).trimmed().isEmpty()) {
        settingsFile.setValue(section, SoundKey, task().text(SCH::AlarmFile).trimmed());
        settingsFile.save();
    }
}

// Runs when the sound field gains focus or is accepted, filling a blank field from the
// configuration and storing any non-blank file there.
void TaskRules::rememberSoundFile()
{
    if (task().text(SCH::AlarmFile).trimmed().isEmpty()) {
        task().setText(SCH::AlarmFile, store::GetConfig(m_ctx, SoundKey));
        showField(SCH::AlarmFile);
    }
    if (const QString file = task().text(SCH::AlarmFile).trimmed(); !file.isEmpty())
        store::PutConfig(m_ctx, SoundKey, file);
}

// A mismatching date only draws a warning; the date is kept. When Warning/Active is set, the
// offsets are subtracted separately. With a Date offset of 2, a task on day 100 gets warning day
// 98, and the time subtraction never carries into the date.
void TaskRules::checkNextDate()
{
    store::Record &t = task();
    if (!dateFits())
        m_ctx.messages().notify(QStringLiteral("Warning"),
                                QStringLiteral("Date given does not match schedule type."));
    // A preset the user keeps by hand in the settings file: warn so long before each task.
    const store::ProfileFile settingsFile(m_ctx.store().settingsPath());
    const QString section = QStringLiteral("Warning");
    if (settingsFile.value(section, QStringLiteral("Active")).trimmed().isEmpty())
        return;
    t.setNumber(SCH::AdvanceWarnDate, t.number(SCH::Date) - store::configNumber(settingsFile.value(
                                                                section, QStringLiteral("Date"))));
    t.setNumber(SCH::AdvanceWarnTime, t.number(SCH::Time) - store::configNumber(settingsFile.value(
                                                                section, QStringLiteral("Time"))));
    showField(SCH::AdvanceWarnDate);
    showField(SCH::AdvanceWarnTime);
}

void TaskRules::checkAdvanceWarning()
{
    store::Record &t = task();
    const qint64 date = t.number(SCH::AdvanceWarnDate);
    // A warning is kept when it falls on an earlier day, or on the task's day at or before its
    // time. For example, a task at day 100, time 600 keeps a warning at 100/600 but clears one at
    // 100/601 to zero.
    if (date < t.number(SCH::Date) ||
        (date == t.number(SCH::Date) && t.number(SCH::AdvanceWarnTime) <= t.number(SCH::Time)))
        return;
    t.setNumber(SCH::AdvanceWarnDate, 0);
    t.setNumber(SCH::AdvanceWarnTime, 0);
    showField(SCH::AdvanceWarnDate);
    showField(SCH::AdvanceWarnTime);
    m_ctx.messages().plain(QString(),
                           QStringLiteral("Advanced Warning cannot be after scheduled task."));
}

// Runs when the message gains focus. The message is taken first so typed text is not replaced, and
// a description typed but not yet accepted is taken before it is copied in.
void TaskRules::fillMessage()
{
    editor(SCH::Message)->take(task());
    if (!task().text(SCH::Message).isEmpty())
        return;
    if (FieldEditor *description = editor(SCH::Description))
        description->take(task());
    task().setText(SCH::Message, task().text(SCH::Description));
    showField(SCH::Message);
    // The description is offered: what the user types replaces it.
    editor(SCH::Message)->selectAll();
}

// Every field is taken first, so the calendar receives the record as typed. Only the warning date
// offers "None", because it passes that text and the next date passes an empty string. The
// calendar's date is stored after exec returns.
void TaskRules::pickDate(int field, bool checked)
{
    takeAll();
    Calendar calendar(m_ctx.store(), m_services.clock, task().number(field),
                      QStringLiteral("Select Date"), checked ? QString() : QStringLiteral("None"),
                      &task(), m_window);
    calendar.exec();
    task().setNumber(field, calendar.date());
    showField(field);
}

// The chooser starts in the task's Path. If Path is blank, the chosen program's folder fills it:
// /opt/tools/run.sh gives /opt/tools. A cancelled choice changes nothing.
void TaskRules::browseProgram()
{
    takeAll();
    const QString folder = task().text(SCH::Path).trimmed();
    const QString chosen =
        toolkit::chooseFileToOpen(m_window, QStringLiteral("Choose a Program to Start"), folder,
                                  QStringLiteral("All Files (*);;Scripts (*.sh *.py *.pl)"));
    if (chosen.isEmpty())
        return;
    task().setText(SCH::Command, chosen);
    if (folder.isEmpty())
        task().setText(SCH::Path, QFileInfo(chosen).path());
    showField(SCH::Command);
    showField(SCH::Path);
}

// Every page is reloaded afterwards, since the scripting window works on the whole task record.
void TaskRules::editScript()
{
    takeAll();
    script_ui::BrowseScripting(task(), m_ctx.store(), *m_services.windows, m_window);
    m_pages.load(task());
}

// A cancelled choice keeps the current file. The field is shown again either way.
void TaskRules::browseSound()
{
    takeAll();
    const QString chosen = toolkit::chooseFileToOpen(
        m_window, QStringLiteral("Select WAV File for Alarm"),
        task().text(SCH::AlarmFile).trimmed(), QStringLiteral("WAV Files (*.wav *.WAV)"));
    if (!chosen.isEmpty())
        task().setText(SCH::AlarmFile, chosen);
    showField(SCH::AlarmFile);
}

// The file is trimmed and shown again. A blank file opens Browse instead, and a file that fails to
// play moves focus to Browse.
void TaskRules::play()
{
    editor(SCH::AlarmFile)->take(task());
    task().setText(SCH::AlarmFile, task().text(SCH::AlarmFile).trimmed());
    showField(SCH::AlarmFile);
    QPushButton *browse = m_pages.button(taskbutton::BrowseSound);
    if (task().text(SCH::AlarmFile).isEmpty()) {
        browse->setFocus();
        browse->click();
    } else if (!m_services.sound.play(task().text(SCH::AlarmFile))) {
        browse->setFocus();
    }
}

// The exceptions window works through the record context, so every page is reloaded from the
// record afterwards.
void TaskRules::editExceptions()
{
    takeAll();
    frame::ScheduleExceptions exceptions(m_ctx, m_window);
    exceptions.exec();
    m_pages.load(task());
}

// The command text is tested untrimmed, so a command made only of spaces passes.
bool TaskRules::hasCommandIfNeeded()
{
    if (!scheduler::runsProgram(scheduler::kindFromText(task().text(SCH::TaskType))) ||
        !task().text(SCH::Command).isEmpty())
        return true;
    // Without one, the start would fail at the task's time, in a box that holds the scheduler.
    m_ctx.messages().notify(
        QStringLiteral("Invalid Entry"),
        QStringLiteral("Enter the program to start on the Command page (\"N/A\" for none), or "
                       "choose \"Display Message\" as the task type."));
    if (FieldEditor *command = editor(SCH::Command)) {
        m_pages.setCurrentPage(m_pages.pageOf(SCH::Command));
        command->focusWidget()->setFocus();
    }
    return false;
}

// The outcome is computed now, from the record and the clock's current date and time. Only its
// writes are deferred to the controller.
void TaskRules::applyExceptionRule(store::FormController &controller, bool replacePrevious)
{
    const scheduler::Task value = scheduler::taskFromRecord(task());
    scheduler::ExceptionFacts facts = scheduler::readExceptionFacts(m_ctx, value);
    const QDateTime now = m_services.clock.now();
    facts.today = now.date();
    facts.after = {now.date(), now.time()};
    facts.replacePrevious = replacePrevious;
    const scheduler::ExceptionOutcome outcome = scheduler::ApplyExceptions(value, facts);
    if (outcome.unknownUnit)
        scheduler::reportInvalidUnits(m_ctx.messages());
    // The rule's writes (a shifted copy, the earlier one deleted) go in the transaction of the
    // form's own write, and only then does the task take the rule's changes.
    controller.setCompanionWrites([outcome](store::Connection &c, store::Record &rec) {
        store::UnitOfWork unit;
        const int copy = scheduler::addExceptionWrites(unit, outcome);
        // A failed write returns before the record is touched, so the form keeps what the user
        // entered.
        if (const store::StoreError e = unit.writeInside(c); !e.ok())
            return e;
        const qint64 position = rec.position();
        const qint64 revision = rec.revision();
        // The record is replaced by the rule's task, but it keeps its stored position and revision
        // so the form's write still targets the same stored row. A copy index of zero or more
        // links that copy's ID.
        rec = scheduler::recordFromTask(outcome.task);
        rec.setStored(position, revision);
        if (copy >= 0)
            rec.setNumber(SCH::ExceptionLink, unit.copy(copy).number(SCH::ID));
        return store::StoreError();
    });
}

// Applies the same program-running test as hasCommandIfNeeded, but to any record rather than the
// form's task.
bool runsProgram(const store::Record &task)
{
    return scheduler::runsProgram(scheduler::kindFromText(task.text(SCH::TaskType)));
}

} // namespace schedule_ui
