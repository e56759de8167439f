/*
 * Shows a scheduled task's reminder in one of three ways chosen by the settings: a message box
 * through the store's presenter, a modal dialog wrapping a MessageWindow, or a MessageWindow that
 * stays open. The open kind is deleted on close, placed in the frame's MDI area when there is one,
 * restored to its saved position and then cascaded off any other message already in that spot. A
 * MessageWindow counts itself in openMessages only when it is constructed as counted. It can also
 * post a desktop notice whose buttons act as its own do, and it polls a timer to replay the alarm
 * sound. Snooze writes a one-time schedule task ten minutes ahead, while Add to To Do writes a
 * to-do record. Closing saves the position of counted windows and emits closing, which ends the
 * modal dialog.
 */
#include "frame/MessageWindow.h"

#include "frame/TaskNotices.h"
#include "platform/DesktopNotices.h"
#include "platform/Sound.h"
#include "store/AutoNumber.h"
#include "store/Clock.h"
#include "store/Connection.h"
#include "store/Dates.h"
#include "store/EventLog.h"
#include "store/MessagePresenter.h"
#include "store/OpenTable.h"
#include "store/RecordIo.h"
#include "store/Settings.h"
#include "store/Tables.h"
#include "store/TaskCategories.h"
#include "store/Text.h"
#include "store/tables/Schedule.h"
#include "store/tables/Todo.h"
#include "toolkit/WindowPositions.h"

#include <QApplication>
#include <QCloseEvent>
#include <QDialog>
#include <QHBoxLayout>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QScreen>
#include <QShortcut>
#include <QStyle>
#include <QTimer>
#include <QVBoxLayout>

