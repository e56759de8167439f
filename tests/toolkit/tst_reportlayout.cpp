/*
 * Tests ReportLayout and ReportPreview. ReportLayout places records described by a ReportDecl onto
 * ReportPages of a given size, each page with a title, column headings, a page-number footer and
 * body texts. ReportPreview shows those pages, saves one as SVG and prints a chosen range. Every
 * layout is built by calling add() once per record and then finish(), which closes the last,
 * partly filled page. Until finish() is called, pages() holds only the full pages. The helpers in
 * the anonymous namespace declare the report, build records and read the placed texts back by
 * style, and the preview tests drive its dialogs through chained onNextModal callbacks.
 */
#include "Modal.h"
#include "store/tables/Todo.h"
#include "toolkit/ReportLayout.h"
#include "toolkit/ReportPreview.h"

#include <QAbstractButton>
#include <QFile>
#include <QLabel>
#include <QMessageBox>
#include <QRadioButton>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QTest>

using namespace toolkit;
namespace TDO = store::TDO;

namespace {

// Built once, on the first call, and shared by every test. Its columns are Priority (printed as a
// number), To Do and Done (printed as a box), and Notes is the one field printed below them.
const ReportDecl &toDoReport()
{
    static const ReportDecl decl{"Layout",
                                 "To Do",
                                 store::TableId::Todo,
                                 TDO::KEYPRIORITY,
                                 {{"Priority", {TDO::Priority, Print::Number}, 1},
                                  {"To Do", {TDO::ToDo}, 2},
                                  {"Done", {TDO::Done, Print::Box}, 1}},
                                 {},
                                 {{TDO::Notes}}};
    return decl;
}

// Done is n % 2, so odd items are done and even ones are not; a box is still expected on every
// record.
store::Record item(int n, const QString &notes = QString())
{
    store::Record r(TDO::table());
    r.setNumber(TDO::Priority, n);
    r.setText(TDO::ToDo, QString("Item %1").arg(n));
    r.setNumber(TDO::Done, n % 2);
    r.setText(TDO::Notes, notes);
    return r;
}

// Returns the texts of one style in the order the page lists them.
QStringList texts(const ReportPage &page, ReportPage::Style style)
{
    QStringList found;
    for (const ReportPage::Text &t : page.texts()) {
        if (t.style == style)
            found << page.text(t);
    }
    return found;
}

// Every body text of the report in the order printed, and whether each lies above its page's
// footer.
QStringList bodyLines(const std::vector<ReportPage> &pages, bool *aboveFooters)
{
    QStringList lines;
    *aboveFooters = true;
    for (const ReportPage &page : pages) {
        // 1e9 serves as "no footer", which lets every body text on such a page count as above it.
        qreal footerTop = 1e9;
        for (const ReportPage::Text &t : page.texts()) {
            if (t.style == ReportPage::Style::Footer)
                footerTop = std::min(footerTop, t.place().top());
        }
        for (const ReportPage::Text &t : page.texts()) {
            if (t.style != ReportPage::Style::Body)
                continue;
            lines << page.text(t);
            *aboveFooters = *aboveFooters && t.place().bottom() <= footerTop;
        }
    }
    return lines;
}

} // namespace

class TestReportLayout final : public QObject {
    Q_OBJECT

private slots:
    void recordsFlowOverNumberedPages();
    void longTextsWrapAtWordEnds();
    void recordTallerThanAPageGoesOnOverPages_data();
    void recordTallerThanAPageGoesOnOverPages();
    void pageSavedAsAPicture();
    void previewFromTheKeyboard();
    void rangeGivenBackwardsIsRefused();
};

void TestReportLayout::recordsFlowOverNumberedPages()
{
    // 595 × 842 points is A4 portrait.
    ReportLayout layout(toDoReport(), "To Do", QSizeF(595, 842), 0, "d3");
    for (int n = 1; n <= 150; ++n)
        layout.add(item(n));
    // The page count is taken before finish(), so it covers only the pages already filled.
    const size_t full = layout.pages().size();
    layout.finish(); // ends the last page
    // finish() adds exactly one page, the last and partly filled one.
    QCOMPARE(layout.pages().size(), full + 1);
    QVERIFY(full >= 2);
    QStringList printed;
    int boxes = 0;
    for (size_t p = 0; p < layout.pages().size(); ++p) {
        const ReportPage &page = layout.pages()[p];
        QCOMPARE(texts(page, ReportPage::Style::Title), QStringList{"To Do"});
        QCOMPARE(texts(page, ReportPage::Style::Heading),
                 (QStringList{"Priority", "To Do", "Done"}));
        QCOMPARE(texts(page, ReportPage::Style::Footer),
                 QStringList{QString("Page %1").arg(p + 1)});
        for (const ReportPage::Text &t : page.texts()) {
            // Only body texts that begin with "Item" are collected, which leaves out the Notes
            // lines.
            if (t.style == ReportPage::Style::Body && page.text(t).startsWith("Item"))
                printed << page.text(t);
            // Everything above the foot of the page.
            QVERIFY(t.place().bottom() <= 842 - 36 + 0.5);
        }
        // Box marks are stored apart from the texts, so the Done column is counted through
        // boxes().
        boxes += int(page.boxes().size());
    }
    QCOMPARE(printed.size(), 150);
    QCOMPARE(printed.first(), QString("Item 1"));
    QCOMPARE(printed.last(), QString("Item 150"));
    QCOMPARE(boxes, 150); // the done flag as a box on every record
}

