/*
 * A top-level help window: a text browser over the built-in pages beside a list of page titles
 * that also serves as the search results, with Back, Forward and Contents buttons. Each change to
 * the search text rebuilds the list through listPages, keeping only pages that hold every typed
 * word; choosing an entry or pressing Enter shows its page, and each change of the browser's
 * history re-marks the entry of the page being read. The plain text searched is read from the
 * resources on first need and cached in m_texts for the window's life. openHelp keeps the window
 * it opened in a static QPointer and reuses it.
 */
#include "toolkit/HelpWindow.h"

#include "toolkit/HelpTopics.h"
#include "toolkit/WindowPositions.h"

#include <QApplication>
#include <QFile>
#include <QHBoxLayout>
#include <QKeySequence>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPointer>
#include <QPushButton>
#include <QShortcut>
#include <QSplitter>
#include <QTextBrowser>
#include <QTextDocument>
#include <QVBoxLayout>

namespace toolkit {

namespace {

// The item data role under which each list entry keeps its page's file name; Qt::UserRole is the
// first role Qt leaves for the program's own use.
constexpr int PageRole = Qt::UserRole;

QUrl pageUrl(const QString &page)
{
    // A blank page means the contents: "" gives "qrc:/help/index.html".
    return QUrl(helpPagesRoot() + (page.isEmpty() ? QLatin1String(HelpContentsPage) : page));
}

} // namespace

HelpWindow::HelpWindow(QWidget *parent)
    : QWidget(parent, Qt::Window), m_search(new QLineEdit(this)), m_pages(new QListWidget(this)),
      m_browser(new QTextBrowser(this))
{
    // HelpKey's event filter checks for this name and leaves F1 alone while the focus is in this
    // window.
    setObjectName(QStringLiteral("Help"));
    setWindowTitle(QStringLiteral("Tallimer 97 Help"));
    // Closing deletes the window and with it the cached page texts; the static QPointer in
    // openHelp then reads null, once the deletion has run.
    setAttribute(Qt::WA_DeleteOnClose);

    auto *back = new QPushButton(QStringLiteral("&Back"), this);
    auto *forward = new QPushButton(QStringLiteral("&Forward"), this);
    auto *contents = new QPushButton(QStringLiteral("&Contents"), this);
    // Escape closes it, as it closes a dialog.
    connect(new QShortcut(QKeySequence(Qt::Key_Escape), this), &QShortcut::activated, this,
            &QWidget::close);
    // The platform's standard keys for going back and forward in a history.
    back->setShortcut(QKeySequence::Back);
    forward->setShortcut(QKeySequence::Forward);
    // The browser's backwardAvailable and forwardAvailable signals, connected below, enable them
    // once there is a history to move through.
    back->setEnabled(false);
    forward->setEnabled(false);
    auto *buttons = new QHBoxLayout;
    buttons->addWidget(back);
    buttons->addWidget(forward);
    buttons->addWidget(contents);
    buttons->addStretch();

    auto *find = new QLabel(QStringLiteral("&Search:"), this);
    // The label's "&S" mnemonic then moves the focus to the search field.
    find->setBuddy(m_search);
    m_search->setPlaceholderText(QStringLiteral("words to find"));
    m_search->setClearButtonEnabled(true);
    auto *side = new QWidget(this);
    auto *sideLayout = new QVBoxLayout(side);
    sideLayout->setContentsMargins(0, 0, 0, 0);
    auto *searchRow = new QHBoxLayout;
    searchRow->addWidget(find);
    searchRow->addWidget(m_search);
    sideLayout->addLayout(searchRow);
    sideLayout->addWidget(m_pages);

    // Links outside the built-in pages open in the desktop's browser instead of replacing the help
    // page.
    m_browser->setOpenExternalLinks(true);
    auto *split = new QSplitter(this);
    split->addWidget(side);
    split->addWidget(m_browser);
    // Only the browser side grows with the window; 220 and 560 are the starting widths in pixels.
    split->setStretchFactor(1, 1);
    split->setSizes({220, 560});

    auto *layout = new QVBoxLayout(this);
    layout->addLayout(buttons);
    layout->addWidget(split, 1);
    resize(820, 600);
    keepInsideScreen(this);

    connect(back, &QPushButton::clicked, m_browser, &QTextBrowser::backward);
    connect(forward, &QPushButton::clicked, m_browser, &QTextBrowser::forward);
    // A blank page is the contents, through pageUrl.
    connect(contents, &QPushButton::clicked, this, [this] { showPage(QString()); });
    connect(m_browser, &QTextBrowser::backwardAvailable, back, &QWidget::setEnabled);
    connect(m_browser, &QTextBrowser::forwardAvailable, forward, &QWidget::setEnabled);
    // Every keystroke rebuilds the list; the first non-empty search reads each page's text once
    // and keeps it in m_texts.
    connect(m_search, &QLineEdit::textChanged, this, &HelpWindow::listPages);
    // Enter shows the first page listed, the first in contents order holding all the words; with
    // no match nothing happens.
    connect(m_search, &QLineEdit::returnPressed, this, [this] {
        if (m_pages->count() > 0)
            showPage(m_pages->item(0)->data(PageRole).toString());
    });
    // The item is null when the list is emptied; listPages and markCurrentPage block the list's
    // signals, so their own changes do not come through here.
    connect(m_pages, &QListWidget::currentItemChanged, this, [this](QListWidgetItem *item) {
        if (item)
            showPage(item->data(PageRole).toString());
    });
    // Links followed, Back and Forward.
    connect(m_browser, &QTextBrowser::historyChanged, this, &HelpWindow::markCurrentPage);
    // An empty search lists every page; no page is shown yet, so none is marked.
    listPages();
}

void HelpWindow::showPage(const QString &page)
{
    // setSource adds the page to the browser's history and emits historyChanged, which marks the
    // page in the list.
    m_browser->setSource(pageUrl(page));
}

// The list shows which page is being read, however it was reached.
void HelpWindow::markCurrentPage()
{
    // fileName() keeps only the last path segment, with no scheme or fragment:
    // "qrc:/help/schedule.html#browse" gives "schedule.html", the form kept under PageRole.
    const QString page = m_browser->source().fileName();
    // Without the blocker setCurrentRow would emit currentItemChanged and call showPage, losing
    // the anchor being read and adding to the history.
    const QSignalBlocker quiet(m_pages);
    // Cleared first, so a page that the current search has filtered out of the list leaves no row
    // marked.
    m_pages->setCurrentRow(-1);
    for (int row = 0; row < m_pages->count(); ++row) {
        if (m_pages->item(row)->data(PageRole).toString() == page)
            m_pages->setCurrentRow(row);
    }
}

void HelpWindow::startSearch()
{
    m_search->setFocus(Qt::OtherFocusReason);
    // Selecting the old search lets the next keystroke replace it.
    m_search->selectAll();
}

QUrl HelpWindow::currentPage() const
{
    return m_browser->source();
}

const QString &HelpWindow::plainText(const QString &page)
{
    // The reference returned points into m_texts and holds only until the next insert into it;
    // pagesMatching uses each one at once.
    auto it = m_texts.find(page);
    if (it == m_texts.end()) {
        QFile file(QStringLiteral(":/help/") + page);
        QTextDocument document;
        // A page that cannot be opened is cached as empty text and not read again, so it only
        // matches a search with no words.
        if (file.open(QIODevice::ReadOnly))
            document.setHtml(QString::fromUtf8(file.readAll()));
        // toPlainText drops the markup, so tag names and link targets are not searched, only the
        // text a reader sees.
        it = m_texts.insert(page, document.toPlainText());
    }
    return *it;
}

QStringList HelpWindow::pagesMatching(const QString &text)
{
    // Words are split on single spaces, empty parts dropped: "call  list" is two words; a tab is
    // not a separator.
    const QStringList words = text.split(u' ', Qt::SkipEmptyParts);
    QStringList found;
    for (const HelpTopic &topic : helpTopics()) {
        const QString page = QLatin1String(topic.page);
        // A page's text is read only once a search asks for it.
        if (std::all_of(words.begin(), words.end(), [&](const QString &w) {
                return plainText(page).contains(w, Qt::CaseInsensitive);
            }))
            found << page;
    }
    return found;
}

void HelpWindow::listPages()
{
    // Blocked so that clearing and refilling the list does not reach the currentItemChanged
    // handler and change the page being read.
    const QSignalBlocker quiet(m_pages);
    m_pages->clear();
    // No words: every page, the contents.
    const QStringList shown = pagesMatching(m_search->text());
    // Walking helpTopics again, not the found list, keeps contents order and supplies each page's
    // title.
    for (const HelpTopic &topic : helpTopics()) {
        const QString page = QLatin1String(topic.page);
        if (!shown.contains(page))
            continue;
        auto *item = new QListWidgetItem(QLatin1String(topic.title), m_pages);
        item->setData(PageRole, page);
    }
    // Marks the page being read if it is still among those listed.
    markCurrentPage();
}

HelpWindow *openHelp(const QString &page)
{
    // QPointer becomes null once the window is deleted, which its WA_DeleteOnClose brings about
    // after a close.
    static QPointer<HelpWindow> open;
    // Null when no modal window is up; the help window is made with Qt::Window either way, so it
    // is always a window of its own, and one parented by a modal window is deleted with it.
    QWidget *modal = QApplication::activeModalWidget();
    if (open && open->parentWidget() != modal)
        open->close();
    if (!open)
        open = new HelpWindow(modal);
    open->showPage(page);
    open->show();
    // raise and activateWindow bring an open window in front and give it the keyboard, as far as
    // the window manager allows.
    open->raise();
    open->activateWindow();
    return open;
}

} // namespace toolkit
