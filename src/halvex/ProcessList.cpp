#include "ProcessList.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

#include <algorithm>
#include <sys/stat.h>
#include <unistd.h>

namespace halvex {

namespace {

// The flag /proc/<pid>/stat sets on the kernel's own threads.
constexpr qulonglong KernelThreadFlag = 0x00200000;

QByteArray readAll(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

bool isKernelThread(const QString &folder)
{
    // The fields after the name, which is in parentheses and may hold anything: state, parent,
    // group, session, terminal, terminal group, flags.
    const QByteArray stat = readAll(folder + QStringLiteral("/stat"));
    const qsizetype nameEnd = stat.lastIndexOf(')');
    if (nameEnd < 0)
        return false;
    const QList<QByteArray> fields = stat.mid(nameEnd + 1).simplified().split(' ');
    return fields.size() > 6 && (fields.at(6).toULongLong() & KernelThreadFlag);
}

// The executable's path; a replaced or deleted one is known by the path it had.
QString executableOf(const QString &folder)
{
    QString path = QFileInfo(folder + QStringLiteral("/exe")).symLinkTarget();
    const QString deleted = QStringLiteral(" (deleted)");
    if (path.endsWith(deleted))
        path.chop(deleted.size());
    return path;
}

// The program path the command line starts with, made absolute against the process's folder;
// for a bare name (found on PATH by a shell), the program of that name on our PATH when it is
// the same file. Blank when it says nothing more than the executable's own path.
QString startedAs(const QString &folder, const QString &executable)
{
    const QString first =
        QString::fromLocal8Bit(readAll(folder + QStringLiteral("/cmdline")).split('\0').value(0));
    if (first.isEmpty())
        return QString();
    if (!first.contains(u'/')) {
        const QString found = QStandardPaths::findExecutable(first);
        return !found.isEmpty() && QFileInfo(found).canonicalFilePath() == executable ? found
                                                                                      : QString();
    }
    if (first.startsWith(u'/'))
        return QDir::cleanPath(first);
    const QString cwd = QFileInfo(folder + QStringLiteral("/cwd")).symLinkTarget();
    return cwd.isEmpty() ? QString() : QDir::cleanPath(cwd + u'/' + first);
}

bool isSeparator(QChar c)
{
    return c == u'/' || c == u'\\';
}

QString fileNameOf(const QString &path)
{
    const auto separator = std::find_if(path.rbegin(), path.rend(), isSeparator);
    return path.mid(path.size() - (separator - path.rbegin()));
}

} // namespace

std::vector<ProcessEntry> runningProcesses()
{
    const pid_t own = getpid();
    const pid_t parent = getppid();
    const uid_t user = getuid();
    std::vector<ProcessEntry> list;
    const QDir proc(QStringLiteral("/proc"));
    for (const QString &entry : proc.entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        bool number = false;
        const pid_t pid = pid_t(entry.toInt(&number));
        const QString folder = proc.filePath(entry);
        if (!number || pid <= 1 || pid == own || pid == parent || isKernelThread(folder))
            continue;
        // Another user's process is not ours to end: a namesake of theirs is passed over, so
        // that the user's own is found.
        struct stat owner {};
        if (::stat(QFile::encodeName(folder).constData(), &owner) != 0 || owner.st_uid != user)
            continue;
        // The executable link of another user's process cannot be read; its short name can.
        const QString executable = executableOf(folder);
        const QString image =
            !executable.isEmpty()
                ? executable
                : QString::fromLocal8Bit(readAll(folder + QStringLiteral("/comm"))).trimmed();
        if (image.isEmpty())
            continue;
        ProcessEntry process{pid, image.toUpper(), {}};
        if (const QString started = startedAs(folder, executable).toUpper();
            !started.isEmpty() && started != process.image)
            process.otherPaths << started;
        list.push_back(std::move(process));
    }
    std::stable_sort(list.begin(), list.end(), [](const ProcessEntry &a, const ProcessEntry &b) {
        return a.image < b.image;
    });
    return list;
}

pid_t findProcess(const std::vector<ProcessEntry> &processes, const QString &name)
{
    QString wanted = name.toUpper();
    while (wanted.endsWith(u' '))
        wanted.chop(1);
    if (wanted.isEmpty())
        return 0;
    const auto pathsOf = [](const ProcessEntry &p) { return QStringList{p.image} + p.otherPaths; };
    for (const ProcessEntry &p : processes) {
        if (pathsOf(p).contains(wanted))
            return p.pid;
    }
    const bool bare = !std::any_of(wanted.begin(), wanted.end(), isSeparator);
    for (const ProcessEntry &p : processes) {
        for (const QString &path : pathsOf(p)) {
            // A bare name is a program file's name; a name with folders a tail of the path
            // that begins after a separator, never a part inside a longer name.
            const qsizetype at = path.size() - wanted.size();
            if (bare ? fileNameOf(path) == wanted
                     : at > 0 && path.endsWith(wanted) && isSeparator(path.at(at - 1)))
                return p.pid;
        }
    }
    return 0;
}

} // namespace halvex
