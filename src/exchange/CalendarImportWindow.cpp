/*
 * Imports an iCalendar file chosen by the user. readCalendar parses it, and a refusal ends the
 * import before any table is opened. Tasks, holidays not yet entered and to-do items are queued in
 * one UnitOfWork whose run adds them together. If run fails, nothing is added and no note is
 * logged. Notes gathered while reading and while filtering holidays go to the event log, and the
 * first few go into the summary.
 */
#include "exchange/CalendarImportWindow.h"

#include "calendar/CalendarImport.h"
#include "scheduler/TaskRecord.h"
#include "store/Dates.h"
#include "store/EventLog.h"
#include "store/KeyRead.h"
#include "store/MessagePresenter.h"
#include "store/OpenTable.h"
#include "store/RecordContext.h"
#include "store/Store.h"
#include "store/Text.h"
#include "store/UnitOfWork.h"
#include "store/tables/Holidays.h"
#include "store/tables/Todo.h"
#include "toolkit/FileChooser.h"

#include <QDir>
#include <QFile>

namespace exchange {

namespace {

// The summary shows this many notes at most; it says how many more there are, and all of them are
// in the event log.
constexpr int MostNotesShown = 15;
const QString Caption = QStringLiteral("iCalendar Import");

// Done becomes 1 or 0. The completion date and time are set only when the completed timestamp is
// valid; otherwise the record keeps its defaults.
store::Record todoRecord(const calendar::TodoItem &item)
{
    namespace TDO = store::TDO;
    store::Record r(TDO::table());
    r.setNumber(TDO::Done, item.done ? 1 : 0);
    r.setNumber(TDO::Priority, item.priority);
    r.setText(TDO::Category, item.category);
    r.setText(TDO::ToDo, item.text);
    r.setText(TDO::Notes, item.notes);
    if (item.completed.isValid()) {
        r.setNumber(TDO::CompletionDate, store::dates::dayNumber(item.completed.date()));
        r.setNumber(TDO::CompletionTime, store::dates::timeValue(item.completed.time()));
    }
    return r;
}

// The holidays already entered.
std::vector<scheduler::Holiday> enteredHolidays(store::RecordContext &ctx)
{
    // Reads every holiday row in the holiday-date key order. The caller must have opened the
    // Holidays table in ctx first, as ImportCalendar does.
    std::vector<store::Record> rows;
    store::KeyRead(store::HOL::table(), store::HOL::KeyHolidayDate)
        .read(*ctx.connection(store::TableId::Holidays), &rows);
    std::vector<scheduler::Holiday> entered;
    for (const store::Record &row : rows)
        entered.push_back(scheduler::holidayFromRecord(row));
    return entered;
}

} // namespace

void ImportCalendar(store::Store &store, QWidget *parent)
{
    const QString file = toolkit::chooseFileToOpen(
        parent, QStringLiteral("Import from iCalendar"), QDir::homePath(),
        QStringLiteral("iCalendar Files (*.ics *.ical *.ifb);;All Files (*)"));
    if (file.isEmpty())
        return;
    QFile in(file);
    if (!in.open(QIODevice::ReadOnly)) {
        store.messages().stop(Caption, QStringLiteral("%1 cannot be read: %2")
                                           .arg(QDir::toNativeSeparators(file), in.errorString()));
        return;
    }
    calendar::ImportedCalendar read = calendar::readCalendar(in.readAll());
    if (!read.refusal.isEmpty()) {
        store.messages().stop(Caption, QDir::toNativeSeparators(file) + QStringLiteral(" is ") +
                                           read.refusal +
                                           QStringLiteral(". Nothing was imported."));
        return;
    }
    store::RecordContext ctx(store);
    for (store::TableId id :
         {store::TableId::Schedule, store::TableId::Holidays, store::TableId::Todo}) {
        // If a table fails to open, the import ends here with no message of its own, before
        // anything is queued.
        if (!store::OpenTable(ctx, id))
            return;
    }
    store::UnitOfWork unit;
    for (const scheduler::Task &task : read.tasks)
        unit.addTaskCopy(scheduler::recordFromTask(task));
    // holidaysToAdd receives the notes list by pointer, so the notes it adds are logged and
    // summarised with the rest. The summary counts holidays after this filtering, but tasks and
    // to-do items as read.
    const std::vector<scheduler::Holiday> holidays =
        calendar::holidaysToAdd(read.holidays, enteredHolidays(ctx), &read.notes);
    for (const scheduler::Holiday &holiday : holidays)
        unit.add(scheduler::recordFromHoliday(holiday));
    for (const calendar::TodoItem &item : read.todos)
        unit.add(todoRecord(item));
    // Notes are logged only after run succeeds, so a failed import leaves the event log untouched.
    if (const store::StoreError e = unit.run(ctx); !e.ok()) {
        store.messages().stop(Caption, QStringLiteral("Nothing was imported: ") + e.text());
        return;
    }
    for (const QString &note : read.notes)
        store::AddLog(Caption, note);
    QString summary = QStringLiteral("%1 task(s), %2 holiday(s) and %3 to-do item(s) imported "
                                     "from %4.")
                          .arg(read.tasks.size())
                          .arg(holidays.size())
                          .arg(read.todos.size())
                          .arg(QDir::toNativeSeparators(file));
    if (!read.notes.isEmpty()) {
        // For example, 20 notes show the first 15 followed by "... and 5 more, in the event log";
        // all 20 were logged above.
        summary += QStringLiteral("\n\n") + read.notes.mid(0, MostNotesShown).join(u'\n');
        if (read.notes.size() > MostNotesShown)
            summary += QStringLiteral("\n... and %1 more, in the event log")
                           .arg(read.notes.size() - MostNotesShown);
    }
    store.messages().inform(Caption, summary);
}

} // namespace exchange
