#include "platform/Sound.h"

#include <QGuiApplication>

#include <X11/Xlib.h>

namespace platform {

bool desktopBell()
{
    auto *x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    if (!x11 || !x11->display())
        return false;
    XBell(x11->display(), 0);
    XFlush(x11->display());
    return true;
}

} // namespace platform
