#pragma once

#include "platform/DesktopSession.h"

#include <QString>
#include <QStringList>

namespace platform {
class WindowSystem;
}
namespace store {
class Record;
}

// "Test This Line": what a script line would do now, told without doing it.
namespace script_ui {

// Whether the line is one that can be tried without running it: a window search or keystrokes.
bool canTestLine(const store::Record &line);

// How the keystrokes will be sent: text typed, keys pressed by name, pauses, and the bracketed
// names that are no key (typed as written) or a "[" without its "]" (left out) flagged.
QStringList describeKeystrokes(const QString &keys, int burst);

// The open windows whose titles a Wait, Set Focus or If Window line's pattern matches now,
// front first; the keystrokes of a Send Keystrokes line as they will be sent. Where the desktop
// hides windows from scripts, which ones the line can reach, and why.
QString testLine(const store::Record &line, const QStringList &openTitles, int burst,
                 platform::WindowReach reach);

} // namespace script_ui
