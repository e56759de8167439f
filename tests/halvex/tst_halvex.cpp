#include "ProcessList.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

#include <memory>
#include <unistd.h>

namespace {

// Whether the process runs the program of that short name (setpriv has handed over to it).
bool processIsRunning(qint64 pid, const QByteArray &name)
{
    QFile comm(QString("/proc/%1/comm").arg(pid));
    return comm.open(QIODevice::ReadOnly) && comm.readAll().trimmed() == name;
}

} // namespace

// The real terminator against real processes: copies of sleep under a name of the test's own,
// so nothing else on the machine can match.
class TestHalvex final : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void oneProcessARun();
    void matching_data();
    void matching();
    void anotherUsersNamesakeIsPassedOver();
    void pathsTheUserWouldWrite_data();
    void pathsTheUserWouldWrite();
    void neverItselfItsParentOrTheKernel();

private:
    std::unique_ptr<QProcess> napper();
    struct Run {
        int status;
        QByteArray errors;
    };
    Run halvex(const QString &name, const QStringList &asUser = {});

    QTemporaryDir m_dir;
    QString m_program; // <temporary folder>/tl97nap
};

void TestHalvex::initTestCase()
{
    m_program = m_dir.filePath("tl97nap");
    QVERIFY(QFile::copy(QStandardPaths::findExecutable("sleep"), m_program));
    QVERIFY(QFile::setPermissions(m_program, QFile::ReadOwner | QFile::ExeOwner | QFile::ReadOther |
                                                 QFile::ExeOther));
}

std::unique_ptr<QProcess> TestHalvex::napper()
{
    auto p = std::make_unique<QProcess>();
    p->start(m_program, {"60"});
    p->waitForStarted();
    return p;
}

TestHalvex::Run TestHalvex::halvex(const QString &name, const QStringList &asUser)
{
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.remove("DISPLAY"); // failures then go to standard error, not into a message box
    p.setProcessEnvironment(env);
    if (asUser.isEmpty())
        p.start(HALVEX, {name});
    else
        p.start(asUser.front(), asUser.mid(1) + QStringList{HALVEX, name});
    p.waitForFinished(10000);
    return {p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1, p.readAllStandardError()};
}

void TestHalvex::oneProcessARun()
{
    auto first = napper();
    auto second = napper();
    QCOMPARE(halvex(m_program).status, 0);
    QTRY_VERIFY(first->state() == QProcess::NotRunning || second->state() == QProcess::NotRunning);
    QTest::qWait(200);
    QVERIFY(first->state() == QProcess::Running || second->state() == QProcess::Running);
    QCOMPARE(halvex(m_program).status, 0);
    QTRY_VERIFY(first->state() == QProcess::NotRunning && second->state() == QProcess::NotRunning);
    // Nothing left to match: silent, and still a normal end.
    const Run none = halvex(m_program);
    QCOMPARE(none.status, 0);
    QVERIFY(none.errors.isEmpty());
}

void TestHalvex::matching_data()
{
    QTest::addColumn<QString>("name"); // %1: the program's full path, %2: its folder's name
    QTest::addColumn<bool>("ends");
    QTest::newRow("the full path") << "%1" << true;
    QTest::newRow("trailing blanks ignored") << "%1" + QString(200, ' ') << true;
    QTest::newRow("letter case ignored") << "%1" << true;
    QTest::newRow("a tail after a folder separator") << "%2/tl97nap" << true;
    QTest::newRow("a bare name: the program file's name") << "tl97nap" << true;
    QTest::newRow("not a bare name inside a file's name") << "l97nap" << false;
    QTest::newRow("not a tail that starts inside a name") << "%2/l97nap" << false;
    QTest::newRow("nor a part of the path") << "%2" << false;
    QTest::newRow("no name") << "" << false;
}

void TestHalvex::matching()
{
    QFETCH(QString, name);
    QFETCH(bool, ends);
    QString given =
        QString(name).replace("%1", m_program).replace("%2", QDir(m_dir.path()).dirName());
    if (QString(QTest::currentDataTag()) == "letter case ignored")
        given = given.toUpper();
    auto target = napper();
    const Run run = halvex(given);
    QCOMPARE(run.status, 0);
    QVERIFY(run.errors.isEmpty());
    QCOMPARE(target->waitForFinished(ends ? 5000 : 300), ends);
    target->kill();
    target->waitForFinished();
}

