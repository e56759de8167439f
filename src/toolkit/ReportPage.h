#pragma once

#include <QFont>
#include <QRectF>
#include <QString>

#include <vector>

class QPainter;

namespace toolkit {

// What one page of a report draws, in points from the page's top left corner: small enough
// to keep every page of a long report, and drawn the same on screen, printer, PDF or SVG.
struct ReportPage {
    enum class Style { Body, Heading, Title, Footer };
    struct Text {
        QRectF place;
        QString text;
        Style style = Style::Body;
    };
    struct Box {
        QRectF place;
        bool checked;
    };
    std::vector<Text> texts;
    std::vector<Box> boxes;
    std::vector<QRectF> rules; // lines under headings: a rectangle of no height

    // Draws on any device: points become the device's dots, the type its size in points.
    void paint(QPainter &painter) const;
};

QFont reportFont(ReportPage::Style style);

} // namespace toolkit
