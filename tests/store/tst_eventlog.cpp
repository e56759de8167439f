/*
 * Checks the event log writer. Each add appends a 100-character line plus CRLF to the log file in
 * the data folder, built from the settings' date format and the ManualClock time. Before each test
 * the global settings() object is reset and logging is turned on, and the locale is fixed to US
 * English once, because the line text depends on both. Further tests cover the file closing after
 * each 101st write, reuse of an existing file whose name differs in case, and the halt message
 * shown when the file cannot be made.
 */
#include "DataFolder.h"
#include "ManualClock.h"
#include "store/EventLog.h"
#include "store/Settings.h"

#include <QDir>
#include <QLocale>
#include <QTest>

using namespace store;

class TestEventLog final : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void init();

    void nothingWhileLoggingIsOff();
    void fixedWidthRecords_data();
    void fixedWidthRecords();
    void closedAfterEvery101stWrite();
    void existingFileFoundWhateverItsCase();
    void fileThatCannotBeMadeEndsTheProgram_data();
    void fileThatCannotBeMadeEndsTheProgram();

private:
    // A year that two digits show (one they would read back in another century shows four).
    const QDateTime m_halloween{QDate(2029, 10, 31), QTime(17, 30)};
};

void TestEventLog::initTestCase()
{
    // Expected lines use US forms such as "5:30 PM", which follow the default locale.
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
}

void TestEventLog::init()
{
    // settings() is process-wide, so each test starts from defaults before changing its own
    // fields.
    settings() = Settings();
    settings().logEvents = true;
}

void TestEventLog::nothingWhileLoggingIsOff()
{
    settings().logEvents = false;
    DataFolder data;
    ManualClock clock(m_halloween);
    EventLog log(data.store(), clock);
    log.add("Started", "Tallimer 97");
    // With logging off, add neither opens the file nor creates it.
    QVERIFY(!log.isOpen());
    QVERIFY(!QFile::exists(data.path(EventLog::FileName)));
}

void TestEventLog::fixedWidthRecords_data()
{
    QTest::addColumn<QString>("dateFormat");
    QTest::addColumn<QString>("label");
    QTest::addColumn<QString>("data");
    QTest::addColumn<QString>("line");
    // Columns are 10 characters for the date, 10 for the time, 30 for the label and 50 for the
    // data. Here the 23-character data is padded with 27 blanks to reach 100.
    QTest::newRow("10/31/29")
        << "d1"
        << "Started"
        << "Tallimer 97 Version 1.5"
        << "10/31/29  5:30 PM   Started                       Tallimer 97 Version 1.5" +
               QString(27, ' ');
    // A date that does not fit is written in a picture that does, never cut inside its year.
    QTest::newRow("long date in a picture that fits")
        << "d4"
        << "Run Program"
        << "N/A"
        << "10/31/29  5:30 PM   Run Program                   N/A" + QString(47, ' ');
    // A ten-character date fills its column, so the time follows with no gap. The 13-character
    // label and the empty data leave 67 blanks.
    QTest::newRow("ten characters fit") << "d2"
                                        << "Exit Tallimer"
                                        << ""
                                        << "10/31/20295:30 PM   Exit Tallimer" + QString(67, ' ');
    // The 35-character label keeps 30 characters. The newline and tab become blanks, so 18
    // characters of text leave room for 32 of the 60 x's.
    QTest::newRow("long label and data cut, never wrapped")
        << "d3" << QString(35, 'L') << "line one\nline two\t" + QString(60, 'x')
        << "10/31/29  5:30 PM   " + QString(30, 'L') + "line one line two " + QString(32, 'x');
}

void TestEventLog::fixedWidthRecords()
{
    QFETCH(QString, dateFormat);
    QFETCH(QString, label);
    QFETCH(QString, data);
    QFETCH(QString, line);
    settings().dateFormat = dateFormat;
    DataFolder folder;
    ManualClock clock(m_halloween);
    {
        // The log lives in its own scope so it is destroyed before the file is read back.
        EventLog log(folder.store(), clock);
        log.add(label, data);
    }
    // Guards the expected string itself, so a miscounted test row fails here.
    QCOMPARE(line.size(), 100);
    QCOMPARE(QString::fromUtf8(folder.readFile(EventLog::FileName)), line + "\r\n");
}

void TestEventLog::closedAfterEvery101stWrite()
{
    DataFolder data;
    ManualClock clock(m_halloween);
    EventLog log(data.store(), clock);
    for (int i = 1; i <= 100; ++i)
        log.add("Script", QString::number(i));
    QVERIFY(log.isOpen());
    log.add("Script", "101");
    // The 101st write still lands before the file closes, and the next write reopens it. That
    // gives 102 lines of 100 characters plus CRLF, 102 × 102 bytes.
    QVERIFY(!log.isOpen());
    log.add("Script", "102");
    QVERIFY(log.isOpen());
    const QByteArray contents = data.readFile(EventLog::FileName);
    QCOMPARE(contents.count("\r\n"), 102);
    QCOMPARE(contents.size(), 102 * 102);
}

void TestEventLog::existingFileFoundWhateverItsCase()
{
    DataFolder data;
    // The existing file is named in upper case; the listing below shows the log wrote into it
    // rather than beside it.
    data.writeFile("TL97EVNT.LOG", "earlier line\r\n");
    ManualClock clock(m_halloween);
    EventLog log(data.store(), clock);
    log.add("Exit Tallimer", "");
    QVERIFY(data.readFile("TL97EVNT.LOG").startsWith("earlier line\r\n10/31/29"));
    QCOMPARE(QDir(data.path(".")).entryList({"*.LOG", "*.log"}), QStringList{"TL97EVNT.LOG"});
}

void TestEventLog::fileThatCannotBeMadeEndsTheProgram_data()
{
    QTest::addColumn<bool>("folderMissing");
    QTest::addColumn<int>("message");
    QTest::addColumn<QString>("halt");
    // A missing folder means the file cannot be created (message 4). A directory of the same name
    // lets the name exist but not open as a file (message 30).
    QTest::newRow("cannot be created") << true << 4 << "File Creation Error!";
    QTest::newRow("cannot be opened") << false << 30 << "Disk Error";
}

void TestEventLog::fileThatCannotBeMadeEndsTheProgram()
{
    QFETCH(bool, folderMissing);
    DataFolder data;
    ScriptedPresenter messages;
    Store st(folderMissing ? data.path("missing") : data.path("."), messages);
    if (!folderMissing)
        QVERIFY(QDir(data.path(".")).mkdir(EventLog::FileName));
    ManualClock clock(m_halloween);
    EventLog log(st, clock);
    log.add("Started", "");
    QVERIFY(!log.isOpen());
    QTEST(messages.numbers().value(0), "message");
    QTEST(messages.halts().value(0), "halt");
    // The message names the log file in this mixed-case spelling.
    QVERIFY(messages.shown().front().text.contains("TL97Evnt.LOG"));
}

QTEST_GUILESS_MAIN(TestEventLog)
#include "tst_eventlog.moc"
