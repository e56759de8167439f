#include "store/KeyRead.h"

#include "store/RawStatement.h"
#include "store/RecordIo.h"
#include "store/Sql.h"
#include "store/Statement.h"
#include "store/Text.h"

#include <QHash>
#include <QStringList>

namespace store {

namespace {

// Blank text is stored as an empty text, never as NULL, so a value without characters is
// compared as one.
QVariant comparable(const FieldDef &f, const QVariant &value)
{
    return f.isText() && value.toString().isEmpty() ? QVariant(QStringLiteral("")) : value;
}

} // namespace

KeyRead::KeyRead(const TableDef &def, int key) : m_def(&def), m_key(key) {}

KeyRead &KeyRead::from(const Record &values)
{
    Start s;
    for (int field : m_def->keys.at(m_key).components)
        s.values.push_back(values.value(field));
    m_start = std::move(s);
    return *this;
}

KeyRead &KeyRead::after(const Record &row)
{
    from(row);
    m_start->position = row.position();
    m_start->inclusive = false;
    return *this;
}

KeyRead &KeyRead::at(const Record &row)
{
    from(row);
    m_start->position = row.position();
    return *this;
}

KeyRead &KeyRead::backward()
{
    m_direction = Direction::Backward;
    return *this;
}

KeyRead &KeyRead::where(int field, const QVariant &value)
{
    m_matches.push_back({field, comparable(m_def->fields.at(field), value), false});
    return *this;
}

KeyRead &KeyRead::whereNoCase(int field, const QVariant &value)
{
    m_matches.push_back({field, comparable(m_def->fields.at(field), value), true});
    return *this;
}

KeyRead &KeyRead::onlyPositions(const QList<qint64> &positions)
{
    m_positions = positions;
    return *this;
}

KeyRead &KeyRead::limit(int rows)
{
    m_limit = rows;
    return *this;
}

QString KeyRead::statementText() const
{
    // Reads of one shape share their text, made once: lists, exports and the scheduler's tick
    // read by key over and over, and a 50-column SELECT is not worth building each time.
    QByteArray shape;
    shape.reserve(64);
    shape.append(reinterpret_cast<const char *>(&m_def), sizeof m_def);
    const auto add = [&shape](int n) {
        shape.append(reinterpret_cast<const char *>(&n), sizeof n);
    };
    add(m_key);
    add(int(m_direction));
    add(!m_start ? 0 : (m_start->position ? 2 : 1) + (m_start->inclusive ? 4 : 0));
    for (const Match &m : m_matches)
        add(m.field * 2 + (m.noCase ? 1 : 0));
    add(-1);
    add(m_positions ? 1 : 0);
    add(m_limit);
    thread_local QHash<QByteArray, QString> made;
    QString &text = made[shape];
    if (text.isEmpty())
        text = madeStatementText();
    return text;
}

QString KeyRead::madeStatementText() const
{
    const KeyDef &key = m_def->keys.at(m_key);
    const bool forward = m_direction == Direction::Forward;
    QStringList conditions;
    if (const QString blanks = sql::blanksCondition(*m_def, m_key); !blanks.isEmpty())
        conditions << blanks;
    if (m_start) {
        // A row-value comparison; the collation sits on the bound side so that SQLite can
        // still search the case-insensitive index.
        QStringList left;
        QStringList right;
        for (int field : key.components) {
            const FieldDef &f = m_def->fields.at(field);
            left << sql::quoted(f.name);
            right << (key.has(NoCase) && f.isText() ? QStringLiteral("? COLLATE NOCASE")
                                                    : QStringLiteral("?"));
        }
        if (m_start->position) {
            left << QStringLiteral("rowid");
            right << QStringLiteral("?");
        }
        const QString op = forward
                               ? (m_start->inclusive ? QStringLiteral(">=") : QStringLiteral(">"))
                               : (m_start->inclusive ? QStringLiteral("<=") : QStringLiteral("<"));
        conditions << QStringLiteral("(%1) %2 (%3)").arg(left.join(u", "), op, right.join(u", "));
    }
    for (const Match &m : m_matches) {
        conditions << sql::quoted(m_def->fields.at(m.field).name) +
                          (m.noCase ? QStringLiteral(" = ? COLLATE NOCASE")
                                    : QStringLiteral(" = ?"));
    }
    // The positions go in as one JSON array, so the statement text, and the prepared statement
    // kept for it, is the same however many there are.
    if (m_positions)
        conditions << QStringLiteral("rowid IN (SELECT value FROM json_each(?))");
    QStringList order;
    const QString direction = forward ? QString() : QStringLiteral(" DESC");
    for (int c = 0; c < int(key.components.size()); ++c)
        order << sql::keyTerm(*m_def, m_key, c) + direction;
    order << QStringLiteral("rowid") + direction;

    QString text = QStringLiteral("SELECT %1 FROM %2")
                       .arg(sql::selectList(*m_def), sql::quoted(m_def->internalName));
    if (!conditions.isEmpty())
        text += QStringLiteral(" WHERE ") + conditions.join(QStringLiteral(" AND "));
    text += QStringLiteral(" ORDER BY ") + order.join(u", ");
    if (m_limit >= 0)
        text += QStringLiteral(" LIMIT %1").arg(m_limit);
    return text;
}

StoreError KeyRead::read(Connection &c, std::vector<Record> *rows) const
{
    rows->clear();
    if (m_limit > 0)
        rows->reserve(std::size_t(m_limit));
    const std::vector<QVariant> start = startValues(c);
    // Lists, reports and exports read many rows this way: through SQLite itself.
    RawStatement q(c, statementText());
    int bind = 0;
    if (m_start) {
        for (const QVariant &v : start)
            q.bind(bind++, v);
        if (m_start->position)
            q.bind(bind++, *m_start->position);
    }
    for (const Match &m : m_matches)
        q.bind(bind++, m.value);
    if (m_positions)
        q.bind(bind++, sql::positionsArray(*m_positions));
    while (q.next()) {
        rows->emplace_back(*m_def);
        Record &row = rows->back();
        q.readFields(&row, 2);
        row.setStored(q.number(0), q.number(1));
    }
    return q.error();
}

std::vector<QVariant> KeyRead::startValues(Connection &c) const
{
    if (!m_start)
        return {};
    // Going on from a record: its key values as stored. A file written by another program may
    // hold texts with trailing blanks, which a record leaves out; compared without them the
    // read would begin before the record and give it (and its like) again.
    if (m_start->position) {
        const std::vector<int> &components = m_def->keys.at(m_key).components;
        thread_local QHash<QPair<const TableDef *, int>, QString> made;
        QString &text = made[{m_def, m_key}];
        if (text.isEmpty()) {
            QStringList columns;
            for (int field : components)
                columns << sql::quoted(m_def->fields.at(field).name);
            text = QStringLiteral("SELECT %1 FROM %2 WHERE rowid = ?")
                       .arg(columns.join(u", "), sql::quoted(m_def->internalName));
        }
        RawStatement stored(c, text);
        stored.bind(0, *m_start->position);
        if (stored.next()) {
            std::vector<QVariant> values;
            for (int i = 0; i < int(components.size()); ++i)
                values.push_back(stored.value(i));
            // Only blanks apart: a record changed since it was read goes on from where it was.
            const auto sameButBlanks = [&](std::size_t i) {
                return values[i].typeId() == QMetaType::QString
                           ? withoutTrailingBlanks(values[i].toString()) ==
                                 m_start->values[i].toString()
                           : values[i] == m_start->values[i];
            };
            bool same = values.size() == m_start->values.size();
            for (std::size_t i = 0; same && i < values.size(); ++i)
                same = sameButBlanks(i);
            if (same)
                return values;
        }
    }
    return m_start->values;
}

QStringList textsInKeyOrder(Connection &c, const TableDef &def, int key, int field)
{
    std::vector<Record> rows;
    KeyRead(def, key).read(c, &rows);
    QStringList texts;
    for (const Record &row : rows)
        texts << row.text(field);
    return texts;
}

StoreError KeyRead::first(Connection &c, Record *row) const
{
    std::vector<Record> rows;
    KeyRead one = *this;
    one.limit(1);
    if (StoreError e = one.read(c, &rows); !e.ok())
        return e;
    if (rows.empty())
        return StoreError(ErrorCode::RecordNotAvailable);
    *row = rows.front();
    return {};
}

} // namespace store
