/*
 * Appends fixed-width lines of date, time, label and data to a log file in the store's folder,
 * while the logEvents setting is on. The file is opened on the first add and closed again after
 * WritesPerOpen writes, so the next add reopens it. AddLog passes to the one installed EventLog
 * and does nothing when none is installed. The destructor uninstalls the log only if it is the
 * installed one.
 */
#include "store/EventLog.h"

#include "store/Clock.h"
#include "store/Dates.h"
#include "store/FileNames.h"
#include "store/Log.h"
#include "store/MessagePresenter.h"
#include "store/Pictures.h"
#include "store/Settings.h"
#include "store/Store.h"
#include "store/Text.h"

#include <QFileInfo>

#include <cerrno>
#include <fcntl.h>
#include <unistd.h>

namespace store {

namespace {

constexpr int DateWidth = 10;
constexpr int TimeWidth = 10;
constexpr int LabelWidth = 30;
constexpr int DataWidth = 50;

EventLog *installed = nullptr;

// A field never breaks its line: control characters become blanks.
QString field(QString text, int width)
{
    for (QChar &c : text) {
        if (c.category() == QChar::Other_Control)
            c = u' ';
    }
    // The text is cut to the width and then padded with blanks, so every field is exactly `width`
    // characters wide and every line is 100.
    const QString cut = cutToChars(text, width);
    return cut + QString(width - charCount(cut), u' ');
}

} // namespace

EventLog::EventLog(Store &store, const Clock &clock) : m_store(store), m_clock(clock) {}

EventLog::~EventLog()
{
    if (installed == this)
        installed = nullptr;
}

QString EventLog::line(const QString &date, const QString &time, const QString &label,
                       const QString &data)
{
    return field(date, DateWidth) + field(time, TimeWidth) + field(label, LabelWidth) +
           field(data, DataWidth);
}

bool EventLog::open()
{
    const QString path = resolveFileName(m_store.folder(), QLatin1String(FileName));
    // This is checked before the open, which creates the file; the result only chooses which
    // message a failure shows.
    const bool existed = QFileInfo::exists(path);
    // O_APPEND puts each write at the current end of the file. Mode 0600 applies only when the
    // file is created here.
    const int fd = ::open(QFile::encodeName(path).constData(),
                          O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0600);
    if (fd >= 0 &&
        m_file.open(fd, QIODevice::WriteOnly | QIODevice::Append, QFileDevice::AutoCloseHandle))
        return true;
    // errno is saved first, because close() may overwrite it.
    const int err = errno;
    // When QFile did not take the descriptor, it is closed here so that it does not leak.
    if (fd >= 0)
        ::close(fd);
    MessageArgs args;
    args.error = StoreError::engine(QString::fromLocal8Bit(strerror(err)), err);
    args.file = QLatin1String(FileName);
    m_store.messages().show(existed ? 30 : 4, args);
    return false;
}

void EventLog::add(const QString &label, const QString &data)
{
    if (!settings().logEvents)
        return;
    // A count of 0 means the file is closed, so it is opened first; if that fails, the event is
    // dropped after the message.
    if (m_writes == 0 && !open())
        return;
    ++m_writes;
    const QDateTime now = m_clock.now();
    const qint64 today = dates::dayNumber(now.date());
    QString date = FormatDate(today);
    // Cut to the field, a long picture would lose its year or part of it.
    if (date.size() > DateWidth)
        date = pictures::formatDate(today, QStringLiteral("d1"));
    const QString text = line(date, pictures::shortTime(dates::timeValue(now.time())), label, data);
    // A failed write is only warned about; the count still advances.
    if (m_file.write(text.toUtf8() + "\r\n") < 0 || !m_file.flush())
        qCWarning(lcStore) << "cannot append to the event log:" << m_file.errorString();
    if (m_writes >= WritesPerOpen) {
        m_file.close();
        m_writes = 0;
    }
}

void installEventLog(EventLog *log)
{
    installed = log;
}

void AddLog(const QString &label, const QString &data)
{
    if (installed)
        installed->add(label, data);
}

} // namespace store
