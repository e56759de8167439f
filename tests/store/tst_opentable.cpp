/*
 * Exercises OpenTable and CloseTable against real SQLite files in a temporary DataFolder. It
 * covers creating the data file with its tables, indexes, layout version and file mode, use counts
 * per context, converting an older layout and refusing a newer one, finding and rebuilding damaged
 * keys at open and through the background KeyCheck, refusing bad files without changing them,
 * waiting on a lock held by a helper process, sharing the file between contexts of one process,
 * and removing stale staging files. Most tests prepare the file through a first context, alter it
 * with raw SQL, call restart(), then open again. Each test checks the messages and halts recorded
 * by the folder's scripted presenter.
 */
#include "DataFolder.h"
#include "Rows.h"
#include "store/Connection.h"
#include "store/KeyCheck.h"
#include "store/KeyRead.h"
#include "store/OpenTable.h"
#include "store/RecordContext.h"
#include "store/Schema.h"
#include "store/Tables.h"
#include "store/tables/Schedule.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRandomGenerator>
#include <QSignalSpy>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTest>

#include <sys/stat.h>

using namespace store;

class TestOpenTable final : public QObject {
    Q_OBJECT

private slots:
    void freshStartCreatesEveryTable();
    void useCountsPerContext();
    void existingFileFoundWhateverItsCase();
    void olderLayoutIsConverted();
    void newerLayoutEndsWithUpgradeText();
    void damagedKey_data();
    void damagedKey();
    void keysSwappedWithAnotherAreFoundAfterStart();
    void badFileIsRefusedUntouched_data();
    void badFileIsRefusedUntouched();
    void lockedFileIsWaitedFor();
    void secondWindowKeepsTheFirstOnesWritesVisible();
    void bulkTransactionGivesWayToAnotherWriter();
    void missingFileWithoutCreateEnds();
    void tagTableIsAWorkTable();
    void stagingsOfDeadStartsAreRemoved();
};

// Opens every TableId up to TagFile on an empty folder and expects no message at all.
void TestOpenTable::freshStartCreatesEveryTable()
{
    DataFolder data;
    RecordContext ctx(data.store());
    for (int id = 0; id <= int(TableId::TagFile); ++id)
        QVERIFY(OpenTable(ctx, TableId(id)));
    QVERIFY(data.messages().shown().empty());

    // The tables live in two files, the main data file and a separate tag file, and both must be
    // readable and writable by the owner only.
    for (const QString name : {"TL97.TPS", "TagFile_.TPS"}) {
        struct stat st {};
        QCOMPARE(::stat(QFile::encodeName(data.path(name)).constData(), &st), 0);
        QCOMPARE(st.st_mode & 0777, 0600u);
    }
    // Apart from the Layout and Owner bookkeeping tables, eleven tables are created.
    QCOMPARE(data.rawScalar("SELECT count(*) FROM sqlite_master WHERE type = 'table' AND name "
                            "NOT IN ('Layout', 'Owner')")
                 .toInt(),
             11);
    // A new Schedule table records layout version 4, the version that olderLayoutIsConverted
    // converts to.
    QCOMPARE(data.rawScalar("SELECT \"Version\" FROM \"Layout\" WHERE \"TableName\" = 'S'").toInt(),
             4);
    // All twelve Schedule keys exist as indexes with the SCH_ prefix.
    QCOMPARE(data.rawScalar("SELECT count(*) FROM sqlite_master WHERE type = 'index' AND "
                            "tbl_name = 'S' AND name LIKE 'SCH_%'")
                 .toInt(),
             12);
    // No staging file is left behind by the creation.
    QCOMPARE(QDir(data.path(".")).entryList({"*.new-*"}, QDir::Files), QStringList());
}

// Two contexts on one store keep separate use counts, connections and record buffers for the same
// table.
void TestOpenTable::useCountsPerContext()
{
    DataFolder data;
    RecordContext browser(data.store());
    RecordContext form(data.store());
    QVERIFY(OpenTable(browser, TableId::Schedule));
    QVERIFY(OpenTable(browser, TableId::Schedule));
    QVERIFY(OpenTable(form, TableId::Schedule));
    QCOMPARE(browser.useCount(TableId::Schedule), 2);
    QCOMPARE(form.useCount(TableId::Schedule), 1);
    QVERIFY(browser.connection(TableId::Schedule) != form.connection(TableId::Schedule));

    // Text set in the browser's record buffer must not appear in the form's.
    browser.record(TableId::Schedule).setText(SCH::Description, "Browsing");
    QVERIFY(form.record(TableId::Schedule).text(SCH::Description).isEmpty());

    // The first close only lowers the count to 1 and keeps the connection; the second drops the
    // connection and clears the record buffer.
    CloseTable(browser, TableId::Schedule);
    QVERIFY(browser.connection(TableId::Schedule));
    CloseTable(browser, TableId::Schedule);
    QCOMPARE(browser.useCount(TableId::Schedule), 0);
    QVERIFY(!browser.connection(TableId::Schedule));
    QVERIFY(browser.record(TableId::Schedule).text(SCH::Description).isEmpty());
}

