/*
 * Records the titles of visible windows in the window lookup table, one title per call. A call
 * made when the queue is empty refills it from VisibleWindows and returns. Each later call takes
 * the first queued title and skips it if it is blank or already stored, compared without regard to
 * case. Otherwise it adds the title with the clock's date and time. When the table then holds more
 * than m_maxWindows records, it deletes the first record in KEYDATE order.
 */
#include "script/WindowMonitor.h"

#include "platform/WindowSystem.h"
#include "script/WindowFinder.h"
#include "store/Clock.h"
#include "store/Connection.h"
#include "store/Dates.h"
#include "store/KeyRead.h"
#include "store/RecordContext.h"
#include "store/RecordIo.h"
#include "store/Text.h"
#include "store/tables/WindowLookup.h"

namespace script {

namespace WL = store::WL;
using store::TableId;

namespace {

constexpr int PendingChars = 125;
constexpr int RecordedChars = 70;

} // namespace

void WindowMonitor::MonitorWindows(store::RecordContext &ctx, platform::WindowSystem &windows,
                                   const store::Clock &clock)
{
    if (m_pending.isEmpty()) {
        for (const platform::TopLevelWindow &w : VisibleWindows(windows))
            m_pending << store::cutToChars(w.title, PendingChars);
        return;
    }
    // Titles are cut to 125 characters when queued, then cut to 70 characters and stripped of
    // trailing blanks for the stored title.
    const QString title =
        store::withoutTrailingBlanks(store::cutToChars(m_pending.takeFirst(), RecordedChars));
    if (title.isEmpty())
        return;
    store::Connection &c = *ctx.connection(TableId::WindowLookup);
    store::Record seen(WL::table());
    if (store::KeyRead(WL::table(), WL::KeyTitle)
            .whereNoCase(WL::TITLE, title)
            .first(c, &seen)
            .ok())
        return;
    const QDateTime now = clock.now();
    store::Record added(WL::table());
    added.setText(WL::TITLE, title);
    added.setNumber(WL::DATE, store::dates::dayNumber(now.date()));
    added.setNumber(WL::TIME, store::dates::timeValue(now.time()));
    if (!store::addRecord(c, &added).ok())
        return;
    qint64 count = 0;
    // One delete per add keeps the count from growing. With a limit of 100, adding the 101st title
    // removes one record and leaves 100.
    if (!store::countRecords(c, WL::table(), &count).ok() || count <= m_maxWindows)
        return;
    store::Record oldest(WL::table());
    if (store::KeyRead(WL::table(), WL::KEYDATE).first(c, &oldest).ok())
        store::deleteRecord(c, WL::table(), oldest.position());
}

} // namespace script
