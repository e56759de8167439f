#pragma once

#include <QByteArray>
#include <QString>

namespace store {

// Whether a data file may have been written since it was last asked, from the kernel's notices
// of writes to it and its journals. It watches the file's folder, not the file, so a journal
// made afresh is seen too and no descriptor of the database is opened (closing one would drop
// the process's locks on it). Asking costs one system call. Where no notices can be had (the
// folder is gone, the kernel's watches are used up, notices were lost) every answer is "maybe".
class WriteWatch final {
public:
    explicit WriteWatch(const QString &path);
    ~WriteWatch();
    WriteWatch(const WriteWatch &) = delete;
    WriteWatch &operator=(const WriteWatch &) = delete;

    // True when the file or one of its journals may have been written since the last call
    // (the first call always says so).
    bool takeWritten();

private:
    bool concerns(const char *name) const;
    void stop();

    int m_fd = -1;
    QByteArray m_name; // the file's own name; its journals' names begin with it and a dash
    bool m_asked = false;
};

} // namespace store