// The data file is renamed to another case; after restart, opening must use that file rather than
// create "TL97.TPS" beside it.
void TestOpenTable::existingFileFoundWhateverItsCase()
{
    DataFolder data;
    {
        RecordContext ctx(data.store());
        QVERIFY(OpenTable(ctx, TableId::Categories));
    }
    QVERIFY(QFile::rename(data.databasePath(), data.path("Tl97.tps")));
    data.restart();
    RecordContext ctx(data.store());
    QVERIFY(OpenTable(ctx, TableId::Schedule));
    QCOMPARE(QDir(data.path(".")).entryList({"*.tps", "*.TPS"}, QDir::Files),
             QStringList({"Tl97.tps"}));
}

// The fixture holds a Schedule table in layout 3 with rows 7 and 12. Opening converts it to
// version 4 silently, keeping the row data and rebuilding all twelve keys.
void TestOpenTable::olderLayoutIsConverted()
{
    DataFolder data;
    data.rawLoad(FIXTURES_DIR "/schedule_v3.sql");
    RecordContext ctx(data.store());
    QVERIFY(OpenTable(ctx, TableId::Schedule));
    QVERIFY(data.messages().shown().empty());
    QVERIFY(data.messages().halts().isEmpty());

    QCOMPARE(data.rawScalar("SELECT \"Version\" FROM \"Layout\" WHERE \"TableName\" = 'S'").toInt(),
             4);
    QCOMPARE(data.rawScalar("SELECT count(*) FROM \"S\"").toInt(), 2);
    QCOMPARE(data.rawScalar("SELECT \"Description\" FROM \"S\" WHERE \"ID\" = 7").toString(),
             QString("Weekly report"));
    QCOMPARE(data.rawScalar("SELECT \"Message\" FROM \"S\" WHERE \"ID\" = 7").toString(),
             QString("Send the weekly report"));
    QCOMPARE(data.rawScalar("SELECT \"Command\" FROM \"S\" WHERE \"ID\" = 12").toString(),
             QString("/usr/bin/backup --all"));
    // Fields the old layout lacked, or left empty, start blank.
    QCOMPARE(data.rawScalar("SELECT \"ExceptionLink\" || '|' || \"AlarmFile\" || '|' || "
                            "\"Message\" FROM \"S\" WHERE \"ID\" = 12")
                 .toString(),
             QString("0||"));
    QCOMPARE(data.rawScalar("SELECT count(*) FROM sqlite_master WHERE type = 'index' AND "
                            "tbl_name = 'S'")
                 .toInt(),
             12);

    // The converted table opens as any other from now on.
    data.restart();
    RecordContext again(data.store());
    QVERIFY(OpenTable(again, TableId::Schedule));
    QVERIFY(data.messages().shown().empty());
}

// Version 5 is newer than the layout this code writes, so the open must fail with UpgradeText and
// leave the row and the version untouched.
void TestOpenTable::newerLayoutEndsWithUpgradeText()
{
    DataFolder data;
    {
        RecordContext ctx(data.store());
        QVERIFY(OpenTable(ctx, TableId::Schedule));
    }
    data.rawExec("INSERT INTO \"S\" (\"ID\", \"Description\") VALUES (1, 'Kept')");
    data.rawExec("UPDATE \"Layout\" SET \"Version\" = 5 WHERE \"TableName\" = 'S'");
    data.restart();
    RecordContext ctx(data.store());
    QVERIFY(!OpenTable(ctx, TableId::Schedule));
    QCOMPARE(data.messages().halts(), QStringList({UpgradeText}));
    QCOMPARE(data.rawScalar("SELECT \"Description\" FROM \"S\"").toString(), QString("Kept"));
    QCOMPARE(data.rawScalar("SELECT \"Version\" FROM \"Layout\" WHERE \"TableName\" = 'S'").toInt(),
             5);
}

