/*
 * Tiles a frame's windows by trying every column count, from one up to the number of windows. Each
 * count gets a grid of equal-height rows, and the count whose tightest window has the most room
 * wins.
 */
#include "toolkit/Tiling.h"

#include <QMdiArea>
#include <QMdiSubWindow>

#include <algorithm>
#include <limits>

namespace toolkit {

namespace {

// rows = ceil(count / columns). For example, 5 windows in 2 columns give 3 rows, with 1 window in
// the last row spread over the whole width. Integer edges make neighbouring rectangles meet
// exactly and fill the area.
QList<QRect> grid(const QSize &area, qsizetype count, int columns)
{
    const int rows = int((count + columns - 1) / columns);
    QList<QRect> places;
    for (int row = 0; row < rows; ++row) {
        const int inRow = std::min(columns, int(count - qsizetype(row) * columns));
        const int top = area.height() * row / rows;
        const int bottom = area.height() * (row + 1) / rows;
        for (int column = 0; column < inRow; ++column) {
            const int left = area.width() * column / inRow;
            const int right = area.width() * (column + 1) / inRow;
            places << QRect(left, top, right - left, bottom - top);
        }
    }
    return places;
}

// How much room the tightest window has: below 1 it is cut.
double leastRoom(const QList<QRect> &places, const QList<QSize> &needs)
{
    double least = std::numeric_limits<double>::max();
    // A zero need counts as 1, so there is no division by zero.
    for (qsizetype i = 0; i < needs.size(); ++i) {
        const QSize need = needs.at(i).expandedTo(QSize(1, 1));
        least = std::min({least, double(places.at(i).width()) / need.width(),
                          double(places.at(i).height()) / need.height()});
    }
    return least;
}

} // namespace

QList<QRect> tiledPlaces(const QSize &area, const QList<QSize> &needs)
{
    QList<QRect> best;
    double bestRoom = -1;
    for (int columns = 1; columns <= needs.size(); ++columns) {
        QList<QRect> places = grid(area, needs.size(), columns);
        // Only a strictly greater room replaces the best, so ties keep the fewer columns; with no
        // needs the result is empty.
        if (const double room = leastRoom(places, needs); room > bestRoom) {
            bestRoom = room;
            best = std::move(places);
        }
    }
    return best;
}

void tileToFit(QMdiArea *area)
{
    QList<QMdiSubWindow *> windows;
    QList<QSize> needs;
    for (QMdiSubWindow *w : area->subWindowList()) {
        if (w->isHidden() || w->isMinimized())
            continue;
        // A maximised window is restored first, so its normal size hint counts and the geometry
        // set later takes effect.
        if (w->isMaximized())
            w->showNormal();
        windows << w;
        needs << w->sizeHint().expandedTo(w->minimumSizeHint());
    }
    const QList<QRect> places = tiledPlaces(area->viewport()->size(), needs);
    for (qsizetype i = 0; i < windows.size(); ++i)
        windows.at(i)->setGeometry(places.at(i));
}

} // namespace toolkit
