#include "toolkit/ReportPage.h"

#include <QFont>
#include <QPainter>

namespace toolkit {

QFont reportFont(ReportPage::Style style)
{
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setHintingPreference(QFont::PreferNoHinting); // the same widths on screen and paper
    // No ligatures: "fi" stays two letters for whoever copies or searches the text of a PDF.
    font.setStyleStrategy(QFont::PreferNoShaping);
    switch (style) {
    case ReportPage::Style::Title:
        font.setPointSizeF(14);
        font.setBold(true);
        break;
    case ReportPage::Style::Heading:
        font.setPointSizeF(8);
        font.setBold(true);
        break;
    case ReportPage::Style::Footer:
        font.setPointSizeF(8);
        break;
    case ReportPage::Style::Body:
        font.setPointSizeF(9);
        break;
    }
    return font;
}

void ReportPage::paint(QPainter &painter) const
{
    const qreal dots = painter.device()->logicalDpiX() / 72.0;
    const auto onDevice = [dots](const QRectF &r) {
        return QRectF(r.x() * dots, r.y() * dots, r.width() * dots, r.height() * dots);
    };
    painter.save();
    painter.setPen(QPen(Qt::gray, 0.4 * dots));
    for (const QRectF &rule : rules)
        painter.drawLine(onDevice(rule).topLeft(), onDevice(rule).topRight());
    painter.setPen(QPen(Qt::black, 0.6 * dots));
    painter.setBrush(Qt::NoBrush);
    for (const Box &box : boxes) {
        const QRectF place = onDevice(box.place);
        painter.drawRect(place);
        if (box.checked) {
            const QRectF in = place.adjusted(1.5 * dots, 1.5 * dots, -1.5 * dots, -1.5 * dots);
            painter.drawLine(in.topLeft(), in.bottomRight());
            painter.drawLine(in.bottomLeft(), in.topRight());
        }
    }
    Style current = Style::Footer;
    painter.setFont(reportFont(current));
    for (const Text &t : texts) {
        if (t.style != current) {
            current = t.style;
            painter.setFont(reportFont(current));
        }
        painter.drawText(onDevice(t.place), Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine,
                         t.text);
    }
    painter.restore();
}

} // namespace toolkit
