/*
 * Wraps one Qt SQLite database per data file along with SQLite's own handle, and keeps prepared
 * statements by their SQL text. Under a mutex, it counts the process's open connections to each
 * file. Transactions take the write lock at begin. Each bulk transaction is listed for its thread,
 * so the busy handler of another connection on that thread commits it instead of waiting on it.
 * changeMark combines a file watch, SQLite's data version and the connection's own change count to
 * tell cheaply whether anything was committed.
 */
#include "store/Connection.h"

#include "store/Log.h"
#include "store/RawStatement.h"

#include <QAtomicInt>
#include <QFileInfo>
#include <QHash>
#include <QMutex>
#include <QSet>
#include <QSqlDriver>
#include <QSqlError>
#include <QThread>

#include <algorithm>
#include <sqlite3.h>

namespace store {

namespace {

sqlite3 *sqliteOf(const QSqlDatabase &db)
{
    // The driver hands out its handle as a QVariant; only a value typed "sqlite3*" is taken as
    // SQLite's, and anything else gives nullptr and leaves the raw features off.
    const QVariant handle = db.driver()->handle();
    if (qstrcmp(handle.typeName(), "sqlite3*") != 0)
        return nullptr;
    return *static_cast<sqlite3 *const *>(handle.constData());
}

QString nextConnectionName()
{
    static QAtomicInt counter;
    // Qt keeps databases by name, so a process-wide counter makes each connection's name unique.
    return QStringLiteral("tl97-store-%1").arg(counter.fetchAndAddRelaxed(1));
}

// Open connections by file, for the whole process.
QMutex openFilesMutex;
// openFiles counts connections per fileKey; liveConnections lets closeAll reach every connection.
QHash<QString, int> openFiles;
QSet<Connection *> liveConnections;

// The bulk transactions open on this thread's connections.
thread_local QList<Connection *> bulkConnections;

QString fileKey(const QString &path)
{
    const QString canonical = QFileInfo(path).canonicalFilePath();
    // canonicalFilePath is empty for a file that does not exist, so the absolute path takes its
    // place; for an existing file, two paths to it, one through a link say, share one key.
    return canonical.isEmpty() ? QFileInfo(path).absoluteFilePath() : canonical;
}

} // namespace

bool Connection::isOpenInProcess(const QString &path)
{
    const QString key = fileKey(path);
    const QMutexLocker lock(&openFilesMutex);
    // value gives 0 for a file never opened.
    return openFiles.value(key) > 0;
}

Connection::Connection(const QString &path, const QString &name)
    : m_path(path), m_name(name), m_db(QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name))
{}

std::unique_ptr<Connection> Connection::open(const QString &path, int busyTimeoutMs,
                                             StoreError *error)
{
    std::unique_ptr<Connection> c(new Connection(path, nextConnectionName()));
    c->m_db.setDatabaseName(path);
    c->m_db.setConnectOptions(QStringLiteral("QSQLITE_BUSY_TIMEOUT=%1").arg(busyTimeoutMs));
    // On failure the Connection is destroyed with m_key still empty, so no count of open files is
    // touched.
    if (!c->m_db.open()) {
        *error = StoreError::fromSql(c->m_db.lastError());
        return nullptr;
    }
    c->m_sqlite = sqliteOf(c->m_db);
    c->m_key = fileKey(path);
    c->m_busyTimeoutMs = busyTimeoutMs;
    // A busy handler replaces the busy timeout given to the driver, so waiting follows onBusy and
    // m_busyTimeoutMs from here on.
    c->waitWhenBusy();
    const QMutexLocker lock(&openFilesMutex);
    ++openFiles[c->m_key];
    liveConnections.insert(c.get());
    return c;
}

void Connection::close()
{
    // An open transaction is rolled back first, which also takes a bulk transaction off this
    // thread's list.
    if (m_inTransaction)
        rollback();
    m_statements.clear();
    // A statement left unfinished would keep SQLite from closing the file.
    for (sqlite3_stmt *raw : std::as_const(m_rawStatements))
        sqlite3_finalize(raw);
    m_rawStatements.clear();
    m_sqlite = nullptr;
    m_db.close();
}

void Connection::closeAll()
{
    // Each connection is closed but stays listed and counted until its destructor, which closes it
    // again and removes it.
    const QMutexLocker lock(&openFilesMutex);
    for (Connection *c : std::as_const(liveConnections))
        c->close();
}

Connection::~Connection()
{
    close();
    {
        const QMutexLocker lock(&openFilesMutex);
        liveConnections.remove(this);
        if (!m_key.isEmpty() && --openFiles[m_key] <= 0)
            openFiles.remove(m_key);
    }
    // The copy of the database is dropped before removeDatabase, since Qt removes a connection
    // only when no copy of it is left.
    m_db = QSqlDatabase();
    QSqlDatabase::removeDatabase(m_name);
}

StoreError Connection::useWriteAheadLog()
{
    StoreError e;
    const QVariant mode = scalar(QStringLiteral("PRAGMA journal_mode = WAL"), &e);
    // A file that keeps another journal mode gives no error, only a logged warning.
    if (e.ok() && mode.toString().compare(QStringLiteral("wal"), Qt::CaseInsensitive) != 0)
        qCWarning(lcStore) << "journal mode of" << m_path << "is" << mode.toString();
    return e;
}

