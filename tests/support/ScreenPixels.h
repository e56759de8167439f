#pragma once

#include <QImage>
#include <QRect>
#include <QString>

// What the X server's screen holds, read from the root window: what the user sees, whatever a
// window itself would report. Tools that read each window on its own are not the screen (xwd's
// reading per colormap even shows overlapping windows of one program black).
namespace screen_pixels {

// The whole screen; a null image when the display cannot be read.
QImage screen(const QString &display);
// Where the window is on the screen, cut to the screen; empty when it cannot be read.
QRect placeOf(const QString &display, qulonglong window);
// The share (0 to 1) of pixels that differ between two images of one size; 1 when the sizes
// differ.
double changedShare(const QImage &a, const QImage &b);
// The share (0 to 1) of pure black pixels in the image.
double blackShare(const QImage &image);
// The share (0 to 1) of the image's commonest colour: near 1 for a window showing only its
// background.
double plainShare(const QImage &image);

} // namespace screen_pixels
