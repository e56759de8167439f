#pragma once

#include <QString>
#include <QStringList>

#include <optional>

namespace platform {

// How a desktop entry (an application's .desktop file) says to start its application, as a
// desktop's launcher reads it: the Exec line's words with its field codes filled in, the Path
// to start in and whether it runs in a terminal.
struct DesktopLaunch {
    QStringList command; // the program and its arguments
    QString folder;      // blank: the caller's
    bool terminal = false;
};

// The launch the entry describes, given the files or addresses to open (for %f, %F, %u, %U);
// nothing when the file is no desktop entry of an application (no [Desktop Entry] group, not
// of Type=Application, or no Exec line).
std::optional<DesktopLaunch> readDesktopEntry(const QString &path, const QStringList &files);

} // namespace platform
