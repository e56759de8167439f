/*
 * Holds a page's drawing as plain data and draws it. The add functions append texts, boxes and
 * rules in points, and each text keeps a byte offset into one shared UTF-8 buffer. paint scales
 * those points to whatever device the painter draws on. reportFont gives the one font per style
 * used both here and by the layout when it measures, so the measured text and the drawn text
 * agree.
 */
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

void ReportPage::addText(const QRectF &place, QStringView text, Style style)
{
    // The text is stored as UTF-8 and found by byte offset and byte length, and text() needs both
    // to decode it.
    const QByteArray bytes = text.toUtf8();
    m_texts.push_back({float(place.x()), float(place.y()), float(place.width()),
                       float(place.height()), quint32(m_chars.size()), quint32(bytes.size()),
                       style});
    m_chars += bytes;
}

void ReportPage::addBox(const QRectF &place, bool checked)
{
    m_boxes.push_back({float(place.x()), float(place.y()), float(place.width()), checked});
}

void ReportPage::addRule(const QRectF &place)
{
    m_rules.push_back(place);
}

void ReportPage::addMoved(const ReportPage &other, qreal dy)
{
    // The texts of `other` point into its own buffer, so their offsets are raised by this page's
    // buffer size as the buffers are joined.
    const auto shift = quint32(m_chars.size());
    m_chars += other.m_chars;
    for (Text t : other.m_texts) {
        t.y += float(dy);
        t.start += shift;
        m_texts.push_back(t);
    }
    for (Box b : other.m_boxes) {
        b.y += float(dy);
        m_boxes.push_back(b);
    }
    for (const QRectF &rule : other.m_rules)
        m_rules.push_back(rule.translated(0, dy));
}

void ReportPage::squeeze()
{
    m_chars.squeeze();
    m_texts.shrink_to_fit();
    m_boxes.shrink_to_fit();
    m_rules.shrink_to_fit();
}

QString ReportPage::text(const Text &t) const
{
    return QString::fromUtf8(m_chars.constData() + t.start, qsizetype(t.length));
}

void ReportPage::paint(QPainter &painter) const
{
    // One point is logicalDpiX / 72 device dots, 2 on a 144-dpi image. Only places and pen widths
    // are scaled here, since a font's point size is already sized by the device.
    const qreal dots = painter.device()->logicalDpiX() / 72.0;
    const auto onDevice = [dots](const QRectF &r) {
        return QRectF(r.x() * dots, r.y() * dots, r.width() * dots, r.height() * dots);
    };
    painter.save();
    painter.setPen(QPen(Qt::gray, 0.4 * dots));
    for (const QRectF &rule : m_rules)
        painter.drawLine(onDevice(rule).topLeft(), onDevice(rule).topRight());
    painter.setPen(QPen(Qt::black, 0.6 * dots));
    painter.setBrush(Qt::NoBrush);
    for (const Box &box : m_boxes) {
        const QRectF place = onDevice(box.place());
        painter.drawRect(place);
        if (box.checked) {
            // The check mark is a cross inset 1.5 points from the box's sides.
            const QRectF in = place.adjusted(1.5 * dots, 1.5 * dots, -1.5 * dots, -1.5 * dots);
            painter.drawLine(in.topLeft(), in.bottomRight());
            painter.drawLine(in.bottomLeft(), in.topRight());
        }
    }
    // The font is changed only when a text's style differs from the one before it, so a run of
    // body texts sets it once.
    Style current = Style::Footer;
    painter.setFont(reportFont(current));
    for (const Text &t : m_texts) {
        if (t.style != current) {
            current = t.style;
            painter.setFont(reportFont(current));
        }
        painter.drawText(onDevice(t.place()), Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine,
                         text(t));
    }
    painter.restore();
}

} // namespace toolkit