void TestReportLayout::longTextsWrapAtWordEnds()
{
    // The notes hold 200 spaced copies of "word" and then one 300-character word that is too wide
    // for any line.
    const QString notes = QString("word ").repeated(200) + QString(300, u'x');
    ReportLayout layout(toDoReport(), "To Do", QSizeF(595, 842), 0, "d3");
    layout.add(item(1, notes));
    layout.finish();
    QStringList lines;
    const ReportPage &page = layout.pages().front();
    for (const ReportPage::Text &t : page.texts()) {
        if (page.text(t).startsWith("word") || page.text(t).startsWith("x"))
            lines << page.text(t);
    }
    // More than three lines show that the notes really wrapped.
    QVERIFY(lines.size() > 3);
    // Words are never cut; only a word wider than the page is broken inside.
    for (const QString &line : lines) {
        // Splitting on spaces may only give "word" or empty pieces; any other piece would be a cut
        // word.
        if (!line.startsWith("x"))
            QVERIFY2(line.split(' ').filter(QRegularExpression("^(word)?$")).size() ==
                         line.split(' ').size(),
                     qPrintable(line));
    }
    // Rejoining the lines must give back all 200 words and all 300 x's, so nothing was lost at the
    // breaks.
    QCOMPARE(lines.join(' ').count("word"), 200);
    QCOMPARE(lines.join(QString()).count(u'x'), 300);
}

void TestReportLayout::recordTallerThanAPageGoesOnOverPages_data()
{
    QTest::addColumn<int>("before"); // records before the tall one
    QTest::addColumn<int>("noteLines");
    QTest::newRow("first on its page") << 0 << 60;
    QTest::newRow("after others, over three pages") << 20 << 200;
}

void TestReportLayout::recordTallerThanAPageGoesOnOverPages()
{
    QFETCH(int, before);
    QFETCH(int, noteLines);
    QStringList note;
    for (int n = 1; n <= noteLines; ++n)
        note << QString("Note line %1").arg(n);
    // At a page height of 421 points, 60 note lines are already more than a page holds.
    ReportLayout layout(toDoReport(), "To Do", QSizeF(595, 421), 0, "d3"); // A5 landscape
    for (int n = 1; n <= before; ++n)
        layout.add(item(n));
    // The tall record comes after before ordinary records and is followed by one more, to check
    // that the flow resumes after it.
    layout.add(item(before + 1, note.join('\n')));
    layout.add(item(before + 2));
    layout.finish();
    bool aboveFooters = false;
    const QStringList lines = bodyLines(layout.pages(), &aboveFooters);
    QVERIFY(aboveFooters);
    // The note lines, filtered in print order, must equal the note itself, so none is lost or
    // repeated across page breaks.
    QCOMPARE(lines.filter(QRegularExpression("^Note line")), note); // every line, in order
    QCOMPARE(lines.last(), QString("Item %1").arg(before + 2));
    // Integer division gives at least 2 pages for 60 lines and at least 6 for 200.
    QVERIFY(layout.pages().size() >= size_t(noteLines / 30));
    // The title repeats on every continuation page.
    for (const ReportPage &page : layout.pages())
        QCOMPARE(texts(page, ReportPage::Style::Title), QStringList{"To Do"});
}

// "Save Page as SVG..": the page shown, as an SVG picture with its text.
void TestReportLayout::pageSavedAsAPicture()
{
    ReportLayout layout(toDoReport(), "To Do", QSizeF(595, 842), 0, "d3");
    for (int n = 1; n <= 150; ++n)
        layout.add(item(n));
    layout.finish();
    ReportPreview preview(layout.pages(), layout.pageSize());
    // Pages are counted from zero, so this is the second page, whose footer reads "Page 2".
    preview.showPage(1);
    QTemporaryDir dir;
    const QString file = dir.filePath("page.svg");
    QVERIFY(preview.savePage(file));
    QFile svg(file);
    QVERIFY(svg.open(QIODevice::ReadOnly));
    const QByteArray picture = svg.readAll();
    QVERIFY(picture.contains("<svg"));
    QVERIFY(picture.contains("Page 2"));
    // The > and < around the text match the whole element, so "Item 10" and the like do not count;
    // Item 1 is on the first page.
    QVERIFY(!picture.contains(">Item 1<"));
}

