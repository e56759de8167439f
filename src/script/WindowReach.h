#pragma once

#include "platform/DesktopSession.h"

#include <QString>
#include <QStringList>

namespace script {

// Which windows a script can reach where the compositor hides some, said plainly: a paragraph
// for the script editor and Test This Line; blank where every window can be reached.
QString windowReachNote(platform::WindowReach reach);

// The same for the event log, in two lines that fit its field: the first names the action.
QStringList windowReachLog(const QString &action, platform::WindowReach reach);

} // namespace script
