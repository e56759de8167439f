#pragma once

namespace platform {
class WindowSystem;
}
namespace store {
class RecordContext;
enum class Response;
} // namespace store

class QWidget;

namespace script_ui {

// The form of one script line, for the request in the context (insert, change, delete) on its
// current Scripting record: the action chosen, a page of fields for it, and what it does told
// beneath. An insert with the context's copy switch on starts as a copy of the current line.
// The open windows' titles are offered where a line names a window.
store::Response UpdateScripting(store::RecordContext &ctx, platform::WindowSystem &windows,
                                QWidget *parent);

} // namespace script_ui
