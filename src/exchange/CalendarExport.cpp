/*
 * Writes the schedule, holidays and to-do list to an iCalendar file. ScheduleReader opens and
 * reads them first. Repeating, enabled tasks that no exact recurrence rule describes are counted;
 * if there are any, the user picks how many months of their occurrences to list. Once a file is
 * chosen, calendarOf builds the text, which QSaveFile writes and commits in one step. Counts are
 * reported at the end.
 */
#include "exchange/CalendarExport.h"

#include "calendar/CalendarFile.h"
#include "calendar/Recurrence.h"
#include "calendar/ScheduleReader.h"
#include "store/MessagePresenter.h"
#include "store/RecordContext.h"
#include "store/Store.h"
#include "toolkit/FileChooser.h"

#include <QDir>
#include <QInputDialog>
#include <QSaveFile>

namespace exchange {

void ExportCalendar(store::Store &store, QWidget *parent)
{
    store::RecordContext ctx(store);
    std::vector<scheduler::Task> tasks;
    std::vector<scheduler::Holiday> holidays;
    std::vector<calendar::TodoItem> todos;
    // Because of short-circuiting, readSchedule runs only once the tables are open. Either failure
    // ends the export before any dialog is shown.
    if (!calendar::openScheduleTables(ctx) ||
        !calendar::readSchedule(ctx, &tasks, &holidays, &todos)) {
        store.messages().stop(QStringLiteral("iCalendar Export"),
                              QStringLiteral("The schedule cannot be read."));
        return;
    }
    const QDateTime now = QDateTime::currentDateTime();
    int listed = 0;
    // Each task adds 1 only when it is enabled, is not Repeat::Once and has no exact rule. For
    // example, a disabled task, a one-off task and a weekly task with a rule give 0, so no
    // question is asked and the span stays one year ahead.
    for (const scheduler::Task &task : tasks)
        listed += !task.disabled && task.schedule.repeat != scheduler::Repeat::Once &&
                          !calendar::exactRule(task)
                      ? 1
                      : 0;
    // Only tasks that no recurrence rule describes need a span to list their occurrences in.
    calendar::ExportSpan span{now.date().addYears(1)};
    if (listed > 0) {
        bool ok = false;
        // Default 12, range 1 to 120, step 1. Cancel ends the export with no file chosen and
        // nothing written.
        const int months = QInputDialog::getInt(
            parent, QStringLiteral("iCalendar Export"),
            QStringLiteral("%1 task(s) repeat in a way calendar programs have no rule for; their "
                           "occurrences are listed one by one.\n\nList them for the next "
                           "months:")
                .arg(listed),
            12, 1, 120, 1, &ok);
        if (!ok)
            return;
        // The span is counted from today; choosing 12 gives the same end as the default of one
        // year.
        span.until = now.date().addMonths(months);
    }
    const QString file =
        toolkit::chooseFileToSave(parent, QStringLiteral("Export to iCalendar"), QDir::homePath(),
                                  QStringLiteral("iCalendar Files (*.ics);;All Files (*)"));
    if (file.isEmpty())
        return;
    // Written beside it and then renamed: a calendar program never reads half a file.
    QSaveFile out(file);
    // The checks short-circuit, so commit runs only after open and write succeed; write returns a
    // negative value on failure. Whichever step fails, the message carries the QSaveFile's error
    // text.
    if (!out.open(QIODevice::WriteOnly) ||
        out.write(calendar::calendarOf(tasks, holidays, span, now, todos)) < 0 || !out.commit()) {
        store.messages().stop(QStringLiteral("iCalendar Export"),
                              QStringLiteral("%1 cannot be written: %2")
                                  .arg(QDir::toNativeSeparators(file), out.errorString()));
        return;
    }
    qsizetype exported = 0;
    // This count is made from the tasks read, enabled ones with a valid next date, not from what
    // calendarOf put in the file.
    for (const scheduler::Task &task : tasks)
        exported += !task.disabled && task.next.date.isValid() ? 1 : 0;
    store.messages().inform(QStringLiteral("iCalendar Export"),
                            QStringLiteral("%1 task(s) and %2 holiday(s) exported to %3.")
                                .arg(exported)
                                .arg(holidays.size())
                                .arg(QDir::toNativeSeparators(file)));
}

} // namespace exchange
