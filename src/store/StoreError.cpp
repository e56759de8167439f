/*
 * Turns SQLite failures, as Qt reports them, into the program's ErrorCode values and renders any
 * error as text. fromSql extracts the native code and message, and fromSqlite maps busy and locked
 * codes to FileLocked, read-only to AccessDenied, not-a-database to InvalidDataFile and key
 * constraint codes to DuplicateKey. Any other failure becomes FileSystemError carrying the
 * engine's own text and number.
 */
#include "store/StoreError.h"

#include <QSqlError>

namespace store {

namespace {

// SQLite result codes, extended where Qt reports the extended one.
constexpr int SqliteBusy = 5;
constexpr int SqliteLocked = 6;
constexpr int SqliteReadOnly = 8;
constexpr int SqliteNotADatabase = 26;
// 261 and 517 are SQLite's extended busy codes, and 1555 and 2067 are its extended primary-key and
// unique constraint codes. Other constraint failures, such as NOT NULL, reach the default branch.
constexpr int SqliteBusyRecovery = 261;
constexpr int SqliteBusySnapshot = 517;
constexpr int SqliteConstraintPrimaryKey = 1555;
constexpr int SqliteConstraintUnique = 2067;

} // namespace

StoreError StoreError::engine(const QString &text, int number)
{
    StoreError e(ErrorCode::FileSystemError);
    e.m_engineText = text;
    e.m_engineNumber = number;
    return e;
}

StoreError StoreError::fromSql(const QSqlError &error)
{
    // A Qt error with no error type maps to the default StoreError, which is ok().
    if (error.type() == QSqlError::NoError)
        return {};
    bool numeric = false;
    // A native code that is not numeric becomes 0, which reaches the default branch as
    // engine(text, 0).
    const int native = error.nativeErrorCode().toInt(&numeric);
    QString text = error.databaseText();
    // Qt leaves databaseText empty for some failures; the combined text is used instead.
    if (text.isEmpty())
        text = error.text();
    return fromSqlite(numeric ? native : 0, text);
}

StoreError StoreError::fromSqlite(int native, const QString &text)
{
    switch (native) {
    case SqliteBusy:
    case SqliteLocked:
    case SqliteBusyRecovery:
    case SqliteBusySnapshot:
        return StoreError(ErrorCode::FileLocked);
    case SqliteReadOnly:
        return StoreError(ErrorCode::AccessDenied);
    case SqliteNotADatabase:
        return StoreError(ErrorCode::InvalidDataFile);
    case SqliteConstraintPrimaryKey:
    case SqliteConstraintUnique:
        return StoreError(ErrorCode::DuplicateKey);
    default:
        return engine(text, native);
    }
}

QString StoreError::text() const
{
    // engine("disk I/O error", 10) renders as "disk I/O error (10)", while DuplicateKey renders as
    // "Creates Duplicate Key (40)".
    if (m_code == ErrorCode::FileSystemError)
        return QStringLiteral("%1 (%2)").arg(m_engineText).arg(m_engineNumber);
    return QStringLiteral("%1 (%2)").arg(errorCodeText(m_code)).arg(static_cast<int>(m_code));
}

QString errorCodeText(ErrorCode code)
{
    switch (code) {
    case ErrorCode::None:
        return QStringLiteral("No Error");
    case ErrorCode::FileNotFound:
        return QStringLiteral("File Not Found");
    case ErrorCode::AccessDenied:
        return QStringLiteral("Access Denied");
    case ErrorCode::FileLocked:
        return QStringLiteral("File Is Already Locked");
    case ErrorCode::RecordNotAvailable:
        return QStringLiteral("Record Not Available");
    case ErrorCode::RecordNotFound:
        return QStringLiteral("Record Not Found");
    case ErrorCode::InvalidDataFile:
        return QStringLiteral("Invalid Data File");
    case ErrorCode::DuplicateKey:
        return QStringLiteral("Creates Duplicate Key");
    case ErrorCode::InvalidPassword:
        return QStringLiteral("Invalid Password");
    case ErrorCode::KeyMustBeRebuilt:
        return QStringLiteral("Key File Must Be Rebuilt");
    case ErrorCode::InvalidRecordDeclaration:
        return QStringLiteral("Invalid Record Declaration");
    case ErrorCode::FileAlreadyOpen:
        return QStringLiteral("File Already Open");
    case ErrorCode::RecordChanged:
        return QStringLiteral("Record Changed By Another Station");
    case ErrorCode::FileSystemError:
        return QStringLiteral("File System Error");
    }
    // An ErrorCode value outside the enum gives empty text.
    return QString();
}

} // namespace store
