#pragma once

class QWidget;

namespace store {
class Record;
class RecordContext;
} // namespace store

namespace toolkit {
struct ReportDecl;
}

namespace script_ui {

// The listing's layout: a line's action and its details (a Close Program line's target left out).
const toolkit::ReportDecl &scriptListing();

// The printed listing of a task's script: each line's action and details, previewed first.
void PrintCurrentScript(const store::Record &task, store::RecordContext &ctx, QWidget *parent);

} // namespace script_ui
