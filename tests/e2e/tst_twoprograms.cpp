#include "FakeClock.h"
#include "LoggingDataFolder.h"
#include "Rows.h"
#include "ScriptedPresenter.h"
#include "store/Dates.h"
#include "store/KeyRead.h"
#include "store/OpenTable.h"
#include "store/RecordContext.h"
#include "store/Store.h"
#include "store/tables/Schedule.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include <csignal>

using namespace store;

// Two copies of the real tl97 on one data folder, as two stations sharing a file: every due
// occurrence is performed and recorded exactly once, whichever copy gets to it.
class TestTwoPrograms final : public QObject {
    Q_OBJECT

private slots:
    void eachOccurrenceOnceBetweenThem();
};

namespace {

constexpr int Tasks = 100;
const QDate Today(2026, 12, 11);

std::vector<Record> allTasks(const QString &folder)
{
    ScriptedPresenter messages;
    Store st(folder, messages);
    RecordContext ctx(st);
    std::vector<Record> rows;
    if (OpenTable(ctx, TableId::Schedule))
        KeyRead(SCH::table(), SCH::KEYID).read(*ctx.connection(TableId::Schedule), &rows);
    return rows;
}

int historyCopies(const QString &folder)
{
    int copies = 0;
    for (const Record &r : allTasks(folder))
        copies += r.number(SCH::COMPLETED) ? 1 : 0;
    return copies;
}

} // namespace

void TestTwoPrograms::eachOccurrenceOnceBetweenThem()
{
    QTemporaryDir dir;
    const QString data = loggingDataFolder(dir);
    QVERIFY(!data.isEmpty());
    {
        ScriptedPresenter messages;
        Store st(data, messages);
        RecordContext ctx(st);
        QVERIFY(OpenTable(ctx, TableId::Schedule));
        // Odd numbers once, even ones daily; all due at 10:00, one second apart.
        for (int id = 1; id <= Tasks; ++id) {
            QVERIFY(addRow(ctx, TableId::Schedule,
                           {{SCH::ID, id},
                            {SCH::Description, QString("Task %1").arg(id)},
                            {SCH::TaskType, "Run Program"},
                            {SCH::Command, "N/A"},
                            {SCH::ScheduleType, id % 2 ? "Once" : "Custom"},
                            {SCH::Every, 1},
                            {SCH::EveryType, "day(s)"},
                            {SCH::Date, dates::dayNumber(Today)},
                            {SCH::Time, dates::timeValue(QTime(10, 0).addSecs(id))}})
                        .ok());
        }
    }

    // A clock ten times as fast, from just before the tasks are due: their ticks come ten
    // times as often, so both copies are busy with due tasks for most of the run.
    const QProcessEnvironment env =
        onFakeClock(QProcessEnvironment::systemEnvironment(), "@2026-12-11 09:59:59 x10");
    QProcess first;
    QProcess second;
    for (QProcess *program : {&first, &second}) {
        program->setProcessEnvironment(env);
        program->start(TL97_BINARY, {"--data-dir", data});
        QVERIFY(program->waitForStarted());
    }
    QElapsedTimer running;
    running.start();
    QTRY_COMPARE_WITH_TIMEOUT(historyCopies(data), Tasks, 120000);
    // On together for a while after: nothing is done again.
    while (running.elapsed() < 20000)
        QTest::qWait(500);
    for (QProcess *program : {&first, &second}) {
        ::kill(pid_t(program->processId()), SIGTERM);
        QVERIFY(program->waitForFinished(20000));
    }

    QMap<QString, int> copies;
    int daily = 0;
    for (const Record &r : allTasks(data)) {
        if (r.number(SCH::COMPLETED)) {
            ++copies[r.text(SCH::Description)];
        } else {
            QCOMPARE(r.number(SCH::ID) % 2, 0);
            QCOMPARE(r.number(SCH::Date), dates::dayNumber(Today.addDays(1)));
            ++daily;
        }
    }
    QCOMPARE(daily, Tasks / 2);
    QCOMPARE(copies.size(), Tasks);
    for (auto it = copies.cbegin(); it != copies.cend(); ++it)
        QVERIFY2(it.value() == 1, qPrintable(it.key() + " recorded more than once"));
    QFile log(data + "/TL97Evnt.LOG");
    QVERIFY(log.open(QIODevice::ReadOnly));
    QCOMPARE(log.readAll().count("Run Program"), Tasks);
}

QTEST_GUILESS_MAIN(TestTwoPrograms)
#include "tst_twoprograms.moc"
