/*
 * Runs the tl97 terminal commands. runCommand reads an optional leading --data-dir and the command
 * word, derives the bus name for the folder, and passes the remaining words to that command's
 * reader. Each reader checks its arguments fully before asking a ScheduleAccess for a Schedule.
 * That is a BusSchedule when a program for the folder is registered on the session bus, otherwise
 * a FolderSchedule that works on the data folder through a TaskDesk. Usage mistakes end with code
 * 2 and the usage text, and refusals end with code 1; results go to standard output and messages
 * to standard error.
 */
#include "service/CommandLine.h"

#include "scheduler/Task.h"
#include "service/BusRequests.h"
#include "service/TaskDesk.h"
#include "store/Clock.h"
#include "store/DataFolderAccess.h"
#include "store/MessagePresenter.h"
#include "store/RecordContext.h"
#include "store/Store.h"

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusReply>
#include <QDir>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLoggingCategory>
#include <QRegularExpression>

#include <cstdio>
#include <memory>
#include <optional>

namespace service {

namespace {

// isCommand and runCommand recognise only these words as commands. runCommand treats any other
// word before the command as an unknown option.
const QStringList Commands{
    QStringLiteral("add"),    QStringLiteral("list"),   QStringLiteral("next"),
    QStringLiteral("run"),    QStringLiteral("delete"), QStringLiteral("disable"),
    QStringLiteral("enable"), QStringLiteral("show"),   QStringLiteral("bus-name")};

constexpr const char *Usage =
    "usage: tl97 [--data-dir DIR] COMMAND [ARGUMENTS]\n"
    "  add DESCRIPTION (--at \"YYYY-MM-DD HH:MM\" | --in DURATION) [--every [N] UNIT]\n"
    "      [--on DAY,...] [--category NAME [--create]] [--message TEXT] [--run COMMAND]\n"
    "      [--alarm] [--warn DURATION]\n"
    "  list [--today | --date YYYY-MM-DD] [--category NAME] [--json]\n"
    "  next [--json]\n"
    "  run N | delete N | disable N | enable N\n"
    "  show\n"
    "  bus-name\n"
    "DURATION: a number with m, h or d (20m, 2h, 1d). UNIT: minutes, hours, days, weeks,\n"
    "months or years. DAY: mon, tue, ... sun.\n";

void say(FILE *to, const QString &line)
{
    // qPrintable turns the line into local 8-bit text; the newline is added here, so callers pass
    // bare lines.
    std::fputs(qPrintable(line + u'\n'), to);
}

CommandOutcome badUsage(const QString &why)
{
    // Code 2 marks wrong usage; the reason is followed by the whole usage text.
    say(stderr, QStringLiteral("tl97: ") + why);
    std::fputs(Usage, stderr);
    return {2, false};
}

CommandOutcome refusedWith(const QString &why)
{
    // Code 1 marks a request that was understood but refused, and no usage text is printed.
    say(stderr, QStringLiteral("tl97: ") + why);
    return {1, false};
}

// Minutes in a duration such as 20m, 2h, 1d; nullopt when it is none.
std::optional<qint64> durationMinutes(const QString &text)
{
    // The unit is decided by its first letter after lower-casing, so "90 Min" gives 90, "2h" gives
    // 120 and "1d" gives 1440. A bare number with no unit does not match.
    static const QRegularExpression form(
        QStringLiteral("^(\\d+)\\s*(m|min|mins|minutes?|h|hours?|d|days?)$"));
    const QRegularExpressionMatch m = form.match(text.trimmed().toLower());
    if (!m.hasMatch())
        return std::nullopt;
    const qint64 count = m.captured(1).toLongLong();
    const QChar unit = m.captured(2).front();
    return count * (unit == u'h' ? 60 : unit == u'd' ? 1440 : 1);
}

// Answers a store's questions on a terminal: each message goes to the error output and takes
// its default button, as no one is there to press another.
class TerminalPresenter final : public store::MessagePresenter {
public:
    store::Button present(const store::StandardMessage &message) override
    {
        say(stderr, QStringLiteral("tl97: %1: %2").arg(message.caption, message.text));
        return message.defaultButton;
    }
    // Ends the process with code 1, so no code after the halting store call runs.
    void halt(const QString &text) override
    {
        say(stderr, QStringLiteral("tl97: ") + text);
        std::exit(1);
    }
};

// Where requests go: the running program over the bus, or the data folder itself.
class Schedule {
public:
    virtual ~Schedule() = default;
    virtual Answer<qint64> add(const AddArguments &args) = 0;
    virtual Answer<QList<TaskEntry>> list(const QString &date, const QString &category) = 0;
    virtual Answer<QList<TaskEntry>> next() = 0;
    virtual Answer<bool> run(qint64 id) = 0;
    virtual Answer<bool> remove(qint64 id) = 0;
    virtual Answer<bool> setEnabled(qint64 id, bool enabled) = 0;
    virtual bool show() = 0; // false: no program runs to show
};

class BusSchedule final : public Schedule {
public:
    // Registering here means typed replies such as lists of TaskEntry can be read from the first
    // call onwards.
    explicit BusSchedule(const QString &name) : m_name(name) { registerBusTypes(); }

