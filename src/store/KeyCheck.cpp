/*
 * Checks every listed table's keys on a low-priority worker thread with its own connection and
 * collects those reported as KeyMustBeRebuilt. The result is emitted through finished() on the
 * KeyCheck's thread. The mutex-guarded m_connection lets the destructor interrupt a check under
 * way, and m_stopping skips the tables still to come. offerKeyRebuild asks the user, rebuilds in
 * the context's connection and logs the rebuild.
 */
#include "store/KeyCheck.h"

#include "store/Connection.h"
#include "store/EventLog.h"
#include "store/Log.h"
#include "store/MessagePresenter.h"
#include "store/RecordContext.h"
#include "store/Schema.h"
#include "store/Tables.h"

#include <QElapsedTimer>

namespace store {

KeyCheck::KeyCheck(const QString &databasePath, QList<TableId> tables, QObject *parent)
    : QObject(parent), m_path(databasePath), m_tables(std::move(tables))
{}

KeyCheck::~KeyCheck()
{
    // The program is ending: a check of a large table is not waited for.
    {
        // The lock keeps the worker from clearing m_connection between this test and interrupt().
        const QMutexLocker lock(&m_running);
        m_stopping = true;
        if (m_connection)
            m_connection->interrupt();
    }
    // m_worker is a QPointer, so it is null when start() was never called or the thread has
    // already deleted itself.
    if (m_worker)
        m_worker->wait();
}

void KeyCheck::start()
{
    auto *worker = QThread::create([this] {
        QList<TableId> damaged;
        QElapsedTimer took;
        took.start();
        {
            // Its own connection, made and ended on this thread, as a connection must be.
            StoreError e;
            const std::unique_ptr<Connection> c =
                Connection::open(m_path, Connection::BusyTimeoutMs, &e);
            if (!c)
                qCWarning(lcStore) << "cannot check the keys:" << e.text();
            {
                const QMutexLocker lock(&m_running);
                m_connection = c.get();
            }
            for (const TableId id : m_tables) {
                // m_stopping is tested before each table, so a stop skips the tables not yet
                // begun.
                if (c && !m_stopping &&
                    schema::verifyKeys(*c, tableDef(id)).is(ErrorCode::KeyMustBeRebuilt))
                    damaged << id;
            }
            // m_connection is cleared under the lock before the connection is destroyed at the end
            // of this scope.
            const QMutexLocker lock(&m_running);
            m_connection = nullptr;
        }
        qCInfo(lcStore) << "keys checked in" << took.elapsed() << "ms";
        // The call is queued with this object as context, so finished() is emitted on the
        // KeyCheck's thread and not on the worker's.
        QMetaObject::invokeMethod(
            this, [this, damaged] { emit finished(damaged); }, Qt::QueuedConnection);
    });
    worker->setObjectName(QStringLiteral("key check"));
    connect(worker, &QThread::finished, worker, &QObject::deleteLater);
    m_worker = worker;
    worker->start(QThread::LowPriority);
}

bool offerKeyRebuild(RecordContext &ctx, TableId table)
{
    const TableDef &def = tableDef(table);
    MessageArgs args;
    args.file = def.storedName();
    // Any answer but Yes leaves the keys as they are.
    if (ctx.messages().show(2, args) != Button::Yes)
        return false;
    if (StoreError e = schema::rebuildKeys(*ctx.connection(table), def); !e.ok()) {
        args.error = e;
        ctx.messages().show(3, args);
        return false;
    }
    AddLog(QStringLiteral("Keys rebuilt"), QString::fromLatin1(def.label));
    return true;
}

} // namespace store
