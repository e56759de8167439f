/*
 * Tells whether a window manager on the display takes in new windows. It maps a 10x10 window and
 * polls every 20 ms until the window carries WM_STATE and is viewable, or the time runs out. The
 * probe window is destroyed and the connection closed before returning.
 */
#include "WindowManagerProbe.h"

#include <QElapsedTimer>
#include <QThread>

#include <X11/Xatom.h>
#include <X11/Xlib.h>

bool windowManagerTakesWindows(const QString &display, int ms)
{
    const QByteArray name = display.toLocal8Bit();
    Display *d = XOpenDisplay(name.constData());
    if (!d)
        return false;
    const Window probe = XCreateSimpleWindow(d, DefaultRootWindow(d), 0, 0, 10, 10, 0, 0, 0);
    XStoreName(d, probe, "window manager probe");
    XMapWindow(d, probe);
    // Sends the map request so the manager can see it before polling starts.
    XSync(d, False);
    // A managing window manager sets WM_STATE on the top-level windows it takes in.
    const Atom wmState = XInternAtom(d, "WM_STATE", False);
    bool managed = false;
    QElapsedTimer waited;
    waited.start();
    while (!managed && waited.elapsed() < ms) {
        XWindowAttributes attributes;
        Atom type = None;
        int format = 0;
        unsigned long items = 0;
        unsigned long after = 0;
        unsigned char *data = nullptr;
        XGetWindowProperty(d, probe, wmState, 0, 2, False, AnyPropertyType, &type, &format, &items,
                           &after, &data);
        if (data)
            XFree(data);
        // Both are required, because the property alone does not show that the window is on
        // screen.
        managed = type != None && XGetWindowAttributes(d, probe, &attributes) &&
                  attributes.map_state == IsViewable;
        if (!managed)
            QThread::msleep(20);
    }
    XDestroyWindow(d, probe);
    XSync(d, False);
    XCloseDisplay(d);
    return managed;
}
