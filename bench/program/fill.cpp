// Fills a data folder with tasks that all lie ahead (tomorrow and the ten years after), so the
// program started on it has nothing due and sits idle in the tray. Usage: bench_program_fill
// FOLDER TASKS
#include "BenchTasks.h"
#include "store/Connection.h"
#include "store/Dates.h"
#include "store/OpenTable.h"
#include "store/RecordContext.h"
#include "store/RecordIo.h"
#include "store/Store.h"
#include "store/tables/Schedule.h"

#include <QCoreApplication>
#include <QDate>

#include <cstdio>

using namespace store;

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    if (argc != 3) {
        std::fprintf(stderr, "usage: bench_program_fill FOLDER TASKS\n");
        return 2;
    }
    PrintingPresenter presenter;
    Store data(QString::fromLocal8Bit(argv[1]), presenter);
    RecordContext ctx(data);
    if (!OpenTable(ctx, TableId::Schedule))
        return 1;
    const int tasks = QString::fromLatin1(argv[2]).toInt();
    const qint64 tomorrow = dates::dayNumber(QDate::currentDate()) + 1;
    Connection &c = *ctx.connection(TableId::Schedule);
    constexpr int Batch = 20000;
    for (int done = 0; done < tasks;) {
        if (!c.begin().ok())
            return 1;
        for (int i = 0; i < Batch && done < tasks; ++i) {
            Record t = benchTask(++done, 0);
            t.setNumber(SCH::Date, tomorrow + done % 3650);
            if (!addRecord(c, &t).ok())
                return 1;
        }
        if (!c.commit().ok())
            return 1;
    }
    return 0;
}
