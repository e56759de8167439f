#include "organiser/ClipboardCapture.h"

#include "organiser/ClipboardKeeper.h"
#include "store/Clock.h"
#include "store/Connection.h"
#include "store/Dates.h"
#include "store/RecordContext.h"
#include "store/Settings.h"

#include <QGuiApplication>

namespace organiser {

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
    : QObject(parent), m_clock(clock),
      m_keeper(new ClipboardKeeper(ctx.connection(store::TableId::Clipboard)->path()))
{
    m_thread.setObjectName(QStringLiteral("clipboard keeper"));
    m_keeper->moveToThread(&m_thread);
    connect(&m_thread, &QThread::finished, m_keeper, &QObject::deleteLater);
    connect(m_keeper, &ClipboardKeeper::handled, this, [this](bool stored) {
        --m_storing;
        if (stored)
            emit kept();
    });
    connect(QGuiApplication::clipboard(), &QClipboard::changed, this, &ClipboardCapture::changed);
    m_thread.start();
}

ClipboardCapture::~ClipboardCapture()
{
    // Behind the texts still to be stored, so that they are.
    QMetaObject::invokeMethod(
        m_keeper, [thread = &m_thread] { thread->quit(); }, Qt::QueuedConnection);
    m_thread.wait();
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
    CapturedText captured{QGuiApplication::clipboard()->text(QClipboard::Clipboard),
                          store::settings().currentUser, 0, 0,
                          store::settings().maxClipboardEntries};
    // An emptied clipboard does not count as seen: copying the last text again is no news.
    if (notWorthKeeping(captured.text))
        return;
    const QDateTime now = m_clock.now();
    captured.date = store::dates::dayNumber(now.date());
    captured.time = store::dates::timeValue(now.time());
    ++m_storing;
    QMetaObject::invokeMethod(
        m_keeper, [keeper = m_keeper, captured] { keeper->keep(captured); }, Qt::QueuedConnection);
}

} // namespace organiser
