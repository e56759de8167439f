#pragma once

class QWidget;

namespace store {
class Store;
}

namespace toolkit {
struct ReportDecl;
}

namespace exchange {

// The printed reports of the Reports menu.
enum class Report {
    ScheduleByDate,
    ScheduleByCategory,
    BriefSchedule,
    ScheduleOfOneCategory,
    Contacts,
    Categories,
    ToDoByPriority,
    ToDoByCategory,
};

// Runs a report with a record context of its own: the category first where the report has one
// (cancelling the choice ends it), then previewed, or asked whether to preview, as the report
// is made to.
void runReport(Report report, store::Store &store, QWidget *parent);

// What the report prints, and in what order.
const toolkit::ReportDecl &reportDeclaration(Report report);

} // namespace exchange
