#include "frame/Frame.h"

#include "frame/About.h"
#include "frame/Setup.h"
#include "frame/TrayIcons.h"
#include "scheduler/ScriptRunner.h"
#include "store/Clock.h"
#include "store/Config.h"
#include "store/Dates.h"
#include "store/EventLog.h"
#include "store/OpenTable.h"
#include "store/Pictures.h"
#include "store/Settings.h"
#include "toolkit/ChildWindowAccelerators.h"
#include "toolkit/FormPageKeys.h"
#include "toolkit/HelpTopics.h"
#include "toolkit/HelpWindow.h"
#include "toolkit/Icons.h"
#include "toolkit/Printing.h"
#include "toolkit/Tiling.h"
#include "toolkit/WindowPositions.h"

#include <QApplication>
#include <QCloseEvent>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QScreen>
#include <QStatusBar>
#include <QSystemTrayIcon>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>

namespace frame {

using store::TableId;

namespace {

constexpr int FirstTickMs = 1000;
constexpr int ScriptTickMs = 500;
constexpr int IdleTickMs = 1250;
constexpr int InactiveTickMs = 2500;
constexpr int TipChars = 63;
// The status bar's margins, the gaps between its zones and its size grip, in pixels.
constexpr int TipMargin = 40;
// Room on first start for the schedule browser and a message window side by side.
constexpr QSize FirstSize(1200, 720);
constexpr QSize SmallestFirstSize(800, 560);

QString text(const char *s)
{
    return QString::fromLatin1(s);
}

bool ownCommand(Command c)
{
    switch (c) {
    case Command::Setup:
    case Command::PrintSetup:
    case Command::Exit:
    case Command::Tile:
    case Command::Cascade:
    case Command::ArrangeIcons:
    case Command::HelpContents:
    case Command::HelpSearch:
    case Command::HowToUseHelp:
    case Command::About:
        return true;
    default:
        return false;
    }
}

// Keeps a tick's nested prompts (and the windows that run on the frame's own thread) from
// letting another tick in.
class TickHold {
public:
    explicit TickHold(bool &held) : m_held(held), m_was(held) { m_held = true; }
    ~TickHold() { m_held = m_was; }

private:
    bool &m_held;
    bool m_was;
};

} // namespace

Frame::Frame(store::Store &store, const store::Clock &clock, platform::SoundPlayer &sound,
             scheduler::Launcher &launcher)
    : m_store(store), m_clock(clock), m_ctx(store), m_tray(new QSystemTrayIcon(clockIcon(0), this)),
      m_trayMenu(new QMenu(this)), m_timer(new QTimer(this)),
      m_reminders(
          MessageServices{store, clock, sound, launcher, [this] { return area(); }, &m_notices})
{
    setObjectName(text(Section));
    m_tray->setToolTip(text(FirstTip));
    m_tray->setContextMenu(m_trayMenu);
    connect(m_trayMenu, &QMenu::aboutToShow, this, &Frame::buildTrayMenu);
    connect(m_tray, &QSystemTrayIcon::activated, this, [this](QSystemTrayIcon::ActivationReason r) {
        if (r == QSystemTrayIcon::Trigger || r == QSystemTrayIcon::DoubleClick)
            restoreFromTray();
    });
    m_timer->setObjectName(QStringLiteral("tick"));
    connect(m_timer, &QTimer::timeout, this, &Frame::tick);
    // Holidays, Link and the to-do list are used by the exception rules, task deletes and
    // snoozes on the frame's context as well.
    for (TableId id : {TableId::Clipboard, TableId::Configuration, TableId::Schedule,
                       TableId::Scripting, TableId::WindowLookup, TableId::Holidays})
        store::OpenTable(m_ctx, id);
    m_dispatcher = std::make_unique<scheduler::Dispatcher>(scheduler::Dispatcher::Services{
        m_ctx, store::settings(), clock, sound, launcher, m_reminders,
        [this](const scheduler::Task &task) { m_notices.tellPerformed(task.id, task.description); },
        [this] {
            if (m_inTray)
                restoreFromTray();
            else
                showNormal();
        },
        [this] { return m_inTray || isMinimized(); }});
}

Frame::~Frame() = default;

void Frame::setHandler(Command command, std::function<void()> handler)
{
    m_handlers[command] = std::move(handler);
}

void Frame::start(bool minimized)
{
    setWindowTitle(text(BaseTitle) + u' ' + text(Version));
    store::PutConfig(m_ctx, QStringLiteral("Version"), text(Version));
    store::LoadSettings(m_ctx);
    const QSize room = screen()->availableGeometry().size() - QSize(40, 80);
    resize(FirstSize.boundedTo(room).expandedTo(SmallestFirstSize.boundedTo(room)));
    toolkit::WindowPositions(m_store.folder()).restore(this, text(Section), true);
    const store::Settings &s = store::settings();
    m_opened = true;
    m_startUpWindowsDue = true;
    // Started into a tray that is there, the frame is not built or shown until it is called
    // back: an idle tray keeps no menus, fonts or start-up windows.
    const bool straightToTray =
        (minimized || s.startUpMinimized) && !s.noTray && QSystemTrayIcon::isSystemTrayAvailable();
    if (straightToTray) {
        m_tray->show();
        m_inTray = true;
    } else {
        show();
        if (minimized || s.startUpMinimized)
            showMinimized();
    }
    store::AddLog(QStringLiteral("Started"), windowTitle());
    m_timer->start(FirstTickMs);
}

QMdiArea *Frame::area()
{
    if (m_area)
        return m_area;
    m_area = new QMdiArea(this);
    setCentralWidget(m_area);
    new toolkit::ChildWindowAccelerators(m_area);
    new toolkit::FormPageKeys(m_area);
    m_area->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    m_area->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    return m_area;
}

void Frame::setVisible(bool visible)
{
    if (visible && !m_furnished) {
        m_furnished = true;
        area();
        buildStatusBar();
        buildMenus();
        buildToolbar();
    }
    QMainWindow::setVisible(visible);
    if (visible && m_startUpWindowsDue) {
        m_startUpWindowsDue = false;
        openStartUpWindows();
    }
}

void Frame::openStartUpWindows()
{
    const store::Settings &s = store::settings();
    const std::pair<bool, Command> startUp[] = {{s.startUpContacts, Command::Contacts},
                                                {s.startUpClipboardSaver, Command::ClipboardSaver},
                                                {s.startUpToDo, Command::ToDoList},
                                                {s.startUpSchedule, Command::ViewSchedule}};
    for (const auto &[wanted, command] : startUp) {
        if (wanted && m_handlers.count(command))
            run(command);
    }
}

void Frame::buildStatusBar()
{
    for (int i = 0; i < ZoneCount; ++i) {
        m_zones[i] = new QLabel(m_zoneTexts[i], this);
        m_zones[i]->setContentsMargins(6, 0, 6, 0);
        statusBar()->addPermanentWidget(m_zones[i]);
    }
    connect(statusBar(), &QStatusBar::messageChanged, this, &Frame::makeRoomForTip);
}

void Frame::showZone(int zone, const QString &text)
{
    // A label lays itself out and tells assistive technology again even for the text it
    // already shows; the tick sets the same texts again and again.
    if (m_zoneTexts[zone] == text)
        return;
    m_zoneTexts[zone] = text;
    if (m_zones[zone])
        m_zones[zone]->setText(text);
}

void Frame::buildMenus()
{
    std::map<QString, QMenu *> menus;
    for (const MenuItem &item : frameMenu()) {
        if (!ownCommand(item.command) && !m_handlers.count(item.command))
            continue;
        QMenu *&menu = menus[text(item.menu)];
        if (!menu)
            menu = menuBar()->addMenu(text(item.menu));
        QMenu *target = menu;
        if (item.submenu) {
            QMenu *&sub = menus[text(item.menu) + u'>' + text(item.submenu)];
            if (!sub)
                sub = menu->addMenu(text(item.submenu));
            target = sub;
        }
        QAction *action = target->addAction(text(item.text));
        action->setStatusTip(text(item.tip));
        const Command command = item.command;
        connect(action, &QAction::triggered, this, [this, command] { run(command); });
    }
}

void Frame::buildToolbar()
{
    m_toolbar = addToolBar(QStringLiteral("Toolbar"));
    m_toolbar->setObjectName(QStringLiteral("Toolbar"));
    m_toolbar->setMovable(false);
    m_toolbar->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    for (const ToolbarButton &button : frameToolbar()) {
        if (!m_handlers.count(button.command))
            continue;
        QAction *action = m_toolbar->addAction(toolkit::themedIcon(button.themeIcon, button.icon),
                                               text(button.text));
        action->setToolTip(text(button.tip));
        action->setStatusTip(text(button.tip));
        const Command command = button.command;
        connect(action, &QAction::triggered, this, [this, command] { run(command); });
    }
    if (m_scripts) {
        auto *spacer = new QWidget(m_toolbar);
        spacer->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
        m_toolbar->addWidget(spacer);
        m_scriptIndicator = new QLabel(m_toolbar);
        m_scriptIndicator->setMinimumWidth(fontMetrics().horizontalAdvance(u'*') * 3);
        m_scriptIndicator->setAlignment(Qt::AlignCenter);
        m_toolbar->addWidget(m_scriptIndicator);
        // The logo stops a running script.
        auto *logo = new QToolButton(m_toolbar);
        logo->setIcon(toolkit::ownIcon("tallimer97"));
        logo->setIconSize(QSize(32, 32));
        logo->setAutoRaise(true);
        logo->setToolTip(QStringLiteral("Stop Running Script"));
        connect(logo, &QToolButton::clicked, this, &Frame::stopScript);
        m_toolbar->addWidget(logo);
    }
    m_toolbar->setVisible(!store::settings().hideToolbar);
}

bool Frame::scriptQueued() const
{
    return m_scripts && m_scripts->isQueued();
}

void Frame::stopScript()
{
    if (scriptQueued())
        m_scripts->StopRunningScript();
}

QString Frame::scriptIndicator() const
{
    return m_scriptIndicator ? m_scriptIndicator->text() : QString();
}

void Frame::showScriptStatus(const QString &status)
{
    showZone(0, status);
    m_nextShown.reset();
}

void Frame::run(Command command)
{
    switch (command) {
    case Command::Setup: {
        const TickHold hold(m_ticking);
        Setup setup(m_store, m_scripts, this);
        setup.exec();
        return;
    }
    case Command::About: {
        const TickHold hold(m_ticking);
        About about([this] { run(Command::WindowTitles); }, this);
        about.exec();
        return;
    }
    case Command::Exit:
        close();
        return;
    case Command::PrintSetup:
        toolkit::printSetup(this);
        return;
    case Command::HelpContents:
        toolkit::openHelp(QLatin1String(toolkit::HelpContentsPage));
        return;
    case Command::HelpSearch:
        toolkit::openHelp(QLatin1String(toolkit::HelpContentsPage))->startSearch();
        return;
    case Command::HowToUseHelp:
        toolkit::openHelp(QLatin1String(toolkit::HowToUseHelpPage));
        return;
    case Command::Tile:
        toolkit::tileToFit(area());
        return;
    case Command::Cascade:
        area()->cascadeSubWindows();
        return;
    case Command::ArrangeIcons: {
        // Minimised windows in a row along the bottom.
        int x = 0;
        QMdiArea *windows = area();
        for (QMdiSubWindow *w : windows->subWindowList()) {
            if (!w->isMinimized())
                continue;
            w->move(x, windows->viewport()->height() - w->height());
            x += w->width();
        }
        return;
    }
    default:
        break;
    }
    if (const auto handler = m_handlers.find(command); handler != m_handlers.end())
        handler->second();
}

namespace {

// The tray menu in order: a command run after bringing the frame back from the tray, or one
// of the frame's own items. Separators have no text.
enum class TrayAction { RestoreAndRun, Restore, Run, StopScript, Exit, Separator };
struct TrayItem {
    const char *text;
    TrayAction action;
    Command command;
};
const TrayItem TrayItems[] = {
    {"Add &Message", TrayAction::RestoreAndRun, Command::AddMessageWizard},
    {"Add &Program", TrayAction::RestoreAndRun, Command::AddProgramWizard},
    {"&View To Do", TrayAction::RestoreAndRun, Command::ToDoList},
    {"&Options", TrayAction::RestoreAndRun, Command::Setup},
    {"-", TrayAction::Separator, Command::Setup},
    {"&Restore", TrayAction::Restore, Command::Setup},
    {"-", TrayAction::Separator, Command::Setup},
    {"&About", TrayAction::Run, Command::About},
    {"&Stop Running Script", TrayAction::StopScript, Command::About},
    {"E&xit Tallimer", TrayAction::Exit, Command::Exit},
};

// Items that open windows not built yet are left out; stopping a script is offered while one
// is queued.
bool shown(const TrayItem &item, const std::map<Command, std::function<void()>> &handlers,
           bool scriptQueued)
{
    if (item.action == TrayAction::StopScript)
        return scriptQueued;
    return item.action != TrayAction::RestoreAndRun || ownCommand(item.command) ||
           handlers.count(item.command);
}

} // namespace

QStringList Frame::trayMenuItems() const
{
    QStringList items;
    for (const TrayItem &item : TrayItems) {
        if (shown(item, m_handlers, scriptQueued()))
            items << text(item.text);
    }
    return items;
}

void Frame::buildTrayMenu()
{
    m_trayMenu->clear();
    for (const TrayItem &item : TrayItems) {
        if (!shown(item, m_handlers, scriptQueued()))
            continue;
        if (item.action == TrayAction::Separator) {
            m_trayMenu->addSeparator();
            continue;
        }
        connect(m_trayMenu->addAction(text(item.text)), &QAction::triggered, this, [this, &item] {
            switch (item.action) {
            case TrayAction::RestoreAndRun:
                restoreFromTray();
                run(item.command);
                break;
            case TrayAction::Restore:
                restoreFromTray();
                break;
            case TrayAction::Run:
                run(item.command);
                break;
            case TrayAction::StopScript:
                stopScript();
                break;
            case TrayAction::Exit:
                m_tray->hide();
                close();
                break;
            case TrayAction::Separator:
                break;
            }
        });
    }
}

void Frame::makeRoomForTip(const QString &tip)
{
    // A tip is read while the pointer rests on a control; the date and time wait aside until
    // it goes rather than cut it off in a narrow frame.
    int room = statusBar()->width() - statusBar()->fontMetrics().horizontalAdvance(tip) - TipMargin;
    for (QLabel *zone : m_zones) {
        if (!tip.isEmpty())
            room -= zone->sizeHint().width();
    }
    for (QLabel *zone : m_zones)
        zone->setVisible(tip.isEmpty() || room >= 0);
}

QString Frame::statusZone(int zone) const
{
    if (zone >= 2 && zone <= 4)
        return m_zoneTexts[zone - 2];
    return m_furnished ? statusBar()->currentMessage() : QString();
}

void Frame::tick()
{
    if (m_ticking || m_closed)
        return;
    const TickHold hold(m_ticking);
    if (m_everyTick)
        m_everyTick();
    runWaitingTasks();
    int next = IdleTickMs;
    bool stepping = false;
    if (store::settings().startUpActive) {
        dueCheck();
        if (scriptQueued()) {
            stepping = true;
            next = ScriptTickMs;
            m_scripts->ScriptStep();
        }
    } else {
        setWindowTitle(text(BaseTitle) + QStringLiteral(" (Inactive)"));
        showZone(0, QStringLiteral("Inactive"));
        m_nextShown.reset();
        next = InactiveTickMs;
    }
    const QString indicator = stepping ? QStringLiteral("*") : QString();
    if (m_scriptIndicator && m_scriptIndicator->text() != indicator)
        m_scriptIndicator->setText(indicator);
    // A tray that comes after the frame was minimised (a session's panel that starts late)
    // takes it in then.
    if (!m_inTray && isMinimized() && !store::settings().noTray)
        moveToTray();
    animateTray(stepping);
    // The date and time shown change with the minute; between, the tick reads no local time.
    const qint64 minute = m_clock.msecsSinceEpoch() / 60000;
    if (minute != m_shownMinute) {
        m_shownMinute = minute;
        const QDateTime now = m_clock.now();
        const qint64 today = store::dates::dayNumber(now.date());
        m_notices.tellToday(today);
        showZone(1, store::pictures::longDate(today));
        showZone(2, store::pictures::formatTime(now.time()));
    }
    // Started again only for another pace: restarting a timer costs more than the idle tick.
    if (m_timer->interval() != next)
        m_timer->start(next);
}

void Frame::runTaskNow(const scheduler::Task &task)
{
    m_waitingRuns.push_back(task);
    if (m_ticking)
        return;
    const TickHold hold(m_ticking);
    runWaitingTasks();
}

void Frame::runWaitingTasks()
{
    if (m_waitingRuns.empty())
        return;
    while (!m_waitingRuns.empty()) {
        const scheduler::Task task = m_waitingRuns.front();
        m_waitingRuns.erase(m_waitingRuns.begin());
        m_dispatcher->RunTaskNow(task);
    }
    m_notices.tell();
}

QString Frame::minimisedCaption(const scheduler::Task &task) const
{
    return QStringLiteral("%1 - %2 %3 %4")
        .arg(text(BaseTitle), task.description,
             store::pictures::formatDate(task.next.date, QStringLiteral("d3")),
             store::pictures::formatTime(task.next.time));
}

void Frame::dueCheck()
{
    const auto outcome = m_dispatcher->tick(&m_nextTask);
    // Also between reads: the caption changes as the frame goes to the tray and back.
    showNextTask(m_nextTask, outcome.read);
    if (outcome.dispatched)
        m_notices.tell();
    else if (m_idleWork)
        m_idleWork();
    if (m_dispatcher->historyCheck())
        m_notices.tell();
}

void Frame::showNextTask(const std::optional<scheduler::Task> &next, bool read)
{
    m_dueChecked = true;
    // While a script is queued its zone shows how the script goes.
    const bool nextShown = !scriptQueued();
    // Asked at every tick: the texts are made again only from something new. The task can only
    // be another after a read.
    const bool minimised = m_inTray || isMinimized();
    const bool noTray = store::settings().noTray;
    if (m_nextShown && (!read || m_nextShown->task == next) &&
        m_nextShown->minimised == minimised && m_nextShown->zoneFree == nextShown &&
        m_nextShown->noTray == noTray)
        return;
    m_nextShown = NextShown{next, minimised, nextShown, noTray};
    if (!next) {
        setWindowTitle(text(BaseTitle));
        if (nextShown)
            showZone(0, QString());
    } else {
        setWindowTitle(minimised ? minimisedCaption(*next) : text(BaseTitle));
        if (nextShown)
            showZone(0, QStringLiteral("Next: ") + next->description);
    }
    if (!store::settings().noTray && m_tray->toolTip() != windowTitle().left(TipChars))
        m_tray->setToolTip(windowTitle().left(TipChars));
}

void Frame::animateTray(bool scriptQueued)
{
    if (!m_inTray)
        return;
    if (scriptQueued) {
        const int frame = m_scriptFrame++ % 4;
        m_tray->setIcon(clockIcon(frame));
        m_trayIconAtRest = frame == 0;
    } else if (!m_trayIconAtRest) {
        m_tray->setIcon(clockIcon(0));
        m_trayIconAtRest = true;
    }
}

void Frame::keystrokeRound()
{
    if (!m_inTray)
        return;
    m_tray->setToolTip(QStringLiteral("\"Send Keys\" in progress"));
    // The frames go: at rest, red hand, turned, red hand turned again.
    const int frame = m_keystrokeFrame++ % 4;
    m_tray->setIcon(clockIcon(frame, frame % 2 == 1));
    m_trayIconAtRest = frame == 0;
}

void Frame::keystrokesDone()
{
    m_keystrokeFrame = 0;
    if (m_inTray)
        m_tray->setIcon(clockIcon(0));
    m_trayIconAtRest = true;
}

void Frame::changeEvent(QEvent *event)
{
    QMainWindow::changeEvent(event);
    // A frame hidden while minimised may be mapped again minimised by the window manager, which
    // remembers it so: shown from the tray, it is brought back once more instead of going back.
    if (event->type() == QEvent::WindowStateChange && m_restoring) {
        m_restoring = false;
        if (isMinimized()) {
            QTimer::singleShot(0, this, [this] {
                showNormal();
                raise();
                activateWindow();
            });
            return;
        }
    }
    if (event->type() == QEvent::WindowStateChange && isMinimized() && !m_inTray &&
        !store::settings().noTray && QSystemTrayIcon::isSystemTrayAvailable())
        QTimer::singleShot(0, this, &Frame::moveToTray);
}

void Frame::moveToTray()
{
    if (m_inTray || !isMinimized() || !QSystemTrayIcon::isSystemTrayAvailable())
        return;
    // Until the first due check names the next task, the tip says how to get the frame back.
    if (m_dueChecked)
        m_tray->setToolTip(windowTitle().left(TipChars));
    m_tray->show();
    hide();
    m_inTray = true;
}

void Frame::restoreFromTray()
{
    if (!m_inTray)
        return;
    m_tray->hide();
    m_inTray = false;
    // Only a frame hidden while minimised may be mapped minimised again; one that started in
    // the tray has never been mapped.
    m_restoring = isMinimized();
    showNormal();
    raise();
    activateWindow();
}

void Frame::bringUp()
{
    if (m_inTray) {
        restoreFromTray();
        return;
    }
    if (isMinimized())
        showNormal();
    raise();
    activateWindow();
}

void Frame::closeEvent(QCloseEvent *event)
{
    if (m_closed) {
        event->accept();
        return;
    }
    m_closed = true;
    m_timer->stop();
    if (m_area)
        m_area->closeAllSubWindows();
    if (m_opened)
        toolkit::WindowPositions(m_store.folder()).save(this, text(Section));
    m_tray->hide();
    store::AddLog(QStringLiteral("Exit Tallimer"), QString());
    event->accept();
    QApplication::quit();
}

} // namespace frame
