#include "store/tables/Todo.h"
#include "toolkit/ReportLayout.h"
#include "toolkit/ReportPreview.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

using namespace toolkit;
namespace TDO = store::TDO;

namespace {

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

store::Record item(int n, const QString &notes = QString())
{
    store::Record r(TDO::table());
    r.setNumber(TDO::Priority, n);
    r.setText(TDO::ToDo, QString("Item %1").arg(n));
    r.setNumber(TDO::Done, n % 2);
    r.setText(TDO::Notes, notes);
    return r;
}

QStringList texts(const ReportPage &page, ReportPage::Style style)
{
    QStringList found;
    for (const ReportPage::Text &t : page.texts) {
        if (t.style == style)
            found << t.text;
    }
    return found;
}

} // namespace

class TestReportLayout final : public QObject {
    Q_OBJECT

private slots:
    void recordsFlowOverNumberedPages();
    void longTextsWrapAtWordEnds();
    void pageSavedAsAPicture();
};

void TestReportLayout::recordsFlowOverNumberedPages()
{
    ReportLayout layout(toDoReport(), "To Do", QSizeF(595, 842), 0, "d3");
    for (int n = 1; n <= 150; ++n)
        layout.add(item(n));
    const size_t full = layout.pages().size();
    layout.finish(); // ends the last page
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
        for (const ReportPage::Text &t : page.texts) {
            if (t.style == ReportPage::Style::Body && t.text.startsWith("Item"))
                printed << t.text;
            // Everything above the foot of the page.
            QVERIFY(t.place.bottom() <= 842 - 36 + 0.5);
        }
        boxes += int(page.boxes.size());
    }
    QCOMPARE(printed.size(), 150);
    QCOMPARE(printed.first(), QString("Item 1"));
    QCOMPARE(printed.last(), QString("Item 150"));
    QCOMPARE(boxes, 150); // the done flag as a box on every record
}

void TestReportLayout::longTextsWrapAtWordEnds()
{
    const QString notes = QString("word ").repeated(200) + QString(300, u'x');
    ReportLayout layout(toDoReport(), "To Do", QSizeF(595, 842), 0, "d3");
    layout.add(item(1, notes));
    layout.finish();
    QStringList lines;
    for (const ReportPage::Text &t : layout.pages().front().texts) {
        if (t.text.startsWith("word") || t.text.startsWith("x"))
            lines << t.text;
    }
    QVERIFY(lines.size() > 3);
    // Words are never cut; only a word wider than the page is broken inside.
    for (const QString &line : lines) {
        if (!line.startsWith("x"))
            QVERIFY2(line.split(' ').filter(QRegularExpression("^(word)?$")).size() ==
                         line.split(' ').size(),
                     qPrintable(line));
    }
    QCOMPARE(lines.join(' ').count("word"), 200);
    QCOMPARE(lines.join(QString()).count(u'x'), 300);
}

// "Save as Metafile..": the page shown, as an SVG picture with its text.
void TestReportLayout::pageSavedAsAPicture()
{
    ReportLayout layout(toDoReport(), "To Do", QSizeF(595, 842), 0, "d3");
    for (int n = 1; n <= 150; ++n)
        layout.add(item(n));
    layout.finish();
    ReportPreview preview(layout.pages(), layout.pageSize());
    preview.showPage(1);
    QTemporaryDir dir;
    const QString file = dir.filePath("page.svg");
    QVERIFY(preview.savePage(file));
    QFile svg(file);
    QVERIFY(svg.open(QIODevice::ReadOnly));
    const QByteArray picture = svg.readAll();
    QVERIFY(picture.contains("<svg"));
    QVERIFY(picture.contains("Page 2"));
    QVERIFY(!picture.contains(">Item 1<"));
}

QTEST_MAIN(TestReportLayout)
#include "tst_reportlayout.moc"
