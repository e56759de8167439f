#pragma once

namespace platform {
class WindowSystem;
}
namespace store {
class Record;
class Store;
} // namespace store
namespace toolkit {
struct ListDecl;
}

class QWidget;

namespace script_ui {

// The script editor's list of a task's lines, in the order they run: add (after the
// highlighted line), copy, edit, delete, move, import, export, clear and print.
toolkit::ListDecl BrowseScriptingList(const store::Record &task, platform::WindowSystem &windows);

// "Scripting" for the task (a Schedule record, which needs only its number, category,
// description and command), over the window that opened it until the user closes it.
void BrowseScripting(const store::Record &task, store::Store &store,
                     platform::WindowSystem &windows, QWidget *parent);

} // namespace script_ui
