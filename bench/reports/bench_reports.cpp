// The full schedule report in date order over 10,000 tasks (or the number given): laying the
// records out a tick's worth at a time until the first page is made and until the last, the
// memory the pages take, drawing the first and the last page as the preview does, and printing
// every page to a PDF file, whose page count pdfinfo reads back; then the memory left once the
// preview has closed, against before the report.
#include "BenchTasks.h"
#include "exchange/Reports.h"
#include "store/OpenTable.h"
#include "store/RecordContext.h"
#include "store/tables/Schedule.h"
#include "toolkit/FreedMemory.h"
#include "toolkit/ReportLayout.h"
#include "toolkit/ReportPreview.h"
#include "toolkit/ReportRun.h"

#include <QApplication>
#include <QFile>
#include <QImage>
#include <QPainter>
#include <QPrinter>
#include <QProcess>
#include <QRegularExpression>

#include <cstdio>

using namespace store;

namespace {

double ms(const QElapsedTimer &t)
{
    return double(t.nsecsElapsed()) / 1e6;
}

} // namespace

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const int tasks = argc > 1 ? std::atoi(argv[1]) : 10000;
    BenchData data(tasks);
    RecordContext ctx(data.store);
    if (!OpenTable(ctx, TableId::Schedule))
        return 1;
    const toolkit::ReportDecl &decl = exchange::reportDeclaration(exchange::Report::ScheduleByDate);
    const toolkit::ReportRequest request{decl, QString(), QString()};

    // A first small report, previewed and printed, as a program that has drawn and printed
    // before has its fonts, caches and print support loaded: "before" is what it holds.
    {
        toolkit::ReportLayout warmUp(decl, QStringLiteral("Schedule"), QSizeF(842, 595), 80000,
                                     QStringLiteral("d2"));
        toolkit::ReportReader reader(request, *ctx.connection(TableId::Schedule));
        std::vector<Record> rows;
        if (!reader.readNext(25, &rows).ok())
            return 1;
        for (const Record &row : rows)
            warmUp.add(row);
        warmUp.finish();
        toolkit::ReportPreview(warmUp.pages(), warmUp.pageSize()).showPage(0);
        QPrinter printer(QPrinter::HighResolution);
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(data.dir.filePath(QStringLiteral("first.pdf")));
        QPainter painter(&printer);
        warmUp.pages().front().paint(painter);
    }
    toolkit::giveFreedMemoryBack();
    const double before = residentMb();
    QElapsedTimer timer;
    timer.start();
    auto made = std::make_unique<toolkit::ReportLayout>(
        decl, QStringLiteral("Schedule"), QSizeF(842, 595), 80000, QStringLiteral("d2"));
    toolkit::ReportLayout &layout = *made;
    toolkit::ReportReader reader(request, *ctx.connection(TableId::Schedule));
    double firstPageMs = -1;
    std::vector<Record> rows;
    while (!reader.atEnd()) {
        if (!reader.readNext(25, &rows).ok())
            return 1;
        for (const Record &row : rows)
            layout.add(row);
        if (firstPageMs < 0 && !layout.pages().empty())
            firstPageMs = ms(timer);
    }
    layout.finish();
    const double allMs = ms(timer);
    std::printf("%d tasks: %zu pages; first page made after %.0f ms, the last after %.0f ms\n",
                tasks, layout.pages().size(), firstPageMs, allMs);
    const double withPages = residentMb() - before;
    std::printf("memory: resident +%.1f MB for all the pages, %.1f kB a page\n", withPages,
                withPages * 1024 / double(std::max<size_t>(layout.pages().size(), 1)));

    auto preview = std::make_unique<toolkit::ReportPreview>(layout.pages(), layout.pageSize());
    timer.start();
    preview->showPage(0);
    const double firstDrawMs = ms(timer);
    timer.start();
    preview->showPage(int(layout.pages().size()) - 1);
    std::printf("preview: first page drawn in %.1f ms, the last in %.1f ms\n", firstDrawMs,
                ms(timer));

    const QString pdf = data.dir.filePath(QStringLiteral("report.pdf"));
    auto printing = std::make_unique<QPrinter>(QPrinter::HighResolution);
    QPrinter &printer = *printing;
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(pdf);
    printer.setPageOrientation(QPageLayout::Landscape);
    printer.setFullPage(true);
    timer.start();
    QPainter painter(&printer);
    for (size_t i = 0; i < layout.pages().size(); ++i) {
        if (i > 0)
            printer.newPage();
        layout.pages()[i].paint(painter);
    }
    painter.end();
    QProcess info;
    info.start(QStringLiteral("pdfinfo"), {pdf});
    info.waitForFinished();
    const QRegularExpressionMatch pages = QRegularExpression(QStringLiteral("Pages:\\s+(\\d+)"))
                                              .match(QString::fromUtf8(info.readAll()));
    std::printf("printed to PDF in %.0f ms: %.1f MB, %s pages\n", ms(timer),
                double(QFile(pdf).size()) / 1e6, qPrintable(pages.captured(1)));

    // The preview closes and the report's pages go, as when the report ends.
    preview.reset();
    made.reset();
    printing.reset();
    toolkit::giveFreedMemoryBack();
    const double after = residentMb();
    std::printf("after the preview closed: resident %.1f MB against %.1f MB before (%+.1f%%)\n",
                after, before, (after - before) * 100 / before);
    return 0;
}
