#pragma once

#include "store/StoreError.h"

#include <QByteArrayView>
#include <QString>
#include <QVariant>

struct sqlite3_stmt;

namespace store {

class Connection;
class Record;

// A connection's kept statement run through SQLite itself for one use: values bound and read
// as the store keeps them (whole numbers and UTF-8 texts) without Qt's value per column, for
// the paths that read or write many rows. Reset on the way out, so it holds no read snapshot.
class RawStatement final {
public:
    RawStatement(Connection &c, const QString &sql);
    ~RawStatement();
    RawStatement(const RawStatement &) = delete;
    RawStatement &operator=(const RawStatement &) = delete;

    // Binds by position, from 0.
    void bind(int index, const QVariant &value);
    // The next row: true when there is one; false at the end or on an error (in error()).
    bool next();
    // Runs a statement that returns no rows.
    StoreError exec();
    const StoreError &error() const { return m_error; }

    qint64 number(int column) const;
    QString text(int column) const;
    // A text column's UTF-8 as SQLite holds it, valid until the next step.
    QByteArrayView bytes(int column) const;
    // A column as the store keeps it: a whole number, or a text.
    QVariant value(int column) const;
    // A record's fields from the columns after the first `skip`.
    void readFields(Record *record, int skip) const;

private:
    StoreError m_error; // before the statement: preparing it may set it
    sqlite3_stmt *m_statement;
};

} // namespace store