    Answer<qint64> add(const AddArguments &a) override
    {
        // The values are sent in AddTask's argument order and with their C++ types (uint for
        // every, int for warnMinutes). The running program's signature must match both.
        return call<qint64>(QStringLiteral("AddTask"),
                            {a.description, a.message, a.command, a.category, a.createCategory,
                             a.at, a.every, a.unit, a.days, a.alarm, a.warnMinutes});
    }
    Answer<QList<TaskEntry>> list(const QString &date, const QString &category) override
    {
        return call<QList<TaskEntry>>(QStringLiteral("ListTasks"), {date, category});
    }
    Answer<QList<TaskEntry>> next() override
    {
        return call<QList<TaskEntry>>(QStringLiteral("NextDue"), {});
    }
    Answer<bool> run(qint64 id) override { return done(QStringLiteral("RunNow"), {id}); }
    Answer<bool> remove(qint64 id) override { return done(QStringLiteral("Delete"), {id}); }
    Answer<bool> setEnabled(qint64 id, bool enabled) override
    {
        return done(QStringLiteral("SetEnabled"), {id, enabled});
    }
    // Only success matters here; the refusal text is dropped.
    bool show() override { return done(QStringLiteral("Show"), {}).ok(); }

private:
    // A blocking call on the session bus to whichever program owns m_name. Failures come back as
    // an ErrorMessage reply, not as an exception.
    QDBusMessage send(const QString &method, const QVariantList &args)
    {
        QDBusMessage message = QDBusMessage::createMethodCall(m_name, QLatin1String(ObjectPath),
                                                              QLatin1String(Interface), method);
        message.setArguments(args);
        return QDBusConnection::sessionBus().call(message);
    }
    // An empty result means success. The program's own refusals pass through unchanged, while any
    // other bus error, such as a timeout or an unknown method, is prefixed so the user sees the
    // program did not answer.
    static QString refusalOf(const QDBusMessage &reply)
    {
        if (reply.type() != QDBusMessage::ErrorMessage)
            return {};
        if (reply.errorName() == QLatin1String(RefusedError))
            return reply.errorMessage();
        return QStringLiteral("the running program did not answer: ") + reply.errorMessage();
    }
    template <typename Value> Answer<Value> call(const QString &method, const QVariantList &args)
    {
        // This is the same split as refusalOf, done on a typed reply. A reply that is an error, or
        // has the wrong signature, is not valid and yields a default value with the refusal. A
        // custom error name such as RefusedError has the type Other.
        const QDBusReply<Value> reply = send(method, args);
        if (!reply.isValid())
            return {Value{}, reply.error().type() == QDBusError::Other &&
                                     reply.error().name() == QLatin1String(RefusedError)
                                 ? reply.error().message()
                                 : QStringLiteral("the running program did not answer: ") +
                                       reply.error().message()};
        return {reply.value(), {}};
    }
    Answer<bool> done(const QString &method, const QVariantList &args)
    {
        // The bool is true exactly when the refusal is empty, so value and ok() agree.
        const QString refusal = refusalOf(send(method, args));
        return {refusal.isEmpty(), refusal};
    }

