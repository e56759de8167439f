#include "organiser/ClipboardCapture.h"

#include "store/ClipboardEntries.h"
#include "store/Clock.h"
#include "store/Dates.h"
#include "store/KeyRead.h"
#include "store/RecordContext.h"
#include "store/RecordIo.h"
#include "store/Settings.h"
#include "store/Text.h"
#include "store/tables/Clipboard.h"

#include <QGuiApplication>

#include <optional>

namespace organiser {

namespace CLI = store::CLI;
using store::TableId;

namespace {

// Blank, or starting with a control character such as a tab or a line break.
bool notWorthKeeping(const QString &text)
{
    for (const QChar c : text) {
        if (c != u' ')
            return c < u' ';
    }
    return true;
}

} // namespace

ClipboardCapture::ClipboardCapture(store::RecordContext &ctx, const store::Clock &clock,
                                   QObject *parent)
    : QObject(parent), m_ctx(ctx), m_clock(clock)
{
    connect(QGuiApplication::clipboard(), &QClipboard::changed, this, &ClipboardCapture::changed);
}

void ClipboardCapture::ClipboardPoll()
{
    const bool monitoring = store::settings().monitorClipboard;
    if (monitoring && !m_monitoring) {
        m_monitoring = true;
        capture();
    }
    m_monitoring = monitoring;
}

void ClipboardCapture::changed(QClipboard::Mode mode)
{
    // The selection that follows the mouse is not what the user copied.
    if (mode != QClipboard::Clipboard || !store::settings().monitorClipboard)
        return;
    m_monitoring = true;
    capture();
}

void ClipboardCapture::capture()
{
    const QString text = QGuiApplication::clipboard()->text(QClipboard::Clipboard);
    // An emptied clipboard does not count as seen: copying the last text again is no news.
    if (notWorthKeeping(text))
        return;
    store::Record entry(CLI::table());
    store::clipboard::setText(entry, text);
    const QString signature = entry.text(CLI::CLIPHASHKEY);
    if (signature == m_lastSeen)
        return;
    store::Connection *c = m_ctx.connection(TableId::Clipboard);
    if (!c)
        return;
    const QDateTime now = m_clock.now();
    entry.setNumber(CLI::CLIPDATE, store::dates::dayNumber(now.date()));
    entry.setNumber(CLI::CLIPTIME, store::dates::timeValue(now.time()));
    entry.setText(CLI::USER, store::settings().currentUser);
    // A text kept before is refused by its signature's key; that is how it should be.
    const bool stored = store::addRecord(*c, &entry).ok();
    trim(signature);
    m_lastSeen = signature;
    if (stored)
        emit kept();
}

// Removes the oldest entries the user has not kept until the table is within its limit,
// sparing the text on the clipboard now. Other users' entries are theirs to trim.
void ClipboardCapture::trim(const QString &signatureOnClipboard) const
{
    const int limit = store::settings().maxClipboardEntries;
    store::Connection &c = *m_ctx.connection(TableId::Clipboard);
    qint64 count = 0;
    if (limit <= 0 || !store::countRecords(c, CLI::table(), &count).ok() || count <= limit)
        return;
    const QString user = store::settings().currentUser;
    // Only as many of the oldest as must go are read (and one more, for the text on the
    // clipboard, which stays): a full table would otherwise be read whole at every new text.
    std::optional<store::Record> last;
    while (count > limit) {
        store::KeyRead read(CLI::table(), CLI::KEYCLIPDATE);
        read.whereNoCase(CLI::USER, user).where(CLI::CLIPKEEP, 0).limit(int(count - limit) + 1);
        if (last)
            read.after(*last);
        std::vector<store::Record> oldest;
        if (!read.read(c, &oldest).ok() || oldest.empty())
            return;
        for (const store::Record &entry : oldest) {
            if (count <= limit)
                return;
            if (entry.text(CLI::CLIPHASHKEY) == signatureOnClipboard)
                continue;
            if (store::deleteRecord(c, CLI::table(), entry.position()).ok())
                --count;
        }
        last = oldest.back();
    }
}

} // namespace organiser
