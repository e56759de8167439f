/*
 * Exercises the scheduler's Launcher by starting a copy of a recorder program and reading back the
 * arguments, working folder and priority it reports. Each test fills a ProgramStart and calls
 * RunProgram. It then checks the recorded launch, the task ids handed to the script queue, the
 * command the launcher kept and the messages it showed. initTestCase must run first: it places the
 * recorder under a folder whose name contains a blank, creates a plain document and puts its own
 * desktop opener script first on PATH.
 */
#include "DataFolder.h"
#include "ManualClock.h"
#include "Recorder.h"
#include "platform/Processes.h"
#include "scheduler/Launcher.h"
#include "store/EventLog.h"
#include "store/Settings.h"

#include <QDir>
#include <QFile>
#include <QTest>

using namespace store;
using scheduler::Launcher;
using scheduler::ProgramStart;

namespace {

// Collects, in call order, each task id the launcher queues a script for, ignoring the records, so
// a test can check whether a script was queued and how often.
class RecordingQueue final : public scheduler::ScriptQueue {
public:
    void QueueScript(qint64 taskId, const std::optional<std::vector<store::Record>> &) override
    {
        queued << taskId;
    }
    QList<qint64> queued;
};

} // namespace

class TestLauncher final : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void shellStart_data();
    void shellStart();
    void notApplicableStartsNothing();
    void missingProgramQueuesNoScript();
    void directStartCutsTheCommand();
    void directStartAtLowPriorityInItsFolder();
    void startsAreLogged();

private:
    QTemporaryDir m_dir;
    QString m_program; // the recorder, copied to a folder whose name has a blank
    // Shared by the tests that expect no message; missingProgramQueuesNoScript uses a presenter of
    // its own so its error boxes never land here.
    ScriptedPresenter m_messages;
};