// Each case gives the table, the SQL that damages a key, the scripted answer to the rebuild
// question, whether the open succeeds, the message numbers shown and the halt texts.
void TestOpenTable::damagedKey_data()
{
    QTest::addColumn<int>("table");
    QTest::addColumn<QStringList>("damage");
    QTest::addColumn<int>("answer");
    QTest::addColumn<bool>("opens");
    QTest::addColumn<QList<int>>("messages");
    QTest::addColumn<QStringList>("halts");

    QTest::newRow("missing key rebuilt on Yes")
        << int(TableId::Schedule) << QStringList{"DROP INDEX \"SCH_KEYDATE\""} << int(Button::Yes)
        << true << QList<int>{2} << QStringList();
    QTest::newRow("altered key rebuilt on Yes")
        << int(TableId::Schedule)
        << QStringList{"DROP INDEX \"SCH_KEYDATE\"",
                       "CREATE INDEX \"SCH_KEYDATE\" ON \"S\" (\"Time\", \"Date\")"}
        << int(Button::Yes) << true << QList<int>{2} << QStringList();
    // The index is there as declared but its content is gone, as in a damaged file: reads in
    // its order would find nothing.
    QTest::newRow("key that lost its records rebuilt on Yes")
        << int(TableId::Schedule)
        << QStringList{"INSERT INTO \"S\" (\"ID\", \"Date\", \"Time\") VALUES (1, 80000, 1)",
                       "CREATE INDEX \"twin\" ON \"S\" (\"Disabled\") WHERE 0",
                       "PRAGMA writable_schema = ON",
                       "UPDATE sqlite_schema SET rootpage = (SELECT rootpage FROM sqlite_schema "
                       "WHERE name = 'twin') WHERE name = 'SCH_KEYDATEENABLED'",
                       "DELETE FROM sqlite_schema WHERE name = 'twin'"}
        << int(Button::Yes) << true << QList<int>{2} << QStringList();
    QTest::newRow("No ends the program")
        << int(TableId::Schedule) << QStringList{"DROP INDEX \"SCH_KEYID\""} << int(Button::No)
        << false << QList<int>{2} << QStringList{"Invalid Key!"};
    // Without the unique category index, two names differing only in case get in; rebuilding it
    // then fails, adding message 3 and the "Error Rebuilding Key!" halt.
    QTest::newRow("rebuild fails on duplicates")
        << int(TableId::Categories)
        << QStringList{"DROP INDEX \"CAT_KEYCATEGORY\"",
                       "INSERT INTO \"Categories\" (\"Category\") VALUES ('Work'), ('WORK')"}
        << int(Button::Yes) << false << QList<int>{2, 3} << QStringList{"Error Rebuilding Key!"};
}

void TestOpenTable::damagedKey()
{
    QFETCH(int, table);
    QFETCH(QStringList, damage);
    QFETCH(int, answer);
    QFETCH(bool, opens);
    const TableId id = TableId(table);

    DataFolder data;
    {
        RecordContext ctx(data.store());
        QVERIFY(OpenTable(ctx, id));
    }
    data.rawExec(damage);
    data.restart();
    // The answer is queued before the context opens, as the rebuild question is asked inside
    // OpenTable.
    data.messages().answerNext(Button(answer));
    RecordContext ctx(data.store());
    QCOMPARE(OpenTable(ctx, id), opens);
    QTEST(data.messages().numbers(), "messages");
    QTEST(data.messages().halts(), "halts");
    QCOMPARE(data.messages().shown().front().text,
             tableDef(id).storedName() + " key file is invalid.  Do you want to rebuild the key?");
    // After a successful rebuild, a fresh start must open without any question, showing the
    // rebuilt key was stored.
    if (opens) {
        data.messages().clear();
        data.restart();
        RecordContext again(data.store());
        QVERIFY(OpenTable(again, id));
        QVERIFY(data.messages().shown().empty());
    }
}

