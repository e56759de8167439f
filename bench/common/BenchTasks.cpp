/*
 * Shared fixtures for the benchmarks: a presenter that prints messages to stderr instead of
 * showing them, a temporary store filled with generated tasks, a resident-memory reading, the
 * default table sizes and repeatable task records. BenchData's constructor opens Schedule in a
 * context of its own and adds the tasks in batched transactions. Any failure while building the
 * data ends the process with exit code 1.
 */
#include "BenchTasks.h"

#include "store/Connection.h"
#include "store/OpenTable.h"
#include "store/RecordContext.h"
#include "store/RecordIo.h"
#include "store/tables/Schedule.h"

#include <QFile>
#include <QRandomGenerator>

#include <cstdio>
#include <cstdlib>
#include <unistd.h>

using namespace store;

Button PrintingPresenter::present(const StandardMessage &m)
{
    std::fprintf(stderr, "message %d: %s\n", m.number, qPrintable(m.text));
    // Every message is answered at once with its default button, so a benchmark never waits on a
    // question.
    return m.defaultButton;
}

void PrintingPresenter::halt(const QString &text)
{
    std::fprintf(stderr, "halt: %s\n", qPrintable(text));
    std::exit(1);
}

// The header declares dir and presenter before store, so both exist before the store is built on
// them.
BenchData::BenchData(int tasks) : store(dir.path(), presenter)
{
    RecordContext ctx(store);
    if (!OpenTable(ctx, TableId::Schedule) || !addBenchTasks(ctx, tasks)) {
        std::fprintf(stderr, "cannot build the table of %d tasks\n", tasks);
        std::exit(1);
    }
}

double residentMb()
{
    QFile statm(QStringLiteral("/proc/self/statm"));
    // Without /proc, for example off Linux, the memory reads as 0.
    if (!statm.open(QIODevice::ReadOnly))
        return 0;
    const QList<QByteArray> fields = statm.readAll().split(' ');
    // The second field of statm is resident pages; for example, 25000 pages of 4096 bytes give
    // 102.4 MB.
    return double(fields.value(1).toLongLong()) * double(sysconf(_SC_PAGESIZE)) / 1e6;
}

std::vector<int> benchSizes(int argc, char **argv)
{
    if (argc > 1)
        return {std::atoi(argv[1])};
    return {10000, 100000, 1000000};
}

Record benchTask(qint64 id, int seed)
{
    // The seed depends only on id and seed, so the same pair always yields the same task.
    QRandomGenerator gen(quint32(id * 7919 + seed));
    Record t(SCH::table());
    t.setNumber(SCH::ID, id);
    t.setText(SCH::TaskType, QStringLiteral("Display Message"));
    t.setText(SCH::Category, QStringLiteral("Category %1").arg(gen.bounded(12)));
    t.setText(SCH::Description, QStringLiteral("Task number %1").arg(id));
    t.setText(SCH::ScheduleType, QStringLiteral("Custom"));
    t.setNumber(SCH::Every, 1);
    t.setText(SCH::EveryType, QStringLiteral("day(s)"));
    // Dates fall from BenchFirstDay to BenchFirstDay + BenchDays - 1.
    t.setNumber(SCH::Date, BenchFirstDay + gen.bounded(BenchDays));
    t.setNumber(SCH::Time, 1 + gen.bounded(8640000));
    // On average one task in twenty is disabled.
    t.setNumber(SCH::Disabled, gen.bounded(20) == 0 ? 1 : 0);
    t.setText(SCH::Message, QStringLiteral("Reminder text of task %1").arg(id));
    return t;
}

bool addBenchTasks(RecordContext &ctx, int tasks)
{
    Connection &c = *ctx.connection(TableId::Schedule);
    // Each transaction holds up to 20000 adds; for example, 100000 tasks take five commits.
    constexpr int Batch = 20000;
    for (int done = 0; done < tasks;) {
        if (!c.begin().ok())
            return false;
        for (int i = 0; i < Batch && done < tasks; ++i) {
            // The pre-increment numbers the ids from 1 to tasks.
            Record t = benchTask(++done, 0);
            if (!addRecord(c, &t).ok())
                return false;
        }
        if (!c.commit().ok())
            return false;
    }
    return true;
}
