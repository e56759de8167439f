#pragma once

class QWidget;

namespace store {
class Record;
class RecordContext;
} // namespace store

namespace script_ui {

// The printed listing of a task's script: each line's action and details, previewed first.
void PrintCurrentScript(const store::Record &task, store::RecordContext &ctx, QWidget *parent);

} // namespace script_ui
