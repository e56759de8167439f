#include "scheduler/Dispatcher.h"

#include "platform/Sound.h"
#include "scheduler/Exceptions.h"
#include "scheduler/Launcher.h"
#include "scheduler/Occurrence.h"
#include "scheduler/PerformedOccurrence.h"
#include "store/Clock.h"
#include "store/Connection.h"
#include "store/Dates.h"
#include "store/EventLog.h"
#include "store/Housekeeping.h"
#include "store/KeyRead.h"
#include "store/Log.h"
#include "store/MessagePresenter.h"
#include "store/Pictures.h"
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
QString alarmSound(const Record &task)
{
    if (!task.number(SCH::Alarm))
        return {};
    const QString file = store::withoutTrailingBlanks(task.text(SCH::AlarmFile));
    if (file.trimmed().isEmpty())
        return platform::DesktopAlarmSound;
    return file.toUpper() == QLatin1String("BEEP") ? QStringLiteral("BEEP") : file;
}

bool showsMessage(const Record &task)
{
    const QString type = task.text(SCH::TaskType);
    return type == QLatin1String("Display Message") || type == QLatin1String("Both");
}

bool runsProgram(const Record &task)
{
    const QString type = task.text(SCH::TaskType);
    return type == QLatin1String("Run Program") || type == QLatin1String("Both");
}

struct Now {
    qint64 date;
    qint64 time;
};

Now nowOf(const store::Clock &clock)
{
    const QDateTime now = clock.now();
    return {store::dates::dayNumber(now.date()), store::dates::timeValue(now.time())};
}

// A stored date and time as the clock tells it; a blank time is the start of the day.
QDateTime momentOf(qint64 date, qint64 time)
{
    const QTime t = store::dates::toTime(time);
    return QDateTime(store::dates::toDate(date), t.isValid() ? t : QTime(0, 0));
}

bool missedQuestion(const Record &task, qint64 today)
{
    return today > task.number(SCH::Date) && task.number(SCH::Warn) &&
           task.text(SCH::TaskType) != QLatin1String("Display Message");
}

// The missed-task question or the confirmation will be asked.
bool asksFirst(const Record &task, qint64 today)
{
    return missedQuestion(task, today) || task.number(SCH::UserSkip);
}

} // namespace

Dispatcher::Dispatcher(Services services) : m_s(std::move(services)) {}

std::optional<Record> Dispatcher::dueCheck(bool *dispatched)
{
    *dispatched = false;
    Record &task = m_s.ctx.record(TableId::Schedule);
    const store::StoreError e = store::KeyRead(SCH::table(), SCH::KEYDATEENABLED)
                                    .first(*m_s.ctx.connection(TableId::Schedule), &task);
    // A read that failed is tried again at the next tick.
    m_taskDueAt = e.ok() || e.is(store::ErrorCode::RecordNotAvailable)
                      ? std::nullopt
                      : std::optional(m_s.messages.clock.now());
    if (!e.ok() || task.number(SCH::Disabled) != 0)
        return std::nullopt;
    std::optional<Record> next = task;
    // The task named as the next is one that will be performed: a task whose next time is to
    // be passed over is not; the first after it that will be is, if any.
    if (task.number(SCH::SkipNextTime) != 0) {
        next = Record(SCH::table());
        if (!store::KeyRead(SCH::table(), SCH::KEYDATEENABLED)
                 .where(SCH::Disabled, 0)
                 .where(SCH::SkipNextTime, 0)
                 .first(*m_s.ctx.connection(TableId::Schedule), &*next)
                 .ok())
            next.reset();
    }
    const Now now = nowOf(m_s.messages.clock);
    if (CompareDateTime(now.date, now.time, task.number(SCH::Date), task.number(SCH::Time)) >= 0) {
        *dispatched = DispatchTask();
        // Another may be due at the same moment; a write that failed is tried again.
        m_taskDueAt = m_s.messages.clock.now();
    } else {
        m_taskDueAt = momentOf(task.number(SCH::Date), task.number(SCH::Time));
    }
    return next;
}

bool Dispatcher::tick(std::optional<Record> *next)
{
    const QDateTime now = m_s.messages.clock.now();
    if (!m_gate) {
        if (store::Connection *tasks = m_s.ctx.connection(TableId::Schedule))
            m_gate = std::make_unique<TickGate>(*tasks);
    }
    if (m_gate && !m_gate->mustRead(now))
        return false;
    bool dispatched = false;
    *next = dueCheck(&dispatched);
    advanceWarningCheck();
    if (m_gate)
        m_gate->readDone(now, nextWorkAt());
    return dispatched;
}

std::optional<QDateTime> Dispatcher::nextWorkAt() const
{
    if (!m_taskDueAt || !m_warningDueAt)
        return m_taskDueAt ? m_taskDueAt : m_warningDueAt;
    return std::min(*m_taskDueAt, *m_warningDueAt);
}

