#include "platform/x11/OpenDisplay.h"

#include <QThread>

#include <X11/Xlib.h>

namespace platform::x11 {

namespace {

constexpr int Attempts = 3;
constexpr unsigned long RetryMs = 100;

} // namespace

Display *openDisplay(const QString &name)
{
    const QByteArray encoded = name.toLocal8Bit();
    if (name.isEmpty() && qEnvironmentVariableIsEmpty("DISPLAY"))
        return nullptr;
    for (int attempt = 1;; ++attempt) {
        if (Display *d = XOpenDisplay(name.isEmpty() ? nullptr : encoded.constData()))
            return d;
        if (attempt == Attempts)
            return nullptr;
        QThread::msleep(RetryMs);
    }
}

} // namespace platform::x11
