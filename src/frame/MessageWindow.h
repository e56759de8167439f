#pragma once

#include "scheduler/Reminders.h"
#include "store/RecordContext.h"

#include <QDateTime>
#include <QString>
#include <QWidget>

#include <functional>

class QMdiArea;
class QTimer;

namespace platform {
class SoundPlayer;
}
namespace scheduler {
class Launcher;
}
namespace store {
class Clock;
}

namespace frame {

class TaskNotices;

// What message windows need of the program.
struct MessageServices {
    store::Store &store;
    const store::Clock &clock;
    platform::SoundPlayer &sound;
    scheduler::Launcher &launcher;
    // Where the window opens; a window of its own when none. Asked only when a window opens:
    // the frame makes its area then.
    std::function<QMdiArea *()> area;
    // Told of the task a snooze adds, so that lists of tasks show it; nullptr when none.
    TaskNotices *notices = nullptr;
};

// Shows a task's message the way the settings ask: a plain message box, a modal window, or a
// message window that stays open beside the others; either window is announced on the desktop
// too when the settings ask.
void ShowMessage(const MessageServices &services, const scheduler::Reminder &message);

// The message windows open now.
int openMessageCount();

// The dispatcher's reminders, shown as message windows.
class MessageWindows final : public scheduler::Reminders {
public:
    explicit MessageWindows(const MessageServices &services) : m_services(services) {}
    int openCount() const override { return openMessageCount(); }
    void show(const scheduler::Reminder &reminder) override { ShowMessage(m_services, reminder); }

private:
    MessageServices m_services;
};

// A task's message: its title and text, Close (or Escape), Snooze (again in ten minutes) and
// Add to To Do List, and the task's alarm repeating while it is open.
class MessageWindow final : public QWidget {
    Q_OBJECT

public:
    static constexpr const char *Section = "ShowMessage";
    static constexpr int RepeatCheckMs = 500;

    MessageWindow(const MessageServices &services, const scheduler::Reminder &message, bool counted,
                  QWidget *parent = nullptr);
    ~MessageWindow() override;

signals:
    void closing();

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    void snooze();
    void addToToDo();
    void checkRepeat();
    void announce();

    MessageServices m_services;
    scheduler::Reminder m_message;
    bool m_counted;
    store::RecordContext m_ctx;
    QDateTime m_nextRepeat;
    QTimer *m_repeat;
    uint m_noticeId = 0; // the desktop's number for its notice of this message; 0: none
};

} // namespace frame
