/*
 * Checks the help pages bundled under :/help and the HelpWindow that shows them. linksOf loads a
 * page into a QTextDocument and gathers the anchor names it defines and the link targets it holds.
 * brokenLink resolves one target against those and returns a message, or an empty string when the
 * target exists. everyLinkLeadsToAPage runs every page's links, every contents topic and every
 * window's help page through it and reports all failures at once. The remaining tests drive search
 * and back and forward through a shown window.
 */
#include "toolkit/HelpTopics.h"
#include "toolkit/HelpWindow.h"

#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QListWidget>
#include <QTest>
#include <QTextBlock>
#include <QTextBrowser>
#include <QTextDocument>
#include <QUrl>

using namespace toolkit;

namespace {

struct PageLinks {
    QStringList anchors; // the names a link can point to inside the page
    QStringList hrefs;
};

PageLinks linksOf(const QString &page)
{
    // A page that cannot be opened yields no anchors and no links.
    QFile file(":/help/" + page);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    QTextDocument document;
    document.setHtml(QString::fromUtf8(file.readAll()));
    PageLinks links;
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
        // Anchor names can sit on a block's own format as well as on the fragments inside it, so
        // both are collected.
        links.anchors << block.charFormat().anchorNames();
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextCharFormat format = it.fragment().charFormat();
            links.anchors << format.anchorNames();
            if (!format.anchorHref().isEmpty())
                links.hrefs << format.anchorHref();
        }
    }
    return links;
}

// "" when `target` ("page.html#anchor", or "#anchor" within `from`) leads somewhere.
QString brokenLink(const QString &from, const QString &target)
{
    const QUrl url(target);
    if (!url.scheme().isEmpty())
        return QString(); // the web: not ours to check
    // A bare "#anchor" has an empty path and is looked up in the page it came from: "#holidays" in
    // schedule.html checks schedule.html.
    const QString page = url.path().isEmpty() ? from : url.path();
    if (!QFile::exists(":/help/" + page))
        return from + ": " + target + " (no such page)";
    // The target page is read again for each link that carries a fragment.
    if (url.hasFragment() && !linksOf(page).anchors.contains(url.fragment()))
        return from + ": " + target + " (no such place in the page)";
    return QString();
}

} // namespace

class TestHelp final : public QObject {
    Q_OBJECT

private slots:
    void everyLinkLeadsToAPage();
    void searchListsThePagesWithEveryWord_data();
    void searchListsThePagesWithEveryWord();
    void backAndForward();
};

void TestHelp::everyLinkLeadsToAPage()
{
    QStringList broken;
    const QStringList pages = QDir(":/help").entryList({"*.html"});
    // Keeps an empty or misnamed resource folder from letting the loop pass with nothing checked.
    QVERIFY(pages.size() >= 10);
    for (const QString &page : pages) {
        const PageLinks links = linksOf(page);
        for (const QString &href : links.hrefs)
            broken << brokenLink(page, href);
    }
    for (const HelpTopic &topic : helpTopics())
        broken << brokenLink("contents", topic.page);
    const QHash<QString, QString> &windows = windowHelpPages();
    for (auto it = windows.cbegin(); it != windows.cend(); ++it)
        broken << brokenLink("window " + it.key(), it.value());
    // Every check appended a string, empty when the link is good; dropping the empties leaves only
    // failures, joined into one message.
    broken.removeAll(QString());
    QVERIFY2(broken.isEmpty(), qPrintable(broken.join('\n')));
}

void TestHelp::searchListsThePagesWithEveryWord_data()
{
    QTest::addColumn<QString>("words");
    QTest::addColumn<QStringList>("pages");
    QTest::newRow("words on one page, in any case")
        << "ASTERISK title" << QStringList{"scripts.html"};
    QTest::newRow("a word of several pages")
        << "Wayland" << QStringList{"scripts.html", "troubleshooting.html"};
    // Both words must be on a page: "asterisk" alone would find scripts.html, but "holiday" is not
    // there with it.
    QTest::newRow("every word must be there") << "asterisk holiday" << QStringList{};
}

void TestHelp::searchListsThePagesWithEveryWord()
{
    QFETCH(QString, words);
    QFETCH(QStringList, pages);
    HelpWindow help;
    // The search is checked directly first, then with the same words typed into the window.
    QCOMPARE(help.pagesMatching(words), pages);
    // Typed in the window: the list shows those pages' titles, Enter opens the first.
    help.show();
    help.activateWindow(); // no window manager here to do it
    QVERIFY(QTest::qWaitForWindowActive(&help));
    help.startSearch();
    auto *search = help.findChild<QLineEdit *>();
    QTRY_COMPARE(QApplication::focusWidget(), search);
    QTest::keyClicks(search, words);
    auto *list = help.findChild<QListWidget *>();
    // One list entry per matching page.
    QCOMPARE(list->count(), pages.size());
    QTest::keyClick(search, Qt::Key_Return);
    // With no match, Enter has no page to open, so there is nothing to compare.
    if (!pages.isEmpty())
        QCOMPARE(help.currentPage().fileName(), pages.first());
}

void TestHelp::backAndForward()
{
    HelpWindow help;
    help.show();
    help.showPage("index.html");
    help.showPage("schedule.html#holidays");
    QCOMPARE(help.currentPage().fileName(), QString("schedule.html"));
    // The contents list shows the page being read.
    QCOMPARE(help.findChild<QListWidget *>()->currentItem()->text(), QString("The schedule"));
    // currentPage follows the browser's own history.
    help.findChild<QTextBrowser *>()->backward();
    QCOMPARE(help.currentPage().fileName(), QString("index.html"));
    help.findChild<QTextBrowser *>()->forward();
    // Going forward returns to the place within the page, not only the page.
    QCOMPARE(help.currentPage().fragment(), QString("holidays"));
}

QTEST_MAIN(TestHelp)
#include "tst_help.moc"
