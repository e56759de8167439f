// The clipboard capture against another X client (xclip) owning the clipboard: the cost of a
// change, with a 100-byte and a 50 MB text; the cost of an idle second while each stays on the
// clipboard (ticks every 1.25 s, as the frame's); the longest the event loop waited while the
// large one was read and stored; and resident memory after keeping 100 and 2,000 texts of
// 100 KB. Needs a display (scripts/bench gives it one of its own).
#include "BenchTasks.h"
#include "organiser/ClipboardCapture.h"
#include "store/Clock.h"
#include "store/OpenTable.h"
#include "store/RecordContext.h"
#include "store/Settings.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QProcess>
#include <QTimer>

#include <cstdio>
#include <ctime>

using namespace store;

namespace {

double cpuMs()
{
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return double(t.tv_sec) * 1000.0 + double(t.tv_nsec) / 1e6;
}

bool copyElsewhere(const QByteArray &text)
{
    QProcess xclip;
    xclip.setStandardOutputFile(QProcess::nullDevice());
    xclip.start(QStringLiteral("xclip"),
                {QStringLiteral("-selection"), QStringLiteral("clipboard"), QStringLiteral("-in")});
    if (!xclip.waitForStarted())
        return false;
    xclip.write(text);
    xclip.closeWriteChannel();
    return xclip.waitForFinished(60000) && xclip.exitCode() == 0;
}

QByteArray textOf(qsizetype bytes, int number)
{
    QByteArray text = "Text " + QByteArray::number(number) + ' ';
    const QByteArray filler = "the quick brown fox jumps over the lazy dog. ";
    while (text.size() < bytes)
        text += filler;
    text.truncate(bytes);
    return text;
}

struct ChangeCost {
    double cpu = 0;     // ms of this process's CPU from the change to the text stored
    double wall = 0;    // ms of wall-clock time for the same
    double longest = 0; // the longest the event loop did not turn meanwhile, ms
};

// Copies the text elsewhere and waits until the capture kept it.
ChangeCost measureChange(organiser::ClipboardCapture &capture, const QByteArray &text)
{
    ChangeCost cost;
    QEventLoop loop;
    QElapsedTimer wall;
    double cpu = 0;
    // The loop turns a little longer, so that a wait the capture caused is seen.
    QObject::connect(&capture, &organiser::ClipboardCapture::kept, &loop, [&] {
        cost.cpu = cpuMs() - cpu;
        cost.wall = double(wall.nsecsElapsed()) / 1e6;
        QTimer::singleShot(20, &loop, &QEventLoop::quit);
    });
    QElapsedTimer sinceTurn;
    QTimer turns;
    turns.setInterval(5);
    QObject::connect(&turns, &QTimer::timeout, &loop, [&] {
        cost.longest = std::max(cost.longest, double(sinceTurn.nsecsElapsed()) / 1e6);
        sinceTurn.start();
    });
    QTimer::singleShot(60000, &loop, &QEventLoop::quit);
    cpu = cpuMs();
    wall.start();
    if (!copyElsewhere(text))
        return cost;
    sinceTurn.start();
    turns.start();
    loop.exec();
    return cost;
}

// CPU of this process over a few seconds of ticks with the clipboard unchanged, per second.
double idleCpuPerSecond(organiser::ClipboardCapture &capture)
{
    constexpr int Seconds = 10;
    QTimer ticks;
    ticks.setInterval(1250);
    QObject::connect(&ticks, &QTimer::timeout, &capture, [&] { capture.ClipboardPoll(); });
    QEventLoop loop;
    QTimer::singleShot(Seconds * 1000, &loop, &QEventLoop::quit);
    const double cpu = cpuMs();
    ticks.start();
    loop.exec();
    return (cpuMs() - cpu) / Seconds;
}

} // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    BenchData data(0);
    RecordContext ctx(data.store);
    if (!OpenTable(ctx, TableId::Clipboard))
        return 1;
    settings().monitorClipboard = true;
    settings().maxClipboardEntries = 0;
    SystemClock clock;
    organiser::ClipboardCapture capture(ctx, clock);

    const ChangeCost small = measureChange(capture, textOf(100, 0));
    const double smallIdle = idleCpuPerSecond(capture);
    const ChangeCost large = measureChange(capture, textOf(50'000'000, 1));
    const double largeIdle = idleCpuPerSecond(capture);
    std::printf("capture of a change  100 B: %8.1f ms CPU %8.1f ms in all, loop waited at most "
                "%6.1f ms\n",
                small.cpu, small.wall, small.longest);
    std::printf("                     50 MB: %8.1f ms CPU %8.1f ms in all, loop waited at most "
                "%6.1f ms\n",
                large.cpu, large.wall, large.longest);
    std::printf("idle, per second     100 B: %8.3f ms CPU\n", smallIdle);
    std::printf("                     50 MB: %8.3f ms CPU   ratio %.2f\n", largeIdle,
                largeIdle / std::max(smallIdle, 0.001));

    constexpr int Kept = 2000;
    constexpr int FirstMeasure = 100;
    double afterFirst = 0;
    for (int i = 0; i < Kept; ++i) {
        if (measureChange(capture, textOf(100'000, i + 2)).wall == 0)
            return 1;
        if (i + 1 == FirstMeasure)
            afterFirst = residentMb();
    }
    const double afterAll = residentMb();
    std::printf("resident memory after keeping %4d texts of 100 KB: %6.1f MB\n", FirstMeasure,
                afterFirst);
    std::printf("                               %4d texts of 100 KB: %6.1f MB   ratio %.2f\n", Kept,
                afterAll, afterAll / afterFirst);
    return 0;
}