void Dispatcher::askToRun(const Record &task, bool *skipped, bool log)
{
    const Now now = nowOf(m_s.messages.clock);
    const QString description = store::withoutTrailingBlanks(task.text(SCH::Description));
    store::MessagePresenter &messages = m_s.ctx.messages();
    if (missedQuestion(task, now.date)) {
        if (messages.ask(QStringLiteral("Missed Task"),
                         description + QStringLiteral(" was not run.  Run it now?")) !=
            store::Button::Yes) {
            if (log)
                store::AddLog(QStringLiteral("Missed task skipped"), description);
            *skipped = true;
        }
        return;
    }
    if (task.number(SCH::UserSkip) &&
        messages.ask(QStringLiteral("Confirm Task"),
                     description + QStringLiteral(" is due to run.  Run it now?")) !=
            store::Button::Yes) {
        if (log)
            store::AddLog(QStringLiteral("Task skipped"), description);
        *skipped = true;
    }
}

void Dispatcher::playAlarm(const Record &task)
{
    const QString sound = alarmSound(task);
    if (!sound.isEmpty())
        m_s.messages.sound.play(sound);
}

void Dispatcher::perform(const Record &task, bool startProgram,
                         const std::optional<std::vector<Record>> &script)
{
    if (showsMessage(task)) {
        // A message never written says what the task is rather than nothing.
        const QString message = task.text(SCH::Message).trimmed().isEmpty()
                                    ? task.text(SCH::Description)
                                    : task.text(SCH::Message);
        if (openMessageCount() < MostMessageWindows) {
            messageHandOver() = {task.text(SCH::Description), message, alarmSound(task)};
            ShowMessage(m_s.messages);
        } else {
            m_s.ctx.messages().plain(QString(), store::withoutTrailingBlanks(message));
        }
    }
    if (runsProgram(task) && startProgram) {
        ProgramStart start;
        start.taskId = task.number(SCH::ID);
        start.command = task.text(SCH::Command);
        start.folder = task.text(SCH::Path);
        start.script = script;
        m_s.messages.launcher.RunProgram(start);
    }
}

std::optional<Record> Dispatcher::linkingTask(const Record &task)
{
    // Only a one-time task that kept a day rule can be a shifted copy; looking for its source
    // reads the whole table, so no other task pays for it.
    if (task.text(SCH::ScheduleType) != QLatin1String("Once") || !exceptsDays(task))
        return std::nullopt;
    std::vector<Record> sources;
    store::KeyRead(SCH::table(), SCH::KEYID)
        .where(SCH::ExceptionLink, task.number(SCH::ID))
        .read(*m_s.ctx.connection(TableId::Schedule), &sources);
    for (const Record &source : sources) {
        if (isShiftedCopyOf(task, source))
            return source;
    }
    return std::nullopt;
}

bool Dispatcher::DispatchTask()
{
    Record task = m_s.ctx.record(TableId::Schedule);
    const bool skipNext = task.number(SCH::SkipNextTime) != 0;
    bool skipped = false;
    bool alarmPlayed = false;
    if (!skipNext) {
        const store::Settings &s = store::settings();
        if (((showsMessage(task) && !s.useModalMessage) || s.maximizeOnRun) && m_s.frameMinimised &&
            m_s.frameMinimised() && m_s.restoreFrame)
            m_s.restoreFrame();
        if (task.number(SCH::SkipIfMissed) && tenMinutesLate(task, m_s.messages.clock.now())) {
            skipped = true;
        } else if (asksFirst(task, nowOf(m_s.messages.clock).date)) {
            // The alarm calls the user to the question.
            playAlarm(task);
            alarmPlayed = true;
            askToRun(task, &skipped, true);
        }
        const Now now = nowOf(m_s.messages.clock);
        task.setNumber(SCH::LastRunDate, now.date);
        task.setNumber(SCH::LastRunTime, now.time);
    }

    HandledOccurrence handled;
    handled.now = m_s.messages.clock.now();
    handled.skipped = skipped;
    handled.exceptions = readExceptionFacts(m_s.ctx, task);
    handled.linkingTask = linkingTask(task);
    const OccurrenceOutcome outcome = moveOn(task, handled);
    // Read before the write: a one-time task's lines go with it.
    std::optional<std::vector<Record>> script;
    if (!skipNext && !skipped && runsProgram(task)) {
        script.emplace();
        store::readScriptLines(*m_s.ctx.connection(TableId::Scripting), task.number(SCH::ID),
                               &*script);
    }
    store::UnitOfWork unit = writesOf(outcome);
    if (const store::StoreError e = unit.run(m_s.ctx); !e.ok()) {
        // A failure that lasts is tried again on every tick: it is told once, not each time.
        const QString failure = QString::number(task.number(SCH::ID)) + u' ' + e.text();
        if (failure != m_lastFailure) {
            m_lastFailure = failure;
            const QString description = store::withoutTrailingBlanks(task.text(SCH::Description));
            qCWarning(lcScheduler) << "task" << task.number(SCH::ID) << description
                                   << "not performed, its record could not be written:" << e.text();
            store::AddLog(QStringLiteral("Task Not Written"), description + u' ' + e.text());
        }
        return false;
    }
    m_lastFailure.clear();
    // Told once the occurrence is written, not again at each retry of a write that fails.
    if (outcome.unknownUnit)
        reportInvalidUnits(m_s.ctx.messages());
    if (!skipNext) {
        if (!alarmPlayed)
            playAlarm(task);
        if (!skipped)
            perform(task, true, script);
    }
    return true;
}