QSqlQuery *Connection::statement(const QString &sql, StoreError *error)
{
    // Statements are keyed by their exact SQL text; a failed prepare is not stored, so the next
    // call prepares again.
    auto it = m_statements.find(sql);
    if (it == m_statements.end()) {
        QSqlQuery q(m_db);
        q.setForwardOnly(true);
        if (!q.prepare(sql)) {
            *error = StoreError::fromSql(q.lastError());
            qCDebug(lcStore) << "cannot prepare" << sql << q.lastError().text();
            return nullptr;
        }
        it = m_statements.insert(sql, q);
    }
    *error = {};
    return &*it;
}

sqlite3_stmt *Connection::rawStatement(const QString &sql, StoreError *error)
{
    *error = {};
    if (sqlite3_stmt *kept = m_rawStatements.value(sql))
        return kept;
    sqlite3 *db = m_sqlite;
    if (!db) {
        *error = StoreError::engine(QStringLiteral("not an SQLite connection"), 0);
        return nullptr;
    }
    sqlite3_stmt *made = nullptr;
    const QByteArray text = sql.toUtf8();
    // SQLITE_PREPARE_PERSISTENT tells SQLite that the statement is kept for many uses; it stays
    // until close finalizes it.
    if (const int result = sqlite3_prepare_v3(db, text.constData(), int(text.size()),
                                              SQLITE_PREPARE_PERSISTENT, &made, nullptr);
        result != SQLITE_OK) {
        *error = StoreError::fromSqlite(sqlite3_extended_errcode(db),
                                        QString::fromUtf8(sqlite3_errmsg(db)));
        sqlite3_finalize(made);
        return nullptr;
    }
    m_rawStatements.insert(sql, made);
    return made;
}

Connection::ChangeMark Connection::changeMark()
{
    if (!m_writes)
        m_writes = std::make_unique<WriteWatch>(m_path);
    // Emptied before SQLite is asked: a commit in between is both counted and noticed again.
    if (m_writes->takeWritten() || m_othersSeen < 0) {
        RawStatement version(*this, QStringLiteral("PRAGMA data_version"));
        // A failed read stores -1, so the next mark asks SQLite again.
        m_othersSeen = version.next() ? version.number(0) : -1;
    }
    ChangeMark mark;
    mark.others = m_othersSeen;
    if (sqlite3 *db = m_sqlite)
        mark.own = sqlite3_total_changes64(db);
    return mark;
}

void Connection::releaseCache()
{
    if (m_sqlite)
        sqlite3_db_release_memory(m_sqlite);
}

qint64 Connection::lastInsertRowid() const
{
    sqlite3 *db = m_sqlite;
    return db ? sqlite3_last_insert_rowid(db) : 0;
}

StoreError Connection::exec(const QString &sql)
{
    QSqlQuery q(m_db);
    if (!q.exec(sql))
        return StoreError::fromSql(q.lastError());
    return {};
}

QVariant Connection::scalar(const QString &sql, StoreError *error)
{
    QSqlQuery q(m_db);
    q.setForwardOnly(true);
    if (!q.exec(sql)) {
        *error = StoreError::fromSql(q.lastError());
        return {};
    }
    *error = {};
    return q.next() ? q.value(0) : QVariant();
}

void Connection::waitWhenBusy()
{
    if (sqlite3 *db = m_sqlite)
        sqlite3_busy_handler(db, &Connection::onBusy, this);
}

void Connection::interrupt()
{
    if (sqlite3 *db = m_sqlite)
        sqlite3_interrupt(db);
}

int Connection::onBusy(void *connection, int count)
{
    auto *waiting = static_cast<Connection *>(connection);
    // count is 0 on the first call of each wait, which starts the timer for that wait.
    if (count == 0)
        waiting->m_busySince.start();
    bool yielded = false;
    // The list is copied because each commit takes its connection off it. Committing this thread's
    // other transactions releases a lock this connection may be waiting for; a failed commit is
    // rolled back and its error is kept for the bulk job.
    for (Connection *bulk : QList<Connection *>(bulkConnections)) {
        if (bulk == waiting)
            continue;
        if (StoreError e = bulk->commit(); !e.ok())
            bulk->m_bulkLoss = e;
        yielded = true;
    }
    if (yielded)
        return 1;
    // Returning 0 makes the waiting statement fail as busy.
    if (waiting->m_busySince.elapsed() >= waiting->m_busyTimeoutMs)
        return 0;
    // The sleep grows by 1 ms a call up to 20: count 0 sleeps 1 ms, and count 25 sleeps 20.
    QThread::msleep(ulong(std::min(count + 1, 20)));
    return 1;
}

StoreError Connection::beginBulk()
{
    StoreError e = begin();
    if (e.ok()) {
        m_bulk = true;
        m_bulkSince.start();
        bulkConnections.append(this);
    }
    return e;
}

void Connection::endBulk()
{
    if (!m_bulk)
        return;
    m_bulk = false;
    bulkConnections.removeAll(this);
}

StoreError Connection::begin()
{
    // IMMEDIATE takes the write lock at once, waiting through onBusy while another connection
    // holds it.
    StoreError e = exec(QStringLiteral("BEGIN IMMEDIATE"));
    m_inTransaction = e.ok();
    return e;
}

StoreError Connection::commit()
{
    StoreError e = exec(QStringLiteral("COMMIT"));
    if (e.ok()) {
        m_inTransaction = false;
        endBulk();
    } else {
        // A failed commit is rolled back, so the connection leaves the transaction either way, and
        // the caller gets the commit's error.
        rollback();
    }
    return e;
}

void Connection::rollback()
{
    const StoreError e = exec(QStringLiteral("ROLLBACK"));
    if (!e.ok())
        qCWarning(lcStore) << "rollback failed:" << e.text();
    // The state is cleared even when ROLLBACK fails, and that failure is only logged.
    m_inTransaction = false;
    endBulk();
}

} // namespace store
