// A search by example that marks about a thousand of 1,000,000 tasks (a week of dates among
// twenty years'), run as the search window runs it: 100 records tested per tick, each tick's
// matches marked in one transaction. Once reading the whole table, once reading only what the
// date key holds for that week; the two must mark the same tasks. Then a query no key can
// narrow (a word inside the description), which reads the whole table either way, beside the
// sqlite3 tool finding the same word with LIKE in the same file.
#include "BenchTasks.h"
#include "store/Connection.h"
#include "store/OpenTable.h"
#include "store/QueryScan.h"
#include "store/RecordContext.h"
#include "store/Tags.h"
#include "store/tables/Schedule.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QProcess>

#include <cstdio>
#include <set>

using namespace store;

namespace {

constexpr int PerTick = 100;
constexpr int MarkedTable = 1;

struct Outcome {
    double seconds;
    qint64 read;
    std::set<qint64> marked;
};

Outcome markMatches(RecordContext &ctx, const std::vector<QueryTerm> &terms,
                    const std::vector<int> &keys)
{
    Connection &tasks = *ctx.connection(TableId::Schedule);
    Connection &tags = *ctx.connection(TableId::TagFile);
    QElapsedTimer timer;
    timer.start();
    QueryScan scan(SCH::table(), terms, keys);
    qint64 total = 0;
    scan.count(tasks, &total);
    std::vector<Record> matches;
    StoreError e;
    bool more = true;
    while (more) {
        matches.clear();
        more = scan.next(tasks, PerTick, &matches, &e);
        if (!matches.empty())
            e = setTags(tags, MarkedTable, matches, SCH::ID);
        if (!e.ok()) {
            std::fprintf(stderr, "search failed: %s\n", qPrintable(e.text()));
            std::exit(1);
        }
    }
    Outcome out{double(timer.nsecsElapsed()) / 1e9, scan.read(), {}};
    for (qint64 p : taggedPositions(tags, MarkedTable, &e))
        out.marked.insert(p);
    // Cleared between the runs, outside the timing.
    while (true) {
        int deleted = 0;
        deleteSomeTags(tags, MarkedTable, 10000, &deleted);
        if (deleted == 0)
            break;
    }
    return out;
}

// The sqlite3 tool's time for a statement on the file, the best of three; 0 without the tool.
double sqliteToolSeconds(const QString &file, const QString &statement)
{
    double best = 0;
    for (int round = 0; round < 3; ++round) {
        QElapsedTimer timer;
        timer.start();
        QProcess tool;
        tool.start(QStringLiteral("sqlite3"), {QStringLiteral("-readonly"), file, statement});
        if (!tool.waitForFinished(-1) || tool.exitCode() != 0)
            return 0;
        const double seconds = double(timer.nsecsElapsed()) / 1e9;
        best = round == 0 ? seconds : std::min(best, seconds);
    }
    return best;
}

void report(const char *what, const Outcome &o)
{
    std::printf("  %-34s %8.2f s  %8lld records read  %5zu marked\n", what, o.seconds,
                static_cast<long long>(o.read), o.marked.size());
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const int size = argc > 1 ? QString::fromLatin1(argv[1]).toInt() : 1000000;
    BenchData data(size);
    RecordContext ctx(data.store);
    if (!OpenTable(ctx, TableId::Schedule) || !OpenTable(ctx, TableId::TagFile))
        return 1;
    const std::vector<int> keys{SCH::KEYDATE, SCH::KEYTASKNAME, SCH::KEYTASKTYPE, SCH::KEYTASKDATE,
                                SCH::KEYDATEENABLED};
    const qint64 week = BenchFirstDay + BenchDays / 2;
    const std::vector<QueryTerm> byDate{
        {SCH::Date, FieldKind::Date, InsideRange, week, week + 6},
        {SCH::Description, FieldKind::String, 9, QStringLiteral("task"), {}}};

    std::printf("%d tasks; a week's tasks marked\n", size);
    const Outcome scanned = markMatches(ctx, byDate, {});
    report("whole table read", scanned);
    const Outcome keyed = markMatches(ctx, byDate, keys);
    report("only the date key's week read", keyed);
    std::printf("  same tasks marked: %s; %.0fx faster\n",
                scanned.marked == keyed.marked ? "yes" : "NO", scanned.seconds / keyed.seconds);

    const std::vector<QueryTerm> byWord{
        {SCH::Description, FieldKind::String, 11, QStringLiteral("99999"), {}}};
    const Outcome word = markMatches(ctx, byWord, keys);
    report("a word in the description", word);
    const double tool = sqliteToolSeconds(
        data.dir.filePath(QStringLiteral("TL97.TPS")),
        QStringLiteral("SELECT count(*) FROM S WHERE Description LIKE '%99999%'"));
    if (tool > 0)
        std::printf(
            "  sqlite3 LIKE on the same file         %8.2f s  (ratio %.1f, goal within 5)\n", tool,
            word.seconds / tool);
    return scanned.marked == keyed.marked ? 0 : 1;
}
