/*
 * Describes how the schedule, contacts and to-do tables are exchanged. Each description gives the
 * export and import names, the table name, the progress text, the table and its key, the exported
 * fields in column order with their pictures, and the target fields to read into. The schedule
 * description also names SCH::ID and the contacts one C_::ClientID. Each one is built once, in a
 * function-local static on its first call, and returned by reference. fieldsOf turns a field list
 * into its numbers, and exchangeName takes a field's name from the table definition.
 */
#include "exchange/ExchangeTables.h"

#include "store/Tables.h"
#include "store/tables/Contact.h"
#include "store/tables/Schedule.h"
#include "store/tables/Todo.h"

namespace exchange {

using store::TableId;
namespace SCH = store::SCH;
namespace C_ = store::C_;
namespace TDO = store::TDO;

namespace {

// Keeps the order of the fields, so a target list made from it follows the column order.
std::vector<int> fieldsOf(const std::vector<ExchangeField> &fields)
{
    std::vector<int> numbers;
    for (const ExchangeField &f : fields)
        numbers.push_back(f.field);
    return numbers;
}

} // namespace

// The name comes from tableDef, so the names in an exchange file are the table's own field names.
QString exchangeName(TableId table, int field)
{
    return store::tableDef(table).fieldName(field);
}

const ExchangeDecl &ScheduleExchange()
{
    // An immediately invoked lambda builds the static, so the field list is written once and
    // serves both the columns and the targets. Initialising a function-local static is thread-safe
    // in C++11 and later.
    static const ExchangeDecl decl = [] {
        // The message goes too: without it a reminder read back would have nothing to say.
        const std::vector<ExchangeField> fields{{SCH::TaskType, "@s20"},
                                                {SCH::Category, "@s20"},
                                                {SCH::Description, "@s40"},
                                                {SCH::Command, "@s255"},
                                                {SCH::Path, "@s255"},
                                                {SCH::ScheduleType, "@s20"},
                                                {SCH::Sunday, "@n3"},
                                                {SCH::Monday, "@n3"},
                                                {SCH::Tuesday, "@n3"},
                                                {SCH::Wednesday, "@n3"},
                                                {SCH::Thursday, "@n3"},
                                                {SCH::Friday, "@n3"},
                                                {SCH::Saturday, "@n3"},
                                                {SCH::Every, "@n6"},
                                                {SCH::Every1st, "@n3"},
                                                {SCH::Every2nd, "@n3"},
                                                {SCH::Every3rd, "@n3"},
                                                {SCH::Every4th, "@n3"},
                                                {SCH::EveryLast, "@n3"},
                                                {SCH::LastDayofMonth, "@n3"},
                                                {SCH::EveryType, "@s20"},
                                                {SCH::Date, "@d6"},
                                                {SCH::Time, "@t3"},
                                                {SCH::LastRunDate, "@d6"},
                                                {SCH::LastRunTime, "@t3"},
                                                {SCH::SkipNextTime, "@n3"},
                                                {SCH::Alarm, "@n3"},
                                                {SCH::AlarmFile, "@s254"},
                                                {SCH::AdvanceWarnDate, "@d3"},
                                                {SCH::AdvanceWarnTime, "@t3"},
                                                {SCH::AdvanceWarned, "@n3"},
                                                {SCH::Warn, "@n3"},
                                                {SCH::SkipIfMissed, "@n3"},
                                                {SCH::NoHistory, "@n3"},
                                                {SCH::UserSkip, "@n3"},
                                                {SCH::Disabled, "@n3"},
                                                {SCH::Skipped, "@n3"},
                                                {SCH::ShiftType, "@s20"},
                                                {SCH::ExceptWeekends, "@n3"},
                                                {SCH::ExceptWeekdays, "@n3"},
                                                {SCH::ExceptHolidays, "@n3"},
                                                {SCH::ExceptTime, "@n3"},
                                                {SCH::ExceptTimeBegin, "@t3"},
                                                {SCH::ExceptTimeEnd, "@t3"},
                                                {SCH::ExceptionLink, "@n-13"},
                                                {SCH::Message, "@S1000"}};
        // The targets begin with SCH::User, which is not an exported field, followed by the
        // exported fields in order. The target list therefore has one entry more than the field
        // list.
        std::vector<int> targets{SCH::User};
        for (int field : fieldsOf(fields))
            targets.push_back(field);
        // Nine arguments, the last SCH::ID; the to-do description passes eight, with no field
        // after the targets.
        return ExchangeDecl{"ExportSchedule",
                            "ImportSchedule",
                            "Schedule",
                            "Exporting the schedule",
                            TableId::Schedule,
                            SCH::KEYCATEGORYDATE,
                            fields,
                            targets,
                            SCH::ID};
    }();
    return decl;
}

const ExchangeDecl &ContactExchange()
{
    // Here the fields and the targets are both written out by hand. The targets put C_::Notes
    // first and C_::User second, then the rest in the same order as the fields. So User is second
    // here, where the schedule puts it first.
    static const ExchangeDecl decl{"ExportContacts",
                                   "ImportContacts",
                                   "Contact",
                                   "Exporting the contacts",
                                   TableId::Contact,
                                   C_::KeyClientID,
                                   {{C_::Notes, "@s255"},
                                    {C_::LastName, "@s30"},
                                    {C_::FirstName, "@s20"},
                                    {C_::AddressLine1, "@s30"},
                                    {C_::AddressLine2, "@s30"},
                                    {C_::AddressLine3, "@s30"},
                                    {C_::PostalCode, "@s10"},
                                    {C_::WorkDayPhone, "@s20"},
                                    {C_::HomeEveningPhone, "@s20"},
                                    {C_::Fax, "@s20"},
                                    {C_::OtherPhone, "@s20"},
                                    {C_::Email, "@s40"},
                                    {C_::WebSite, "@s60"},
                                    {C_::ContactCategory, "@s20"}},
                                   {C_::Notes, C_::User, C_::LastName, C_::FirstName,
                                    C_::AddressLine1, C_::AddressLine2, C_::AddressLine3,
                                    C_::PostalCode, C_::WorkDayPhone, C_::HomeEveningPhone, C_::Fax,
                                    C_::OtherPhone, C_::Email, C_::WebSite, C_::ContactCategory},
                                   C_::ClientID};
    return decl;
}

const ExchangeDecl &TodoExchange()
{
    static const ExchangeDecl decl = [] {
        // Resolution is exported with the same picture as Notes.
        const std::vector<ExchangeField> fields{
            {TDO::Done, "@n1"},    {TDO::Priority, "@n2"},       {TDO::Category, "@s20"},
            {TDO::ToDo, "@s80"},   {TDO::CompletionDate, "@d3"}, {TDO::CompletionTime, "@t3"},
            {TDO::Notes, "@s255"}, {TDO::Resolution, "@s255"}};
        // The targets are exactly the exported fields in the same order, with no User field and no
        // field after them.
        return ExchangeDecl{"ExportTodo",  "ImportTodo",     "Todo", "Exporting the to-do list",
                            TableId::Todo, TDO::KEYCATEGORY, fields, fieldsOf(fields)};
    }();
    return decl;
}

} // namespace exchange
