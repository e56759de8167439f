#include "toolkit/Printing.h"

#include "toolkit/ProgressWindow.h"

#include <QFile>
#include <QFontDatabase>
#include <QFontMetricsF>
#include <QPainter>
#include <QPrintDialog>
#include <QPrinter>

namespace toolkit {

namespace {

constexpr int LinesPerTick = 200;
constexpr qreal PointSize = 9;
constexpr qreal SmallestPointSize = 6;

// The fixed-pitch font, made smaller (down to a limit) when the longest line would not fit
// the page's width.
QFont printFont(const TextLines &lines, QPainter &painter, qreal pageWidth)
{
    QFont font = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    font.setPointSizeF(PointSize);
    qsizetype longest = 0;
    for (qsizetype row = 0; row < lines.count(); ++row)
        longest = std::max(longest, lines.bytes(row).size());
    const qreal charWidth = QFontMetricsF(font, painter.device()).horizontalAdvance(u'M');
    if (longest > 0 && charWidth * qreal(longest) > pageWidth)
        font.setPointSizeF(
            std::max(SmallestPointSize, PointSize * pageWidth / (charWidth * qreal(longest))));
    return font;
}

} // namespace

bool choosePrinter(QPrinter &printer, QWidget *parent)
{
    QPrintDialog dialog(&printer, parent);
    dialog.setOption(QAbstractPrintDialog::PrintSelection, false);
    return dialog.exec() == QDialog::Accepted;
}

bool printLines(QPrinter &printer, const TextLines &lines, const QString &activity, QWidget *parent)
{
    QPainter painter;
    if (!painter.begin(&printer))
        return false;
    const QRectF page = printer.pageLayout().paintRectPixels(printer.resolution());
    painter.setFont(printFont(lines, painter, page.width()));
    const QFontMetricsF metrics(painter.font(), painter.device());
    const qreal lineHeight = metrics.lineSpacing();
    const auto rowsPerPage = std::max<qsizetype>(1, qsizetype(page.height() / lineHeight));
    // A line too long even for the smallest font goes on over the next printed rows rather
    // than being cut at the paper's edge.
    const auto charsPerRow =
        std::max<qsizetype>(1, qsizetype(page.width() / metrics.horizontalAdvance(u'M')));
    qsizetype row = 0;
    qsizetype printedRows = 0;
    const auto printRow = [&](const QString &text) {
        const qsizetype onPage = printedRows % rowsPerPage;
        if (onPage == 0 && printedRows > 0)
            printer.newPage();
        painter.drawText(QPointF(0, qreal(onPage) * lineHeight + metrics.ascent()), text);
        ++printedRows;
    };
    ProgressWindow window(
        lines.count(), LinesPerTick,
        [&](int units) {
            for (int i = 0; i < units && row < lines.count(); ++i, ++row) {
                const QString line = lines.line(row);
                qsizetype from = 0;
                do {
                    printRow(line.mid(from, charsPerRow));
                    from += charsPerRow;
                } while (from < line.size());
            }
            return qint64(row);
        },
        parent, QStringLiteral("Printing"));
    window.setActivity(activity);
    if (!window.run()) {
        printer.abort();
        painter.end();
        // A PDF cut short is no document: it is not left behind.
        if (!printer.outputFileName().isEmpty())
            QFile::remove(printer.outputFileName());
        return false;
    }
    return painter.end();
}

} // namespace toolkit
