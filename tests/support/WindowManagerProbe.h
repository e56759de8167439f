#pragma once

#include <QString>

// Whether the window manager of the display takes in a new window (maps it and gives it a
// window state) within the time: started and working, not merely announced.
bool windowManagerTakesWindows(const QString &display, int ms);
