/*
 * Creates, screens and converts the store's data files and tables. createFile builds a new file
 * under a staging name carrying the process id, initialises it and hard-links it into place, so
 * the real name appears complete or not at all; removeStaleStagings clears stagings whose process
 * is dead. checkFile screens a file before the engine opens it, and checkOwner compares the stored
 * owner digest. inspectTable compares a table's stored layout, version and index SQL with its
 * declaration, counting index entries on small tables. createTable, rebuildKeys and convertTable
 * each run in one transaction through inTransaction and record the table's version in the Layout
 * table.
 */
#include "store/Schema.h"

#include "store/Connection.h"
#include "store/Log.h"
#include "store/RowConversions.h"
#include "store/Sql.h"
#include "store/Statement.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace store::schema {

namespace {

// The 16 bytes a SQLite database file begins with; the explicit size keeps the terminating NUL,
// which the plain C-string constructor would stop before.
const QByteArray SqliteHeader("SQLite format 3\0", 16);

// SHA-256 in hex of a fixed prefix followed by the UTF-8 password; the same password always gives
// the same digest, which is what checkOwner compares with the stored one.
QString ownerDigest(const QString &password)
{
    return QString::fromLatin1(QCryptographicHash::hash("Tallimer 97 owner\n" + password.toUtf8(),
                                                        QCryptographicHash::Sha256)
                                   .toHex());
}

// Wraps an errno into an engine error reading "what: system text", keeping the errno as its code.
StoreError osError(const char *what, int err)
{
    return StoreError::engine(
        QStringLiteral("%1: %2").arg(QLatin1String(what), QString::fromLocal8Bit(strerror(err))),
        err);
}

// In one transaction: the Layout table, and only when a password is given the Owner table with its
// single digest row; any failure rolls back, leaving neither.
StoreError initialise(Connection &c, const QString &ownerPassword)
{
    if (StoreError e = c.begin(); !e.ok())
        return e;
    StoreError e = c.exec(QStringLiteral(
        "CREATE TABLE \"Layout\" (\"TableName\" TEXT PRIMARY KEY, \"Version\" INTEGER NOT NULL)"));
    if (e.ok() && !ownerPassword.isEmpty()) {
        e = c.exec(QStringLiteral("CREATE TABLE \"Owner\" (\"Digest\" TEXT NOT NULL)"));
        if (e.ok()) {
            Statement q(c, QStringLiteral("INSERT INTO \"Owner\" (\"Digest\") VALUES (?)"));
            q.bindValue(0, ownerDigest(ownerPassword));
            e = q.exec();
        }
    }
    if (!e.ok()) {
        c.rollback();
        return e;
    }
    return c.commit();
}

// Whether the schema has an object of the type and name; its SQL text into sqlText.
StoreError exists(Connection &c, const char *type, const QString &name, bool *found,
                  QString *sqlText = nullptr)
{
    Statement q(c, QStringLiteral("SELECT sql FROM sqlite_master WHERE type = ? AND name = ?"));
    q.bindValue(0, QLatin1String(type));
    q.bindValue(1, name);
    const StoreError e = q.exec();
    *found = e.ok() && q.next();
    if (*found && sqlText)
        *sqlText = q.value(0).toString();
    return e;
}

// Returns 0 both for a table with no Layout row and for a failed query; only *error tells them
// apart.
int storedVersion(Connection &c, const TableDef &def, StoreError *error)
{
    Statement q(c, QStringLiteral("SELECT \"Version\" FROM \"Layout\" WHERE \"TableName\" = ?"));
    q.bindValue(0, QLatin1String(def.internalName));
    *error = q.exec();
    return error->ok() && q.next() ? q.value(0).toInt() : 0;
}

StoreError setVersion(Connection &c, const TableDef &def, int version)
{
    // A table without a version gets no Layout row, so storedVersion later reads 0 for it.
    if (version == 0)
        return {};
    Statement q(
        c, QStringLiteral(
               "INSERT OR REPLACE INTO \"Layout\" (\"TableName\", \"Version\") VALUES (?, ?)"));
    q.bindValue(0, QLatin1String(def.internalName));
    q.bindValue(1, version);
    return q.exec();
}

struct Column {
    QString name;
    QString type;
};

// The table's columns in declared order; a table that does not exist gives no rows, so an empty
// list with no error.
std::vector<Column> storedColumns(Connection &c, const QString &table, StoreError *error)
{
    std::vector<Column> columns;
    Statement info(c, QStringLiteral("SELECT name, type FROM pragma_table_info(?)"));
    info.bindValue(0, table);
    *error = info.exec();
    while (error->ok() && info.next())
        columns.push_back({info.value(0).toString(), info.value(1).toString()});
    return columns;
}

// Fields in declaration order, then the revision column last, the order sql::createTable writes
// them, so inspectTable can compare position by position.
std::vector<Column> declaredColumns(const TableDef &def)
{
    std::vector<Column> columns;
    for (const FieldDef &f : def.fields) {
        columns.push_back({QString::fromLatin1(f.name),
                           f.isText() ? QStringLiteral("TEXT") : QStringLiteral("INTEGER")});
    }
    columns.push_back({QString::fromLatin1(sql::RevisionColumn), QStringLiteral("INTEGER")});
    return columns;
}

// One index per key in key order; stops at the first failure, leaving the rollback to the caller's
// transaction.
StoreError createKeys(Connection &c, const TableDef &def)
{
    for (int key = 0; key < int(def.keys.size()); ++key) {
        if (StoreError e = c.exec(sql::createIndex(def, key)); !e.ok())
            return e;
    }
    return {};
}

// Runs `work` in a write transaction, rolling back when it fails.
template <typename Work> StoreError inTransaction(Connection &c, Work work)
{
    if (StoreError e = c.begin(); !e.ok())
        return e;
    if (StoreError e = work(); !e.ok()) {
        c.rollback();
        return e;
    }
    return c.commit();
}

// The expression that carries an old column's values into a field of the new layout.
QString carried(const FieldDef &f, const QString &oldColumn)
{
    // An integer field takes the old value as a number, NULL as 0. A text field of 10 characters
    // from " abc  " has its trailing spaces cut and is kept to 10 characters: " abc". A memo keeps
    // trailing spaces and is only cut to length.
    const QString col = sql::quoted(oldColumn);
    if (!f.isText())
        return QStringLiteral("coalesce(CAST(%1 AS INTEGER), 0)").arg(col);
    if (f.type == FieldType::Memo)
        return QStringLiteral("substr(coalesce(CAST(%1 AS TEXT), ''), 1, %2)")
            .arg(col)
            .arg(f.maxChars());
    return QStringLiteral("substr(rtrim(coalesce(CAST(%1 AS TEXT), ''), ' '), 1, %2)")
        .arg(col)
        .arg(f.maxChars());
}

// Matches each old column to a field by name; columns with no field are dropped, and fields with
// no column get the table's defaults ('' or 0). The revision column is matched case-insensitively,
// a NULL revision becoming 1. rowid is carried so record positions survive. When no column
// matches, nothing is copied and the new table stays empty.
StoreError copyByName(Connection &c, const TableDef &def, const QString &from, const QString &to)
{
    StoreError e;
    const std::vector<Column> old = storedColumns(c, from, &e);
    if (!e.ok())
        return e;
    QStringList targets;
    QStringList sources;
    for (const Column &col : old) {
        if (col.name.compare(QLatin1String(sql::RevisionColumn), Qt::CaseInsensitive) == 0) {
            targets << sql::quoted(sql::RevisionColumn);
            sources << QStringLiteral("coalesce(%1, 1)").arg(sql::quoted(col.name));
            continue;
        }
        const int field = def.fieldIndex(col.name);
        if (field < 0)
            continue;
        targets << sql::quoted(def.fields[field].name);
        sources << carried(def.fields[field], col.name);
    }
    if (targets.isEmpty())
        return {};
    return c.exec(
        QStringLiteral("INSERT INTO %1 (rowid, %2) SELECT rowid, %3 FROM %4")
            .arg(sql::quoted(to), targets.join(u", "), sources.join(u", "), sql::quoted(from)));
}

// A staging file is named after the target, then this mark, then the creating process's id, e.g.
// "data.db.new-4711".
const QString StagingMark = QStringLiteral(".new-");

} // namespace

