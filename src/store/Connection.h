#pragma once

#include "store/StoreError.h"
#include "store/WriteWatch.h"

#include <QElapsedTimer>
#include <QHash>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QString>

#include <memory>
#include <utility>

struct sqlite3;
struct sqlite3_stmt;

namespace store {

// One SQLite connection to one data file. Statements are prepared once per connection and kept.
class Connection final {
public:
    // Wait this long for another writer before a write or a transaction gives up.
    static constexpr int BusyTimeoutMs = 2000;

    // Connects to an existing SQLite file, waiting up to busyTimeoutMs for a lock;
    // nullptr and the error when that fails.
    static std::unique_ptr<Connection> open(const QString &path, int busyTimeoutMs,
                                            StoreError *error);
    ~Connection();
    Connection(const Connection &) = delete;
    Connection &operator=(const Connection &) = delete;

    const QString &path() const { return m_path; }

    // Whether this process has a connection to the file open. Closing any other descriptor of
    // such a file would drop the process's POSIX locks on it, which SQLite relies on: another
    // process could then checkpoint and delete the write-ahead log still in use here.
    static bool isOpenInProcess(const QString &path);
    // Closes every connection of the process, for a program that must end at once: SQLite then
    // folds its write-ahead log back into each file and removes the log and its index.
    static void closeAll();

    // Switches the file to write-ahead logging, so readers never wait for a writer. This writes
    // to the file: call it only once the file is known to be the store's own.
    StoreError useWriteAheadLog();

    // The prepared statement for this SQL text; nullptr and the error when it cannot be
    // prepared (a locked schema, say), in which case it is prepared afresh next time.
    QSqlQuery *statement(const QString &sql, StoreError *error);
    // The same kept as SQLite's own statement, reset and cleared for a new use: for reading and
    // writing many rows without Qt's value per column on the way (RawStatement).
    sqlite3_stmt *rawStatement(const QString &sql, StoreError *error);
    // The row number SQLite gave the row this connection inserted last.
    qint64 lastInsertRowid() const;
    // What has been committed to the file, as far as this connection can tell: other
    // connections' commits (SQLite's data version, which sees other processes') and its own
    // changes. Two equal marks: nothing was written in between. SQLite is asked only when the
    // file or its log may have been written since the last mark (WriteWatch), so an unchanged
    // mark costs no lock on the file.
    struct ChangeMark {
        qint64 others = -1;
        qint64 own = -1;
        bool operator==(const ChangeMark &) const = default;
    };
    ChangeMark changeMark();
    // Frees the file's pages this connection keeps in memory, after reading a whole table.
    void releaseCache();
    // Runs bound statement text once; for DDL and pragmas.
    StoreError exec(const QString &sql);
    // First column of the first row of a query, or an invalid QVariant when there is none.
    QVariant scalar(const QString &sql, StoreError *error);

    // Stops the statement running on this connection as soon as it can (it fails with an
    // error); callable from another thread.
    void interrupt();

    void setBusyTimeout(int ms) { m_busyTimeoutMs = ms; }
    int busyTimeout() const { return m_busyTimeoutMs; }
    // BEGIN IMMEDIATE: takes the write lock now, so a transaction never fails half-way
    // because another process wrote first.
    StoreError begin();
    StoreError commit();
    void rollback();
    bool inTransaction() const { return m_inTransaction; }

    // A transaction a bulk job (an import) keeps open from one of its steps to the next, so
    // that it writes thousands of records in one instead of a few in each. It never keeps
    // anyone waiting: another connection of this thread that finds the file locked commits it
    // first, and the job commits it once it is BulkCommitMs old, which is as long as another
    // process waits for it.
    static constexpr int BulkCommitMs = 250;
    StoreError beginBulk();
    bool bulkDue() const { return m_bulk && m_bulkSince.elapsed() >= BulkCommitMs; }
    // Why a bulk transaction that another writer committed could not be (it was rolled back);
    // cleared as it is taken.
    StoreError takeBulkLoss() { return std::exchange(m_bulkLoss, {}); }

private:
    Connection(const QString &path, const QString &name);
    void waitWhenBusy();
    // SQLite's busy handler: commits this thread's bulk transactions, else waits a little
    // while the timeout lasts. Non-zero: try again.
    static int onBusy(void *connection, int count);
    void endBulk();

    QString m_path;
    QString m_key; // the file as the process-wide count of open connections knows it
    QString m_name;
    QSqlDatabase m_db;
    sqlite3 *m_sqlite = nullptr; // SQLite's own handle of m_db while it is open
    QHash<QString, sqlite3_stmt *> m_rawStatements;
    QHash<QString, QSqlQuery> m_statements;

    void close();
    bool m_inTransaction = false;
    int m_busyTimeoutMs = BusyTimeoutMs;
    QElapsedTimer m_busySince;
    bool m_bulk = false;
    QElapsedTimer m_bulkSince;
    StoreError m_bulkLoss;
    // Made at the first mark: only the few connections that are asked for one hold a watch.
    std::unique_ptr<WriteWatch> m_writes;
    qint64 m_othersSeen = -1; // the data version when the watch was last emptied
};

} // namespace store
