// tl97: the scheduler and organiser. Usage: tl97 [--data-dir DIR] [--minimized], or
// tl97 [--data-dir DIR] COMMAND ... for the commands of service/CommandLine.h.
#include "calendar/CalendarKeeper.h"
#include "exchange/CalendarExport.h"
#include "exchange/CalendarImportWindow.h"
#include "exchange/ExchangeTables.h"
#include "exchange/ExportWindow.h"
#include "exchange/ImportWindow.h"
#include "exchange/Reports.h"
#include "exchange/ViewLog.h"
#include "frame/Frame.h"
#include "organiser/BrowseClipboard.h"
#include "organiser/BrowseContacts.h"
#include "organiser/ClipboardCapture.h"
#include "organiser/ContactCategories.h"
#include "organiser/ViewToDo.h"
#include "platform/DesktopSession.h"
#include "platform/KeyInjector.h"
#include "platform/Processes.h"
#include "platform/Signals.h"
#include "platform/Sound.h"
#include "platform/WindowSystem.h"
#include "schedule_ui/BrowseSchedule.h"
#include "schedule_ui/Categories.h"
#include "schedule_ui/TaskServices.h"
#include "schedule_ui/TaskWizards.h"
#include "scheduler/Launcher.h"
#include "scheduler/TaskRecord.h"
#include "script/Interpreter.h"
#include "script/WindowMonitor.h"
#include "script_ui/WindowLookup.h"
#include "service/BusRequests.h"
#include "service/CommandLine.h"
#include "service/TaskBus.h"
#include "service/TaskDesk.h"
#include "store/Clock.h"
#include "store/Config.h"
#include "store/Connection.h"
#include "store/DataFolderAccess.h"
#include "store/EventLog.h"
#include "store/KeyCheck.h"
#include "store/ProfileFile.h"
#include "store/Settings.h"
#include "store/Store.h"
#include "toolkit/BlankCaptions.h"
#include "toolkit/FreedMemory.h"
#include "toolkit/HelpKey.h"
#include "toolkit/Icons.h"
#include "toolkit/ListWindow.h"
#include "toolkit/MessageBoxPresenter.h"

#include <QApplication>
#include <QCommandLineParser>
#include <QDir>
#include <QMessageBox>
#include <QProcess>
#include <QStandardPaths>

#include <cstdio>
#include <tuple>

namespace {

// tallimer97 in the user's data folder.
QString defaultDataFolder()
{
    // On Linux GenericDataLocation is usually ~/.local/share, giving ~/.local/share/tallimer97;
    // absolutePath does not create the folder.
    return QDir(QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) +
                QStringLiteral("/tallimer97"))
        .absolutePath();
}

// The data folder: the one given, else the default one.
QString dataFolder(const QCommandLineParser &options)
{
    // Blank when --data-dir is not given; a relative DIR is resolved against the working directory
    // at start.
    const QString folder = options.value(QStringLiteral("data-dir"));
    return folder.isEmpty() ? defaultDataFolder() : QDir(folder).absolutePath();
}

// The process terminator installed beside this program, else the one found on PATH.
QString terminatorProgram()
{
    // The copy beside this executable comes first, the name looked up on PATH second; the result
    // may be blank and is passed on to the script interpreter as it is.
    const QString beside = platform::findExecutable(QCoreApplication::applicationDirPath() +
                                                    QStringLiteral("/halvex"));
    return beside.isEmpty() ? platform::findExecutable(QStringLiteral("halvex")) : beside;
}

} // namespace

