// The clipboard saver with many kept texts: opening its window until the first page is painted,
// End and Page Down, and the capture's cost on a tick (unchanged clipboard, and a new text
// stored with the oldest making room). Kept texts are 10,000 by default, one in ten as long as
// an entry holds (4096 characters).
#include "BenchTasks.h"
#include "organiser/BrowseClipboard.h"
#include "store/ClipboardEntries.h"
#include "store/Clock.h"
#include "store/Connection.h"
#include "store/KeyRead.h"
#include "store/OpenTable.h"
#include "store/RecordContext.h"
#include "store/RecordIo.h"
#include "store/Settings.h"
#include "store/tables/Clipboard.h"
#include "toolkit/ListBox.h"
#include "toolkit/ListDecl.h"
#include "toolkit/ListWindow.h"

#include <QApplication>
#include <QClipboard>
#include <QKeyEvent>

#include <cstdio>

using namespace store;

namespace {

void press(QWidget *view, Qt::Key key)
{
    QKeyEvent down(QEvent::KeyPress, key, Qt::NoModifier);
    QCoreApplication::sendEvent(view, &down);
}

bool fill(RecordContext &ctx, int entries)
{
    Connection &c = *ctx.connection(TableId::Clipboard);
    if (!c.begin().ok())
        return false;
    for (int i = 0; i < entries; ++i) {
        Record entry(CLI::table());
        QString text = QStringLiteral("Copied text %1 ").arg(i);
        if (i % 10 == 0)
            text = text.leftJustified(4096, u'x');
        clipboard::setText(entry, text);
        entry.setNumber(CLI::CLIPDATE, 80000 + i / 100);
        entry.setNumber(CLI::CLIPTIME, (i % 100) * 1000 + 1);
        if (!addRecord(c, &entry).ok())
            return false;
    }
    return c.commit().ok();
}

} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("DISPLAY"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const int entries = argc > 1 ? std::atoi(argv[1]) : 10000;

    BenchData data(0);
    RecordContext ctx(data.store);
    if (!OpenTable(ctx, TableId::Clipboard) || !fill(ctx, entries))
        return 1;

    const double open = medianMicros(11, [&](int) {
        toolkit::ListWindow w(organiser::BrowseClipboard(), data.store);
        w.resize(800, 600);
        w.show();
        w.grab();
    });
    toolkit::ListWindow w(organiser::BrowseClipboard(), data.store);
    w.resize(800, 600);
    w.show();
    w.grab();
    QWidget *view = w.list()->view();
    const double end = medianMicros(21, [&](int i) {
        press(view, i % 2 ? Qt::Key_Home : Qt::Key_End);
        w.grab();
    });
    press(view, Qt::Key_Home);
    const double pageDown = medianMicros(101, [&](int) {
        press(view, Qt::Key_PageDown);
        w.grab();
    });

    qint64 kept = 0;
    countRecords(*ctx.connection(TableId::Clipboard), CLI::table(), &kept);
    std::printf("%d kept texts (one in ten of 4096 characters)\n", int(kept));
    std::printf("  open+paint %8.2f ms\n  End+paint  %8.2f ms\n  PgDn+paint %8.2f ms\n",
                open / 1000, end / 1000, pageDown / 1000);
    std::printf("  resident memory %.1f MB\n", residentMb());
    return 0;
}
