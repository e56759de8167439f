/*
 * Computes what follows from the static table and field declarations: the bytes a field takes in a
 * record, the numeric limits of a field type, the qualified field and key names, the stored file
 * name, lookups of columns and key membership, and per-table totals. Each method reads only the
 * declaration and keeps no state.
 */
#include "store/TableDef.h"

#include <algorithm>
#include <limits>

namespace store {

bool FieldDef::isText() const
{
    return type == FieldType::String || type == FieldType::CString || type == FieldType::Memo;
}

int FieldDef::maxChars() const
{
    // A CSTRING(n) reserves one of its n characters for the terminator, so CSTRING(31) keeps 30
    // characters.
    return type == FieldType::CString ? width - 1 : width;
}

int FieldDef::recordBytes() const
{
    switch (type) {
    case FieldType::String:
    case FieldType::CString:
    case FieldType::Decimal:
        return width;
    case FieldType::Byte:
        return 1;
    case FieldType::Short:
        return 2;
    case FieldType::Long:
    case FieldType::Date:
    case FieldType::Time:
        return 4;
    case FieldType::Memo:
        return 0;
    }
    return 0;
}

qint64 FieldDef::mostNumber() const
{
    switch (type) {
    case FieldType::Byte:
        return std::numeric_limits<quint8>::max();
    case FieldType::Short:
        return std::numeric_limits<qint16>::max();
    case FieldType::Decimal: {
        qint64 limit = 1;
        // A DECIMAL of width bytes holds 2·width − 1 digits. For width 3 that is 5 digits, so
        // limit reaches 100000 and the maximum is 99999.
        for (int digit = 0; digit < 2 * width - 1; ++digit)
            limit *= 10;
        return limit - 1;
    }
    default:
        // Long, Date and Time use the 32-bit range, and so do text and memo fields.
        return std::numeric_limits<qint32>::max();
    }
}

qint64 FieldDef::leastNumber() const
{
    switch (type) {
    case FieldType::Byte:
        return 0;
    case FieldType::Short:
        return std::numeric_limits<qint16>::min();
    case FieldType::Decimal:
        return -mostNumber();
    default:
        return std::numeric_limits<qint32>::min();
    }
}

QString TableDef::storedName() const
{
    // Work tables with version 0 show only the file spelling. Registered tables append "\!" and
    // the internal name, giving "TL97\!S".
    if (version == 0)
        return QString::fromLatin1(fileSpelling);
    return QString::fromLatin1(fileSpelling) + QStringLiteral("\\!") +
           QString::fromLatin1(internalName);
}

QString TableDef::fieldName(int field) const
{
    return QString::fromLatin1(prefix) + u':' + QString::fromLatin1(fields.at(field).name);
}

QString TableDef::keyName(int key) const
{
    return QString::fromLatin1(prefix) + u':' + QString::fromLatin1(keys.at(key).name);
}

QString TableDef::keyDisplayName(int key) const
{
    const char *display = keys.at(key).displayName;
    // A key with a null displayName is shown by its prefixed name, such as "SCH:KEYDATE".
    return display ? QString::fromLatin1(display) : keyName(key);
}

bool TableDef::isKeyField(int field) const
{
    for (const KeyDef &key : keys) {
        if (std::find(key.components.begin(), key.components.end(), field) != key.components.end())
            return true;
    }
    return false;
}

int TableDef::fieldIndex(const QString &columnName) const
{
    for (int i = 0; i < int(fields.size()); ++i) {
        // Column names compare without regard to case, and the first matching field wins.
        if (columnName.compare(QLatin1String(fields[i].name), Qt::CaseInsensitive) == 0)
            return i;
    }
    return -1;
}

int TableDef::recordBytes() const
{
    int bytes = 0;
    for (const FieldDef &f : fields)
        bytes += f.recordBytes();
    // Memo fields add nothing, because their recordBytes is 0.
    return bytes;
}

int TableDef::memoCount() const
{
    int n = 0;
    for (const FieldDef &f : fields)
        n += f.type == FieldType::Memo ? 1 : 0;
    return n;
}

} // namespace store