int main(int argc, char **argv)
{
    // These static setters work before any application object exists, and the kind of object
    // depends on the run.
    QCoreApplication::setApplicationName(QStringLiteral("tl97"));
    QCoreApplication::setApplicationVersion(QStringLiteral(TL97_VERSION));
    QCommandLineParser options;
    options.setApplicationDescription(
        QStringLiteral("Tallimer 97, a personal scheduler and organiser.\n\nCommands (tl97 "
                       "[--data-dir DIR] COMMAND ..., see tl97(1)): add, list, next, run, delete, "
                       "disable, enable, show, bus-name."));
    options.addHelpOption();
    options.addVersionOption();
    options.addOption({QStringLiteral("data-dir"),
                       QStringLiteral("Keep the data in DIR instead of the user's data folder."),
                       QStringLiteral("DIR")});
    options.addOption({QStringLiteral("minimized"),
                       QStringLiteral("Start minimised to the tray, whatever Setup says (as the "
                                      "start with the desktop session does).")});
    // Read before the desktop is reached: --help and --version answer on a terminal without one.
    QStringList arguments;
    // Copied by hand from argv, as QCoreApplication::arguments needs an application object that
    // does not exist yet.
    for (int i = 0; i < argc; ++i)
        arguments << QString::fromLocal8Bit(argv[i]);
    // A command needs no desktop either. "show" with no program running starts it, on its
    // own, and gives the terminal back.
    if (service::isCommand(arguments.mid(1))) {
        // An application object without a GUI, which needs no display.
        const QCoreApplication commandLine(argc, argv);
        // The command gets all the words after the program name, --data-dir included, and the
        // default folder.
        const service::CommandOutcome outcome =
            service::runCommand(arguments.mid(1), defaultDataFolder());
        // startProgram is set only when the program has to be launched; otherwise the command's
        // status is the exit status.
        if (!outcome.startProgram)
            return outcome.exitCode;
        QStringList start = arguments.mid(1);
        // Only the first "show" is removed: "tl97 --data-dir /d show" starts "tl97 --data-dir /d".
        start.removeOne(QStringLiteral("show"));
        // Not tied to the terminal's output, which may close before the program does.
        QProcess program;
        // The same executable, started again with the remaining words.
        program.setProgram(QCoreApplication::applicationFilePath());
        program.setArguments(start);
        program.setStandardInputFile(QProcess::nullDevice());
        program.setStandardOutputFile(QProcess::nullDevice());
        program.setStandardErrorFile(QProcess::nullDevice());
        // Detached: this process exits with 0 at once and the program runs on; status 1 if it
        // could not start.
        if (program.startDetached())
            return 0;
        std::fprintf(stderr, "tl97: the program cannot be started\n");
        return 1;
    }
    // parse, not process, so an unknown option is reported here with status 2 and no application
    // object exists yet.
    if (!options.parse(arguments)) {
        std::fprintf(stderr, "tl97: %s\n", qPrintable(options.errorText()));
        return 2;
    }
    // --help-all would add Qt's own options, which need the desktop: it prints the same.
    if (options.isSet(QStringLiteral("help")) || options.isSet(QStringLiteral("help-all"))) {
        // Without an application object yet, the text names no program.
        std::fputs(qPrintable(options.helpText().replace(QStringLiteral("<executable_name>"),
                                                         QStringLiteral("tl97"))),
                   stdout);
        // Help goes to standard output with status 0.
        return 0;
    }
    if (options.isSet(QStringLiteral("version"))) {
        // The same compile-time version string that was set on the application.
        std::printf("tl97 %s\n", TL97_VERSION);
        return 0;
    }

    // Wayland compositors match the windows to the desktop entry (its icon and name) by this id;
    // the window list knows the program's own windows by it.
    QGuiApplication::setDesktopFileName(QStringLiteral("org.tallimer97.Tallimer97"));
    // Made only now, so help, version and commands never open a display.
    QApplication app(argc, argv);
    QApplication::setWindowIcon(toolkit::programIcon());
    // Closing every window does not end the program, which goes on in the tray.
    QApplication::setQuitOnLastWindowClosed(false);
    const QString folder = dataFolder(options);
    // useDataFolder returns a blank string on success, else the reason; the reason is shown on the
    // terminal and in a box, and the run ends with status 1.
    if (const QString problem = store::useDataFolder(folder); !problem.isEmpty()) {
        std::fprintf(stderr, "tl97: cannot use the data folder %s: %s\n", qPrintable(folder),
                     qPrintable(problem));
        QMessageBox::critical(nullptr, QStringLiteral("Data Folder Error"),
                              QStringLiteral("Tallimer 97 cannot keep its data in %1: %2.")
                                  .arg(QDir::toNativeSeparators(folder), problem));
        return 1;
    }

    // Every object below lives until main returns and takes references to ones declared before it,
    // so they are destroyed in the reverse of this order.
    const toolkit::HelpKey helpKey; // F1 in every window
    const toolkit::BlankCaptions blankCaptions;
    toolkit::MessageBoxPresenter messages;
    store::Store store(folder, messages);
    store::SystemClock clock;
    store::EventLog log(store, clock);
    // Made global for the run; unset at the end before this local log is destroyed.
    store::installEventLog(&log);

    const std::unique_ptr<platform::SoundPlayer> sound = platform::createSoundPlayer();
    scheduler::Launcher launcher(messages);
    frame::Frame frame(store, clock, *sound, launcher);
    const std::unique_ptr<platform::WindowSystem> windows = platform::createWindowSystem();
    // Run Now from a task window turns the record into a task and runs it through the frame, as
    // the bus does.
    const schedule_ui::TaskServices tasks{
        clock, *sound,
        [&frame](const store::Record &task) { frame.runTaskNow(scheduler::taskFromRecord(task)); },
        &frame.notices(), windows.get()};
    // Each handler runs when the frame's command is chosen; the by-reference captures hold because
    // every object lives until main returns.
    frame.setHandler(frame::Command::ViewSchedule,
                     [&] { schedule_ui::ScheduleBrowser::open(store, tasks, frame.area()); });
    // The wizard kind is copied into the lambda because the pairs belong to a temporary list that
    // is gone after the loop.
    for (const auto &[command, wizard] :
         std::initializer_list<std::pair<frame::Command, schedule_ui::TaskWizard::Kind>>{
             {frame::Command::AddMessageWizard, schedule_ui::TaskWizard::AddMessage},
             {frame::Command::AddProgramWizard, schedule_ui::TaskWizard::AddProgram},
             {frame::Command::AddTaskWizard, schedule_ui::TaskWizard::AddTask}})
        frame.setHandler(command, [&store, &tasks, &frame, kind = wizard] {
            // Opened with the frame as parent.
            schedule_ui::showAddWizard(kind, store, tasks, &frame);
        });
    frame.setHandler(frame::Command::ScheduleCategories, [&] {
        toolkit::showInArea(schedule_ui::BrowseCategories(tasks), store, frame.area());
    });
    frame.setHandler(frame::Command::ToDoList, [&] {
        organiser::ToDoList::open(store, clock, &frame.notices(), frame.area());
    });
    frame.setHandler(frame::Command::Contacts,
                     [&] { organiser::ContactList::open(store, frame.area()); });
    frame.setHandler(frame::Command::ContactCategories, [&] {
        // A new browser is shown only when raiseOpenList returns false for that list name.
        if (!toolkit::raiseOpenList(frame.area(), "BrowseContactCategories"))
            toolkit::showInArea(organiser::BrowseContactCategories(), store, frame.area());
    });
    frame.setHandler(frame::Command::ClipboardSaver,
                     [&] { organiser::showClipboardSaver(store, &frame.notices(), frame.area()); });
    frame.setHandler(frame::Command::ViewLog, [&] { exchange::ViewLog(store, frame.area()); });
    // The exchanges' declarations are made when first used.
    using ExchangeOf = const exchange::ExchangeDecl &(*)();
    // Each exchange gives a pair of commands, import and export, sharing the function that returns
    // its declaration.
    for (const auto &[imports, exports, decl] :
         std::initializer_list<std::tuple<frame::Command, frame::Command, ExchangeOf>>{
             {frame::Command::ImportSchedule, frame::Command::ExportSchedule,
              &exchange::ScheduleExchange},
             {frame::Command::ImportContacts, frame::Command::ExportContacts,
              &exchange::ContactExchange},
             {frame::Command::ImportTodo, frame::Command::ExportTodo, &exchange::TodoExchange}}) {
        frame.setHandler(imports,
                         [&store, &frame, d = decl] { exchange::ImportTable(d(), store, &frame); });
        frame.setHandler(exports,
                         [&store, &frame, d = decl] { exchange::ExportTable(d(), store, &frame); });
    }
    frame.setHandler(frame::Command::ExportCalendar,
                     [&store, &frame] { exchange::ExportCalendar(store, &frame); });
    frame.setHandler(frame::Command::ImportCalendar, [&store, &frame] {
        // Afterwards both the task windows and the to-do windows are told to read again.
        exchange::ImportCalendar(store, &frame);
        frame.notices().tell();
        frame.notices().tellToDoAdded();
    });
    using exchange::Report;
    // Each report command maps to its Report value, copied into the handler the same way.
    for (const auto &[command, report] : std::initializer_list<std::pair<frame::Command, Report>>{
             {frame::Command::ReportScheduleByDate, Report::ScheduleByDate},
             {frame::Command::ReportScheduleByCategory, Report::ScheduleByCategory},
             {frame::Command::ReportBriefSchedule, Report::BriefSchedule},
             {frame::Command::ReportScheduleOfOneCategory, Report::ScheduleOfOneCategory},
             {frame::Command::ReportContacts, Report::Contacts},
             {frame::Command::ReportCategories, Report::Categories},
             {frame::Command::ReportToDoByPriority, Report::ToDoByPriority},
             {frame::Command::ReportToDoByCategory, Report::ToDoByCategory}})
        frame.setHandler(command,
                         [&store, &frame, r = report] { exchange::runReport(r, store, &frame); });
    // The window title browser is modal over the frame.
    frame.setHandler(frame::Command::WindowTitles,
                     [&] { toolkit::showModally(script_ui::BrowseWindowLookup(), store, &frame); });

    // The key injector and the window system go to the interpreter as references and stay alive
    // until main returns.
    const std::unique_ptr<platform::KeyInjector> keys = platform::createKeyInjector();
    const store::ProfileFile settingsFile(store.settingsPath());
    // Debug mode is on when the Debug key of the Settings section reads as a non-zero number; the
    // terminator path from terminatorProgram is the program the interpreter is given.
    script::ScriptInterpreter scripts(
        {frame.context(), clock, messages, launcher, *windows, *keys,
         script::KeyFeedback{[&frame] { frame.keystrokeRound(); },
                             [&frame] { frame.keystrokesDone(); }},
         [&frame](const QString &status) { frame.showScriptStatus(status); }, terminatorProgram(),
         store::configNumber(
             settingsFile.value(QStringLiteral("Settings"), QStringLiteral("Debug"))) != 0,
         platform::desktopSession().reach()});
    // The launcher was made before the interpreter because the interpreter takes it, so the queue
    // is handed over only now.
    launcher.setScriptQueue(&scripts);
    frame.setScripts(&scripts);

    // Window titles are recorded when the user profile asks for it.
    const store::ProfileFile profile(store.profilePath());
    const QString section = QStringLiteral("Tallimer");
    std::unique_ptr<script::WindowMonitor> monitor;
    // Any value other than blank turns monitoring on; a blank MaxWindows gives DefaultMaxWindows.
    if (!profile.value(section, QStringLiteral("Monitor Windows")).isEmpty()) {
        const QString most = profile.value(section, QStringLiteral("MaxWindows"));
        monitor = std::make_unique<script::WindowMonitor>(
            most.isEmpty() ? script::WindowMonitor::DefaultMaxWindows : store::configNumber(most));
        // The idle work reaches the monitor through the unique_ptr, which lives until main
        // returns.
        frame.setIdleWork([&] { monitor->MonitorWindows(frame.context(), *windows, clock); });
    }

    // The schedule on the session bus, for the command line and other programs. Run Now waits
    // for the call to be answered: its questions are the user's, not the caller's.
    service::TaskDesk desk(frame.context(), clock, [&frame] { frame.notices().tell(); });
    // The task is captured by value because the queued call runs after the caller's reference has
    // gone.
    service::TaskBus bus(desk, {[&frame](const scheduler::Task &task) {
                                    QMetaObject::invokeMethod(
                                        &frame, [&frame, task] { frame.runTaskNow(task); },
                                        Qt::QueuedConnection);
                                },
                                [&frame, &windows] {
                                    // Shown first, then activated through the window system.
                                    frame.bringUp();
                                    // Asked by another program, the window manager lets the
                                    // window come forward only as a pager would ask it.
                                    windows->activate(platform::WindowId(frame.winId()));
                                }});
    // The name is worked out from this data folder and the default one.
    bus.publish(service::busName(folder, defaultDataFolder()));
    // Each performed occurrence that the notices report is passed on to the bus.
    QObject::connect(
        &frame.notices(), &frame::TaskNotices::taskPerformed, &frame,
        [&bus](qint64 id, const QString &description) { bus.taskPerformed(id, description); });

    organiser::ClipboardCapture clipboard(frame.context(), clock);
    // Each kept clipboard text tells the clipboard windows to read again.
    QObject::connect(&clipboard, &organiser::ClipboardCapture::kept, &frame,
                     [&frame] { frame.notices().tellClipboardKept(); });
    // The calendar file Setup names follows every change, whoever made it.
    calendar::CalendarKeeper calendarFile(store, clock);
    // On every tick the clipboard is polled and the keeper is given the current file name, so a
    // change made in Setup counts from the next tick, a blank name included.
    frame.setEveryTick([&clipboard, &calendarFile] {
        clipboard.ClipboardPoll();
        calendarFile.keep(store::settings().calendarFile);
    });

    // The end of the desktop session, or a request to end, goes the way of Exit.
    platform::onTerminationSignals(&frame, [&frame] { frame.close(); });
    // Before the desktop session logs out, the frame closes as it does on Exit.
    QObject::connect(&app, &QGuiApplication::commitDataRequest, &frame,
                     [&frame](QSessionManager &) { frame.close(); });

    // --minimized forces the tray at start; without it Setup decides.
    frame.start(options.isSet(QStringLiteral("minimized")));
    // Once the window is up, the tasks are read through each key in full: a damaged key would
    // hide due tasks without an error.
    store::KeyCheck keyCheck(frame.context().connection(store::TableId::Schedule)->path(),
                             {store::TableId::Schedule});
    // Each damaged table is offered a rebuild, and an accepted rebuild makes the task windows read
    // again; memory is then given back once the check is done.
    QObject::connect(&keyCheck, &store::KeyCheck::finished, &frame,
                     [&frame](const QList<store::TableId> &damaged) {
                         for (const store::TableId id : damaged) {
                             if (store::offerKeyRebuild(frame.context(), id))
                                 frame.notices().tell();
                         }
                         toolkit::giveFreedMemoryBack();
                     });
    // Started only after the connect, so a quick finish is still heard.
    keyCheck.start();
    const int result = QApplication::exec();
    // Unset before the locals are destroyed in reverse order, the log before the store and the
    // message presenter it was made with.
    store::installEventLog(nullptr);
    return result;
}
