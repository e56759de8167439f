#pragma once

#include <QIcon>

namespace toolkit {

// One of the program's own pictures (resources/icons/<name>.svg), drawn at any size.
QIcon ownIcon(const char *name);

// The program's own icon for its windows, from pictures drawn at build time: read at the sizes a
// window manager asks for without loading the SVG engine, which an idle program in the tray
// does not need.
QIcon programIcon();

// The desktop theme's icon of this standard name where the theme has one, so the program looks
// at home on the user's desktop; the program's own picture otherwise (or when no standard name
// fits, themeName is nullptr).
QIcon themedIcon(const char *themeName, const char *ownName);

} // namespace toolkit