void removeStaleStagings(const QString &folder, const QStringList &files)
{
    const QDir dir(folder);
    // Compared by hand: name filters would bring in the regular expression engine for it.
    const auto isStaging = [&files](const QString &name) {
        return std::any_of(files.begin(), files.end(), [&name](const QString &file) {
            // A name counts as a staging of a listed file when it starts with that file's name and
            // the mark, compared without case.
            return name.startsWith(file + StagingMark, Qt::CaseInsensitive);
        });
    };
    for (const QString &name : dir.entryList(QDir::Files | QDir::Hidden)) {
        if (!isStaging(name))
            continue;
        bool isNumber = false;
        // The text after the last mark must be a whole number; "data.db.new-abc" is skipped.
        const qint64 pid =
            name.mid(name.lastIndexOf(StagingMark) + StagingMark.size()).toLongLong(&isNumber);
        // Another process may be creating its file right now: only a dead one's is left over.
        if (!isNumber || pid <= 0 || ::kill(pid_t(pid), 0) == 0 || errno != ESRCH)
            continue;
        if (QFile::remove(dir.filePath(name)))
            qCInfo(lcStore) << "removed" << name << "left by an interrupted start";
    }
}

StoreError createFile(const QString &path, const QString &ownerPassword)
{
    // Named by process id, so two processes creating the same file at once never share a staging
    // file.
    const QString staging = path + StagingMark + QString::number(getpid());
    const QByteArray stagingName = QFile::encodeName(staging);
    // O_EXCL refuses a staging file that already exists; it is closed at once because the
    // connection opens it again by name.
    const int fd = ::open(stagingName.constData(), O_CREAT | O_EXCL | O_WRONLY | O_CLOEXEC, 0600);
    if (fd < 0)
        return osError("cannot create the file", errno);
    ::close(fd);

    StoreError e;
    {
        // The connection lives only inside this block, so it is closed before the file is linked
        // and unlinked.
        std::unique_ptr<Connection> c = Connection::open(staging, Connection::BusyTimeoutMs, &e);
        if (c && (e = c->useWriteAheadLog()).ok())
            e = initialise(*c, ownerPassword);
    }
    // link, unlike rename, never replaces an existing name: EEXIST means another process finished
    // first, and theirs is kept without error. The staging name is unlinked in every case, so
    // after a success only the final name remains.
    if (e.ok() && ::link(stagingName.constData(), QFile::encodeName(path).constData()) != 0 &&
        errno != EEXIST)
        e = osError("cannot create the file", errno);
    ::unlink(stagingName.constData());
    return e;
}

