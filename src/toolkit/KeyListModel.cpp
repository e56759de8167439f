/*
 * A table model over one store table that holds a window of rows in the order of one key in a
 * deque, and reads more by KeyRead starting from the first or last row held. setOrder picks the
 * key, filter and direction; reload, showFirst, showLast, showFraction and showKeyValues replace
 * every row with a fresh window, while fetchBefore and fetchAfter add a page at one end and
 * trimFront and trimBack drop rows, ListBox choosing when. m_atStart and m_atEnd tell whether the
 * ends of the ordered rows are held: a read returning fewer rows than asked sets them. A failed
 * read leaves the rows as they were and keeps its error in m_error. Records of a lookup table are
 * read as rows are shown and cached until the next replace.
 */
#include "toolkit/KeyListModel.h"

#include "store/KeyRead.h"
#include "store/Pictures.h"
#include "store/RecordContext.h"
#include "store/Settings.h"
#include "store/Tables.h"
#include "toolkit/KeyPosition.h"

#include <algorithm>

namespace toolkit {

using store::KeyRead;
using store::Record;

// A column's own made function wins over its show kind.
QString columnText(const Record &record, const ColumnDecl &column, const QString &datePicture)
{
    if (column.made)
        return column.made(record);
    switch (column.show) {
    case Show::Text:
        return record.text(column.field);
    case Show::Number:
        return QString::number(record.number(column.field));
    // Show::Date uses the list's date picture, kept from when it opened; Show::DatePicture uses
    // the column's fixed picture.
    case Show::Date:
        return store::pictures::formatDate(record.number(column.field), datePicture);
    case Show::DatePicture:
        return store::pictures::formatDate(record.number(column.field),
                                           QLatin1String(column.picture));
    case Show::Time:
        return store::pictures::formatTime(record.number(column.field));
    // A picture column has no text: what it shows comes from the column's look function for other
    // roles.
    case Show::Picture:
        return QString();
    }
    // Reached only for a show value outside the enumeration.
    return QString();
}

KeyListModel::KeyListModel(store::RecordContext &ctx, store::TableId table,
                           std::vector<ColumnDecl> columns, std::optional<LookupDecl> lookup,
                           QObject *parent)
    : QAbstractTableModel(parent), m_ctx(ctx), m_table(table), m_columns(std::move(columns)),
      m_lookup(lookup), m_datePicture(store::settings().dateFormat)
{}

// Only stores the order: nothing is read, so the rows held keep the old order until a reload or
// show call.
void KeyListModel::setOrder(int key, Filter filter, bool reversed)
{
    m_key = key;
    m_filter = std::move(filter);
    m_reversed = reversed;
}

// The filter gets the fresh read to narrow; with none the read covers every row of the key.
KeyRead KeyListModel::baseRead() const
{
    KeyRead r(store::tableDef(m_table), m_key);
    if (m_filter)
        m_filter(r);
    return r;
}

KeyRead KeyListModel::downRead() const
{
    // "Down" is the order the list shows: a reversed list reads the key backwards.
    return m_reversed ? baseRead().backward() : baseRead();
}

KeyRead KeyListModel::upRead() const
{
    // Reading up from a row gives the rows nearest it first, in reverse list order, so callers
    // reverse them before placing them at the front or use push_front.
    return m_reversed ? baseRead() : baseRead().backward();
}

bool KeyListModel::read(const KeyRead &r, std::vector<Record> *rows)
{
    // The table's connection is dereferenced unchecked, so it must exist; m_error is set on
    // success too, so lastError always reflects the last read.
    m_error = r.read(*m_ctx.connection(m_table), rows);
    return m_error.ok();
}

void KeyListModel::replace(std::vector<Record> rows, bool atStart, bool atEnd)
{
    // A reset, not row inserts and removes, since every row may change; the lookups are dropped so
    // a changed lookup record is read again.
    beginResetModel();
    m_lookedUp.clear();
    m_rows.assign(std::make_move_iterator(rows.begin()), std::make_move_iterator(rows.end()));
    m_atStart = atStart;
    m_atEnd = atEnd;
    endResetModel();
}

// With PageRows 60 this holds up to 30 rows before the record and 60 from it on; the record, or
// the first row after it, is then the first of those 60.
int KeyListModel::reload(const Record *at)
{
    if (!at)
        return showFirst();
    std::vector<Record> before;
    std::vector<Record> after;
    // after(*at) reads strictly before the record in list order and at(*at) from the record on; if
    // either read fails the rows held stay and the result is 0, or -1 when none are held.
    if (!read(upRead().after(*at).limit(PageRows / 2), &before) ||
        !read(downRead().at(*at).limit(PageRows), &after))
        return m_rows.empty() ? -1 : 0;
    // Twelve rows before gives found 12, the record's row once the two parts are joined; a short
    // read also proves the start is held: 12 < 30 sets atStart.
    const int found = int(before.size());
    const bool atStart = int(before.size()) < PageRows / 2;
    const bool atEnd = int(after.size()) < PageRows;
    std::reverse(before.begin(), before.end());
    before.insert(before.end(), std::make_move_iterator(after.begin()),
                  std::make_move_iterator(after.end()));
    replace(std::move(before), atStart, atEnd);
    if (m_rows.empty())
        return -1;
    // With no row at or after the record, found equals the row count, so it is clamped to the last
    // row: 30 before and 0 after gives 30 rows and row 29.
    return std::min(found, int(m_rows.size()) - 1);
}

int KeyListModel::showFirst()
{
    std::vector<Record> rows;
    if (!read(downRead().limit(PageRows), &rows))
        return m_rows.empty() ? -1 : 0;
    const bool atEnd = int(rows.size()) < PageRows;
    // Read from the list's start, so the start is always held.
    replace(std::move(rows), true, atEnd);
    return m_rows.empty() ? -1 : 0;
}

int KeyListModel::showLast()
{
    std::vector<Record> rows;
    if (!read(upRead().limit(PageRows), &rows))
        return m_rows.empty() ? -1 : 0;
    const bool atStart = int(rows.size()) < PageRows;
    std::reverse(rows.begin(), rows.end());
    replace(std::move(rows), atStart, true);
    // Read up from the list's end and reversed, so the end is held and the last row is returned;
    // -1 when the table is empty.
    return int(m_rows.size()) - 1;
}

store::StoreError KeyListModel::endpoints(Record *first, Record *last) const
{
    store::Connection &c = *m_ctx.connection(m_table);
    // The first row read down is the list's first and the first read up its last; the second read
    // is only made when the first succeeds.
    store::StoreError e = downRead().first(c, first);
    return e.ok() ? upRead().first(c, last) : e;
}

int KeyListModel::showFraction(double fraction)
{
    if (fraction <= 0)
        return showFirst();
    if (fraction >= 1)
        return showLast();
    const store::TableDef &def = store::tableDef(m_table);
    Record first(def);
    Record last(def);
    // Without both endpoints no position can be estimated, so the list falls back to its first
    // rows.
    if (m_error = endpoints(&first, &last); !m_error.ok())
        return showFirst();
    return showKeyValues(keyposition::valuesAt(fraction, first, last, m_key));
}

int KeyListModel::showKeyValues(const Record &values)
{
    Record probe = values;
    // The copy is changed, never the caller's values.
    probe.setStored(0, 0);
    return reload(&probe);
}

int KeyListModel::fetchBefore()
{
    // Nothing is read once the start is held, and with no rows there is no row to read from.
    if (m_atStart || m_rows.empty())
        return 0;
    std::vector<Record> rows;
    if (!read(upRead().after(m_rows.front()).limit(PageRows), &rows))
        return 0;
    // Set before the empty check, so a read that finds nothing marks the start as held.
    m_atStart = int(rows.size()) < PageRows;
    if (rows.empty())
        return 0;
    // Inserting at row 0 moves every held row down by the number added, which is why ListBox moves
    // its scroll bar by that count.
    beginInsertRows(QModelIndex(), 0, int(rows.size()) - 1);
    // Rows arrive nearest first; pushing each to the front leaves the farthest at row 0, so the
    // list order is kept without a reverse.
    for (Record &r : rows)
        m_rows.push_front(std::move(r));
    endInsertRows();
    return int(rows.size());
}

int KeyListModel::fetchAfter()
{
    if (m_atEnd || m_rows.empty())
        return 0;
    std::vector<Record> rows;
    if (!read(downRead().after(m_rows.back()).limit(PageRows), &rows))
        return 0;
    m_atEnd = int(rows.size()) < PageRows;
    if (rows.empty())
        return 0;
    const int first = int(m_rows.size());
    beginInsertRows(QModelIndex(), first, first + int(rows.size()) - 1);
    for (Record &r : rows)
        m_rows.push_back(std::move(r));
    endInsertRows();
    return int(rows.size());
}

int KeyListModel::trimFront(int rows)
{
    // Clamped to the rows held; dropping any row means that end of the list is no longer held,
    // even if it had been.
    rows = std::min(rows, int(m_rows.size()));
    if (rows <= 0)
        return 0;
    beginRemoveRows(QModelIndex(), 0, rows - 1);
    m_rows.erase(m_rows.begin(), m_rows.begin() + rows);
    m_atStart = false;
    endRemoveRows();
    return rows;
}

int KeyListModel::trimBack(int rows)
{
    rows = std::min(rows, int(m_rows.size()));
    if (rows <= 0)
        return 0;
    const int first = int(m_rows.size()) - rows;
    beginRemoveRows(QModelIndex(), first, int(m_rows.size()) - 1);
    m_rows.erase(m_rows.begin() + first, m_rows.end());
    m_atEnd = false;
    endRemoveRows();
    return rows;
}

// A linear scan, over at most about MostRows rows; the position picks out one record even among
// rows with equal key values.
int KeyListModel::rowOf(qint64 position) const
{
    for (std::size_t i = 0; i < m_rows.size(); ++i) {
        if (m_rows[i].position() == position)
            return int(i);
    }
    return -1;
}

double KeyListModel::fractionAt(int row) const
{
    // Each held end answers exactly; with both ends held the rows are all of the list, so the
    // answer is by count: 11 rows, row 5 gives 5 / 10 = 0.5. A single row returns at row 0 first,
    // so the divisor is never zero.
    if (m_rows.empty())
        return 0;
    if (m_atStart && row == 0)
        return 0;
    if (m_atEnd && row == int(m_rows.size()) - 1)
        return 1;
    if (m_atStart && m_atEnd)
        return double(row) / double(m_rows.size() - 1);
    // Otherwise the fraction is estimated from the row's key values against the list's first and
    // last, read again on every call; a failed read gives 0.
    const store::TableDef &def = store::tableDef(m_table);
    Record first(def);
    Record last(def);
    if (!endpoints(&first, &last).ok())
        return 0;
    return keyposition::fractionOf(record(row), first, last, m_key);
}

int KeyListModel::rowCount(const QModelIndex &parent) const
{
    // A flat table: a valid parent has no rows or columns.
    return parent.isValid() ? 0 : int(m_rows.size());
}

int KeyListModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_columns.size());
}

