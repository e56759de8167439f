#pragma once

#include <QString>
#include <QStringList>

#include <optional>

// Starting with the desktop session, the way every freedesktop desktop does it: an entry in
// the user's autostart folder ($XDG_CONFIG_HOME/autostart).
namespace platform {

// The entry that starts the program with the session.
QString sessionStartEntry();
bool startsWithSession();
// The command the entry starts, read back as the desktop reads it; none without an entry.
std::optional<QStringList> sessionStartCommand();
// Writes the entry, to start `program` with these arguments, or removes it; the reason when
// that fails, else an empty text.
QString setStartWithSession(bool start, const QString &program, const QStringList &arguments);

} // namespace platform