StoreError checkFile(const QString &path)
{
    struct stat st {};
    const QByteArray name = QFile::encodeName(path);
    // A missing file is FileNotFound; any other stat failure is reported with its system message.
    if (::stat(name.constData(), &st) != 0)
        return errno == ENOENT ? StoreError(ErrorCode::FileNotFound) : osError("stat", errno);
    // The write bits are checked as well as access(): a read-only file stays read-only even
    // for a user, such as root, whom the system lets write anyway.
    if ((st.st_mode & 0222) == 0 || ::access(name.constData(), R_OK | W_OK) != 0)
        return StoreError(ErrorCode::AccessDenied);
    // The folder must be writable as well: in write-ahead-log mode the engine creates its log and
    // shared-memory files beside the database.
    const QString folder = QFileInfo(path).absolutePath();
    if (::access(QFile::encodeName(folder).constData(), W_OK) != 0)
        return StoreError(ErrorCode::AccessDenied);

    // A file this process already works on was checked when it was first opened; reading it
    // again through a descriptor of its own would cost the process its locks on it.
    if (Connection::isOpenInProcess(path))
        return {};
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return StoreError(ErrorCode::AccessDenied);
    // A file shorter than 16 bytes, an empty one say, reads fewer bytes and fails this comparison
    // too.
    if (file.read(SqliteHeader.size()) != SqliteHeader)
        return StoreError(ErrorCode::InvalidDataFile);
    return {};
}

StoreError checkOwner(Connection &c, const QString &ownerPassword)
{
    // An empty password skips the check, even on a file that has an owner.
    if (ownerPassword.isEmpty())
        return {};
    bool owned = false;
    if (StoreError e = exists(c, "table", QStringLiteral("Owner"), &owned); !e.ok() || !owned)
        return e.ok() ? StoreError(ErrorCode::InvalidPassword) : e;
    StoreError e;
    const QVariant digest = c.scalar(QStringLiteral("SELECT \"Digest\" FROM \"Owner\""), &e);
    if (!e.ok())
        return e;
    return digest.toString() == ownerDigest(ownerPassword) ? StoreError()
                                                           : StoreError(ErrorCode::InvalidPassword);
}

