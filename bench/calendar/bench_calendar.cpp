// iCalendar export of the schedule, 100,000 tasks by default, against the comma-delimited export
// of the same tasks (every offered field, as the export window writes them).
#include "BenchTasks.h"
#include "calendar/CalendarFile.h"
#include "calendar/ScheduleReader.h"
#include "exchange/CsvFile.h"
#include "exchange/ExchangeTables.h"
#include "exchange/ExportRun.h"
#include "store/OpenTable.h"
#include "store/RecordContext.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QSaveFile>

#include <cstdio>

using namespace store;

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    // A count that does not parse becomes 0 through toInt, so the run times an empty table.
    const int tasks = argc > 1 ? QString::fromLatin1(argv[1]).toInt() : 100000;
    BenchData data(tasks);
    RecordContext ctx(data.store);
    if (!OpenTable(ctx, TableId::Schedule))
        return 1;

    QElapsedTimer timer;
    // The timer starts before the block, and the CSV time is read only after the writer and the
    // run have been destroyed at its close, so their teardown counts too.
    timer.start();
    {
        const exchange::ExchangeDecl &decl = exchange::ScheduleExchange();
        std::vector<exchange::ExportColumn> columns;
        // One column per exported field of the schedule declaration, each with that field's own
        // picture.
        for (const exchange::ExchangeField &f : decl.exported)
            columns.push_back({f.field, QLatin1String(f.picture)});
        exchange::CsvFileWriter out(data.dir.filePath(QStringLiteral("tasks.csv")));
        exchange::ExportRun run(ctx, decl, columns, out);
        if (!out.create() || !run.writeNames())
            return 1;
        // Stepping 25 records at a time is how the export window drives the run tick by tick.
        while (!run.done())
            run.step(25);
        out.close();
    }
    const double csv = double(timer.nsecsElapsed()) / 1e9;

    // From here the iCalendar time covers reading all three schedule tables as well as building
    // and writing the file.
    timer.restart();
    std::vector<scheduler::Task> values;
    std::vector<scheduler::Holiday> holidays;
    std::vector<calendar::TodoItem> todos;
    if (!calendar::openScheduleTables(ctx) ||
        !calendar::readSchedule(ctx, &values, &holidays, &todos))
        return 1;
    const QDateTime now = QDateTime::currentDateTime();
    QSaveFile out(data.dir.filePath(QStringLiteral("tasks.ics")));
    if (!out.open(QIODevice::WriteOnly) ||
        out.write(calendar::calendarOf(values, holidays, {now.date().addYears(1), 1000}, now,
                                       todos)) < 0 ||
        !out.commit())
        return 1;
    const double ics = double(timer.nsecsElapsed()) / 1e9;
    // A ratio above 1 means the iCalendar export is slower; for example, 3.0 s against 1.5 s
    // prints 2.0x.
    std::printf("%d tasks: iCalendar export %.2f s, comma-delimited export %.2f s, ratio %.1fx\n",
                tasks, ics, csv, ics / csv);
    return 0;
}