void TestLauncher::initTestCase()
{
    QVERIFY(QDir(m_dir.path()).mkpath("Program Files/Editor"));
    m_program = m_dir.filePath("Program Files/Editor/edit");
    QVERIFY(QFile::copy(ARGV_RECORDER, m_program));
    QFile notes(m_dir.filePath("notes.txt"));
    QVERIFY(notes.open(QIODevice::WriteOnly));
    notes.close();
    // The desktop's opener of documents, our own: records what it opens.
    QVERIFY(QDir(m_dir.path()).mkpath("bin"));
    // This script writes the same cwd, nice and arg lines into the file named by TL97_RECORD, so a
    // document start can be read back through Recorder just like a program start.
    QFile opener(m_dir.filePath("bin/xdg-open"));
    QVERIFY(opener.open(QIODevice::WriteOnly));
    opener.write(
        "#!/bin/sh\nprintf 'cwd=%s\\nnice=0\\narg=%s\\n' \"$PWD\" \"$1\" > \"$TL97_RECORD\"\n");
    opener.close();
    QVERIFY(opener.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
    // Prepending makes this bin folder be searched before the system folders, so this opener is
    // found instead of any installed one.
    qputenv("PATH", QFile::encodeName(m_dir.filePath("bin")) + ':' + qgetenv("PATH"));
}

void TestLauncher::shellStart_data()
{
    QTest::addColumn<QString>("command");
    QTest::addColumn<QStringList>("arguments");
    const QString program = m_dir.filePath("Program Files/Editor/edit");
    // The unquoted path contains a blank, so the launcher has to work out where the program name
    // ends before taking notes.txt as the parameter.
    QTest::newRow("unquoted path with a blank, then a parameter")
        << program + " notes.txt" << QStringList{"notes.txt"};
    QTest::newRow("quoted path with parameters")
        << "\"" + program + "\" -n \"two words\"" << QStringList{"-n", "two words"};
    QTest::newRow("program alone") << program << QStringList();
    // A document is not run itself; the opener receives its full path as its single argument.
    QTest::newRow("a document opens with the desktop's program")
        << m_dir.filePath("notes.txt") << QStringList{m_dir.filePath("notes.txt")};
}

void TestLauncher::shellStart()
{
    QFETCH(QString, command);
    QFETCH(QStringList, arguments);
    Recorder recorder;
    RecordingQueue queue;
    Launcher launcher(m_messages);
    launcher.setScriptQueue(&queue);
    ProgramStart start;
    start.taskId = 7;
    // Trailing blanks are added on purpose: lastCommand must equal the command without them.
    start.command = command + "   ";
    QVERIFY(launcher.RunProgram(start));
    QTRY_VERIFY(recorder.started());
    QCOMPARE(recorder.read().arguments, arguments);
    // A successful start queues the task's script exactly once, under task id 7.
    QCOMPARE(queue.queued, QList<qint64>{7});
    QCOMPARE(launcher.lastCommand(), command);
    QVERIFY(m_messages.shown().empty());
}

void TestLauncher::notApplicableStartsNothing()
{
    RecordingQueue queue;
    Launcher launcher(m_messages);
    launcher.setScriptQueue(&queue);
    ProgramStart start;
    start.taskId = 3;
    // Returns true and still queues task 3's script, but starts nothing and records no command.
    start.command = "n/a";
    QVERIFY(launcher.RunProgram(start));
    QCOMPARE(queue.queued, QList<qint64>{3});
    QVERIFY(launcher.lastCommand().isEmpty());
}

void TestLauncher::missingProgramQueuesNoScript()
{
    ScriptedPresenter messages;
    RecordingQueue queue;
    Launcher launcher(messages);
    launcher.setScriptQueue(&queue);
    ProgramStart start;
    start.taskId = 4;
    start.command = m_dir.filePath("Missing/tool") + " --all";
    // A program that cannot be found makes the start fail and queues no script. It also shows one
    // error naming both the whole command and the missing program's path.
    QVERIFY(!launcher.RunProgram(start));
    QVERIFY(queue.queued.isEmpty());
    QCOMPARE(messages.shown().size(), 1u);
    QCOMPARE(messages.shown().front().text, "Could not start " + start.command +
                                                ".\n\nThe program " +
                                                m_dir.filePath("Missing/tool") + " was not found.");
    QCOMPARE(messages.shown().front().caption, "Error Code 2");

    // A file that may not run says so, started either way.
    const QString plain = m_dir.filePath("notes.sh");
    // Written without changing permissions, so the script lacks execute rights.
    QFile file(plain);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write("#!/bin/sh\necho hi\n");
    file.close();
    for (const bool direct : {false, true}) {
        start.command = plain;
        start.direct = direct;
        QVERIFY(!launcher.RunProgram(start));
        const QString told = messages.shown().back().text;
        QVERIFY2(told.contains(plain) && told.contains("is not executable"), qPrintable(told));
    }
}

void TestLauncher::directStartCutsTheCommand()
{
    Recorder recorder;
    Launcher launcher(m_messages);
    ProgramStart start;
    start.direct = true;
    start.command = "\"" + m_program + "\" " + QString(200, 'x');
    QVERIFY(launcher.RunProgram(start));
    QTRY_VERIFY(recorder.started());
    // The command is the quoted program, a blank and 200 x's. Cutting it to 119 characters leaves
    // 119 minus the path length minus 3 (two quotes and a blank) x's, for example 76 for a
    // 40-character path.
    const int kept = 119 - int(m_program.size()) - 3;
    QCOMPARE(recorder.read().arguments, QStringList{QString(kept, 'x')});
    // Ownership of the started process passes to the caller only once; a second take returns null.
    const std::unique_ptr<platform::Process> process = launcher.takeLastProcess();
    QVERIFY(process);
    QVERIFY(process->waitForExit(5000));
    QVERIFY(!launcher.takeLastProcess());
}

void TestLauncher::directStartAtLowPriorityInItsFolder()
{
    Recorder recorder;
    Launcher launcher(m_messages);
    ProgramStart start;
    start.direct = true;
    // With the default priority turned off, priority 1 must start the program at nice 19, in the
    // given folder.
    start.defaultPriority = false;
    start.priority = 1;
    start.command = "\"" + m_program + "\" here";
    start.folder = m_dir.filePath("Program Files");
    QVERIFY(launcher.RunProgram(start));
    QTRY_VERIFY(recorder.started());
    const Recorded r = recorder.read();
    QCOMPARE(r.nice, 19);
    QCOMPARE(r.folder, QDir(m_dir.filePath("Program Files")).canonicalPath());
}

void TestLauncher::startsAreLogged()
{
    DataFolder data;
    ManualClock clock(QDateTime(QDate(1997, 5, 1), QTime(9, 0)));
    EventLog log(data.store(), clock);
    // The event log and the logging setting are global, so both are reset after the start to keep
    // later tests from writing into this data folder.
    installEventLog(&log);
    settings().logEvents = true;
    Launcher launcher(m_messages);
    ProgramStart start;
    start.command = "N/A";
    launcher.RunProgram(start);
    settings().logEvents = false;
    installEventLog(nullptr);
    // "N/A" starts nothing yet is still logged as a Run Program entry, with the command after the
    // padded event name.
    QVERIFY(data.readFile(EventLog::FileName).contains("Run Program                   N/A"));
}

QTEST_GUILESS_MAIN(TestLauncher)
#include "tst_launcher.moc"