namespace {

// Tables up to this many rows have their keys counted when opened.
constexpr qint64 CountedAtOpenRows = 50000;

// An index that lost entries (a damaged file) answers reads wrongly without an error: each key
// must hold as many entries as the table has rows its condition takes.
StoreError checkKeyContents(Connection &c, const TableDef &def)
{
    // One pass over the table counts the rows each key takes in.
    QStringList counts{QStringLiteral("count(*)")};
    // Column 0 is count(*); a sum is added only for keys with a blanks condition. With keys A
    // (none), B and C (both BlanksOut), A compares column 0, B column 1 and C column 2, as the
    // column++ below advances only for keys with a condition.
    for (int key = 0; key < int(def.keys.size()); ++key) {
        const QString condition = sql::blanksCondition(def, key);
        if (!condition.isEmpty())
            counts << QStringLiteral("sum(CASE WHEN %1 THEN 1 ELSE 0 END)").arg(condition);
    }
    const QString table = sql::quoted(def.internalName);
    // NOT INDEXED makes the engine count by scanning the table itself, not through one of the
    // indexes being checked.
    Statement rows(c,
                   QStringLiteral("SELECT %1 FROM %2 NOT INDEXED").arg(counts.join(u", "), table));
    StoreError e = rows.exec();
    if (!e.ok() || !rows.next())
        return e;
    int column = 1;
    for (int key = 0; key < int(def.keys.size()); ++key) {
        const QString condition = sql::blanksCondition(def, key);
        const qint64 expected = rows.value(condition.isEmpty() ? 0 : column++).toLongLong();
        // INDEXED BY makes the count read through this key's index; the partial index's own WHERE
        // is repeated because the engine refuses INDEXED BY with a partial index unless the
        // query's condition implies it.
        const QVariant indexed = c.scalar(
            QStringLiteral("SELECT count(*) FROM %1 INDEXED BY %2%3")
                .arg(table, sql::quoted(sql::indexName(def, key)),
                     condition.isEmpty() ? QString() : QStringLiteral(" WHERE ") + condition),
            &e);
        if (!e.ok())
            return e;
        if (indexed.toLongLong() != expected) {
            qCWarning(lcStore) << "key" << sql::indexName(def, key) << "holds"
                               << indexed.toLongLong() << "of" << expected << "records";
            return StoreError(ErrorCode::KeyMustBeRebuilt);
        }
    }
    return {};
}

} // namespace

// Checks in order: the table exists, its stored version matches (only when version is above 0),
// its columns match in count, order, exact name and case-insensitive type, and each key's stored
// SQL equals createIndex's text exactly. Any difference in that text, formatting included, asks
// for a rebuild.
StoreError inspectTable(Connection &c, const TableDef &def, int version)
{
    const QString table = QString::fromLatin1(def.internalName);
    bool found = false;
    if (StoreError e = exists(c, "table", table, &found); !e.ok() || !found)
        return e.ok() ? StoreError(ErrorCode::FileNotFound) : e;
    StoreError e;
    if (version > 0 && storedVersion(c, def, &e) != version)
        return e.ok() ? StoreError(ErrorCode::InvalidRecordDeclaration) : e;
    const std::vector<Column> stored = storedColumns(c, table, &e);
    if (!e.ok())
        return e;
    const std::vector<Column> declared = declaredColumns(def);
    const bool sameLayout =
        std::equal(stored.begin(), stored.end(), declared.begin(), declared.end(),
                   [](const Column &a, const Column &b) {
                       return a.name == b.name && a.type.compare(b.type, Qt::CaseInsensitive) == 0;
                   });
    if (!sameLayout)
        return StoreError(ErrorCode::InvalidRecordDeclaration);
    for (int key = 0; key < int(def.keys.size()); ++key) {
        QString ddl;
        if (e = exists(c, "index", sql::indexName(def, key), &found, &ddl); !e.ok())
            return e;
        if (!found || ddl != sql::createIndex(def, key))
            return StoreError(ErrorCode::KeyMustBeRebuilt);
    }
    // Counting a large table's keys would hold up every start and every window that opens it:
    // there the check after start (KeyCheck), which reads every key in full, finds a damaged
    // one instead.
    const QVariant last = c.scalar(
        QStringLiteral("SELECT max(rowid) FROM %1").arg(sql::quoted(def.internalName)), &e);
    if (!e.ok())
        return e;
    if (last.toLongLong() > CountedAtOpenRows)
        return {};
    const StoreError counted = checkKeyContents(c, def);
    // The count read the whole table into the connection's cache, where it would stay for as
    // long as the program runs; what is read next is a few rows by key.
    c.releaseCache();
    return counted;
}

