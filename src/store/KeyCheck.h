#pragma once

#include "store/TableDef.h"

#include <QList>
#include <QMutex>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QThread>

#include <atomic>

namespace store {

class Connection;
class RecordContext;

// Reads tables through every key in full, on a thread and a connection of its own, once the
// program is up: an index whose entries are wrong (though as many as the table's rows) gives
// wrong reads without an error, so due tasks would silently never be found. What it finds is
// told with damaged(); offerKeyRebuild() then asks the user and rebuilds the keys.
class KeyCheck final : public QObject {
    Q_OBJECT

public:
    KeyCheck(const QString &databasePath, QList<TableId> tables, QObject *parent = nullptr);
    // Stops a check under way and waits for it.
    ~KeyCheck() override;

    void start();

signals:
    // The tables whose keys do not match their rows; emitted once, empty when all are sound.
    void finished(const QList<store::TableId> &damaged);

private:
    QPointer<QThread> m_worker;
    QMutex m_running;                   // guards the connection while the check has one
    Connection *m_connection = nullptr; // the check's own, on its thread
    std::atomic<bool> m_stopping = false;
    QString m_path;
    QList<TableId> m_tables;
};

// Asks whether to rebuild the table's keys (the question a missing key asks at start) and does
// it in the context's connection. True when the keys were rebuilt.
bool offerKeyRebuild(RecordContext &ctx, TableId table);

} // namespace store
