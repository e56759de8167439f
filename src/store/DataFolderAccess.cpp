#include "store/DataFolderAccess.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <cstring>
#include <sys/stat.h>
#include <unistd.h>

namespace store {

namespace {

QString systemReason(int error)
{
    return QString::fromLocal8Bit(std::strerror(error));
}

} // namespace

QString useDataFolder(const QString &folder)
{
    const QByteArray name = QFile::encodeName(folder);
    struct stat st {};
    if (::stat(name.constData(), &st) != 0) {
        if (errno != ENOENT)
            return systemReason(errno);
        if (!QDir().mkpath(QFileInfo(folder).absolutePath()))
            return QStringLiteral("its parent folder cannot be created");
        if (::mkdir(name.constData(), 0700) != 0 && errno != EEXIST)
            return systemReason(errno);
        if (::stat(name.constData(), &st) != 0)
            return systemReason(errno);
    }
    if (!S_ISDIR(st.st_mode))
        return QStringLiteral("it is not a folder");
    // The write bits as well as access(): a folder made read-only stays so even for a user,
    // such as root, whom the system lets write anyway.
    if ((st.st_mode & 0222) == 0)
        return QStringLiteral("it is read-only");
    if (::access(name.constData(), W_OK | X_OK) != 0)
        return systemReason(errno);
    if (!QDir::setCurrent(folder))
        return QStringLiteral("it cannot be made the working folder");
    return QString();
}

} // namespace store