void TestOpenTable::keysSwappedWithAnotherAreFoundAfterStart()
{
    DataFolder data;
    {
        RecordContext ctx(data.store());
        QVERIFY(OpenTable(ctx, TableId::Schedule));
    }
    // Five due tasks; then the pages of the key the scheduler reads by are another key's, with
    // as many entries: the count at start finds nothing wrong.
    QStringList damage;
    // Task times are 100 to 500, so all five rows land in both swapped keys.
    for (int id = 1; id <= 5; ++id)
        damage << QString("INSERT INTO \"S\" (\"ID\", \"TaskType\", \"Date\", \"Time\") VALUES "
                          "(%1, 'Display Message', 80000, %2)")
                      .arg(id)
                      .arg(id * 100);
    // The root pages are first copied into a temporary table so the UPDATE can read each key's old
    // page while it rewrites both entries.
    damage << "CREATE TEMP TABLE roots AS SELECT name, rootpage FROM sqlite_schema"
           << "PRAGMA writable_schema = ON"
           << "UPDATE sqlite_master SET rootpage = (SELECT r.rootpage FROM temp.roots r WHERE "
              "r.name = "
              "CASE sqlite_master.name WHEN 'SCH_KEYDATEENABLED' THEN 'SCH_KEYTASKDATE' ELSE "
              "'SCH_KEYDATEENABLED' END) WHERE name IN ('SCH_KEYDATEENABLED', 'SCH_KEYTASKDATE')";
    data.rawExec(damage);
    data.restart();
    RecordContext ctx(data.store());
    QVERIFY(OpenTable(ctx, TableId::Schedule));
    QVERIFY(data.messages().shown().empty());
    const auto dueTasks = [&ctx] {
        std::vector<Record> due;
        KeyRead(SCH::table(), SCH::KEYDATEENABLED)
            .where(SCH::Disabled, 0)
            .read(*ctx.connection(TableId::Schedule), &due);
        return due.size();
    };
    // Read through the swapped pages, the due order finds none of the five enabled tasks.
    QCOMPARE(dueTasks(), 0u);

    // The check after start reads every key in full and finds it; the rebuild mends it.
    KeyCheck check(ctx.connection(TableId::Schedule)->path(), {TableId::Schedule});
    QSignalSpy finished(&check, &KeyCheck::finished);
    check.start();
    QTRY_COMPARE(finished.size(), 1);
    QCOMPARE(finished.front().front().value<QList<TableId>>(), QList<TableId>{TableId::Schedule});
    data.messages().answerNext(Button::Yes);
    // offerKeyRebuild asks message 2, answered Yes here; afterwards all five tasks are due and
    // verifyKeys passes.
    QVERIFY(offerKeyRebuild(ctx, TableId::Schedule));
    QCOMPARE(data.messages().numbers(), QList<int>{2});
    QCOMPARE(dueTasks(), 5u);
    QVERIFY(schema::verifyKeys(*ctx.connection(TableId::Schedule), SCH::table()).ok());
}

// Each case names how the file is spoiled and the error text that message 30 must quote.
void TestOpenTable::badFileIsRefusedUntouched_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("error");
    QTest::newRow("zero bytes") << "empty"
                                << "Invalid Data File (36)";
    QTest::newRow("random bytes") << "random"
                                  << "Invalid Data File (36)";
    QTest::newRow("read-only") << "readonly"
                               << "Access Denied (5)";
    QTest::newRow("another owner password") << "owner"
                                            << "Invalid Password (43)";
    QTest::newRow("another program's database") << "foreign"
                                                << "Invalid Password (43)";
}

void TestOpenTable::badFileIsRefusedUntouched()
{
    QFETCH(QString, kind);
    QFETCH(QString, error);
    DataFolder data;
    const QString path = data.databasePath();
    if (kind == "empty" || kind == "random") {
        QFile f(path);
        QVERIFY(f.open(QIODevice::WriteOnly));
        if (kind == "random") {
            // A fixed seed makes the random bytes the same on every run.
            QByteArray bytes(8192, Qt::Uninitialized);
            QRandomGenerator gen(97);
            for (char &b : bytes)
                b = char(gen.bounded(256));
            f.write(bytes);
        }
    } else if (kind == "readonly") {
        {
            RecordContext ctx(data.store());
            QVERIFY(OpenTable(ctx, TableId::Schedule));
        }
        QVERIFY(QFile::setPermissions(path, QFile::ReadOwner));
    } else if (kind == "owner") {
        // A second store opened with another password creates the file, so it belongs to another
        // owner.
        ScriptedPresenter otherMessages;
        Store other(data.path("."), otherMessages, "another password");
        RecordContext ctx(other);
        QVERIFY(OpenTable(ctx, TableId::Schedule));
    } else {
        // A table made by raw SQL gives a database this store did not create, which is refused
        // like a wrong password.
        data.rawExec("CREATE TABLE notes (body TEXT)");
    }
    data.restart();
    // The file's state is taken before the open so the comparison afterwards proves the refused
    // open changed nothing.
    const FileState before = fileState(path);

    RecordContext ctx(data.store());
    QVERIFY(!OpenTable(ctx, TableId::Schedule));
    // Every kind of bad file ends with message 30 and the "Disk Error" halt, and no connection
    // remains.
    QCOMPARE(data.messages().numbers(), QList<int>{30});
    QCOMPARE(data.messages().shown().front().text,
             "File (TL97\\!S) could not be opened.  Error: " + error + ".");
    QCOMPARE(data.messages().halts(), QStringList{"Disk Error"});
    QVERIFY(!ctx.connection(TableId::Schedule));
    QVERIFY(fileState(path) == before);
    // For the empty and random files, no write-ahead log may be left beside them either.
    if (kind == "empty" || kind == "random")
        QVERIFY(!QFile::exists(path + "-wal"));
}

