/*
 * Prints through the printer chosen in Print Setup, with progress shown. printInProgress opens a
 * painter on the printer and passes it to a ProgressWindow, whose ticks call the job's step.
 * printLines is one such job: it breaks text lines into rows that fit the page and starts a new
 * page as each one fills.
 */
#include "toolkit/Printing.h"

#include "toolkit/PrintDialog.h"
#include "toolkit/ProgressWindow.h"

#include <QFile>
#include <QFontDatabase>
#include <QFontMetricsF>
#include <QPainter>
#include <QPrinter>

namespace toolkit {

namespace {

constexpr int LinesPerTick = 200;
constexpr qreal PointSize = 9;

// Where a row of at most `width` characters ends in `line` from `from`: after the last blank
// in its second half, else at the width.
qsizetype rowEnd(const QString &line, qsizetype from, qsizetype width)
{
    // Example: a 30-character line, from 0, width 20, gives end 20. A blank at 14 is at least 10,
    // so the row ends at 15 and keeps the blank; a blank at 5 is too early, so the row is cut at
    // 20.
    const qsizetype end = from + width;
    if (end >= line.size())
        return line.size();
    const qsizetype blank = line.lastIndexOf(u' ', end - 1);
    return blank >= from + width / 2 ? blank + 1 : end;
}

} // namespace

QPrinter &chosenPrinter()
{
    // A function-local static: it is built on first use, and every later caller gets the same
    // printer with the settings chosen earlier.
    static QPrinter printer(QPrinter::HighResolution);
    return printer;
}

bool printSetup(QWidget *parent)
{
    return runPrintDialog(chosenPrinter(), PrintDialogMode::Setup, parent);
}

bool choosePrinter(QPrinter &printer, QWidget *parent)
{
    return runPrintDialog(printer, PrintDialogMode::Print, parent);
}

bool printInProgress(QPrinter &printer, qint64 total, int unitsPerTick, const PrintStep &step,
                     const QString &activity, QWidget *parent)
{
    QPainter painter;
    if (!painter.begin(&printer))
        return false;
    ProgressWindow window(
        total, unitsPerTick, [&](int units) { return step(painter, units); }, parent,
        QStringLiteral("Printing"));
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

bool printLines(QPrinter &printer, const TextLines &lines, const QString &activity, QWidget *parent)
{
    QFont font = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    font.setPointSizeF(PointSize);
    qsizetype row = 0;
    qsizetype printedRows = 0;
    return printInProgress(
        printer, lines.count(), LinesPerTick,
        [&](QPainter &painter, int units) {
            painter.setFont(font);
            // The page and font metrics are computed again on every tick from the printer itself.
            // Both counts are held at least 1, so a tiny page still prints one character per row.
            const QRectF page = printer.pageLayout().paintRectPixels(printer.resolution());
            const QFontMetricsF metrics(font, painter.device());
            const qreal lineHeight = metrics.lineSpacing();
            const auto rowsPerPage = std::max<qsizetype>(1, qsizetype(page.height() / lineHeight));
            const auto charsPerRow =
                std::max<qsizetype>(1, qsizetype(page.width() / metrics.horizontalAdvance(u'M')));
            for (int i = 0; i < units && row < lines.count(); ++i, ++row) {
                const QString line = lines.line(row);
                qsizetype from = 0;
                do {
                    const qsizetype end = rowEnd(line, from, charsPerRow);
                    const qsizetype onPage = printedRows % rowsPerPage;
                    // A page break comes before the first row of every page after the first, and
                    // never before the very first row.
                    if (onPage == 0 && printedRows > 0)
                        printer.newPage();
                    painter.drawText(QPointF(0, qreal(onPage) * lineHeight + metrics.ascent()),
                                     line.mid(from, end - from));
                    ++printedRows;
                    from = end;
                } while (from < line.size());
            }
            // Progress counts source lines, not printed rows, to match the lines.count() total.
            return qint64(row);
        },
        activity, parent);
}

} // namespace toolkit
