/*
 * Returns the path of a file in a folder, preferring an exact name, then any entry whose name
 * differs only in case (hidden and system files included), and otherwise the exact path even
 * though it does not exist.
 */
#include "store/FileNames.h"

#include <QDir>
#include <QFileInfo>

namespace store {

QString resolveFileName(const QString &folder, const QString &name)
{
    const QDir dir(folder);
    if (QFileInfo::exists(dir.filePath(name)))
        return dir.filePath(name);
    const QStringList entries = dir.entryList(QDir::Files | QDir::Hidden | QDir::System);
    for (const QString &entry : entries) {
        if (entry.compare(name, Qt::CaseInsensitive) == 0)
            return dir.filePath(entry);
    }
    return dir.filePath(name);
}

} // namespace store