void TestHalvex::anotherUsersNamesakeIsPassedOver()
{
    if (geteuid() != 0 || QStandardPaths::findExecutable("setpriv").isEmpty())
        QSKIP("needs to run as root with setpriv, to act as another user");
    const QStringList nobody{"setpriv", "--reuid=65534", "--regid=65534", "--clear-groups"};
    QVERIFY(QFile::setPermissions(m_dir.path(), QFile::ReadOwner | QFile::WriteOwner |
                                                    QFile::ExeOwner | QFile::ReadOther |
                                                    QFile::ExeOther));
    // Another user's namesake started first, then the user's own.
    auto others = napper();
    QProcess own;
    own.start(nobody.front(), nobody.mid(1) + QStringList{m_program, "60"});
    QVERIFY(own.waitForStarted());
    QTRY_VERIFY(processIsRunning(own.processId(), "tl97nap"));
    const Run run = halvex("tl97nap", nobody);
    QCOMPARE(run.status, 0);
    QCOMPARE(run.errors, QByteArray());
    QVERIFY(own.waitForFinished(10000));
    QCOMPARE(own.exitStatus(), QProcess::CrashExit);
    QCOMPARE(others->state(), QProcess::Running);
    // With only another user's namesake running, nothing is ended and nothing is said.
    const Run again = halvex("tl97nap", nobody);
    QCOMPARE(again.errors, QByteArray());
    QCOMPARE(others->state(), QProcess::Running);
    others->kill();
    others->waitForFinished();
}

void TestHalvex::pathsTheUserWouldWrite_data()
{
    QTest::addColumn<QString>("how");
    QTest::addColumn<QString>("name"); // %L: a symbolic link to the program, %P: the program
    QTest::newRow("the link it was started through") << "link"
                                                     << "%L";
    QTest::newRow("the program behind the link") << "link"
                                                 << "%P";
    QTest::newRow("a replaced program by its path") << "replaced"
                                                    << "%P";
}

void TestHalvex::pathsTheUserWouldWrite()
{
    QFETCH(QString, how);
    QFETCH(QString, name);
    const QString program = m_dir.filePath("tl97paths");
    const QString link = m_dir.filePath("tl97pathlink");
    QFile::remove(program);
    QFile::remove(link);
    QVERIFY(QFile::copy(m_program, program));
    QVERIFY(QFile::link(program, link));
    QProcess target;
    target.start(how == "link" ? link : program, {"60"});
    QVERIFY(target.waitForStarted());
    if (how == "replaced") {
        // As an update does: the old file goes, a new one takes its name.
        QVERIFY(QFile::remove(program));
        QVERIFY(QFile::copy(m_program, program));
    }
    const Run run = halvex(QString(name).replace("%L", link).replace("%P", program));
    QCOMPARE(run.status, 0);
    QVERIFY(run.errors.isEmpty());
    QVERIFY(target.waitForFinished(5000));
}

void TestHalvex::neverItselfItsParentOrTheKernel()
{
    // A shell of the test's own naming asks halvex to end the shell's own program: its parent.
    const QString shell = m_dir.filePath("tl97shell");
    QVERIFY(QFile::copy(QStandardPaths::findExecutable("sh"), shell));
    QProcess parent;
    parent.start(shell, {"-c", QString("%1 %2; echo survived").arg(HALVEX, shell)});
    QVERIFY(parent.waitForFinished(10000));
    QCOMPARE(parent.readAllStandardOutput(), QByteArray("survived\n"));
    // Itself: it ends normally.
    QCOMPARE(halvex(HALVEX).status, 0);
    // Nor is the first process or a kernel thread ever among those it may end.
    for (const halvex::ProcessEntry &p : halvex::runningProcesses()) {
        QVERIFY(p.pid > 1);
        QFile stat(QString("/proc/%1/stat").arg(p.pid));
        if (stat.open(QIODevice::ReadOnly))
            QVERIFY2(!stat.readAll().contains("(kthreadd)"), qPrintable(p.image));
        QVERIFY(p.pid != getpid());
    }
    QFile kernel("/proc/2/comm");
    if (kernel.open(QIODevice::ReadOnly) && kernel.readAll().trimmed() == "kthreadd") {
        for (const halvex::ProcessEntry &p : halvex::runningProcesses())
            QVERIFY(p.pid != 2 && p.image != "KTHREADD");
    }
}

QTEST_GUILESS_MAIN(TestHalvex)
#include "tst_halvex.moc"
