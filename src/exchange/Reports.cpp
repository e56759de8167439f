/*
 * Declares each report the program prints as an entry in a fixed list, pairing a Report value with
 * its layout (table, key, columns and extra lines) and with how it is run. reportDeclaration and
 * runReport both find the entry by its Report value. runReport opens the report's table and, for
 * entries that pick a category, first lets the user choose one from the Categories table; that
 * choice sets both the category of the request and its title. The report is then either previewed
 * or asked for, depending on the entry.
 */
#include "exchange/Reports.h"

#include "schedule_ui/Categories.h"
#include "store/OpenTable.h"
#include "store/RecordContext.h"
#include "store/tables/Categories.h"
#include "store/tables/Contact.h"
#include "store/tables/Schedule.h"
#include "store/tables/Todo.h"
#include "toolkit/ListWindow.h"
#include "toolkit/ReportRun.h"

namespace exchange {

namespace {

using store::TableId;
using toolkit::Print;
using toolkit::ReportColumn;
using toolkit::ReportDecl;
using toolkit::ReportItem;
namespace SCH = store::SCH;
namespace TDO = store::TDO;
namespace C_ = store::C_;
namespace CAT = store::CAT;

// Previewed entries go to runPreviewedReport, Asked entries to runAskedReport together with their
// askTitle flag.
enum class Run { Previewed, Asked };

// pickCategory makes runReport ask for a category before the report runs; titlePrefix, when set,
// is put before the chosen category to make the title and also presets the choice to "General".
struct ReportEntry {
    Report report;
    ReportDecl decl;
    Run run;
    bool pickCategory = false;
    const char *titlePrefix = nullptr; // asks for the title, proposing this and the category
    bool askTitle = false;
};

// The band of the full schedule reports.
ReportDecl fullSchedule(const char *procedure, int key)
{
    // The same layout serves ScheduleByDate and ScheduleByCategory, which differ only in procedure
    // name and key.
    return {procedure,
            "Schedule",
            TableId::Schedule,
            key,
            {{"Task Type", {SCH::TaskType}, 2},
             {"Category", {SCH::Category}, 2},
             {"Description", {SCH::Description}, 4},
             {"Command", {SCH::Command, Print::Text, nullptr, -1, -1, 80}, 4},
             {"Message", {SCH::Message}, 6},
             {"Schedule Type", {SCH::ScheduleType}, 2},
             {"Date", {SCH::Date, Print::Date}, 3},
             {"Time", {SCH::Time, Print::Time}, 2},
             {"Advance Warning",
              {SCH::AdvanceWarnDate, Print::Date, nullptr, SCH::AdvanceWarnTime},
              4}},
            {{{SCH::Sunday, Print::Box, "Sunday"},
              {SCH::Monday, Print::Box, "Monday"},
              {SCH::Tuesday, Print::Box, "Tuesday"},
              {SCH::Wednesday, Print::Box, "Wednesday"},
              {SCH::Thursday, Print::Box, "Thursday"},
              {SCH::Friday, Print::Box, "Friday"},
              {SCH::Saturday, Print::Box, "Saturday"},
              {SCH::Every, Print::Number, "Every"},
              {SCH::Every1st, Print::Box, "1st"},
              {SCH::Every2nd, Print::Box, "2nd"},
              {SCH::Every3rd, Print::Box, "3rd"},
              {SCH::Every4th, Print::Box, "4th"},
              {SCH::EveryLast, Print::Box, "Last"},
              {SCH::EveryType}},
             {{SCH::LastRunDate, Print::Date, "Last Run:", SCH::LastRunTime},
              {SCH::SkipNextTime, Print::Box, "Skip Next Time"},
              {SCH::Alarm, Print::Box, "Alarm"},
              {SCH::AlarmFile, Print::Text, nullptr, -1, -1, 80},
              {SCH::Warn, Print::Box, "Warn if not run on specified date"},
              {SCH::UserSkip, Print::Box, "Give option to skip before performing"},
              {SCH::Disabled, Print::Box, "Disabled"}}},
            {},
            -1,
            true};
}

ReportDecl toDoList(const char *procedure, const char *title, int key, bool ofOneCategory)
{
    // Only the one-category list adds TDO::Resolution to the Notes line and sets TDO::Category as
    // its category field; both lists get the long date footer.
    ReportDecl decl{procedure,
                    title,
                    TableId::Todo,
                    key,
                    {{"Priority", {TDO::Priority, Print::Number}, 1},
                     {"Category", {TDO::Category}, 2},
                     {"To Do", {TDO::ToDo}, 6},
                     {"Done", {TDO::Done, Print::Box}, 1}},
                    {{{TDO::CompletionDate, Print::Date, "Completed:"}}},
                    {{TDO::Notes, Print::Text, nullptr, -1, ofOneCategory ? TDO::Resolution : -1}}};
    decl.longDateFooter = true;
    if (ofOneCategory)
        decl.categoryField = TDO::Category;
    return decl;
}

const std::vector<ReportEntry> &reports()
{
    // Built on the first call and kept for the rest of the run. ScheduleOfOneCategory has an empty
    // title, because runReport names it after the category the user picks.
    static const std::vector<ReportEntry> entries{
        {Report::ScheduleByDate, fullSchedule("PrintSCH:KeyDate", SCH::KEYDATE), Run::Previewed},
        {Report::ScheduleByCategory, fullSchedule("PrintSCH:KeyCategory", SCH::KeyCategory),
         Run::Previewed},
        {Report::BriefSchedule,
         {"BriefReport",
          "Schedule in Brief",
          TableId::Schedule,
          SCH::KEYDATE,
          {{"Date", {SCH::Date, Print::Date}, 2},
           {"Time", {SCH::Time, Print::Time}, 2},
           {"Category", {SCH::Category}, 3},
           {"Description", {SCH::Description}, 6}}},
         Run::Asked},
        {Report::ScheduleOfOneCategory,
         {"PrintOneCategory",
          "",
          TableId::Schedule,
          SCH::KEYCATEGORYDATE,
          {{"Date", {SCH::Date, Print::Date}, 2},
           {"Time", {SCH::Time, Print::Time}, 2},
           {"Description", {SCH::Description}, 6}},
          {},
          {},
          SCH::Category,
          false,
          false,
          500},
         Run::Previewed,
         true},
        {Report::Contacts,
         {"ReportContacts",
          "Report the Contact File",
          TableId::Contact,
          C_::KEYCATEGORY,
          {{"Last Name", {C_::LastName}, 3},
           {"First Name", {C_::FirstName}, 2},
           {"Address Line 1", {C_::AddressLine1}, 3},
           {"Address Line 2", {C_::AddressLine2}, 3},
           {"Address Line 3", {C_::AddressLine3}, 3},
           {"Postal Code", {C_::PostalCode}, 2},
           {"Work/Day Phone", {C_::WorkDayPhone}, 2},
           {"Home/Evening Phone", {C_::HomeEveningPhone}, 2},
           {"Fax", {C_::Fax}, 2},
           {"Other Phone", {C_::OtherPhone}, 2},
           {"Email", {C_::Email}, 3},
           {"Web Site", {C_::WebSite}, 3},
           {"Contact Category", {C_::ContactCategory}, 2}},
          {},
          {},
          -1,
          true},
         Run::Asked},
        {Report::Categories,
         {"PrintCAT:KeyCategory",
          "Category List",
          TableId::Categories,
          CAT::KEYCATEGORY,
          {{"Category", {CAT::Category}, 1}}},
         Run::Previewed},
        {Report::ToDoByPriority,
         toDoList("PrintTodoList", "To Do List - By Priority", TDO::KEYPRIORITY, false), Run::Asked,
         false, nullptr, true},
        {Report::ToDoByCategory,
         toDoList("PrintTodoByCategory", "To Do List - By Category", TDO::KEYCATEGORY, true),
         Run::Asked, true, "To Do List - ", true},
    };
    return entries;
}

const ReportEntry &entryOf(Report report)
{
    // Every Report passed here must have an entry in reports(), since the result of find_if is
    // used without a check.
    return *std::find_if(reports().begin(), reports().end(),
                         [report](const ReportEntry &e) { return e.report == report; });
}

} // namespace

const toolkit::ReportDecl &reportDeclaration(Report report)
{
    return entryOf(report).decl;
}

void runReport(Report report, store::Store &store, QWidget *parent)
{
    const ReportEntry *entry = &entryOf(report);
    store::RecordContext ctx(store);
    if (!store::OpenTable(ctx, entry->decl.table))
        return;
    // Category and title stay empty unless a category is picked below.
    toolkit::ReportRequest request{entry->decl, QString(), QString()};
    if (entry->pickCategory) {
        if (!store::OpenTable(ctx, TableId::Categories))
            return;
        if (entry->titlePrefix) // the to-do list starts the choice at "General"
            ctx.record(TableId::Categories).setText(CAT::Category, QStringLiteral("General"));
        // Closing the category pick without completing it runs no report.
        if (toolkit::pick(schedule_ui::SelectCategories(), ctx, parent) !=
            store::Response::Completed)
            return;
        request.category = ctx.record(TableId::Categories).text(CAT::Category);
        // A category's own report is named after it.
        request.title = entry->titlePrefix ? QLatin1String(entry->titlePrefix) + request.category
                                           : request.category;
    }
    if (entry->run == Run::Previewed)
        toolkit::runPreviewedReport(request, ctx, parent);
    else
        toolkit::runAskedReport(request, entry->askTitle, ctx, parent);
}

} // namespace exchange
