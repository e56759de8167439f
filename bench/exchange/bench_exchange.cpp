// Comma-delimited export and import of the schedule, 100,000 tasks by default, against the
// sqlite3 tool doing the same with the same file: every offered field written with the line of
// names, then read back into an empty table with the same keys. The runs go as the windows
// drive them, 25 records or lines at a time, without the windows.
#include "BenchTasks.h"
#include "exchange/CsvFile.h"
#include "exchange/ExchangeTables.h"
#include "exchange/ExportRun.h"
#include "exchange/ImportRun.h"
#include "store/OpenTable.h"
#include "store/RecordContext.h"
#include "store/Tables.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QProcess>

#include <cstdio>

using namespace exchange;
using namespace store;

namespace {

constexpr int PerTick = 25;

// The SQL column names of the exported fields, in their order.
QStringList columnNames(const ExchangeDecl &decl)
{
    QStringList names;
    for (const ExchangeField &f : decl.exported)
        names << QLatin1String(tableDef(decl.table).fields.at(f.field).name);
    return names;
}

double sqliteSeconds(const QString &database, const QString &script)
{
    QProcess sqlite;
    QElapsedTimer timer;
    timer.start();
    sqlite.start(QStringLiteral("sqlite3"), {database});
    sqlite.write(script.toUtf8());
    sqlite.closeWriteChannel();
    if (!sqlite.waitForFinished(-1) || sqlite.exitCode() != 0) {
        std::fprintf(stderr, "sqlite3 failed: %s\n", sqlite.readAllStandardError().constData());
        std::exit(1);
    }
    return double(timer.nsecsElapsed()) / 1e9;
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const int tasks = argc > 1 ? QString::fromLatin1(argv[1]).toInt() : 100000;
    const ExchangeDecl &decl = ScheduleExchange();
    BenchData data(tasks);
    const QString file = data.dir.filePath(QStringLiteral("tasks.csv"));

    RecordContext ctx(data.store);
    if (!OpenTable(ctx, TableId::Schedule))
        return 1;
    std::vector<ExportColumn> columns;
    for (const ExchangeField &f : decl.exported)
        columns.push_back({f.field, QLatin1String(f.picture)});
    QElapsedTimer timer;
    timer.start();
    {
        CsvFileWriter out(file);
        ExportRun run(ctx, decl, columns, out);
        if (!out.create() || !run.writeNames())
            return 1;
        while (!run.done())
            run.step(PerTick);
        out.close();
    }
    const double exported = double(timer.nsecsElapsed()) / 1e9;

    const QString toolFile = data.dir.filePath(QStringLiteral("tool.csv"));
    const QString select =
        QStringLiteral(".headers on\n.mode csv\n.output %1\nSELECT %2 FROM \"S\" ORDER BY "
                       "Category, Date, Time;\n")
            .arg(toolFile, columnNames(decl).join(u','));
    const double toolExported =
        sqliteSeconds(data.dir.filePath(QStringLiteral("TL97.TPS")), select);

    // Read back into a table of its own, as a user moving to another computer would.
    BenchData into(0);
    RecordContext intoCtx(into.store);
    if (!OpenTable(intoCtx, TableId::Schedule))
        return 1;
    timer.restart();
    CsvRecordReader in(file);
    if (!in.open())
        return 1;
    const std::optional<CsvRecord> first = in.next();
    const LineFields names = fieldsOf(first ? first->text : QString());
    ImportAssignment assignment{names.pictures, std::vector<int>(decl.targets.size(), -1)};
    assignment.assignByName(decl, names.values);
    ImportRun run(intoCtx, decl, assignment.columns(decl), in, true);
    while (!run.done())
        run.step(PerTick);
    const double imported = double(timer.nsecsElapsed()) / 1e9;

    // The tool reads the file into a table like ours, with the same keys to keep up.
    const QString toolDatabase = data.dir.filePath(QStringLiteral("tool.db"));
    QProcess schema;
    schema.start(QStringLiteral("sqlite3"),
                 {data.dir.filePath(QStringLiteral("TL97.TPS")), QStringLiteral(".schema S")});
    schema.waitForFinished(-1);
    QStringList typed;
    for (const QString &name : columnNames(decl))
        typed << name + QStringLiteral(" TEXT");
    const QString load = QString::fromUtf8(schema.readAllStandardOutput()) +
                         QStringLiteral("CREATE TEMP TABLE t(%1);\n.import --csv --skip 1 %2 t\n"
                                        "INSERT INTO S(%3) SELECT * FROM t;\n")
                             .arg(typed.join(u','), file, columnNames(decl).join(u','));
    const double toolImported = sqliteSeconds(toolDatabase, load);

    std::printf("%d tasks, %d fields, file %.1f MB\n", tasks, int(decl.exported.size()),
                double(QFileInfo(file).size()) / 1e6);
    std::printf("export: %.2f s; sqlite3 -csv: %.2f s; ratio %.1f\n", exported, toolExported,
                exported / toolExported);
    std::printf("import: %.2f s (%d added, %zu lines told); sqlite3 .import: %.2f s; ratio %.1f\n",
                imported, run.added(), run.problems().size(), toolImported,
                imported / toolImported);
    return run.added() == tasks ? 0 : 1;
}
