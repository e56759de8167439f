#include "scheduler/Dispatcher.h"

#include "platform/Sound.h"
#include "scheduler/Exceptions.h"
#include "scheduler/Launcher.h"
#include "scheduler/Occurrence.h"
#include "scheduler/PerformedOccurrence.h"
#include "scheduler/TaskRecord.h"
#include "store/Clock.h"
#include "store/Connection.h"
#include "store/EventLog.h"
#include "store/Housekeeping.h"
#include "store/KeyRead.h"
#include "store/MessagePresenter.h"
#include "store/Pictures.h"
#include "store/RecordContext.h"
#include "store/ScriptLines.h"
#include "store/Settings.h"
#include "store/Text.h"
#include "store/UnitOfWork.h"
#include "store/tables/Schedule.h"

#include <QLoggingCategory>

namespace scheduler {

Q_LOGGING_CATEGORY(lcScheduler, "tl97.scheduler")

namespace SCH = store::SCH;
using store::Record;
using store::TableId;

namespace {

// What a task's alarm plays: its file, the desktop beep, or the desktop's alarm sound when it
// names none; blank without an alarm.
QString alarmSound(const Task &task)
{
    if (!task.alarm)
        return {};
    const QString file = store::withoutTrailingBlanks(task.alarmFile);
    if (file.trimmed().isEmpty())
        return platform::DesktopAlarmSound;
    return file.toUpper() == QLatin1String("BEEP") ? QStringLiteral("BEEP") : file;
}

// A moment as the clock tells it; a blank time is the start of the day.
QDateTime clockTimeOf(const Moment &moment)
{
    return QDateTime(moment.date, moment.time.isValid() ? moment.time : QTime(0, 0));
}

bool missedQuestion(const Task &task, const QDate &today)
{
    return today > task.next.date && task.askWhenMissed && task.kind != TaskKind::Message;
}

// The missed-task question or the confirmation will be asked.
bool asksFirst(const Task &task, const QDate &today)
{
    return missedQuestion(task, today) || task.confirmFirst;
}

// The text of an advance warning: when the task is due, and what it will do.
QString warningText(const Task &task)
{
    const QString when = store::pictures::formatDate(task.next.date, QStringLiteral("d3")) + u' ' +
                         store::pictures::formatTime(task.next.time) + u'\n';
    switch (task.kind) {
    case TaskKind::Message:
        return when + task.message;
    case TaskKind::Program:
        return when + QStringLiteral("Command:  ") + task.command;
    case TaskKind::Both:
        break;
    case TaskKind::Unset:
        if (task.command.isEmpty())
            return when + task.message.trimmed();
        break;
    }
    return when + task.message.trimmed() + QStringLiteral("\nCommand: ") + task.command;
}

} // namespace

Dispatcher::Dispatcher(Services services) : m_s(std::move(services)) {}

Moment Dispatcher::now() const
{
    const QDateTime now = m_s.clock.now();
    return {now.date(), now.time()};
}

std::optional<Task> Dispatcher::dueCheck(bool *dispatched)
{
    *dispatched = false;
    Record &first = m_s.ctx.record(TableId::Schedule);
    const store::StoreError e = store::KeyRead(SCH::table(), SCH::KEYDATEENABLED)
                                    .first(*m_s.ctx.connection(TableId::Schedule), &first);
    // A read that failed is tried again at the next tick.
    m_taskDueAt = e.ok() || e.is(store::ErrorCode::RecordNotAvailable)
                      ? std::nullopt
                      : std::optional(m_s.clock.now());
    if (!e.ok() || first.number(SCH::Disabled) != 0)
        return std::nullopt;
    const Task task = taskFromRecord(first);
    std::optional<Task> next = task;
    // The task named as the next is one that will be performed: a task whose next time is to
    // be passed over is not; the first after it that will be is, if any.
    if (task.skipNextTime) {
        next.reset();
        Record performed(SCH::table());
        if (store::KeyRead(SCH::table(), SCH::KEYDATEENABLED)
                .where(SCH::Disabled, 0)
                .where(SCH::SkipNextTime, 0)
                .first(*m_s.ctx.connection(TableId::Schedule), &performed)
                .ok())
            next = taskFromRecord(performed);
    }
    if (CompareDateTime(now(), task.next) >= 0) {
        *dispatched = DispatchTask(task);
        // Another may be due at the same moment; a write that failed is tried again.
        m_taskDueAt = m_s.clock.now();
    } else {
        m_taskDueAt = clockTimeOf(task.next);
    }
    return next;
}

Dispatcher::TickOutcome Dispatcher::tick(std::optional<Task> *next)
{
    if (!m_gate) {
        if (store::Connection *tasks = m_s.ctx.connection(TableId::Schedule))
            m_gate = std::make_unique<TickGate>(*tasks);
    }
    if (m_gate && !m_gate->mustRead(m_s.clock))
        return {};
    const QDateTime now = m_s.clock.now();
    TickOutcome outcome{true, false};
    *next = dueCheck(&outcome.dispatched);
    advanceWarningCheck();
    if (m_gate)
        m_gate->readDone(m_s.clock, now, nextWorkAt());
    return outcome;
}

std::optional<QDateTime> Dispatcher::nextWorkAt() const
{
    if (!m_taskDueAt || !m_warningDueAt)
        return m_taskDueAt ? m_taskDueAt : m_warningDueAt;
    return std::min(*m_taskDueAt, *m_warningDueAt);
}

void Dispatcher::askToRun(const Task &task, bool *skipped, bool log)
{
    const QString description = store::withoutTrailingBlanks(task.description);
    store::MessagePresenter &messages = m_s.ctx.messages();
    if (missedQuestion(task, now().date)) {
        if (messages.ask(QStringLiteral("Missed Task"),
                         description + QStringLiteral(" was not run.  Run it now?")) !=
            store::Button::Yes) {
            if (log)
                store::AddLog(QStringLiteral("Missed task skipped"), description);
            *skipped = true;
        }
        return;
    }
    if (task.confirmFirst &&
        messages.ask(QStringLiteral("Confirm Task"),
                     description + QStringLiteral(" is due to run.  Run it now?")) !=
            store::Button::Yes) {
        if (log)
            store::AddLog(QStringLiteral("Task skipped"), description);
        *skipped = true;
    }
}

void Dispatcher::playAlarm(const Task &task)
{
    const QString sound = alarmSound(task);
    if (!sound.isEmpty())
        m_s.sound.play(sound);
}

void Dispatcher::perform(const Task &task, bool startProgram,
                         const std::optional<std::vector<Record>> &script)
{
    if (showsMessage(task.kind)) {
        // A message never written says what the task is rather than nothing.
        const QString message = task.message.trimmed().isEmpty() ? task.description : task.message;
        if (m_s.reminders.openCount() < MostMessageWindows)
            m_s.reminders.show({task.description, message, alarmSound(task)});
        else
            m_s.ctx.messages().plain(QString(), store::withoutTrailingBlanks(message));
    }
    if (runsProgram(task.kind) && startProgram) {
        ProgramStart start;
        start.taskId = task.id;
        start.command = task.command;
        start.folder = task.startIn;
        start.script = script;
        m_s.launcher.RunProgram(start);
    }
}

std::optional<Task> Dispatcher::linkingTask(const Task &task)
{
    // Only a one-time task that kept a day rule can be a shifted copy; looking for its source
    // reads the whole table, so no other task pays for it.
    if (task.schedule.repeat != Repeat::Once || !task.exceptions.exceptsDays())
        return std::nullopt;
    std::vector<Record> sources;
    store::KeyRead(SCH::table(), SCH::KEYID)
        .where(SCH::ExceptionLink, task.id)
        .read(*m_s.ctx.connection(TableId::Schedule), &sources);
    for (const Record &record : sources) {
        Task source = taskFromRecord(record);
        if (isShiftedCopyOf(task, source))
            return source;
    }
    return std::nullopt;
}

bool Dispatcher::DispatchTask(const Task &due)
{
    Task task = due;
    bool skipped = false;
    bool alarmPlayed = false;
    if (!task.skipNextTime) {
        bringFrameUp(task);
        if (task.skipIfMissed && tenMinutesLate(task, m_s.clock.now())) {
            skipped = true;
        } else if (asksFirst(task, now().date)) {
            // The alarm calls the user to the question.
            playAlarm(task);
            alarmPlayed = true;
            askToRun(task, &skipped, true);
        }
        task.lastRun = now();
    }

    HandledOccurrence handled;
    handled.now = m_s.clock.now();
    handled.skipped = skipped;
    handled.exceptions = readExceptionFacts(m_s.ctx, task);
    handled.linkingTask = linkingTask(task);
    const OccurrenceOutcome outcome = moveOn(task, handled);
    // Read before the write: a one-time task's lines go with it.
    std::optional<std::vector<Record>> script;
    if (!task.skipNextTime && !skipped && runsProgram(task.kind)) {
        script.emplace();
        store::readScriptLines(*m_s.ctx.connection(TableId::Scripting), task.id, &*script);
    }
    store::UnitOfWork unit = writesOf(outcome);
    if (const store::StoreError e = unit.run(m_s.ctx); !e.ok()) {
        // A failure that lasts is tried again on every tick: it is told once, not each time.
        const QString failure = QString::number(task.id) + u' ' + e.text();
        if (failure != m_lastFailure) {
            m_lastFailure = failure;
            const QString description = store::withoutTrailingBlanks(task.description);
            qCWarning(lcScheduler) << "task" << task.id << description
                                   << "not performed, its record could not be written:" << e.text();
            store::AddLog(QStringLiteral("Task Not Written"), description + u' ' + e.text());
        }
        return false;
    }
    m_lastFailure.clear();
    // Told once the occurrence is written, not again at each retry of a write that fails.
    if (outcome.unknownUnit)
        reportInvalidUnits(m_s.ctx.messages());
    if (!task.skipNextTime) {
        if (!alarmPlayed)
            playAlarm(task);
        if (!skipped) {
            perform(task, true, script);
            if (m_s.performed)
                m_s.performed(task);
        }
    }
    return true;
}

void Dispatcher::advanceWarningCheck()
{
    Record &record = m_s.ctx.record(TableId::Schedule);
    store::Connection &c = *m_s.ctx.connection(TableId::Schedule);
    store::StoreError e = store::KeyRead(SCH::table(), SCH::KEYADVANCED).first(c, &record);
    Task task = e.ok() ? taskFromRecord(record) : Task();
    // A task without a schedule type never warns, and never holds up the warnings behind it.
    while (e.ok() && !task.warned && task.schedule.repeat == Repeat::Unset) {
        e = store::KeyRead(SCH::table(), SCH::KEYADVANCED).after(record).first(c, &record);
        if (e.ok())
            task = taskFromRecord(record);
    }
    // From here on, whatever happens, the next tick looks again (a read that failed, a
    // warning given or not written), unless the first warning is still to come.
    m_warningDueAt = m_s.clock.now();
    if (e.is(store::ErrorCode::RecordNotAvailable) || (e.ok() && task.warned))
        m_warningDueAt.reset();
    if (!e.ok() || task.warned)
        return;
    if (CompareDateTime(now(), task.warnAt) <= 0) {
        // Given once the clock is past its time: a hundredth after it.
        m_warningDueAt = clockTimeOf(task.warnAt).addMSecs(10);
        return;
    }
    // Marked given before it is shown: a warning another process gives at the same time, or
    // one whose record cannot be written, is never shown twice.
    Task warned = task;
    warned.warned = true;
    store::UnitOfWork unit;
    unit.put(recordFromTask(warned));
    if (const store::StoreError written = unit.run(m_s.ctx); !written.ok()) {
        qCWarning(lcScheduler) << "advance warning of task" << task.id
                               << "not given, its record could not be written:" << written.text();
        return;
    }
    if (!task.skipNextTime) {
        store::AddLog(QStringLiteral("Advanced Warning"), task.description);
        m_s.ctx.messages().plain(QStringLiteral("Advanced Warning"), warningText(task));
    }
}

bool Dispatcher::historyCheck()
{
    // Asked at every tick: until the next midnight the answer is a comparison of instants.
    if (m_s.settings.historyExpires == 0 || m_s.clock.msecsSinceEpoch() < m_historyCheckDueMs)
        return false;
    const QDate today = now().date;
    m_historyCheckDueMs = today.addDays(1).startOfDay().toMSecsSinceEpoch();
    if (m_historyCheckDate == today)
        return false;
    m_historyCheckDate = today;
    Record firstDisabled(SCH::table());
    firstDisabled.setNumber(SCH::Disabled, 1);
    const QDate expiredBy = today.addDays(-m_s.settings.historyExpires);
    const bool uncompleted = m_s.settings.removeUncompleted;
    store::DeleteMatching(
        m_s.ctx, TableId::Schedule,
        store::KeyRead(SCH::table(), SCH::KEYDATEENABLED).from(firstDisabled),
        [&](const Record &record) {
            const Task task = taskFromRecord(record);
            return task.next.date <= expiredBy && (task.completed || uncompleted);
        },
        QStringLiteral("Cannot Remove History"), QStringLiteral(" error while removing history"));
    store::AddLog(QStringLiteral("History"), QStringLiteral("Checked for tasks needing removal"));
    return true;
}

void Dispatcher::bringFrameUp(const Task &task)
{
    if (((showsMessage(task.kind) && !m_s.settings.useModalMessage) ||
         m_s.settings.maximizeOnRun) &&
        m_s.frameMinimised && m_s.frameMinimised() && m_s.restoreFrame)
        m_s.restoreFrame();
}

void Dispatcher::RunTaskNow(const Task &task)
{
    // Asked for from the command line or the bus while the frame is in the tray, the message
    // would open in a hidden frame, unseen.
    bringFrameUp(task);
    playAlarm(task);
    bool skipped = false;
    askToRun(task, &skipped, false);
    if (!skipped)
        perform(task, !task.skipNextTime);
}

} // namespace scheduler