void TestOpenTable::lockedFileIsWaitedFor()
{
    DataFolder data;
    {
        RecordContext ctx(data.store());
        QVERIFY(OpenTable(ctx, TableId::Categories));
    }
    data.restart();
    // Longer than one ordinary wait, so the open must go on to wait for the lock's recovery.
    QProcess peer;
    // The peer takes an exclusive lock and holds it for the given number of milliseconds before
    // releasing it.
    peer.start(STORE_PEER, {"exclusive", data.databasePath(),
                            QString::number(Connection::BusyTimeoutMs + 1500)});
    // Waiting for "ready" ensures the lock is held before the open starts.
    QVERIFY(peer.waitForReadyRead(10000));
    QCOMPARE(peer.readLine(), QByteArray("ready\n"));

    RecordContext ctx(data.store());
    QVERIFY(OpenTable(ctx, TableId::Schedule));
    QVERIFY(data.messages().shown().empty());
    QVERIFY(peer.waitForFinished(10000));
    QCOMPARE(peer.exitCode(), 0);
}

// A window opening a table while another window of the process has the file open must not
// cost the process its locks: another process would then take the write-ahead log away from
// under it, and what this process writes afterwards would never reach the file.
void TestOpenTable::secondWindowKeepsTheFirstOnesWritesVisible()
{
    DataFolder data;
    RecordContext first(data.store());
    QVERIFY(OpenTable(first, TableId::Schedule));
    QVERIFY(addRow(first, TableId::Schedule, {{SCH::ID, 1}, {SCH::Description, "One"}}).ok());
    RecordContext second(data.store());
    QVERIFY(OpenTable(second, TableId::Schedule));

    // Runs the peer on the folder to set row id's description from another process, returning its
    // exit code, or -1 if it does not finish within ten seconds.
    const auto peerDescribes = [&](int id, const QString &text) {
        QProcess peer;
        peer.start(STORE_PEER, {"describe", data.path(""), QString::number(id), text});
        return peer.waitForFinished(10000) ? peer.exitCode() : -1;
    };
    QCOMPARE(peerDescribes(1, "Changed by the peer"), 0);
    QVERIFY(addRow(first, TableId::Schedule, {{SCH::ID, 2}, {SCH::Description, "Two"}}).ok());
    // Row 2 exists only if the first context's write made after the peer's change reached the
    // file.
    QCOMPARE(peerDescribes(2, "Seen by the peer"), 0);
}

// An import keeps its transaction open between its steps; a window of the same process that
// writes meanwhile must not wait for it (it would wait on the thread that has to commit).
void TestOpenTable::bulkTransactionGivesWayToAnotherWriter()
{
    DataFolder data;
    RecordContext importing(data.store());
    QVERIFY(OpenTable(importing, TableId::Schedule));
    Connection &bulk = *importing.connection(TableId::Schedule);
    // beginBulk leaves a transaction open across the following writes, as an import does.
    QVERIFY(bulk.beginBulk().ok());
    QVERIFY(
        addRow(importing, TableId::Schedule, {{SCH::ID, 1}, {SCH::Description, "Imported"}}).ok());

    RecordContext window(data.store());
    QVERIFY(OpenTable(window, TableId::Schedule));
    QVERIFY(addRow(window, TableId::Schedule, {{SCH::ID, 2}, {SCH::Description, "Typed"}}).ok());
    // The second context's write went through, and the bulk transaction was ended to let it.
    QVERIFY(!bulk.inTransaction());
    // takeBulkLoss reports no loss, and both the imported and the typed row are stored.
    QVERIFY(bulk.takeBulkLoss().ok());
    QCOMPARE(data.rawScalar("SELECT group_concat(Description) FROM (SELECT * FROM S ORDER BY ID)")
                 .toString(),
             "Imported,Typed");
    QVERIFY(data.messages().shown().empty());
}

