// The text viewer over an event log of about 100 MB (a million lines): reading it as the
// viewer does (a tick at a time, and through the window with its progress window), the memory
// the lines take against the file's size, and one search over every line that finds nothing.
// Argument: the number of lines (1000000 when none).
#include "BenchTasks.h"
#include "toolkit/TextFileReader.h"
#include "toolkit/TextLinesModel.h"
#include "toolkit/TextSearch.h"
#include "toolkit/TextViewer.h"

#include <QApplication>
#include <QFile>
#include <QTemporaryDir>

#include <cstdio>

using namespace toolkit;

namespace {

// Lines as the event log writes them, one in fifty with a name that is not plain ASCII.
QString writeLog(const QString &path, int lines)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return {};
    QByteArray block;
    for (int i = 0; i < lines; ++i) {
        block += QStringLiteral("12/%1/26  %2:%3:%4  Run Program                   %5 number %6 "
                                "does its nightly work\r\n")
                     .arg(i % 28 + 1, 2, 10, QLatin1Char('0'))
                     .arg(i % 24, 2, 10, QLatin1Char('0'))
                     .arg(i % 60, 2, 10, QLatin1Char('0'))
                     .arg(i * 7 % 60, 2, 10, QLatin1Char('0'))
                     .arg(i % 50 == 0 ? QStringLiteral("Sicherung für Jürgen")
                                      : QStringLiteral("Backup of the office"))
                     .arg(i)
                     .toUtf8();
        if (block.size() > (1 << 20)) {
            file.write(block);
            block.clear();
        }
    }
    file.write(block);
    return path;
}

} // namespace

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const int lineCount = argc > 1 ? std::atoi(argv[1]) : 1000000;
    BenchData data(0);
    const QString path = writeLog(data.dir.filePath(QStringLiteral("TL97Evnt.LOG")), lineCount);
    const double fileMb = double(QFile(path).size()) / 1e6;
    std::printf("log: %d lines, %.1f MB\n", lineCount, fileMb);

    TextLines lines;
    const double before = residentMb();
    QElapsedTimer timer;
    timer.start();
    TextFileReader reader(path, lines);
    if (!reader.open())
        return 1;
    while (!reader.atEnd())
        reader.readSome(TextViewer::BytesPerTick);
    std::printf("read a tick at a time: %.0f ms; lines take %.1f MB (resident +%.1f MB)\n",
                double(timer.nsecsElapsed()) / 1e6, double(lines.memoryUsed()) / 1e6,
                residentMb() - before);

    const struct {
        const char *what;
        TextQuery query;
    } searches[] = {
        {"any case", {QStringLiteral("not in the log"), false, false, true}},
        {"matching case", {QStringLiteral("not in the log"), false, true, true}},
        {"whole word", {QStringLiteral("Backu"), true, false, true}},
        {"not plain ASCII", {QStringLiteral("jürgens"), false, false, true}},
        {"up", {QStringLiteral("not in the log"), false, false, false}},
    };
    for (const auto &s : searches) {
        const qsizetype from = s.query.down ? -1 : lines.count();
        qsizetype found = 0;
        const double ms =
            medianMicros(5, [&](int) { found = findLine(lines, s.query, from); }) / 1000.0;
        std::printf("search over every line, %s: %.0f ms (found %lld)\n", s.what, ms,
                    static_cast<long long>(found));
    }
    lines.clear();

    // The slow way: every line beyond ASCII, so each is decoded and put in upper case.
    TextLines foreign;
    for (int i = 0; i < lineCount; ++i)
        foreign.append(QStringLiteral("12/12/26  10:00:00  Run Program   Sicherung für Jürgen "
                                      "number %1 does its nightly work")
                           .arg(i)
                           .toUtf8());
    for (const bool matchCase : {false, true}) {
        const TextQuery query{QStringLiteral("Größe"), false, matchCase, true};
        const double ms = medianMicros(3, [&](int) { findLine(foreign, query, -1); }) / 1000.0;
        std::printf("search over every line, every line beyond ASCII%s: %.0f ms\n",
                    matchCase ? ", matching case" : "", ms);
    }
    foreign.clear();

    TextViewer viewer({"BenchViewer", "View Log"}, path, data.store);
    viewer.show();
    timer.start();
    viewer.load();
    std::printf("through the window with its progress window: %.0f ms, %d rows\n",
                double(timer.nsecsElapsed()) / 1e6, viewer.model().rowCount());
    return 0;
}