QVariant KeyListModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() >= int(m_rows.size()) ||
        index.column() >= int(m_columns.size()))
        return {};
    const ColumnDecl &column = m_columns[std::size_t(index.column())];
    const Record &row = record(index.row());
    // A column marked fromLookup shows the lookup table's record the row names, so m_lookup must
    // be set when any column is.
    const Record &shown = column.fromLookup ? lookedUp(row) : row;
    // Tooltips repeat the display text except for picture columns, whose tooltip, like every other
    // role, comes from the column's look.
    if (role == Qt::DisplayRole || (role == Qt::ToolTipRole && column.show != Show::Picture))
        return columnText(shown, column, m_datePicture);
    return column.look ? column.look(shown, role) : QVariant();
}

const Record &KeyListModel::lookedUp(const Record &row) const
{
    const store::TableDef &def = store::tableDef(m_lookup->table);
    const QVariant &naming = row.value(m_lookup->rowField);
    // try_emplace adds a blank record only for a value not yet cached; the read below happens just
    // once per value, on its first showing.
    const auto [found, added] = m_lookedUp.try_emplace(naming.toString(), def);
    store::Connection *c = m_ctx.connection(m_lookup->table);
    // With no connection the blank record stays cached and is not read again until the next
    // reload.
    if (added && c) {
        // Only the key's leading field is matched against the naming value; a failed or empty read
        // clears the record to blank.
        const int field = def.keys[std::size_t(m_lookup->key)].components.front();
        if (!KeyRead(def, m_lookup->key).where(field, naming).first(*c, &found->second).ok())
            found->second.clear();
    }
    return found->second;
}

QVariant KeyListModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole || section < 0 ||
        section >= int(m_columns.size()))
        return {};
    // Column titles are Latin-1 text.
    return QString::fromLatin1(m_columns[std::size_t(section)].title);
}

} // namespace toolkit