namespace frame {

namespace SCH = store::SCH;
namespace TDO = store::TDO;
using store::TableId;

namespace {

// Caps the cascade loop, so placement ends even when every place it tries is already taken.
constexpr int MostMessageSteps = 100;

// Messages that come together would cover each other at the one saved place: each steps down
// and right from the windows already there, starting again at the top of the space it opens in
// when it would leave it.
void cascade(QWidget *shown)
{
    // Collects the positions of the other visible message windows that share this window's parent.
    // The comparison uses the widget toolkit::placedWidget reports for each message window, so MDI
    // messages are compared with MDI messages and free windows with free windows.
    QList<QPoint> taken;
    for (QWidget *w : QApplication::allWidgets()) {
        auto *other = qobject_cast<MessageWindow *>(w);
        QWidget *placed = other ? toolkit::placedWidget(other) : nullptr;
        if (placed && placed != shown && placed->isVisible() &&
            placed->parentWidget() == shown->parentWidget())
            taken << placed->pos();
    }
    // Each step is one title bar's height plus 4 pixels; with a 22-pixel title bar, each new
    // message sits 26 pixels down and right of the one below it.
    const int step = shown->style()->pixelMetric(QStyle::PM_TitleBarHeight) + 4;
    // Inside an MDI area, positions are in the parent's coordinates, which start at 0,0 like its
    // rect(). A free window instead uses screen coordinates, which is what availableGeometry
    // gives.
    const QRect room = shown->parentWidget() ? shown->parentWidget()->rect()
                                             : shown->screen()->availableGeometry();
    QPoint place = shown->pos();
    // For example, starting at (100,100) with (100,100) and (126,126) taken and a 26-pixel step,
    // the window lands at (152,152). When a step would push it partly outside the room, it
    // restarts at the room's top-left corner and keeps stepping from there if that spot is taken
    // too.
    for (int tries = 0; taken.contains(place) && tries < MostMessageSteps; ++tries) {
        place += QPoint(step, step);
        if (!room.contains(QRect(place, shown->size())))
            place = room.topLeft();
    }
    shown->move(place);
}

// Counts only the windows constructed with counted set, which are the ones ShowMessage leaves
// open. Modal messages pass false, so they never change it.
int openMessages = 0;
// Schedule times are counted in hundredths of a second: 60000 hundredths is 600 seconds.
constexpr qint64 SnoozeHundredths = 60000; // ten minutes

void logMessage(const scheduler::Reminder &message)
{
    // The entry reads as the title with trailing blanks removed, one space, then the alarm file. A
    // title of "Call back   " with no alarm file logs as "Call back ".
    store::AddLog(QStringLiteral("Message"),
                  store::withoutTrailingBlanks(message.title) + u' ' + message.alarmFile);
}

void showModalMessage(const MessageServices &services, const scheduler::Reminder &message)
{
    logMessage(message);
    // The dialog lives on the stack, and the window becomes its child, so both are destroyed when
    // exec returns. The window is built uncounted, so its position is neither restored nor saved.
    QDialog dialog;
    auto *window = new MessageWindow(services, message, false, &dialog);
    dialog.setWindowTitle(window->windowTitle());
    auto *layout = new QVBoxLayout(&dialog);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(window);
    // The window's own Close, Escape or Done end the modal loop through this signal, because
    // closeEvent emits closing.
    QObject::connect(window, &MessageWindow::closing, &dialog, &QDialog::accept);
    dialog.exec();
}

} // namespace

int openMessageCount()
{
    return openMessages;
}

void ShowMessage(const MessageServices &services, const scheduler::Reminder &message)
{
    logMessage(message);
    const store::Settings &s = store::settings();
    // A message box takes precedence over the modal setting, and neither of those two ways builds
    // an open window.
    if (s.useWinMessage) {
        services.store.messages().inform(message.title, message.text);
        return;
    }
    if (s.useModalMessage) {
        showModalMessage(services, message);
        return;
    }
    // Counted: the constructor adds it to openMessages, and the destructor, reached through
    // WA_DeleteOnClose, takes it away again.
    auto *window = new MessageWindow(services, message, true);
    window->setAttribute(Qt::WA_DeleteOnClose);
    QWidget *shown = window;
    // The area is asked for only now, because the frame creates its area lazily. With no function,
    // or a null area, the message is a window of its own.
    if (QMdiArea *area = services.area ? services.area() : nullptr)
        shown = area->addSubWindow(window);
    toolkit::WindowPositions(services.store.folder())
        .restore(shown, QLatin1String(MessageWindow::Section), true);
    shown->show();
    // Cascading runs after the saved place is restored, so a message moves only when another one
    // already occupies that saved spot.
    cascade(shown);
}

// m_repeat is parented to this window, so it is deleted with it. m_ctx is built from the store to
// give snooze and addToToDo their own table access.
MessageWindow::MessageWindow(const MessageServices &services, const scheduler::Reminder &message,
                             bool counted, QWidget *parent)
    : QWidget(parent), m_services(services), m_message(message), m_counted(counted),
      m_ctx(services.store), m_repeat(new QTimer(this))
{
    setWindowTitle(QStringLiteral("Message"));
    setObjectName(QLatin1String(Section));
    auto *title = new QLabel(message.title);
    QFont bold = title->font();
    bold.setBold(true);
    title->setFont(bold);
    auto *text = new QPlainTextEdit(message.text);
    text->setReadOnly(true);
    text->setToolTip(QStringLiteral("Message to display"));

    auto *close = new QPushButton(QStringLiteral("Cl&ose"));
    auto *snoozeButton = new QPushButton(QStringLiteral("&Snooze"));
    auto *toDo = new QPushButton(QStringLiteral("&Add to To Do List"));
    close->setDefault(true);
    // Closes whatever toolkit::placedWidget gives for this window rather than this widget itself,
    // so an MDI sub-window closes along with its contents.
    connect(close, &QPushButton::clicked, this, [this] { toolkit::placedWidget(this)->close(); });
    connect(snoozeButton, &QPushButton::clicked, this, &MessageWindow::snooze);
    connect(toDo, &QPushButton::clicked, this, &MessageWindow::addToToDo);
    auto *buttons = new QHBoxLayout;
    buttons->addWidget(close);
    buttons->addWidget(snoozeButton);
    buttons->addWidget(toDo);
    buttons->addStretch();

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(title);
    layout->addWidget(text, 1);
    layout->addLayout(buttons);
    resize(420, 260);

    auto *escape = new QShortcut(QKeySequence(Qt::Key_Escape), this,
                                 [this] { toolkit::placedWidget(this)->close(); });
    // The shortcut fires only while focus is inside this message, so Escape in one open message
    // does not close the others.
    escape->setContext(Qt::WidgetWithChildrenShortcut);

    if (m_counted)
        ++openMessages;
    if (store::settings().announceOnDesktop)
        announce();
    // The first repeat falls one interval after opening. The timer only polls every RepeatCheckMs,
    // and checkRepeat rereads the setting each time, so a changed interval or a switched-off alarm
    // takes effect while the window is open.
    if (store::settings().repeatAlarmInterval > 0) {
        m_nextRepeat = services.clock.now().addSecs(store::settings().repeatAlarmInterval);
        connect(m_repeat, &QTimer::timeout, this, &MessageWindow::checkRepeat);
        m_repeat->start(RepeatCheckMs);
    }
}

MessageWindow::~MessageWindow()
{
    if (m_counted)
        --openMessages;
}

// Announced on the desktop too, so the reminder is seen over a full-screen program or on
// another workspace; its buttons act as the window's do.
void MessageWindow::announce()
{
    platform::DesktopNotices &notices = platform::DesktopNotices::instance();
    const platform::DesktopNotice notice{store::withoutTrailingBlanks(m_message.title),
                                         store::withoutTrailingBlanks(m_message.text),
                                         !m_message.alarmFile.trimmed().isEmpty(),
                                         {QStringLiteral("snooze"), QStringLiteral("Snooze"),
                                          QStringLiteral("done"), QStringLiteral("Done")}};
    // The desktop may report the notice's id after the window has closed. The QPointer turns that
    // late answer into a no-op instead of a write to a deleted window.
    notices.announce(notice, [self = QPointer<MessageWindow>(this)](uint id) {
        if (self)
            self->m_noticeId = id;
    });
    // The single shared DesktopNotices object reports actions for every notice, so each window
    // acts only on its own id. While the id is still 0 it ignores all actions. The connection ends
    // when this window is destroyed.
    connect(&notices, &platform::DesktopNotices::actionInvoked, this,
            [this](uint id, const QString &key) {
                if (m_noticeId == 0 || id != m_noticeId)
                    return;
                if (key == QLatin1String("snooze"))
                    snooze();
                else if (key == QLatin1String("done"))
                    toolkit::placedWidget(this)->close();
            });
}

void MessageWindow::checkRepeat()
{
    const int interval = store::settings().repeatAlarmInterval;
    const QDateTime now = m_services.clock.now();
    // The interval is reread, so setting it to 0 stops the repeats at once. For example, with 60
    // seconds and the window opened at 10:00:00, the sound plays on the first poll after 10:01:00,
    // and the next repeat is set 60 seconds after that poll.
    if (interval <= 0 || now <= m_nextRepeat)
        return;
    if (!m_message.alarmFile.trimmed().isEmpty())
        m_services.sound.play(m_message.alarmFile);
    m_nextRepeat = now.addSecs(interval);
}

void MessageWindow::snooze()
{
    const store::TableUse use(m_ctx, TableId::Schedule);
    // When the schedule table cannot be opened, nothing is written and the window stays open.
    if (!use.isOpen())
        return;
    // Filed under "Snooze", a category every list offers, so the copies can be found by it.
    QString category = QStringLiteral("Snooze");
    // A category that cannot be added leaves the copy under the name all the same.
    if (const store::TableUse categories(m_ctx, TableId::Categories); categories.isOpen())
        store::categoryNamed(*m_ctx.connection(TableId::Categories), category, &category);
    const QDateTime now = m_services.clock.now();
    // Adding ten minutes can pass midnight. A snooze at 23:55 goes past EndOfDay, so a whole day's
    // worth of hundredths is taken off and the date moves forward, giving 00:05 the next day.
    qint64 date = store::dates::dayNumber(now.date());
    qint64 time = store::dates::timeValue(now.time()) + SnoozeHundredths;
    if (time > store::dates::EndOfDay) {
        time -= store::dates::HundredthsPerDay;
        ++date;
    }
    // The copy is a one-time Display Message task carrying this message's title and text, with
    // SkipIfMissed set.
    store::Record task(SCH::table());
    task.setText(SCH::Message, m_message.text);
    task.setText(SCH::TaskType, QStringLiteral("Display Message"));
    task.setText(SCH::Category, category);
    task.setText(SCH::Description, m_message.title);
    task.setText(SCH::ScheduleType, QStringLiteral("Once"));
    task.setNumber(SCH::Date, date);
    task.setNumber(SCH::Time, time);
    task.setNumber(SCH::SkipIfMissed, 1);
    // When the copy is not saved, message 14 shows the store's error and the window stays open, so
    // the reminder is not lost.
    if (const store::StoreError e = store::AddTaskCopy(m_ctx, task); !e.ok()) {
        store::MessageArgs args;
        args.error = e;
        m_ctx.messages().show(14, args);
        return;
    }
    // Lists of tasks learn of the new task before this window closes.
    if (m_services.notices)
        m_services.notices->tell();
    toolkit::placedWidget(this)->close();
}

void MessageWindow::addToToDo()
{
    const store::TableUse use(m_ctx, TableId::Todo);
    if (!use.isOpen())
        return;
    // The new item is not done, has priority 5 and category General, with the message's title as
    // the to-do and its text as the notes. Unlike snooze, a successful add leaves the window open.
    store::Record item(TDO::table());
    item.setNumber(TDO::Done, 0);
    item.setNumber(TDO::Priority, 5);
    item.setText(TDO::Category, QStringLiteral("General"));
    item.setText(TDO::ToDo, m_message.title);
    item.setText(TDO::Notes, m_message.text);
    const store::StoreError e = store::addRecord(*m_ctx.connection(TableId::Todo), &item);
    if (!e.ok()) {
        store::MessageArgs args;
        args.error = e;
        m_ctx.messages().show(14, args);
        return;
    }
    if (m_services.notices)
        m_services.notices->tellToDoAdded();
    m_ctx.messages().inform(QStringLiteral("Saved"),
                            QStringLiteral("Added to To Do List:\n") + m_message.title);
}

void MessageWindow::closeEvent(QCloseEvent *event)
{
    // Only counted windows save their position, matching ShowMessage, which is the only place that
    // restores it. Modal messages leave the saved place alone.
    if (m_counted)
        toolkit::WindowPositions(m_services.store.folder())
            .save(toolkit::placedWidget(this), QLatin1String(Section));
    m_repeat->stop();
    // Emitted before the base handler accepts the close, so a modal dialog's exec ends together
    // with the window.
    emit closing();
    QWidget::closeEvent(event);
}

} // namespace frame
