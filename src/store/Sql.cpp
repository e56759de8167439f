/*
 * Builds SQL text from table definitions: quoted names, table and index DDL, key terms and blank
 * conditions, and the select, insert and update lists. Columns are the fields in declaration order
 * with the revision column last; the select list puts rowid and the revision first. The select and
 * insert texts are cached per table and thread.
 */
#include "store/Sql.h"

#include <QHash>
#include <QStringList>

namespace store::sql {

QString quoted(const QString &name)
{
    QString escaped = name;
    // Doubling inner quotes: a"b becomes "a""b".
    escaped.replace(u'"', QStringLiteral("\"\""));
    return u'"' + escaped + u'"';
}

QString quoted(const char *name)
{
    return quoted(QString::fromLatin1(name));
}

QString createTable(const TableDef &def, const QString &tableName)
{
    QStringList columns;
    for (const FieldDef &f : def.fields) {
        // Every column is NOT NULL with a default, so a field left out of an insert, as copyByName
        // may do, becomes '' or 0.
        columns << quoted(f.name) + (f.isText() ? QStringLiteral(" TEXT NOT NULL DEFAULT ''")
                                                : QStringLiteral(" INTEGER NOT NULL DEFAULT 0"));
    }
    columns << quoted(RevisionColumn) + QStringLiteral(" INTEGER NOT NULL DEFAULT 1");
    return QStringLiteral("CREATE TABLE %1 (%2)").arg(quoted(tableName), columns.join(u", "));
}

QString indexName(const TableDef &def, int key)
{
    return QString::fromLatin1(def.prefix) + u'_' + QString::fromLatin1(def.keys.at(key).name);
}

QString keyTerm(const TableDef &def, int key, int component)
{
    const KeyDef &k = def.keys.at(key);
    const FieldDef &f = def.fields.at(k.components.at(component));
    QString term = quoted(f.name);
    // NOCASE applies only to text fields; numbers compare the same either way.
    if (k.has(NoCase) && f.isText())
        term += QStringLiteral(" COLLATE NOCASE");
    return term;
}

// A BlanksOut key leaves out rows whose key fields are all blank: for Name and Code, NOT ("Name" =
// '' AND "Code" = 0); a row with just one of them blank is still indexed. Keys without the flag
// give an empty string.
QString blanksCondition(const TableDef &def, int key)
{
    const KeyDef &k = def.keys.at(key);
    if (!k.has(BlanksOut))
        return QString();
    QStringList blanks;
    for (int field : k.components) {
        const FieldDef &f = def.fields.at(field);
        blanks << quoted(f.name) + (f.isText() ? QStringLiteral(" = ''") : QStringLiteral(" = 0"));
    }
    return QStringLiteral("NOT (%1)").arg(blanks.join(QStringLiteral(" AND ")));
}

QString createIndex(const TableDef &def, int key)
{
    const KeyDef &k = def.keys.at(key);
    QStringList terms;
    for (int c = 0; c < int(k.components.size()); ++c)
        terms << keyTerm(def, key, c);
    // inspectTable compares this text verbatim with the SQL the engine stored, so any change to
    // its wording marks every existing index for rebuilding.
    QString ddl =
        QStringLiteral("CREATE %1INDEX %2 ON %3 (%4)")
            .arg(k.has(Unique) ? QStringLiteral("UNIQUE ") : QString(), quoted(indexName(def, key)),
                 quoted(def.internalName), terms.join(u", "));
    const QString blanks = blanksCondition(def, key);
    if (!blanks.isEmpty())
        ddl += QStringLiteral(" WHERE ") + blanks;
    return ddl;
}

// {3, 17} gives "[3,17]", a JSON array text.
QString positionsArray(const QList<qint64> &positions)
{
    QStringList numbers;
    for (qint64 p : positions)
        numbers << QString::number(p);
    return u'[' + numbers.join(u',') + u']';
}

QString selectList(const TableDef &def)
{
    // Made once per table (and thread: the clipboard's texts are stored on one of their own),
    // as the insert is: every read by key begins with it.
    thread_local QHash<const TableDef *, QString> made;
    // An empty entry means not made yet; the text always holds at least rowid and the revision, so
    // it is never empty once made.
    QString &text = made[&def];
    if (text.isEmpty()) {
        QStringList columns{QStringLiteral("rowid"), quoted(RevisionColumn)};
        for (const FieldDef &f : def.fields)
            columns << quoted(f.name);
        text = columns.join(u", ");
    }
    return text;
}

namespace {

QString buildInsert(const TableDef &def)
{
    QStringList columns;
    QStringList values;
    for (const FieldDef &f : def.fields) {
        columns << quoted(f.name);
        values << QStringLiteral("?");
    }
    // rowid and the revision are left out, so the engine gives a new rowid and the revision starts
    // at its default of 1.
    return QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
        .arg(quoted(def.internalName), columns.join(u", "), values.join(u", "));
}

} // namespace

QString insertRecord(const TableDef &def)
{
    // Made once per table (table definitions last as long as the program) and thread: a bulk
    // import adds thousands of records a second.
    thread_local QHash<const TableDef *, QString> made;
    QString &text = made[&def];
    if (text.isEmpty())
        text = buildInsert(def);
    return text;
}

QString updateRecord(const TableDef &def)
{
    QStringList sets;
    for (const FieldDef &f : def.fields)
        sets << quoted(f.name) + QStringLiteral(" = ?");
    const QString revision = quoted(RevisionColumn);
    sets << QStringLiteral("%1 = %1 + 1").arg(revision);
    // Bound in order: each field, then the rowid, then the revision as read. The revision is
    // raised in the same statement, so a row another writer changed since it was read matches
    // nothing and no row is updated.
    return QStringLiteral("UPDATE %1 SET %2 WHERE rowid = ? AND %3 = ?")
        .arg(quoted(def.internalName), sets.join(u", "), revision);
}

} // namespace store::sql
