/*
 * Holds one value per field of its table definition: a QString for text fields and a qint64
 * otherwise. Every setter fits the value to the field first, clamping numbers and cutting texts,
 * so stored values stay within the field's limits. The record also keeps the position and revision
 * it was stored under; setStored() sets them and clear() zeroes them.
 */
#include "store/Record.h"

#include "store/Text.h"

#include <algorithm>

namespace store {

namespace {

// Qt binds a null QString as SQL NULL; blank text must be stored as ''.
QString blankText()
{
    return QStringLiteral("");
}

QVariant blankValue(const FieldDef &f)
{
    return f.isText() ? QVariant(blankText()) : QVariant(qint64(0));
}

// A number beyond what the field holds is held at its nearest end, never wrapped round (300
// as a byte would be 44).
qint64 fitNumber(const FieldDef &f, qint64 v)
{
    return std::clamp(v, f.leastNumber(), f.mostNumber());
}

QString fitText(const FieldDef &f, QString v)
{
    // The text is cut to the field's length before trailing blanks are removed. Memo fields keep
    // their trailing blanks.
    v = cutToChars(v, f.maxChars());
    if (f.type != FieldType::Memo)
        v = withoutTrailingBlanks(v);
    return v.isNull() ? blankText() : v;
}

} // namespace

// Every field starts blank: '' for texts, 0 for numbers.
Record::Record(const TableDef &def) : m_def(&def)
{
    m_values.reserve(def.fields.size());
    for (const FieldDef &f : def.fields)
        m_values.push_back(blankValue(f));
}

QString Record::text(int field) const
{
    Q_ASSERT(m_def->fields.at(field).isText());
    return m_values.at(field).toString();
}

qint64 Record::number(int field) const
{
    Q_ASSERT(!m_def->fields.at(field).isText());
    return m_values.at(field).toLongLong();
}

void Record::setText(int field, const QString &value)
{
    const FieldDef &f = m_def->fields.at(field);
    Q_ASSERT(f.isText());
    m_values[field] = fitText(f, value);
}

void Record::setNumber(int field, qint64 value)
{
    const FieldDef &f = m_def->fields.at(field);
    Q_ASSERT(!f.isText());
    m_values[field] = fitNumber(f, value);
}

// Converts by the field's type; for example, the text "12" given to a number field is stored as
// 12.
void Record::setValue(int field, const QVariant &value)
{
    if (m_def->fields.at(field).isText())
        setText(field, value.toString());
    else
        setNumber(field, value.toLongLong());
}

bool Record::isBlank(int field) const
{
    // Blank means the same values blankValue() gives.
    return m_def->fields.at(field).isText() ? text(field).isEmpty() : number(field) == 0;
}

void Record::clear()
{
    for (std::size_t i = 0; i < m_values.size(); ++i)
        m_values[i] = blankValue(m_def->fields[i]);
    // The record then looks never stored.
    m_position = 0;
    m_revision = 0;
}

void Record::setStored(qint64 position, qint64 revision)
{
    m_position = position;
    m_revision = revision;
}

bool Record::sameValues(const Record &other) const
{
    // Compares the definition and the values only, not the position or revision.
    return m_def == other.m_def && m_values == other.m_values;
}

} // namespace store
