/*
 * Derives what a kept clipboard entry stores beside its text: a SHA-1 signature, its leading
 * characters and a cut flag, each sized by the clipboard table's field limits. signAgain
 * recomputes these for every row of an older table in one pass and deletes each user's repeated
 * texts.
 */
#include "store/ClipboardEntries.h"

#include "store/Connection.h"
#include "store/Record.h"
#include "store/Sql.h"
#include "store/Statement.h"
#include "store/Text.h"
#include "store/tables/Clipboard.h"

#include <QCryptographicHash>

#include <set>
#include <utility>

namespace store::clipboard {

int mostChars()
{
    return CLI::table().fields.at(CLI::ClipContents).maxChars();
}

QString signature(const QString &text)
{
    return QString::fromLatin1(
        QCryptographicHash::hash(withoutTrailingBlanks(text).toUtf8(), QCryptographicHash::Sha1)
            .toHex());
}

namespace {

QString beginning(const QString &text)
{
    return cutToChars(text, CLI::table().fields.at(CLI::CLIPBEGIN).maxChars());
}

} // namespace

void setText(Record &entry, const QString &text)
{
    // The signature and beginning come from the kept text, not the given one, so a cut text is
    // recognised as what was stored; CLIPCUT is 1 only when cutting dropped characters.
    const QString kept = cutToChars(text, mostChars());
    entry.setText(CLI::ClipContents, kept);
    entry.setText(CLI::CLIPHASHKEY, signature(kept));
    entry.setText(CLI::CLIPBEGIN, beginning(kept));
    entry.setNumber(CLI::CLIPCUT, kept.size() < text.size() ? 1 : 0);
}

StoreError signAgain(Connection &c, const QString &table)
{
    const QString name = sql::quoted(table);
    // This order puts the entry to keep first in each group of repeats: kept entries first, then
    // the oldest by date and time, with rowid breaking ties.
    Statement entries(c, QStringLiteral("SELECT rowid, \"USER\", \"ClipContents\" FROM %1 "
                                        "ORDER BY \"CLIPKEEP\" DESC, \"CLIPDATE\", \"CLIPTIME\", "
                                        "rowid")
                             .arg(name));
    if (StoreError e = entries.exec(); !e.ok())
        return e;
    Statement sign(c, QStringLiteral("UPDATE %1 SET \"CLIPHASHKEY\" = ?, \"CLIPBEGIN\" = ?, "
                                     "\"CLIPCUT\" = 0 WHERE rowid = ?")
                          .arg(name));
    Statement drop(c, QStringLiteral("DELETE FROM %1 WHERE rowid = ?").arg(name));
    std::set<std::pair<QString, QString>> seen;
    while (entries.next()) {
        const QVariant row = entries.value(0);
        const QString text = entries.value(2).toString();
        const QString digest = signature(text);
        // A repeat has the same user, compared case-folded, and the same signature; emplace fails
        // for the second such row.
        const bool repeat =
            !seen.emplace(entries.value(1).toString().toCaseFolded(), digest).second;
        Statement &write = repeat ? drop : sign;
        if (!repeat) {
            write.bindValue(0, digest);
            write.bindValue(1, beginning(text));
        }
        // The delete binds only the rowid, at 0; the update takes it as its third value.
        write.bindValue(repeat ? 0 : 2, row);
        if (StoreError e = write.exec(); !e.ok())
            return e;
    }
    return {};
}

} // namespace store::clipboard
