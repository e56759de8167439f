#include "organiser/ClipboardKeeper.h"

#include "store/ClipboardEntries.h"
#include "store/Connection.h"
#include "store/KeyRead.h"
#include "store/Log.h"
#include "store/RecordIo.h"
#include "store/tables/Clipboard.h"

#include <optional>

namespace organiser {

namespace CLI = store::CLI;

ClipboardKeeper::ClipboardKeeper(const QString &databasePath) : m_path(databasePath) {}

ClipboardKeeper::~ClipboardKeeper() = default;

void ClipboardKeeper::keep(const CapturedText &captured)
{
    store::Record entry(CLI::table());
    store::clipboard::setText(entry, captured.text);
    const QString signature = entry.text(CLI::CLIPHASHKEY);
    if (signature == m_lastSeen) {
        emit handled(false);
        return;
    }
    // Opened on the thread that uses it, as a database connection must be.
    if (!m_connection) {
        store::StoreError e;
        m_connection = store::Connection::open(m_path, store::Connection::BusyTimeoutMs, &e);
        if (!m_connection) {
            qCWarning(lcStore) << "cannot keep clipboard texts:" << e.text();
            emit handled(false);
            return;
        }
    }
    entry.setNumber(CLI::CLIPDATE, captured.date);
    entry.setNumber(CLI::CLIPTIME, captured.time);
    entry.setText(CLI::USER, captured.user);
    // A text kept before is refused by its signature's key; that is how it should be.
    const bool stored = store::addRecord(*m_connection, &entry).ok();
    trim(captured, signature);
    m_lastSeen = signature;
    emit handled(stored);
}

// Removes the oldest entries the user has not kept until the table is within its limit,
// sparing the text on the clipboard now. Other users' entries are theirs to trim.
void ClipboardKeeper::trim(const CapturedText &captured, const QString &signature)
{
    store::Connection &c = *m_connection;
    qint64 count = 0;
    if (captured.limit <= 0 || !store::countRecords(c, CLI::table(), &count).ok() ||
        count <= captured.limit)
        return;
    // Only as many of the oldest as must go are read (and one more, for the text on the
    // clipboard, which stays): a full table would otherwise be read whole at every new text.
    std::optional<store::Record> last;
    while (count > captured.limit) {
        store::KeyRead read(CLI::table(), CLI::KEYCLIPDATE);
        read.whereNoCase(CLI::USER, captured.user)
            .where(CLI::CLIPKEEP, 0)
            .limit(int(count - captured.limit) + 1);
        if (last)
            read.after(*last);
        std::vector<store::Record> oldest;
        if (!read.read(c, &oldest).ok() || oldest.empty())
            return;
        for (const store::Record &entry : oldest) {
            if (count <= captured.limit)
                return;
            if (entry.text(CLI::CLIPHASHKEY) == signature)
                continue;
            if (store::deleteRecord(c, CLI::table(), entry.position()).ok())
                --count;
        }
        last = oldest.back();
    }
}

} // namespace organiser
