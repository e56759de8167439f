#pragma once

#include <QByteArray>
#include <QFont>
#include <QRectF>
#include <QString>

#include <vector>

class QPainter;

namespace toolkit {

// What one page of a report draws, in points from the page's top left corner, drawn the same
// on screen, printer, PDF or SVG. Kept compact, as a long report holds every page at once:
// places in single precision and every text of the page in one UTF-8 buffer.
class ReportPage final {
public:
    enum class Style : quint8 { Body, Heading, Title, Footer };
    struct Text {
        float x, y, width, height;
        quint32 start;  // in the page's characters
        quint32 length; // bytes
        Style style;

        QRectF place() const { return QRectF(x, y, width, height); }
    };
    struct Box {
        float x, y, size;
        bool checked;

        QRectF place() const { return QRectF(x, y, size, size); }
    };

    void addText(const QRectF &place, QStringView text, Style style);
    void addBox(const QRectF &place, bool checked);
    void addRule(const QRectF &place);
    // Everything of `other`, moved down by `dy`.
    void addMoved(const ReportPage &other, qreal dy);
    // Gives back what the page reserved beyond its contents.
    void squeeze();

    const std::vector<Text> &texts() const { return m_texts; }
    QString text(const Text &t) const;
    const std::vector<Box> &boxes() const { return m_boxes; }
    const std::vector<QRectF> &rules() const { return m_rules; }

    // Draws on any device: points become the device's dots, the type its size in points.
    void paint(QPainter &painter) const;

private:
    QByteArray m_chars;
    std::vector<Text> m_texts;
    std::vector<Box> m_boxes;
    std::vector<QRectF> m_rules; // lines under headings: a rectangle of no height
};

QFont reportFont(ReportPage::Style style);

} // namespace toolkit
