/*
 * Tests ProgressWindow, which drives a job through a step callback: the callback is given a number
 * of units and returns how much is done so far. The window shows the progress in its "progress"
 * label until the total is reached, or until a separate finished test passes when one is set.
 * run() returns true when the job ran to its end and false when a cancel was confirmed. The tests
 * watch the label with zero-interval timers that fire between steps during run(). Cancel and
 * Escape both go through the setConfirmCancel callback.
 */
#include "Modal.h"
#include "toolkit/ProgressWindow.h"

#include <QLabel>
#include <QPushButton>
#include <QTest>

using toolkit::ProgressWindow;

class TestProgressWindow final : public QObject {
    Q_OBJECT

private slots:
    void runsToTheEnd();
    void cancelStopsTheJob_data();
    void cancelStopsTheJob();
    void emptyJob();
    void guessedTotalRunsToTheRealEnd();
};

void TestProgressWindow::runsToTheEnd()
{
    qint64 done = 0;
    QStringList seen;
    // The total is 1000 and 150 units are passed to each step, so done goes 150, 300, … 900, 1000,
    // and the label can read 15% and 30% on the way.
    ProgressWindow window(1000, 150, [&](int units) {
        // The cap makes the seventh step end exactly at the total instead of at 1050.
        done = std::min<qint64>(1000, done + units);
        return done;
    });
    window.setActivity("Copying Script");
    QLabel *label = window.findChild<QLabel *>("progress");
    QCOMPARE(window.findChild<QLabel *>("activity")->text(), QString("Copying Script"));
    QTimer probe;
    connect(&probe, &QTimer::timeout, this, [&] {
        // Only changes are recorded, so seen holds each distinct label text once, in the order
        // shown.
        if (seen.isEmpty() || seen.last() != label->text())
            seen << label->text();
    });
    probe.start(0);
    QCOMPARE(window.windowTitle(), QString("Progress..."));
    QVERIFY(window.run());
    QCOMPARE(done, 1000);
    QCOMPARE(seen.last(), QString("Process Completed"));
    // Either value may be missed if the probe does not fire between those two steps, so one of
    // them is enough.
    QVERIFY(seen.contains("15% Completed") || seen.contains("30% Completed"));
}

void TestProgressWindow::cancelStopsTheJob_data()
{
    QTest::addColumn<bool>("confirmed");
    QTest::addColumn<bool>("byEscape");
    QTest::newRow("cancel confirmed") << true << false;
    QTest::newRow("cancel withdrawn") << false << false;
    QTest::newRow("Escape asks the same") << false << true;
    QTest::newRow("Escape confirmed") << true << true;
}

void TestProgressWindow::cancelStopsTheJob()
{
    QFETCH(bool, confirmed);
    QFETCH(bool, byEscape);
    qint64 done = 0;
    // The step lambda needs the window, but it is built before w exists, so it reaches the window
    // through this pointer, which is set right after construction.
    ProgressWindow *window = nullptr;
    ProgressWindow w(
        100000, 1,
        [&](int units) {
            done += units;
            // With one unit per step, done reaches 50 on the fiftieth step, and the cancel is
            // triggered from inside that step.
            if (done == 50 && byEscape)
                QTest::keyClick(window, Qt::Key_Escape);
            else if (done == 50)
                window->findChild<QPushButton *>()->click();
            return done;
        },
        nullptr, "Loading Log");
    window = &w;
    int asked = 0;
    // When the cancel is withdrawn, done jumps to one short of the 100000 total, so the job ends
    // after one more step instead of 99950 more.
    w.setConfirmCancel([&] {
        ++asked;
        if (!confirmed)
            done = 100000 - 1; // let the job finish soon after
        return confirmed;
    });
    // run() is false exactly when the cancel was confirmed, and each way of cancelling must ask
    // only once.
    QCOMPARE(w.run(), !confirmed);
    QCOMPARE(asked, 1);
    // The title passed to the constructor replaces the default "Progress..." checked in
    // runsToTheEnd.
    QCOMPARE(w.windowTitle(), QString("Loading Log"));
    // A confirmed cancel runs no further step, so done stays at the 50 it had when the cancel was
    // pressed.
    if (confirmed)
        QCOMPARE(done, 50);
}

void TestProgressWindow::emptyJob()
{
    int steps = 0;
    // With a total of 0 the step is still called once, and run() reports the job as having run to
    // its end.
    ProgressWindow w(0, 10, [&](int) {
        ++steps;
        return qint64(0);
    });
    QVERIFY(w.run());
    QCOMPARE(steps, 1);
}

// A job whose total is a guess (a report of one category counts on 500 records): at 100%
// long before the end, and not ended by it.
void TestProgressWindow::guessedTotalRunsToTheRealEnd()
{
    qint64 done = 0;
    ProgressWindow window(500, 25, [&](int units) { return done += units; });
    // The finished test overrides the total: after 20 steps of 25 the label reads 100%, but the
    // job goes on to 40 steps.
    window.setFinished([&] { return done >= 1000; });
    QLabel *label = window.findChild<QLabel *>("progress");
    qint64 doneAtFull = -1;
    QTimer probe;
    connect(&probe, &QTimer::timeout, this, [&] {
        if (doneAtFull < 0 && label->text() == "100% Completed")
            doneAtFull = done;
    });
    probe.start(0);
    QVERIFY(window.run());
    QCOMPARE(done, 1000);
    // The first time the probe saw 100%, done was somewhere from 500 up to 999, so full progress
    // and the end are separate events.
    QVERIFY2(doneAtFull >= 500 && doneAtFull < 1000, qPrintable(QString::number(doneAtFull)));
}

QTEST_MAIN(TestProgressWindow)
#include "tst_progresswindow.moc"