void TestReportLayout::previewFromTheKeyboard()
{
    ReportLayout layout(toDoReport(), "To Do", QSizeF(595, 842), 0, "d3");
    for (int n = 1; n <= 150; ++n)
        layout.add(item(n));
    layout.finish();
    // The index of the last page, counted from zero.
    const int last = int(layout.pages().size()) - 1;
    ReportPreview preview(layout.pages(), layout.pageSize());
    preview.show();
    preview.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&preview));
    // Each key goes to whichever widget has focus, as it would from a user, and the page shown
    // afterwards is returned.
    const auto press = [&](Qt::Key key) {
        QTest::keyClick(QApplication::focusWidget(), key);
        return preview.shownPage();
    };
    QCOMPARE(press(Qt::Key_PageDown), 1);
    QCOMPARE(press(Qt::Key_End), last);
    // PageDown on the last page and PageUp on the first are expected to stay put.
    QCOMPARE(press(Qt::Key_PageDown), last);
    QCOMPARE(press(Qt::Key_PageUp), last - 1);
    QCOMPARE(press(Qt::Key_Home), 0);
    QCOMPARE(press(Qt::Key_PageUp), 0);

    // Every button, and the zoom through its label, answers to its own Alt letter.
    QStringList texts;
    // The zoom is reached through a label with a buddy, so those labels are checked together with
    // the buttons.
    for (const auto *b : preview.findChildren<QAbstractButton *>())
        texts << b->text();
    for (const auto *l : preview.findChildren<QLabel *>()) {
        if (l->buddy())
            texts << l->text();
    }
    QSet<QChar> letters;
    for (const QString &text : texts) {
        const qsizetype amp = text.indexOf(u'&');
        // Every text needs an & marker, and the letter after it, lowercased, must not be used by
        // any other text.
        QVERIFY2(amp >= 0, qPrintable(text));
        QVERIFY2(!letters.contains(text.at(amp + 1).toLower()), qPrintable(text));
        letters.insert(text.at(amp + 1).toLower());
    }
}

void TestReportLayout::rangeGivenBackwardsIsRefused()
{
    ReportLayout layout(toDoReport(), "To Do", QSizeF(595, 842), 0, "d3");
    for (int n = 1; n <= 150; ++n)
        layout.add(item(n));
    layout.finish();
    ReportPreview preview(layout.pages(), layout.pageSize());
    preview.show();
    QString refusal;
    bool rangeStillAsked = false;
    // Each handler registers the next one before it closes its own window, because closing it is
    // what opens the next one: the range dialog, then the refusal, then the range dialog again.
    onNextModal(this, [&](QWidget *range) {
        range->findChildren<QRadioButton *>().last()->setChecked(true); // Range of Pages
        const QList<QSpinBox *> fromTo = range->findChildren<QSpinBox *>();
        // A range from 3 to 2 runs backwards and should be refused.
        fromTo[0]->setValue(3);
        fromTo[1]->setValue(2);
        // fromTo is copied into the nested handlers because the outer handler's local list is gone
        // by the time they run.
        onNextModal(this, [&, fromTo](QWidget *message) {
            refusal = static_cast<QMessageBox *>(message)->text();
            static_cast<QDialog *>(message)->accept();
            onNextModal(this, [&, fromTo](QWidget *asked) {
                rangeStillAsked = asked->windowTitle() == "Print...";
                // The corrected range, 2 to 3, is accepted.
                fromTo[0]->setValue(2);
                fromTo[1]->setValue(3);
                static_cast<QDialog *>(asked)->accept();
            });
        });
        static_cast<QDialog *>(range)->accept();
    });
    // The Print button is found by its text, including the & marker.
    for (auto *b : preview.findChildren<QAbstractButton *>()) {
        if (b->text() == "P&rint..")
            b->click();
    }
    QVERIFY2(refusal.contains("starts after it ends"), qPrintable(refusal));
    QVERIFY(rangeStillAsked);
    // Pages 2 to 3 as entered come back zero-based as 1 and 2.
    QCOMPARE(preview.chosenPages(), (std::vector<int>{1, 2}));
}

QTEST_MAIN(TestReportLayout)
#include "tst_reportlayout.moc"
