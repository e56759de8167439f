/*
 * Builds a store over a temporary directory and gives tests ways to reach its SQLite database file
 * directly, through short-lived Qt SQL connections that bypass the store. rawLoad cuts a script
 * into statements and passes each one to rawExec. rawExec runs a batch of statements on a single
 * connection, and rawScalar reads one value the same way. The file helpers read and write names
 * inside the folder. fileState records any path's bytes and modification time so two snapshots can
 * be compared.
 */
#include "DataFolder.h"

#include <QFile>
#include <QFileInfo>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QTest>

namespace {

// Opens a named SQLite connection to the file, passes a query on it to use, then removes the
// connection. The inner scope destroys the database and query handles before removeDatabase runs,
// because Qt warns when a connection is removed while still in use.
template <typename Use> void withRawConnection(const QString &path, Use use)
{
    // There is one fixed name, so only one raw connection can exist at a time and calls must not
    // nest.
    const QString name = QStringLiteral("raw-test-connection");
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
        db.setDatabaseName(path);
        QVERIFY2(db.open(), qPrintable(db.lastError().text()));
        QSqlQuery q(db);
        use(q);
    }
    QSqlDatabase::removeDatabase(name);
}

} // namespace

DataFolder::DataFolder()
{
    restart();
}

void DataFolder::restart()
{
    // The old store is destroyed before the new one is built, so the two never hold the folder
    // open together.
    m_store.reset();
    m_store = std::make_unique<store::Store>(m_dir.path(), m_messages);
    // Each new store is pointed at the folder's own win.ini, so a restart keeps the same profile.
    m_store->setProfilePath(path("win.ini"));
}

void DataFolder::rawExec(const QString &sql) const
{
    rawExec(QStringList{sql});
}

void DataFolder::rawExec(const QStringList &statements) const
{
    // All statements share one connection, so settings that last for the connection stay in force
    // for the later statements. A failing statement fails the test and returns from the lambda,
    // which skips the statements after it.
    withRawConnection(databasePath(), [&](QSqlQuery &q) {
        for (const QString &sql : statements)
            QVERIFY2(q.exec(sql), qPrintable(sql + u' ' + q.lastError().text()));
    });
}

QVariant DataFolder::rawScalar(const QString &sql) const
{
    QVariant value;
    withRawConnection(databasePath(), [&](QSqlQuery &q) {
        QVERIFY2(q.exec(sql), qPrintable(sql + u' ' + q.lastError().text()));
        // Only the first column of the first row is read; an empty result leaves value invalid.
        if (q.next())
            value = q.value(0);
    });
    return value;
}

void DataFolder::rawLoad(const QString &scriptPath) const
{
    QFile script(scriptPath);
    QVERIFY2(script.open(QIODevice::ReadOnly | QIODevice::Text), qPrintable(scriptPath));
    QString statement;
    while (!script.atEnd()) {
        const QString line = QString::fromUtf8(script.readLine()).trimmed();
        // Only lines that start with -- are skipped. A comment after a statement on the same line
        // stays in the statement.
        if (line.startsWith("--"))
            continue;
        // A statement may span several lines and is sent once a trimmed line ends in ';'. Text
        // after the last ';' is never run, and each statement opens its own connection.
        statement += line + u'\n';
        if (line.endsWith(u';')) {
            rawExec(statement);
            statement.clear();
        }
    }
}

void DataFolder::writeFile(const QString &name, const QByteArray &contents) const
{
    QFile f(path(name));
    QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    QCOMPARE(f.write(contents), contents.size());
}

QByteArray DataFolder::readFile(const QString &name) const
{
    QFile f(path(name));
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

FileState fileState(const QString &path)
{
    QFile f(path);
    FileState s;
    if (f.open(QIODevice::ReadOnly))
        s.bytes = f.readAll();
    // The time is read even when the file could not be opened; an unreadable file leaves bytes
    // empty.
    s.modified = QFileInfo(path).lastModified().toMSecsSinceEpoch();
    return s;
}
