/*
 * Draws the clock icon at five sizes from 16 to 64 pixels into one QIcon, so each place can take
 * the closest size. Each pixmap holds a dial, a fixed hour hand and a minute hand turned frame ×
 * 90 degrees.
 */
#include "frame/TrayIcons.h"

#include <QPainter>
#include <QPixmap>
#include <QtMath>

namespace frame {

QIcon clockIcon(int frame, bool sendingKeys)
{
    QIcon icon;
    for (int size : {16, 22, 32, 48, 64}) {
        QPixmap pixmap(size, size);
        pixmap.fill(Qt::transparent);
        QPainter p(&pixmap);
        p.setRenderHint(QPainter::Antialiasing);
        // One pixel short of half the size, so the dial's outline is not clipped at the edge.
        const qreal r = size / 2.0 - 1;
        const QPointF centre(size / 2.0, size / 2.0);
        p.setPen(QPen(QColor(40, 60, 110), std::max(1.0, size / 16.0)));
        p.setBrush(QColor(250, 246, 230));
        p.drawEllipse(centre, r, r);
        p.setPen(QPen(QColor(40, 40, 40), std::max(1.0, size / 12.0), Qt::SolidLine, Qt::RoundCap));
        auto hand = [&](qreal degrees, qreal length) {
            // 90 degrees are taken off so that 0 points up; frame 1 gives 90 degrees, which points
            // to three o'clock.
            const qreal a = qDegreesToRadians(degrees - 90);
            p.drawLine(centre, centre + QPointF(qCos(a), qSin(a)) * r * length);
        };
        hand(300, 0.5); // the hour hand at ten
        // The red pen is set after the hour hand is drawn, so only the minute hand turns red.
        if (sendingKeys)
            p.setPen(
                QPen(QColor(200, 30, 30), std::max(1.0, size / 12.0), Qt::SolidLine, Qt::RoundCap));
        hand(frame * 90.0, 0.8); // the minute hand turns a quarter each frame
        p.end();
        icon.addPixmap(pixmap);
    }
    return icon;
}

} // namespace frame
