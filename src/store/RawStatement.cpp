/*
 * Runs a statement the connection keeps prepared, straight through the SQLite C API. Values are
 * bound with 0-based indexes, which are turned into SQLite's 1-based ones. next() steps the
 * statement and records any error other than the end of rows. Columns are read as 64-bit integers
 * or UTF-8. The destructor resets the statement and clears its bindings, so the connection can
 * hand it out again.
 */
#include "store/RawStatement.h"

#include "store/Connection.h"
#include "store/Record.h"

#include <sqlite3.h>

namespace store {

RawStatement::RawStatement(Connection &c, const QString &sql)
    : m_statement(c.rawStatement(sql, &m_error))
{}

RawStatement::~RawStatement()
{
    if (m_statement) {
        // Resetting ends the statement's read; clearing the bindings keeps the next user from
        // inheriting these values.
        sqlite3_reset(m_statement);
        sqlite3_clear_bindings(m_statement);
    }
}

// Binding does nothing if preparing failed; that error is already in m_error.
void RawStatement::bind(int index, const QVariant &value)
{
    if (!m_statement)
        return;
    switch (value.typeId()) {
    case QMetaType::QString: {
        const QByteArray text = value.toString().toUtf8();
        // SQLITE_TRANSIENT makes SQLite copy the bytes, since the QByteArray is destroyed at the
        // end of this case.
        sqlite3_bind_text(m_statement, index + 1, text.constData(), int(text.size()),
                          SQLITE_TRANSIENT);
        break;
    }
    case QMetaType::UnknownType:
        sqlite3_bind_null(m_statement, index + 1);
        break;
    default:
        // Every other type is bound as a whole number through toLongLong(); for example, a bool
        // true becomes 1.
        sqlite3_bind_int64(m_statement, index + 1, value.toLongLong());
        break;
    }
}

bool RawStatement::next()
{
    if (!m_statement)
        return false;
    const int result = sqlite3_step(m_statement);
    if (result == SQLITE_ROW)
        return true;
    // SQLITE_DONE is the normal end and leaves m_error as it was.
    if (result != SQLITE_DONE) {
        sqlite3 *db = sqlite3_db_handle(m_statement);
        m_error = StoreError::fromSqlite(sqlite3_extended_errcode(db),
                                         QString::fromUtf8(sqlite3_errmsg(db)));
    }
    return false;
}

StoreError RawStatement::exec()
{
    // Steps until the end; any rows returned are dropped.
    while (next()) {
    }
    return m_error;
}

qint64 RawStatement::number(int column) const
{
    return sqlite3_column_int64(m_statement, column);
}

QString RawStatement::text(int column) const
{
    const auto *text = reinterpret_cast<const char *>(sqlite3_column_text(m_statement, column));
    return QString::fromUtf8(text, sqlite3_column_bytes(m_statement, column));
}

QByteArrayView RawStatement::bytes(int column) const
{
    // sqlite3_column_text comes first and yields the UTF-8 form, so sqlite3_column_bytes then
    // gives its UTF-8 length.
    const auto *text = reinterpret_cast<const char *>(sqlite3_column_text(m_statement, column));
    return {text, sqlite3_column_bytes(m_statement, column)};
}

QVariant RawStatement::value(int column) const
{
    // Any column that is not an integer, NULL included, comes back as a text.
    if (sqlite3_column_type(m_statement, column) == SQLITE_INTEGER)
        return QVariant(number(column));
    return text(column);
}

// fetchRecord() passes a skip of 2 to pass over the rowid and revision columns.
void RawStatement::readFields(Record *record, int skip) const
{
    const int fields = int(record->def().fields.size());
    for (int i = 0; i < fields; ++i) {
        const int column = i + skip;
        if (record->def().fields[i].isText())
            record->setText(i, text(column));
        else
            record->setNumber(i, number(column));
    }
}

} // namespace store
