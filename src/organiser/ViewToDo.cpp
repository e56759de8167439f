#include "organiser/ViewToDo.h"

#include "frame/TaskNotices.h"
#include "organiser/UpdateTodo.h"
#include "schedule_ui/Categories.h"
#include "store/Clock.h"
#include "store/Dates.h"
#include "store/KeyRead.h"
#include "store/Settings.h"
#include "store/Text.h"
#include "store/tables/Categories.h"
#include "store/tables/Todo.h"
#include "toolkit/Icons.h"
#include "toolkit/ListBox.h"
#include "toolkit/ListDecl.h"
#include "toolkit/ListWindow.h"

#include <QIcon>

#include <memory>

namespace organiser {

namespace TDO = store::TDO;
namespace CAT = store::CAT;
using namespace toolkit;
using store::TableId;

namespace {

// Draws the done column as a picture with a tooltip: any nonzero Done counts as done, and every
// other role gets an empty value.
QVariant doneLook(const store::Record &item, int role)
{
    if (role == Qt::DecorationRole)
        return item.number(TDO::Done) != 0 ? themedIcon("task-complete", "todo-done")
                                           : themedIcon(nullptr, "todo-open");
    if (role == Qt::ToolTipRole)
        return item.number(TDO::Done) != 0 ? QStringLiteral("Done") : QStringLiteral("Open");
    return {};
}

} // namespace

ListDecl ToDoList::declaration()
{
    // The category the category tab lists, copied from the current one when chosen.
    auto category = std::make_shared<QString>();
    const store::Clock &clock = m_clock;
    // Done becomes open and open becomes done; an item done now is stamped with the moment,
    // and an item set back to open keeps its stamp.
    const auto toggle = [&clock](QWidget *window, store::RecordContext &) {
        static_cast<ListWindow *>(window)->changeHighlighted([&clock](store::Record &item) {
            // Flips only while Done holds 0 or 1: 0 gives 1 and 1 gives 0.
            item.setNumber(TDO::Done, 1 - item.number(TDO::Done));
            // An item going back to open leaves here, before the stamp, so its old completion date
            // and time stay.
            if (item.number(TDO::Done) == 0)
                return;
            const QDateTime now = clock.now();
            item.setNumber(TDO::CompletionDate, store::dates::dayNumber(now.date()));
            item.setNumber(TDO::CompletionTime, store::dates::timeValue(now.time()));
        });
    };
    // The name "ViewToDo" is also what open() passes to raiseOpenList to find a list already
    // shown. The keys are listed in the order of the Tab enum, and the category key filters
    // without regard to case. Both toggle actions share one lambda.
    return ListDecl{
        "ViewToDo",
        "To Do List",
        TableId::Todo,
        {{"Do&ne", TDO::KEYDONE},
         {"&Priority", TDO::KEYPRIORITY},
         {"&To Do", TDO::KEYTODO},
         {"Cate&gory", TDO::KEYCATEGORY,
          [category](store::KeyRead &read) { read.whereNoCase(TDO::Category, *category); }}},
        {{"", TDO::Done, 2, Show::Picture, nullptr, doneLook},
         {"Priority", TDO::Priority, 4, Show::Number},
         {"To Do", TDO::ToDo, 40},
         {"Category", TDO::Category, 14},
         {"Completion Date", TDO::CompletionDate, 11, Show::Date},
         {"Completion Time", TDO::CompletionTime, 8, Show::Time}},
        {{Action::Insert, "&Add", "Add a to-do item"},
         {Action::Change, "&Edit", "Change the highlighted item"},
         {Action::Delete, "&Delete", "Delete the highlighted item"},
         {Action::Custom, "Toggle Done &Status", "Mark the highlighted item done, or open again",
          toggle, true, -1, nullptr, 0, ByCategory},
         {Action::Custom, "Togg&le", "Mark the highlighted item done, or open again", toggle, true,
          ByCategory},
         {Action::Custom, "P&ick", "Select a category for which to view items",
          [category](QWidget *window, store::RecordContext &ctx) {
              // The choice starts at the category shown, at first the form's own "General".
              ctx.record(TableId::Categories)
                  .setText(CAT::Category,
                           category->isEmpty() ? QStringLiteral("General") : *category);
              // Anything but a completed choice leaves the category, the tab title and the
              // selected tab as they were.
              if (pick(schedule_ui::SelectCategories(), ctx, window) != store::Response::Completed)
                  return;
              *category = ctx.record(TableId::Categories).text(CAT::Category);
              // Trailing blanks are dropped and each '&' is doubled so it shows as itself rather
              // than as a mnemonic. For example, "R&D  " gives "Cate&gory: R&&D".
              auto *list = static_cast<ListWindow *>(window);
              // The tab names the category it lists.
              list->setTabTitle(ByCategory,
                                QStringLiteral("Cate&gory: %1")
                                    .arg(store::withoutTrailingBlanks(*category).replace(
                                        u'&', QStringLiteral("&&"))));
              // Selecting the tab shows the items of the newly chosen category.
              list->selectTab(ByCategory);
          },
          false, ByCategory},
         {Action::Close, "Cl&ose", "Close this window"}},
        nullptr,
        [&clock](store::RecordContext &ctx, QWidget *parent) {
            // Add and Edit run the UpdateTodo form with the same clock as the toggle.
            return UpdateTodo(ctx, clock, parent);
        },
        [category](int tab, store::Record &item) {
            // An item added while the category tab is showing starts in that tab's category; on
            // the other tabs its category is left as it is.
            if (tab == ByCategory)
                item.setText(TDO::Category, *category);
        },
        {{"&Add", true},
         {"&Edit", true},
         {"&Delete", true},
         {},
         {"Toggle Done &Status", false, toggle, true}},
        {TableId::Categories}};
}

// Returns the list already open in the area when there is one, otherwise a new window shown in the
// area.
ListWindow *ToDoList::open(store::Store &store, const store::Clock &clock,
                           const frame::TaskNotices *notices, QMdiArea *area)
{
    // One to-do list is enough: asked again, the open one comes to the front.
    if (ListWindow *shown = raiseOpenList(area, "ViewToDo"))
        return shown;
    // This list lives only long enough to build the declaration.
    ToDoList list(clock);
    auto *window = new ListWindow(list.declaration(), store);
    window->setWindowTitle(store::withUser(QStringLiteral("To Do List")));
    // Without notices, the window shows items added elsewhere only when it reloads for some other
    // reason. qOverload<> picks reload's no-argument overload, and the connection ends when the
    // window is destroyed.
    if (notices)
        QObject::connect(notices, &frame::TaskNotices::toDoAdded, window,
                         qOverload<>(&ListWindow::reload));
    showList(window, area);
    return window;
}

} // namespace organiser
