/*
 * Turns the desktop's window reach into words for the user: a paragraph for forms and a two-line
 * note for the event log. Both give an empty result for All, so a caller can show them only when
 * they are not empty.
 */
#include "script/WindowReach.h"

namespace script {

QString windowReachNote(platform::WindowReach reach)
{
    switch (reach) {
    case platform::WindowReach::All:
        break;
    case platform::WindowReach::X11Only:
        return QStringLiteral(
            "On this Wayland desktop, scripts reach only the windows of X11 programs (those that "
            "run under XWayland). The compositor does not let one program find, focus or type "
            "into another program's Wayland windows, so a script never sees them.");
    case platform::WindowReach::None:
        return QStringLiteral(
            "On this desktop, scripts reach no windows. The Wayland compositor does not let one "
            "program find, focus or type into another program's windows, and there is no "
            "XWayland for X11 programs.");
    }
    return QString();
}

// The first line begins with the given action name. For an action named Wait on an X11-only
// desktop, it reads "Wait - finds X11 windows only:".
QStringList windowReachLog(const QString &action, platform::WindowReach reach)
{
    switch (reach) {
    case platform::WindowReach::All:
        break;
    case platform::WindowReach::X11Only:
        return {action + QStringLiteral(" - finds X11 windows only:"),
                QStringLiteral("the compositor hides its Wayland windows")};
    case platform::WindowReach::None:
        return {action + QStringLiteral(" - finds no windows here:"),
                QStringLiteral("the compositor hides them; there is no XWayland")};
    }
    return {};
}

} // namespace script
