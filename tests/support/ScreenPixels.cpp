/*
 * Reads the pixels of an X display straight from its root window with Xlib, and measures images
 * taken that way. Each call opens its own connection, held in a unique_ptr that closes it on
 * return, so the calls share no state. screen copies the first screen into an RGB32 image. placeOf
 * maps a window's rectangle into root coordinates and cuts it to the screen. The share functions
 * count pixels over whole images: pixels that differ between two images, pure black pixels, and
 * pixels of the commonest colour.
 */
#include "ScreenPixels.h"

#include <QHash>
#include <QScopeGuard>

#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <algorithm>
#include <memory>

namespace screen_pixels {

namespace {

using DisplayPtr = std::unique_ptr<Display, int (*)(Display *)>;

// A failed XOpenDisplay yields a null pointer, which callers test; unique_ptr never calls
// XCloseDisplay on null.
DisplayPtr open(const QString &display)
{
    return DisplayPtr(XOpenDisplay(display.toLocal8Bit().constData()), XCloseDisplay);
}

// Installed only around placeOf's queries, so an X error such as BadWindow is ignored instead of
// ending the process through Xlib's default handler.
int ignoreError(Display *, XErrorEvent *)
{
    return 0;
}

struct ImageDeleter {
    void operator()(XImage *image) const { XDestroyImage(image); }
};

} // namespace

QImage screen(const QString &display)
{
    const DisplayPtr dpy = open(display);
    if (!dpy)
        return {};
    // Only screen 0 is read, and its full size is captured with a single XGetImage.
    const int width = DisplayWidth(dpy.get(), 0);
    const int height = DisplayHeight(dpy.get(), 0);
    const std::unique_ptr<XImage, ImageDeleter> image(
        XGetImage(dpy.get(), DefaultRootWindow(dpy.get()), 0, 0, unsigned(width), unsigned(height),
                  AllPlanes, ZPixmap));
    if (!image)
        return {};
    QImage shot(width, height, QImage::Format_RGB32);
    for (int row = 0; row < height; ++row) {
        auto *line = reinterpret_cast<QRgb *>(shot.scanLine(row));
        for (int column = 0; column < width; ++column)
            line[column] = QRgb(XGetPixel(image.get(), column, row)) | 0xff000000;
    }
    return shot;
}

QRect placeOf(const QString &display, qulonglong window)
{
    const DisplayPtr dpy = open(display);
    if (!dpy)
        return {};
    // A window gone meanwhile is an empty answer, not the end of the test program.
    const auto previous = XSetErrorHandler(ignoreError);
    // The guard puts back the previous handler on every return, including the early empty one.
    const auto restore = qScopeGuard([previous] { XSetErrorHandler(previous); });
    XWindowAttributes shape;
    int x = 0;
    int y = 0;
    Window child = 0;
    // XTranslateCoordinates gives the window's origin relative to the root, so a window inside a
    // manager's frame still maps to its place on screen. If either call fails, the result is an
    // empty rect.
    if (!XGetWindowAttributes(dpy.get(), Window(window), &shape) ||
        !XTranslateCoordinates(dpy.get(), Window(window), DefaultRootWindow(dpy.get()), 0, 0, &x,
                               &y, &child))
        return {};
    // For example, a 200x100 window at (900,700) on a 1024x768 screen comes back as 124x68.
    return QRect(x, y, shape.width, shape.height)
        .intersected(QRect(0, 0, DisplayWidth(dpy.get(), 0), DisplayHeight(dpy.get(), 0)));
}

double changedShare(const QImage &a, const QImage &b)
{
    // Images of different sizes, or null images, count as wholly changed.
    if (a.size() != b.size() || a.isNull())
        return 1;
    qint64 changed = 0;
    for (int row = 0; row < a.height(); ++row) {
        for (int column = 0; column < a.width(); ++column) {
            if (a.pixel(column, row) != b.pixel(column, row))
                ++changed;
        }
    }
    return double(changed) / (double(a.width()) * a.height());
}

double blackShare(const QImage &image)
{
    // -1 marks a null image and lies outside the 0 to 1 range.
    if (image.isNull())
        return -1;
    qint64 black = 0;
    for (int row = 0; row < image.height(); ++row) {
        for (int column = 0; column < image.width(); ++column) {
            // Alpha is masked off, so only red, green and blue must all be zero.
            if ((image.pixel(column, row) & 0xffffff) == 0)
                ++black;
        }
    }
    return double(black) / (double(image.width()) * image.height());
}

double plainShare(const QImage &image)
{
    if (image.isNull())
        return -1;
    QHash<QRgb, qint64> counts;
    qint64 most = 0;
    for (int row = 0; row < image.height(); ++row) {
        for (int column = 0; column < image.width(); ++column)
            most = std::max(most, ++counts[image.pixel(column, row)]);
    }
    return double(most) / (double(image.width()) * image.height());
}

} // namespace screen_pixels
