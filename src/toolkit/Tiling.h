#pragma once

#include <QList>
#include <QRect>
#include <QSize>

class QMdiArea;

namespace toolkit {

// Places for windows that need the given sizes, side by side over `area` in rows of equal
// height (a short last row shares its width among its own). Of every number of columns, the one
// whose tightest window has the most room relative to its need wins, so windows that fit are never
// squeezed behind scroll bars while a grid that fits them exists.
QList<QRect> tiledPlaces(const QSize &area, const QList<QSize> &needs);

// The area's open windows (not minimised) tiled as above, in the area's order.
void tileToFit(QMdiArea *area);

} // namespace toolkit
