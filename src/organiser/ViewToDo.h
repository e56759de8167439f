#pragma once

class QMdiArea;

namespace store {
class Clock;
class Store;
} // namespace store
namespace frame {
class TaskNotices;
}
namespace toolkit {
class ListWindow;
struct ListDecl;
} // namespace toolkit

namespace organiser {

// The to-do list ("To Do List"): open items first, by priority, by text, or one category's,
// with the done flag toggled from the list.
class ToDoList final {
public:
    enum Tab { ByDone, ByPriority, ByText, ByCategory };

    explicit ToDoList(const store::Clock &clock) : m_clock(clock) {}

    toolkit::ListDecl declaration();

    // Opens the list as a window of the frame's area (of its own without one).
    // Items added elsewhere are shown as `notices` tells of them.
    static toolkit::ListWindow *open(store::Store &store, const store::Clock &clock,
                                     const frame::TaskNotices *notices = nullptr,
                                     QMdiArea *area = nullptr);

private:
    const store::Clock &m_clock;
};

} // namespace organiser
