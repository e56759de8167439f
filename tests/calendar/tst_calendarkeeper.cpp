#include "DataFolder.h"
#include "ManualClock.h"
#include "Moments.h"
#include "Rows.h"
#include "calendar/CalendarKeeper.h"
#include "store/tables/Schedule.h"

#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

using namespace store;

// The calendar file Setup names: written at once, again after a change by anyone, and not
// otherwise.
class TestCalendarKeeper final : public QObject {
    Q_OBJECT

private slots:
    void followsEveryChange();
    void aFileThatCannotBeWrittenIsTriedAgain();
};

void TestCalendarKeeper::followsEveryChange()
{
    DataFolder data;
    ManualClock clock(QDateTime(QDate(2026, 12, 11), QTime(9, 0)));
    calendar::CalendarKeeper keeper(data.store(), clock);
    QTemporaryDir dir;
    const QString file = dir.filePath("schedule.ics");
    QVERIFY(keeper.keep(QString())); // none named: nothing to do
    QVERIFY(keeper.keep(file));
    QVERIFY(QFile::exists(file));

    // Unchanged: not written again.
    QVERIFY(QFile::remove(file));
    QVERIFY(keeper.keep(file));
    QVERIFY(!QFile::exists(file));

    // Another program's change reaches the file at the next call.
    QProcess sqlite;
    sqlite.start("sqlite3",
                 {data.path("TL97.TPS"),
                  "INSERT INTO \"S\"(\"ID\",\"Description\",\"TaskType\",\"ScheduleType\","
                  "\"Date\",\"Time\") VALUES(9,'Dentist','Display Message','Once'," +
                      QString::number(day(2026, 12, 24)) + "," + QString::number(at(9, 0)) + ");"});
    QVERIFY(sqlite.waitForFinished(10000));
    QCOMPARE(sqlite.exitCode(), 0);
    QVERIFY(keeper.keep(file));
    QFile written(file);
    QVERIFY(written.open(QIODevice::ReadOnly));
    QVERIFY(written.readAll().contains("SUMMARY:Dentist"));

    // Another file named: written at once.
    const QString other = dir.filePath("other.ics");
    QVERIFY(keeper.keep(other));
    QVERIFY(QFile::exists(other));
}

void TestCalendarKeeper::aFileThatCannotBeWrittenIsTriedAgain()
{
    DataFolder data;
    ManualClock clock(QDateTime(QDate(2026, 12, 11), QTime(9, 0)));
    calendar::CalendarKeeper keeper(data.store(), clock);
    QTemporaryDir dir;
    const QString file = dir.filePath("missing/schedule.ics");
    QVERIFY(!keeper.keep(file));
    QVERIFY(!keeper.keep(file)); // nothing changed, but it was never written
    QVERIFY(QDir().mkpath(dir.filePath("missing")));
    QVERIFY(keeper.keep(file));
    QVERIFY(QFile::exists(file));
}

QTEST_GUILESS_MAIN(TestCalendarKeeper)
#include "tst_calendarkeeper.moc"
