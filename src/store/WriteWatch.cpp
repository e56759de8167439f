#include "store/WriteWatch.h"

#include <QFileInfo>

#include <array>
#include <cerrno>
#include <cstring>
#include <sys/inotify.h>
#include <unistd.h>

namespace store {

namespace {

// A write, a truncation, a file made, removed or renamed into place in the folder.
constexpr uint32_t WriteEvents = IN_MODIFY | IN_CREATE | IN_DELETE | IN_MOVED_FROM | IN_MOVED_TO;
// The folder itself went away or was renamed: its notices no longer speak of the file's path.
constexpr uint32_t FolderEvents = IN_DELETE_SELF | IN_MOVE_SELF | IN_IGNORED | IN_UNMOUNT;

} // namespace

WriteWatch::WriteWatch(const QString &path) : m_name(QFileInfo(path).fileName().toLocal8Bit())
{
    m_fd = inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
    if (m_fd < 0)
        return;
    const QByteArray folder = QFileInfo(path).absolutePath().toLocal8Bit();
    if (inotify_add_watch(m_fd, folder.constData(), WriteEvents | FolderEvents) < 0)
        stop();
}

WriteWatch::~WriteWatch()
{
    stop();
}

void WriteWatch::stop()
{
    if (m_fd >= 0)
        ::close(m_fd);
    m_fd = -1;
}

bool WriteWatch::concerns(const char *name) const
{
    const std::size_t length = std::strlen(name);
    const auto size = static_cast<std::size_t>(m_name.size());
    return length >= size && std::memcmp(name, m_name.constData(), size) == 0 &&
           (length == size || name[size] == '-');
}

bool WriteWatch::takeWritten()
{
    bool written = !m_asked || m_fd < 0;
    m_asked = true;
    // Left unfilled: read fills what it returns, and clearing a page at every tick would cost
    // the idle program more than the rest of its tick.
    alignas(inotify_event) std::array<char, 4096> buffer;
    while (m_fd >= 0) {
        const ssize_t got = ::read(m_fd, buffer.data(), buffer.size());
        if (got < 0) {
            if (errno == EINTR)
                continue;
            if (errno != EAGAIN)
                stop();
            break;
        }
        for (ssize_t at = 0; at < got;) {
            const auto *event = reinterpret_cast<const inotify_event *>(buffer.data() + at);
            if (event->mask & (FolderEvents | IN_Q_OVERFLOW))
                stop();
            else if (event->len > 0 && concerns(event->name))
                written = true;
            at += static_cast<ssize_t>(sizeof(inotify_event) + event->len);
        }
    }
    return written || m_fd < 0;
}

} // namespace store