StoreError verifyKeys(Connection &c, const TableDef &def)
{
    // The check returns the single line "ok" for a sound table, otherwise one line per problem;
    // the first five are logged.
    Statement check(
        c, QStringLiteral("PRAGMA integrity_check(%1)").arg(sql::quoted(def.internalName)));
    if (StoreError e = check.exec(); !e.ok())
        return e;
    QStringList problems;
    while (check.next()) {
        const QString line = check.value(0).toString();
        if (line != QLatin1String("ok"))
            problems << line;
    }
    if (problems.isEmpty())
        return {};
    qCWarning(lcStore) << def.label << "keys do not match the table:" << problems.mid(0, 5);
    return StoreError(ErrorCode::KeyMustBeRebuilt);
}

StoreError createTable(Connection &c, const TableDef &def, int version)
{
    // The existence check runs inside the transaction; when the table is there, nothing is
    // changed, its Layout row included.
    return inTransaction(c, [&]() -> StoreError {
        // Another process may have created it since we looked.
        bool found = false;
        if (StoreError e = exists(c, "table", QString::fromLatin1(def.internalName), &found);
            !e.ok() || found)
            return e;
        if (StoreError e = c.exec(sql::createTable(def, QString::fromLatin1(def.internalName)));
            !e.ok())
            return e;
        if (StoreError e = createKeys(c, def); !e.ok())
            return e;
        return setVersion(c, def, version);
    });
}

StoreError rebuildKeys(Connection &c, const TableDef &def)
{
    return inTransaction(c, [&]() -> StoreError {
        // Only indexes named after the declared keys are dropped, IF EXISTS letting a missing one
        // pass; all are then made afresh.
        for (int key = 0; key < int(def.keys.size()); ++key) {
            if (StoreError e = c.exec(QStringLiteral("DROP INDEX IF EXISTS %1")
                                          .arg(sql::quoted(sql::indexName(def, key))));
                !e.ok())
                return e;
        }
        return createKeys(c, def);
    });
}

StoreError convertTable(Connection &c, const TableDef &def, int version)
{
    const QString table = QString::fromLatin1(def.internalName);
    // The new layout is built in this staging table, then takes the table's name.
    const QString staging = table + QStringLiteral("__converting");
    return inTransaction(c, [&]() -> StoreError {
        StoreError e;
        // convertRows is given the stored version, 0 when the table has no Layout row.
        const int stored = version > 0 ? storedVersion(c, def, &e) : 0;
        // Tested before the error: when the read failed, stored is 0 and cannot exceed version.
        if (stored > version)
            return StoreError(ErrorCode::InvalidRecordDeclaration);
        if (!e.ok())
            return e;
        if (e = c.exec(sql::createTable(def, staging)); !e.ok())
            return e;
        // A table without a version is not copied: it comes back empty.
        if (version > 0 && (e = copyByName(c, def, table, staging), !e.ok()))
            return e;
        if (version > 0 && (e = convertRows(c, def, staging, stored), !e.ok()))
            return e;
        // Dropping the old table also drops its indexes, so the keys are made only after the
        // rename, under the table's own name, which is the name the index SQL uses.
        if (e = c.exec(QStringLiteral("DROP TABLE %1").arg(sql::quoted(table))); !e.ok())
            return e;
        if (e = c.exec(QStringLiteral("ALTER TABLE %1 RENAME TO %2")
                           .arg(sql::quoted(staging), sql::quoted(table)));
            !e.ok())
            return e;
        if (e = createKeys(c, def); !e.ok())
            return e;
        return setVersion(c, def, version);
    });
}

} // namespace store::schema