void TestOpenTable::missingFileWithoutCreateEnds()
{
    DataFolder data;
    RecordContext ctx(data.store());
    // With creation turned off, a missing file gives message 4 with "File Not Found (2)", the
    // "File Creation Error!" halt, and no file on disk.
    QVERIFY(!OpenTable(ctx, TableId::Schedule, false));
    QCOMPARE(data.messages().numbers(), QList<int>{4});
    QCOMPARE(data.messages().shown().front().text,
             "Error: (File Not Found (2)) creating TL97\\!S.  Press OK to end this application.");
    QCOMPARE(data.messages().halts(), QStringList{"File Creation Error!"});
    QVERIFY(!QFile::exists(data.databasePath()));
}

void TestOpenTable::tagTableIsAWorkTable()
{
    DataFolder data;
    {
        RecordContext ctx(data.store());
        QVERIFY(OpenTable(ctx, TableId::TagFile));
    }
    // Not owned: any copy of the program may use it. A layout it does not know is not converted
    // but started afresh.
    QVERIFY(QFile::exists(data.path("TagFile_.TPS")));
    // Opening only the tag table creates its own file and not the main data file.
    QVERIFY(!QFile::exists(data.databasePath()));
    {
        // The tag file is opened directly through a named Qt SQL connection, which has no Owner
        // table, and its table is replaced by one of an unknown layout holding a row.
        QSqlDatabase db = QSqlDatabase::addDatabase("QSQLITE", "tags");
        db.setDatabaseName(data.path("TagFile_.TPS"));
        QVERIFY(db.open());
        QSqlQuery q(db);
        QVERIFY(!q.exec("SELECT * FROM \"Owner\""));
        QVERIFY(q.exec("DROP TABLE \"TagFile_\""));
        QVERIFY(q.exec("CREATE TABLE \"TagFile_\" (\"PTR\" INTEGER)"));
        QVERIFY(q.exec("INSERT INTO \"TagFile_\" VALUES (7)"));
    }
    // The QSqlDatabase handle went out of scope in the block above, which Qt requires before
    // removeDatabase.
    QSqlDatabase::removeDatabase("tags");
    data.restart();
    RecordContext ctx(data.store());
    // The unknown layout opens without a message and the table starts empty, so the row holding 7
    // is gone.
    QVERIFY(OpenTable(ctx, TableId::TagFile));
    QVERIFY(data.messages().shown().empty());
    std::vector<Record> rows;
    QVERIFY(
        KeyRead(tableDef(TableId::TagFile), 0).read(*ctx.connection(TableId::TagFile), &rows).ok());
    QVERIFY(rows.empty());
}

QTEST_GUILESS_MAIN(TestOpenTable)
void TestOpenTable::stagingsOfDeadStartsAreRemoved()
{
    // A process that has ended, and this one, which is alive.
    QProcess ended;
    ended.start("true");
    QVERIFY(ended.waitForStarted());
    const QString dead = QString::number(ended.processId());
    QVERIFY(ended.waitForFinished());
    const QString alive = QString::number(QCoreApplication::applicationPid());
    QTemporaryDir dir;
    // The names cover two spellings of the data file from the dead process, one from the live
    // process, one whose suffix is not a number, and another file's staging from the dead process.
    const QStringList names{"TL97.TPS.new-" + dead, "tl97.tps.new-" + dead, "TL97.TPS.new-" + alive,
                            "TL97.TPS.new-x", "Notes.TPS.new-" + dead};
    for (const QString &name : names) {
        QFile f(dir.filePath(name));
        QVERIFY(f.open(QIODevice::WriteOnly));
    }
    // Only the two stagings of the listed file from the dead process are removed; the others
    // remain, listed in name order.
    store::schema::removeStaleStagings(dir.path(), {"TL97.TPS"});
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files, QDir::Name),
             (QStringList{"Notes.TPS.new-" + dead, "TL97.TPS.new-" + alive, "TL97.TPS.new-x"}));
}

#include "tst_opentable.moc"