void Dispatcher::advanceWarningCheck()
{
    Record &task = m_s.ctx.record(TableId::Schedule);
    store::Connection &c = *m_s.ctx.connection(TableId::Schedule);
    store::StoreError e = store::KeyRead(SCH::table(), SCH::KEYADVANCED).first(c, &task);
    // A task without a schedule type never warns, and never holds up the warnings behind it.
    while (e.ok() && !task.number(SCH::AdvanceWarned) && task.text(SCH::ScheduleType).isEmpty())
        e = store::KeyRead(SCH::table(), SCH::KEYADVANCED).after(task).first(c, &task);
    // From here on, whatever happens, the next tick looks again (a read that failed, a
    // warning given or not written), unless the first warning is still to come.
    m_warningDueAt = m_s.messages.clock.now();
    if (e.is(store::ErrorCode::RecordNotAvailable) || (e.ok() && task.number(SCH::AdvanceWarned)))
        m_warningDueAt.reset();
    if (!e.ok() || task.number(SCH::AdvanceWarned))
        return;
    const Now now = nowOf(m_s.messages.clock);
    const qint64 warnDate = task.number(SCH::AdvanceWarnDate);
    if (!(now.date > warnDate ||
          (now.date == warnDate && now.time > task.number(SCH::AdvanceWarnTime)))) {
        // Given once the clock is past its time: a hundredth after it.
        m_warningDueAt = momentOf(warnDate, task.number(SCH::AdvanceWarnTime) + 1);
        return;
    }
    // Marked given before it is shown: a warning another process gives at the same time, or
    // one whose record cannot be written, is never shown twice.
    Record warned = task;
    warned.setNumber(SCH::AdvanceWarned, 1);
    store::UnitOfWork unit;
    unit.put(warned);
    if (const store::StoreError written = unit.run(m_s.ctx); !written.ok()) {
        qCWarning(lcScheduler) << "advance warning of task" << task.number(SCH::ID)
                               << "not given, its record could not be written:" << written.text();
        return;
    }
    if (!task.number(SCH::SkipNextTime)) {
        store::AddLog(QStringLiteral("Advanced Warning"), task.text(SCH::Description));
        const QString when =
            store::pictures::formatDate(task.number(SCH::Date), QStringLiteral("d3")) + u' ' +
            store::pictures::formatTime(task.number(SCH::Time)) + u'\n';
        const QString type = task.text(SCH::TaskType);
        const QString command = task.text(SCH::Command);
        QString body;
        if (type == QLatin1String("Display Message"))
            body = task.text(SCH::Message);
        else if (type == QLatin1String("Run Program"))
            body = QStringLiteral("Command:  ") + command;
        else if (type == QLatin1String("Both") || !command.isEmpty())
            body = task.text(SCH::Message).trimmed() + QStringLiteral("\nCommand: ") + command;
        else
            body = task.text(SCH::Message).trimmed();
        m_s.ctx.messages().plain(QStringLiteral("Advanced Warning"), when + body);
    }
}

bool Dispatcher::historyCheck()
{
    const store::Settings &s = store::settings();
    const qint64 today = nowOf(m_s.messages.clock).date;
    if (s.historyExpires == 0 || m_historyCheckDate == today)
        return false;
    m_historyCheckDate = today;
    Record firstDisabled(SCH::table());
    firstDisabled.setNumber(SCH::Disabled, 1);
    const qint64 expires = s.historyExpires;
    const bool uncompleted = s.removeUncompleted;
    store::DeleteMatching(
        m_s.ctx, TableId::Schedule,
        store::KeyRead(SCH::table(), SCH::KEYDATEENABLED).from(firstDisabled),
        [&](const Record &task) {
            return task.number(SCH::Date) + expires <= today &&
                   (task.number(SCH::COMPLETED) || uncompleted);
        },
        QStringLiteral("Cannot Remove History"), QStringLiteral(" error while removing history"));
    store::AddLog(QStringLiteral("History"), QStringLiteral("Checked for tasks needing removal"));
    return true;
}

void Dispatcher::RunTaskNow()
{
    Record &task = m_s.ctx.record(TableId::Schedule);
    playAlarm(task);
    bool skipped = false;
    askToRun(task, &skipped, false);
    const Now now = nowOf(m_s.messages.clock);
    task.setNumber(SCH::LastRunDate, now.date);
    task.setNumber(SCH::LastRunTime, now.time);
    if (!skipped)
        perform(task, !task.number(SCH::SkipNextTime));
}

} // namespace scheduler