    QString m_name;
};

class FolderSchedule final : public Schedule {
public:
    explicit FolderSchedule(const QString &folder)
        : m_store(folder, m_messages), m_ctx(m_store), m_desk(m_ctx, m_clock)
    {}

    Answer<qint64> add(const AddArguments &args) override
    {
        const Answer<NewTask> task = newTaskFrom(args);
        // A task that newTaskFrom refuses never reaches the desk, and the id returned is 0.
        return task.ok() ? m_desk.add(task.value) : Answer<qint64>{0, task.refusal};
    }
    Answer<QList<TaskEntry>> list(const QString &date, const QString &category) override
    {
        TaskFilter filter;
        // An empty date means no date filter. A date that dateFrom refuses ends the listing with
        // no entries.
        if (!date.isEmpty()) {
            const Answer<QDate> day = dateFrom(date);
            if (!day.ok())
                return {{}, day.refusal};
            filter.date = day.value;
        }
        filter.category = category;
        // Entries are built from whatever the desk returned and are passed back beside its
        // refusal, if any.
        const Answer<std::vector<scheduler::Task>> tasks = m_desk.list(filter);
        QList<TaskEntry> entries;
        for (const scheduler::Task &t : tasks.value)
            entries << entryOf(t);
        return {entries, tasks.refusal};
    }
    Answer<QList<TaskEntry>> next() override
    {
        const Answer<std::optional<scheduler::Task>> next = m_desk.next();
        QList<TaskEntry> entries;
        if (next.value)
            entries << entryOf(*next.value);
        return {entries, next.refusal};
    }
    Answer<bool> run(qint64 id) override
    {
        // Only the running program can run a task. The lookup still comes first, so an unknown
        // number is reported as such rather than with the message about the folder.
        const Answer<scheduler::Task> task = m_desk.find(id);
        if (!task.ok())
            return {false, task.refusal};
        return {false, QStringLiteral("tl97 is not running for this data folder: start it to run "
                                      "a task now")};
    }
    Answer<bool> remove(qint64 id) override { return m_desk.remove(id); }
    Answer<bool> setEnabled(qint64 id, bool enabled) override
    {
        return m_desk.setEnabled(id, enabled);
    }
    // A folder has no window, so there is nothing to show.
    bool show() override { return false; }

private:
    // Members are built in declaration order. The presenter and clock must come before the store
    // and the desk that are given them, and m_store before m_ctx.
    TerminalPresenter m_messages;
    store::SystemClock m_clock;
    store::Store m_store;
    store::RecordContext m_ctx;
    TaskDesk m_desk;
};

// The schedule a command's request goes to, reached only once its words are read: a command
// written wrongly makes no data folder and asks no bus.
class ScheduleAccess {
public:
    ScheduleAccess(QString folder, QString name)
        : m_folder(std::move(folder)), m_name(std::move(name))
    {}

