/*
 * Drives the task bus from outside the process. The test opens a schedule browser, publishes a
 * TaskBus over a TaskDesk under a test name, and then runs gdbus as a separate process to add, run
 * and delete tasks. It checks both the gdbus replies and the browser's list model. The browser and
 * the desk are built on the same data store and share one TaskNotices, so a task the bus adds is
 * checked in the browser's model without the test refreshing it.
 */
#include "DataFolder.h"
#include "ManualClock.h"
#include "RecordingSoundPlayer.h"
#include "frame/TaskNotices.h"
#include "schedule_ui/BrowseSchedule.h"
#include "service/TaskBus.h"
#include "service/TaskDesk.h"
#include "store/RecordContext.h"
#include "toolkit/KeyListModel.h"
#include "toolkit/ListBox.h"
#include "toolkit/ListWindow.h"

#include <QDBusConnection>
#include <QProcess>
#include <QTest>

using schedule_ui::ScheduleBrowser;

namespace {

// Bus name published by the test and used as the gdbus destination.
const QString Name = "org.tallimer97.Tallimer97.Test";

// A call as another program makes it, with gdbus; its output, once it has finished.
class BusCall {
public:
    explicit BusCall(const QStringList &methodAndArguments)
    {
        // Merged channels put gdbus's error text in the same stream as its reply, so output() can
        // return a refused call's error.
        m_gdbus.setProcessChannelMode(QProcess::MergedChannels);
        // The process starts asynchronously and the constructor returns at once. The service
        // answers from this same process, so the caller must keep its event loop running, as
        // QTRY_VERIFY does, until finished() is true.
        m_gdbus.start("gdbus", QStringList{"call", "--session", "--dest", Name, "--object-path",
                                           "/Tasks", "--method"} +
                                   methodAndArguments);
    }
    bool finished() const { return m_gdbus.state() == QProcess::NotRunning; }
    // Reads everything buffered so far, so it belongs after finished(); trimming drops gdbus's
    // trailing newline.
    QString output() { return QString::fromUtf8(m_gdbus.readAll()).trimmed(); }

private:
    QProcess m_gdbus;
};

} // namespace

// The bus interface in the program's own process: an open schedule browser shows what other
// programs add, at once.
class TestTaskBus final : public QObject {
    Q_OBJECT

private slots:
    void addedTaskIsShownAtOnce();
};

void TestTaskBus::addedTaskIsShownAtOnce()
{
    DataFolder data;
    ManualClock clock(QDateTime(QDate(2026, 12, 11), QTime(9, 0)));
    RecordingSoundPlayer sound;
    frame::TaskNotices notices;
    const schedule_ui::TaskServices services{clock, sound, nullptr, &notices, nullptr};
    toolkit::ListWindow *browser = ScheduleBrowser::open(data.store(), services);
    browser->selectTab(ScheduleBrowser::AllByDate);
    store::RecordContext ctx(data.store());
    // The desk's callback pokes the same TaskNotices object that the browser's services were
    // given.
    service::TaskDesk desk(ctx, clock, [&notices] { notices.tell(); });
    qint64 shownNow = 0;
    // The first handler records the id the bus asks to show, which RunNow is checked against
    // below; the second handler is null.
    service::TaskBus bus(desk, {[&](const scheduler::Task &t) { shownNow = t.id; }, nullptr});
    QVERIFY(bus.publish(Name));

    // The "--" ends gdbus's option parsing before the method arguments. The reply "(int64 1,)" is
    // gdbus printing a one-element tuple: the new id in an empty store.
    BusCall add({"org.tallimer97.Tallimer97.Tasks.AddTask", "--", "Call mum", "", "", "", "false",
                 "2026-12-12 10:00", "0", "", "[]", "false", "-1"});
    QTRY_VERIFY(add.finished());
    QCOMPARE(add.output(), QString("(int64 1,)"));
    const toolkit::KeyListModel *model = browser->list()->model();
    QCOMPARE(model->rowCount(), 1);
    // Column 4 of the AllByDate tab holds the task's description text.
    QCOMPARE(model->index(0, 4).data().toString(), QString("Call mum"));

    BusCall run({"org.tallimer97.Tallimer97.Tasks.RunNow", "1"});
    QTRY_VERIFY(run.finished());
    QCOMPARE(shownNow, 1);
    // An id that does not exist comes back as a D-Bus error, whose name and message gdbus prints
    // after its own "Error:" prefix.
    BusCall wrong({"org.tallimer97.Tallimer97.Tasks.Delete", "--", "7"});
    QTRY_VERIFY(wrong.finished());
    QCOMPARE(
        wrong.output(),
        QString("Error: GDBus.Error:org.tallimer97.Tallimer97.Error.Refused: there is no task 7"));
    BusCall removed({"org.tallimer97.Tallimer97.Tasks.Delete", "1"});
    QTRY_VERIFY(removed.finished());
    // The row count is checked straight after gdbus finishes, so the delete must reach the model
    // before the reply goes out.
    QCOMPARE(model->rowCount(), 0);
    browser->close();
}

QTEST_MAIN(TestTaskBus)
#include "tst_taskbus.moc"
