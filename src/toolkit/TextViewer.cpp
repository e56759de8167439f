/*
 * A read-only text file viewer. showTextViewer builds the viewer, places it in the frame's area or
 * as a window of its own, restores its saved place and queues load(). load() reads the file
 * through a TextFileReader into the model's lines inside a cancellable progress window. Searches
 * pass from askAndFind through find to findNext, which calls findLine from the current row.
 * Closing the window saves its place under the declaration's procedure name.
 */
#include "toolkit/TextViewer.h"

#include "store/MessagePresenter.h"
#include "store/Store.h"
#include "toolkit/FindTextDialog.h"
#include "toolkit/Printing.h"
#include "toolkit/ProgressWindow.h"
#include "toolkit/TextFileReader.h"
#include "toolkit/TextLinesModel.h"
#include "toolkit/WindowPositions.h"

#include <QCloseEvent>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QFontDatabase>
#include <QHBoxLayout>
#include <QListView>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPrinter>
#include <QPushButton>
#include <QShortcut>
#include <QTimer>
#include <QVBoxLayout>

#include <cerrno>
#include <cstring>

namespace toolkit {

namespace {

// The list is laid out at most about four times a second while reading, however short the progress
// window's ticks are.
constexpr qint64 ShowAddedEveryMs = 250;
// Wide enough for a line of the event log in the fixed-pitch font.
constexpr QSize DefaultSize(800, 480);

} // namespace

// Everything except the list's focus stays disabled until load() has read at least one line.
TextViewer::TextViewer(const TextViewerDecl &decl, const QString &path, store::Store &store,
                       QWidget *parent)
    : QWidget(parent), m_decl(decl), m_path(path), m_store(store),
      m_model(new TextLinesModel(this)), m_list(new QListView(this)),
      m_print(new QPushButton(QStringLiteral("&Print"), this)),
      m_find(new QPushButton(QStringLiteral("&Find..."), this)),
      m_findNext(new QPushButton(QStringLiteral("Find &Next"), this))
{
    setObjectName(QLatin1String(decl.procedure));
    setWindowTitle(QLatin1String(decl.caption));
    m_list->setModel(m_model);
    m_list->setUniformItemSizes(true); // a million rows lay out at once
    m_list->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    const QFontMetrics metrics(m_list->font());
    m_model->setCharacterSize(QSize(metrics.horizontalAdvance(u'M'), metrics.height()));
    m_list->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_list->setSelectionMode(QAbstractItemView::SingleSelection);
    m_findNext->setEnabled(false);
    auto *close = new QPushButton(QStringLiteral("&Close"), this);

    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    for (QPushButton *b : {m_print, m_find, m_findNext, close})
        buttons->addWidget(b);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(m_list, 1);
    layout->addLayout(buttons);
    resize(DefaultSize);

    connect(m_print, &QPushButton::clicked, this, &TextViewer::print);
    connect(m_find, &QPushButton::clicked, this, &TextViewer::askAndFind);
    connect(m_findNext, &QPushButton::clicked, this, &TextViewer::findNext);
    // F3 repeats the search only while Find Next is enabled, so it does nothing before a search or
    // after the search window was cancelled. Its context keeps it to this viewer when several are
    // open.
    auto *f3 = new QShortcut(QKeySequence(Qt::Key_F3), this, this, [this] {
        if (m_findNext->isEnabled())
            findNext();
    });
    f3->setContext(Qt::WidgetWithChildrenShortcut);
    connect(close, &QPushButton::clicked, this, [this] { placedWidget(this)->close(); });
    setLoaded(false);
    m_list->setFocus();
}

QString TextViewer::fileName() const
{
    return QFileInfo(m_path).fileName();
}

// Enabling leaves Find Next as it was, so it comes back only with a new search.
void TextViewer::setLoaded(bool usable)
{
    m_list->setEnabled(usable);
    m_print->setEnabled(usable);
    m_find->setEnabled(usable);
    if (!usable)
        m_findNext->setEnabled(false);
}

void TextViewer::load()
{
    // The model is cleared first, so a second load starts over from an empty list.
    m_model->clear();
    setLoaded(false);
    if (m_path.isEmpty())
        return;
    store::MessagePresenter &messages = m_store.messages();
    TextFileReader reader(m_path, m_model->lines());
    if (!reader.open()) {
        // errno is taken at once, before strerror or any other call can change it.
        const int code = errno;
        const QString text = QString::fromLocal8Bit(std::strerror(code));
        if (m_decl.tellErrorCode)
            messages.plain(
                QLatin1String(m_decl.caption),
                QStringLiteral("Please note this errorcode:  %1; %2").arg(code).arg(text));
        store::MessageArgs args;
        args.file = fileName();
        args.error = store::StoreError::engine(text, code);
        messages.show(26, args);
        return;
    }
    // An empty file gets its own message and leaves the viewer disabled.
    if (reader.size() == 0) {
        store::MessageArgs args;
        args.file = fileName();
        messages.show(28, args);
        return;
    }
    // The list takes the lines read after the first tick and then a few times a second: laying
    // out rows on every tick would cost more than reading them.
    QElapsedTimer sinceShown;
    // Only the list is usable while the file is read; Print and Find wait for setLoaded at the
    // end.
    m_list->setEnabled(true);
    ProgressWindow progress(
        reader.size(), BytesPerTick,
        [&](int bytes) {
            const qint64 read = reader.readSome(bytes);
            // On the first tick the timer is not yet started, so the first lines show at once;
            // after that only ticks 250 ms or more apart show what was added.
            if (!sinceShown.isValid() || sinceShown.elapsed() >= ShowAddedEveryMs) {
                m_model->showAdded();
                sinceShown.start();
            }
            // The progress window counts what readSome reports, not the bytes it asked for.
            return read;
        },
        this, QStringLiteral("Reading File"));
    // At the end of the file, even of one another program has shortened meanwhile.
    progress.setFinished([&] { return reader.atEnd(); });
    progress.setActivity(QLatin1String(m_decl.caption));
    // Cancelling goes through only when the user answers Ok.
    progress.setConfirmCancel([&] {
        store::MessageArgs args;
        args.file = fileName();
        return messages.show(27, args) == store::Button::Ok;
    });
    progress.run();
    // This shows lines read since the last timed show, including those read before a cancel.
    m_model->showAdded();
    setLoaded(m_model->rowCount() > 0);
    m_list->setFocus();
}

int TextViewer::currentRow() const
{
    // -1 when no row is current, so going down the first search examines every line.
    return m_list->currentIndex().isValid() ? m_list->currentIndex().row() : -1;
}

void TextViewer::setCurrentRow(int row)
{
    const QModelIndex index = m_model->index(row, 0);
    m_list->setCurrentIndex(index);
    m_list->scrollTo(index, QAbstractItemView::PositionAtCenter);
}

void TextViewer::askAndFind()
{
    // The dialog starts from the last query.
    FindTextDialog dialog(m_query, this);
    if (dialog.exec() != QDialog::Accepted) {
        m_findNext->setEnabled(false);
        return;
    }
    find(dialog.query());
}

void TextViewer::find(const TextQuery &query)
{
    m_query = query;
    m_findNext->setEnabled(true);
    findNext();
}

void TextViewer::findNext()
{
    const TextLines &lines = m_model->lines();
    qsizetype row = findLine(lines, m_query, currentRow());
    // When nothing is found, a Yes answer restarts from the other end (-1 going down, the line
    // count going up), which covers every line. The user is asked again each time nothing matches,
    // until the answer is not Yes.
    while (row < 0) {
        store::MessageArgs args;
        args.alternate = !m_query.down;
        if (m_store.messages().show(29, args) != store::Button::Yes)
            return;
        row = findLine(lines, m_query, m_query.down ? -1 : lines.count());
    }
    setCurrentRow(int(row));
}

void TextViewer::print()
{
    // The printer is shared between calls, and the lines print only when choosePrinter returns
    // true.
    QPrinter &printer = chosenPrinter();
    if (choosePrinter(printer, this))
        printLines(printer, m_model->lines(), QLatin1String(m_decl.caption), this);
}

void TextViewer::closeEvent(QCloseEvent *event)
{
    // In an area this saves the sub-window's place, not the viewer's.
    WindowPositions(m_store.folder()).save(placedWidget(this), QLatin1String(m_decl.procedure));
    QWidget::closeEvent(event);
}

TextViewer *showTextViewer(const TextViewerDecl &decl, const QString &path, store::Store &store,
                           QMdiArea *area, QWidget *owner)
{
    // The owner is the parent only when there is no area; in an area the sub-window becomes the
    // parent.
    auto *viewer = new TextViewer(decl, path, store, area ? nullptr : owner);
    viewer->setWindowFlag(Qt::Window);
    viewer->setAttribute(Qt::WA_DeleteOnClose);
    const WindowPositions positions(store.folder());
    if (area) {
        QMdiSubWindow *frame = area->addSubWindow(viewer);
        frame->setWindowTitle(viewer->windowTitle());
        // The default size goes on the frame before restore, so a window that was never saved
        // opens at 800×480.
        frame->resize(DefaultSize);
        positions.restore(frame, QLatin1String(decl.procedure), true);
        showChildWindow(frame);
    } else {
        // Over the window that opened it, until the user puts it somewhere else.
        if (owner)
            viewer->move(owner->frameGeometry().center() - viewer->rect().center());
        positions.restore(viewer, QLatin1String(decl.procedure), true);
        viewer->show();
    }
    // The viewer is the timer's context, so if it is closed and deleted before the event loop
    // runs, load is never called.
    QTimer::singleShot(0, viewer, &TextViewer::load);
    return viewer;
}

} // namespace toolkit