    // Nullptr, with the reason told, when the data folder cannot be used.
    Schedule *get()
    {
        // The schedule is chosen once and kept, so later calls reuse the same bus target or open
        // store.
        if (m_schedule)
            return m_schedule.get();
        // A registered bus name wins: requests then go to the running program, and the folder is
        // not opened here.
        if (running()) {
            m_schedule = std::make_unique<BusSchedule>(m_name);
        } else if (const QString problem = store::useDataFolder(m_folder); !problem.isEmpty()) {
            say(stderr,
                QStringLiteral("tl97: cannot use the data folder %1: %2").arg(m_folder, problem));
            return nullptr;
        } else {
            m_schedule = std::make_unique<FolderSchedule>(m_folder);
        }
        return m_schedule.get();
    }
    bool running() const
    {
        // If the session bus cannot be reached, this is false and the folder is used directly.
        const QDBusConnection bus = QDBusConnection::sessionBus();
        return bus.isConnected() && bus.interface()->isServiceRegistered(m_name);
    }

private:
    QString m_folder;
    QString m_name;
    std::unique_ptr<Schedule> m_schedule;
};

void printEntries(const QList<TaskEntry> &entries, bool json)
{
    // JSON output is an indented array with one object per entry, and "[]" when there are none.
    if (json) {
        QJsonArray array;
        for (const TaskEntry &e : entries)
            array.append(QJsonObject{{QStringLiteral("id"), e.id},
                                     {QStringLiteral("description"), e.description},
                                     {QStringLiteral("category"), e.category},
                                     {QStringLiteral("kind"), e.kind},
                                     {QStringLiteral("next"), e.next},
                                     {QStringLiteral("schedule"), e.schedule},
                                     {QStringLiteral("enabled"), e.enabled}});
        std::fputs(QJsonDocument(array).toJson(QJsonDocument::Indented).constData(), stdout);
        return;
    }
    for (const TaskEntry &e : entries) {
        // Negative widths pad on the right. So the id is right-aligned in 6 (42 becomes "    42"),
        // and next, kind and schedule are left-aligned in 16, 7 and 20. The description comes
        // last, unpadded. With no entries nothing is printed.
        QString line = QStringLiteral("%1  %2  %3  %4  %5")
                           .arg(e.id, 6)
                           .arg(e.next, -16)
                           .arg(e.kind, -7)
                           .arg(e.schedule, -20)
                           .arg(e.description);
        if (!e.category.isEmpty())
            line += QStringLiteral(" [") + e.category + u']';
        if (!e.enabled)
            line += QStringLiteral(" (off)");
        say(stdout, line);
    }
}

// The arguments after the command, read one by one.
class Words {
public:
    explicit Words(QStringList words) : m_words(std::move(words)) {}
    bool done() const { return m_at >= m_words.size(); }
    // take needs !done(); the readers check done() or use value() before calling it.
    QString take() { return m_words.at(m_at++); }
    QString peek() const { return done() ? QString() : m_words.at(m_at); }
    // The value of an option; nullopt when the words end.
    std::optional<QString> value() { return done() ? std::nullopt : std::optional(take()); }

private:
    QStringList m_words;
    qsizetype m_at = 0;
};

std::optional<qint64> taskNumber(const QString &text)
{
    bool ok = false;
    const qint64 id = text.toLongLong(&ok);
    // Negative numbers and 0 pass here; whether such a task exists is left to the schedule.
    return ok ? std::optional(id) : std::nullopt;
}

CommandOutcome addCommand(Words &w, ScheduleAccess &access)
{
    // Words are read in any order. Options are applied as they are read, so a repeated option's
    // last value wins. Once all words are read, a description and exactly one of --at and --in are
    // required, and --in is turned into a moment before the schedule is asked.
    AddArguments args;
    std::optional<QString> at;
    std::optional<qint64> in;
    bool runs = false;
    while (!w.done()) {
        const QString word = w.take();
        if (!word.startsWith(QLatin1String("--"))) {
            // A second bare word usually means the shell split an unquoted description. The hint
            // shows the two joined, for example add buy milk gives "buy milk".
            if (!args.description.isEmpty())
                return badUsage(QStringLiteral("one description only; quote it: \"%1 %2\"")
                                    .arg(args.description, word));
            args.description = word;
            continue;
        }
        static const QStringList flags{QStringLiteral("--create"), QStringLiteral("--alarm")};
        static const QStringList valued{QStringLiteral("--at"),       QStringLiteral("--in"),
                                        QStringLiteral("--every"),    QStringLiteral("--on"),
                                        QStringLiteral("--category"), QStringLiteral("--message"),
                                        QStringLiteral("--run"),      QStringLiteral("--warn")};
        // flags take no value and valued options take the next word, even if that word starts with
        // --.
        if (!flags.contains(word) && !valued.contains(word))
            return badUsage(QStringLiteral("add has no option %1").arg(word));
        std::optional<QString> value;
        if (valued.contains(word)) {
            value = w.value();
            if (!value)
                return badUsage(word + QStringLiteral(" needs a value"));
        }
        if (word == QLatin1String("--at")) {
            at = *value;
        } else if (word == QLatin1String("--in")) {
            in = durationMinutes(*value);
            if (!in)
                return badUsage(QStringLiteral("--in takes a duration such as 20m, 2h or 1d, not "
                                               "\"%1\"")
                                    .arg(*value));
        } else if (word == QLatin1String("--every")) {
            // Accepts "2 weeks" as one value, or "2" with the unit as the next word, or a bare
            // unit meaning every 1. For example, --every 3 days has the single part "3", so "days"
            // is taken next; --every "3 days" splits into 3 and days; --every hour gives 1 and
            // hour. The unit itself is checked later by unitFrom.
            const QStringList parts = value->simplified().split(u' ');
            bool isCount = false;
            const uint count = parts.front().toUInt(&isCount);
            args.every = isCount ? count : 1;
            if (isCount && parts.size() == 1) {
                if (w.done())
                    return badUsage(QStringLiteral("--every needs a unit after its count"));
                args.unit = w.take();
            } else {
                args.unit = isCount ? parts.mid(1).join(u' ') : *value;
            }
            // A count of 0 is refused here because newTaskFrom reads every 0 as no repetition at
            // all.
            if (isCount && count == 0)
                return badUsage(QStringLiteral("--every needs a count of at least 1"));
        } else if (word == QLatin1String("--on")) {
            args.days = value->split(u',', Qt::SkipEmptyParts);
        } else if (word == QLatin1String("--category")) {
            args.category = *value;
        } else if (word == QLatin1String("--create")) {
            args.createCategory = true;
        } else if (word == QLatin1String("--message")) {
            args.message = *value;
        } else if (word == QLatin1String("--run")) {
            args.command = *value;
            runs = true;
        } else if (word == QLatin1String("--alarm")) {
            args.alarm = true;
        } else { // --warn
            const std::optional<qint64> minutes = durationMinutes(*value);
            // The cap is ten years in minutes, 10 × 365 × 1440 = 5,256,000, which keeps the int
            // conversion below in range.
            if (!minutes || *minutes > 10 * 365 * 1440)
                return badUsage(QStringLiteral("--warn takes a duration such as 15m or 1d, not "
                                               "\"%1\"")
                                    .arg(*value));
            args.warnMinutes = int(*minutes);
        }
    }
    if (args.description.isEmpty())
        return badUsage(QStringLiteral("add needs a description"));
    if (at.has_value() == in.has_value())
        return badUsage(QStringLiteral("add needs one of --at and --in"));
    // runs records that --run was given, so --run "" or spaces only is refused instead of quietly
    // making a message task.
    if (runs && args.command.trimmed().isEmpty())
        return refusedWith(QStringLiteral("a program task needs a command to run"));
    if (in) {
        // To the whole minute at or after the moment asked for.
        QDateTime when = QDateTime::currentDateTime().addSecs(*in * 60);
        // Rounds up to a whole minute. For example, now 10:00:20 plus 20m gives 10:20:20, which
        // moves on 40 seconds to 10:21:00. A moment already on the minute stays, and leftover
        // milliseconds vanish in the format below.
        if (when.time().second() != 0 || when.time().msec() != 0)
            when = when.addSecs(60 - when.time().second());
        // This format is the one newTaskFrom splits on its space.
        at = when.toString(QStringLiteral("yyyy-MM-dd HH:mm"));
    }
    args.at = *at;
    Schedule *schedule = access.get();
    // get has already told the reason, so only the exit code remains.
    if (!schedule)
        return {1, false};
    const Answer<qint64> added = schedule->add(args);
    if (!added.ok())
        return refusedWith(added.refusal);
    // Only the new task's number is printed to standard output, so a script can capture it.
    say(stdout, QString::number(added.value));
    return {};
}

CommandOutcome listCommand(Words &w, ScheduleAccess &access, bool nextOnly)
{
    // list and next share this reader, but next accepts only --json. --today and --date both set
    // the date, and the later one wins. The date's form is checked by the schedule, not here.
    QString date;
    QString category;
    bool json = false;
    while (!w.done()) {
        const QString word = w.take();
        if (word == QLatin1String("--json")) {
            json = true;
        } else if (!nextOnly && word == QLatin1String("--today")) {
            date = QDate::currentDate().toString(Qt::ISODate);
        } else if (!nextOnly &&
                   (word == QLatin1String("--date") || word == QLatin1String("--category"))) {
            const std::optional<QString> value = w.value();
            if (!value)
                return badUsage(word + QStringLiteral(" needs a value"));
            (word == QLatin1String("--date") ? date : category) = *value;
        } else {
            return badUsage(
                QStringLiteral("%1 takes no %2")
                    .arg(nextOnly ? QStringLiteral("next") : QStringLiteral("list"), word));
        }
    }
    Schedule *schedule = access.get();
    if (!schedule)
        return {1, false};
    const Answer<QList<TaskEntry>> entries =
        nextOnly ? schedule->next() : schedule->list(date, category);
    if (!entries.ok())
        return refusedWith(entries.refusal);
    printEntries(entries.value, json);
    return {};
}

CommandOutcome taskCommand(const QString &command, Words &w, ScheduleAccess &access)
{
    // Exactly one word is needed. A missing number and extra words are reported as usage before
    // the number's form is checked.
    const QString word = w.peek();
    if (w.done())
        return badUsage(command + QStringLiteral(" needs a task number"));
    w.take();
    if (!w.done())
        return badUsage(QStringLiteral("%1 takes one task number").arg(command));
    const std::optional<qint64> id = taskNumber(word);
    if (!id)
        return badUsage(QStringLiteral("a task number is a whole number, not \"%1\"").arg(word));
    Schedule *schedule = access.get();
    if (!schedule)
        return {1, false};
    // Commands other than run and delete reach setEnabled, which enables only for "enable".
    const Answer<bool> done = command == QLatin1String("run") ? schedule->run(*id)
                              : command == QLatin1String("delete")
                                  ? schedule->remove(*id)
                                  : schedule->setEnabled(*id, command == QLatin1String("enable"));
    return done.ok() ? CommandOutcome{} : refusedWith(done.refusal);
}

} // namespace

bool isCommand(const QStringList &arguments)
{
    // Skips --data-dir together with its value, and any other word starting with a dash, then
    // decides on the first remaining word. For example, with --data-dir list add, "list" is the
    // folder and "add" decides. A trailing --data-dir leaves nothing to decide, so the result is
    // false.
    for (qsizetype i = 0; i < arguments.size(); ++i) {
        const QString &word = arguments.at(i);
        if (word == QLatin1String("--data-dir")) {
            ++i;
            continue;
        }
        if (!word.startsWith(u'-'))
            return Commands.contains(word);
    }
    return false;
}

CommandOutcome runCommand(const QStringList &arguments, const QString &defaultFolder)
{
    // A terminal wants the answer, not the store's notes on what it opened.
    QLoggingCategory::setFilterRules(QStringLiteral("tl97.*.info=false"));
    QString folder = defaultFolder;
    Words w(arguments);
    QString command;
    // Only --data-dir may come before the command. The first command word stops this loop, and the
    // remaining words belong to that command.
    while (!w.done() && command.isEmpty()) {
        const QString word = w.take();
        if (word == QLatin1String("--data-dir")) {
            const std::optional<QString> value = w.value();
            if (!value)
                return badUsage(QStringLiteral("--data-dir needs a folder"));
            // A relative folder is made absolute against the current directory, so busName sees
            // the same path the store would use.
            folder = QDir(*value).absolutePath();
        } else if (Commands.contains(word)) {
            command = word;
        } else {
            return badUsage(QStringLiteral("unknown option %1").arg(word));
        }
    }
    // Without --data-dir, folder equals the default folder, so the name is the plain one.
    const QString name = busName(folder, defaultFolder);
    if (command == QLatin1String("bus-name")) {
        if (!w.done())
            return badUsage(QStringLiteral("bus-name takes nothing more"));
        say(stdout, name);
        return {};
    }
    ScheduleAccess access(folder, name);
    if (command == QLatin1String("add"))
        return addCommand(w, access);
    if (command == QLatin1String("list") || command == QLatin1String("next"))
        return listCommand(w, access, command == QLatin1String("next"));
    // running() is checked before get(), so with no program, show opens no folder. A show the
    // program fails to perform gives the same outcome as having no program.
    if (command == QLatin1String("show")) {
        if (!w.done())
            return badUsage(QStringLiteral("show takes nothing more"));
        // With no program running there is nothing to ask: it is started.
        return access.running() && access.get()->show() ? CommandOutcome{}
                                                        : CommandOutcome{0, true};
    }
    // Every command not handled above arrives here, including an empty command when no command
    // word was given.
    return taskCommand(command, w, access);
}

} // namespace service
