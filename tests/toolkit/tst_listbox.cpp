/*
 * Exercises ListBox over a KeyListModel, which holds only part of a keyed table at a time. init
 * creates a fresh data folder and fills Schedule with 700 tasks whose dates repeat, so key order
 * has runs of equal values. cleanup drops the context before the folder. Shown builds the common
 * setup: a model ordered by date key and a list that is sized, shown and filled from the top.
 * Tests cover walking with the arrow keys, Home, End and PageDown, finding by typing, the scroll
 * thumb that stands for a position in key order, changing the order, and the colour readableOn
 * picks.
 */
#include "DataFolder.h"
#include "Rows.h"
#include "store/Connection.h"
#include "store/OpenTable.h"
#include "store/RecordContext.h"
#include "store/tables/Categories.h"
#include "store/tables/Schedule.h"
#include "toolkit/KeyListModel.h"
#include "toolkit/ListBox.h"
#include "toolkit/ReadableColour.h"

#include <QAbstractItemModelTester>
#include <QScrollBar>
#include <QTest>
#include <QVBoxLayout>

using namespace store;
using namespace toolkit;

class TestListBox final : public QObject {
    Q_OBJECT

private slots:
    void ownColoursStayReadable_data();
    void ownColoursStayReadable();
    void init();
    void cleanup();
    void walkingVisitsEveryRowOnce_data();
    void walkingVisitsEveryRowOnce();
    void endsOfTheList();
    void typingFindsTheFirstMatch_data();
    void typingFindsTheFirstMatch();
    void thumbJumpsAndFollows();
    void thumbOnlyWhenRowsDoNotFit();
    void thumbHiddenWhenFilledBeforeShown();
    void changingOrderKeepsTheRecord();

private:
    std::unique_ptr<DataFolder> m_data;
    std::unique_ptr<RecordContext> m_ctx;
    static constexpr int Tasks = 700;
    std::vector<ColumnDecl> m_columns{{"Description", SCH::Description, 40},
                                      {"Date", SCH::Date, 12, Show::Date}};
    // A task list by date, shown and filled from the top.
    struct Shown {
        KeyListModel model;
        ListBox list;
        explicit Shown(TestListBox &t)
            : model(*t.m_ctx, TableId::Schedule, t.m_columns), list(&model)
        {
            // The order is set before reloadAt fills the list; a null record means starting at the
            // top.
            model.setOrder(SCH::KEYDATE, nullptr);
            list.resize(400, 300);
            list.show();
            list.reloadAt(nullptr);
        }
    };
};

void TestListBox::init()
{
    m_data = std::make_unique<DataFolder>();
    m_ctx = std::make_unique<RecordContext>(m_data->store());
    QVERIFY(OpenTable(*m_ctx, TableId::Schedule));
    QVERIFY(OpenTable(*m_ctx, TableId::Categories));
    Connection &c = *m_ctx->connection(TableId::Schedule);
    // All 700 inserts go in one transaction, committed after the loop.
    QVERIFY(c.begin().ok());
    // Dates repeat, so pages break inside runs of equal key values.
    for (int id = 1; id <= Tasks; ++id) {
        // Date is 80000 plus (id*37)%100: id 1 gives 80037, id 3 gives 80011, and id 101 gives
        // 80037 again. Since 37 and 100 share no factor, each of the 100 dates 80000 to 80099 goes
        // to exactly 7 tasks. Descriptions are padded to four digits, so "Task 0007" sorts before
        // "Task 0010".
        QVERIFY(addRow(*m_ctx, TableId::Schedule,
                       {{SCH::ID, id},
                        {SCH::Description, QString("Task %1").arg(id, 4, 10, QChar('0'))},
                        {SCH::Date, 80000 + (id * 37) % 100},
                        {SCH::Time, 1}})
                    .ok());
    }
    QVERIFY(c.commit().ok());
}

void TestListBox::cleanup()
{
    // The context works on the folder's store, so it goes first.
    m_ctx.reset();
    m_data.reset();
}

void TestListBox::walkingVisitsEveryRowOnce_data()
{
    QTest::addColumn<bool>("down");
    QTest::newRow("down from the first row") << true;
    QTest::newRow("up from the last row") << false;
}

void TestListBox::walkingVisitsEveryRowOnce()
{
    QFETCH(bool, down);
    // The expected IDs are read in key order straight from the store, apart from the model under
    // test.
    const QVariantList expected =
        columnInKeyOrder(*m_ctx, TableId::Schedule, SCH::KEYDATE, SCH::ID);
    QCOMPARE(expected.size(), Tasks);

    KeyListModel model(*m_ctx, TableId::Schedule, m_columns);
    // The tester checks the model's rows and signals stay consistent while rows are paged in and
    // out during the walk.
    QAbstractItemModelTester tester(&model);
    model.setOrder(SCH::KEYDATE, nullptr);
    ListBox list(&model);
    list.resize(400, 300);
    list.show();
    QVERIFY(QTest::qWaitForWindowExposed(&list));
    list.view()->setFocus();
    list.highlight(down ? model.showFirst() : model.showLast());

    QVariantList seen;
    for (int i = 0; i < Tasks; ++i) {
        QVERIFY(list.highlighted());
        // Each ID is recorded before its key press, so the 700th press, past the end, adds
        // nothing.
        seen << list.highlighted()->number(SCH::ID);
        QTest::keyClick(list.view(), down ? Qt::Key_Down : Qt::Key_Up);
    }
    if (!down)
        std::reverse(seen.begin(), seen.end());
    QCOMPARE(seen, expected);
    // A full walk must not leave the model holding more rows than its limit.
    QVERIFY(model.rowCount() <= KeyListModel::MostRows);
}

void TestListBox::endsOfTheList()
{
    Shown shown(*this);
    ListBox &list = shown.list;
    QVERIFY(QTest::qWaitForWindowExposed(&list));
    const QVariantList order = columnInKeyOrder(*m_ctx, TableId::Schedule, SCH::KEYDATE, SCH::ID);
    QTest::keyClick(list.view(), Qt::Key_End);
    // End must reach the last record in key order, wherever the model's rows stood before.
    QCOMPARE(QVariant(list.highlighted()->number(SCH::ID)), order.last());
    QTest::keyClick(list.view(), Qt::Key_Home);
    QCOMPARE(QVariant(list.highlighted()->number(SCH::ID)), order.first());
    QTest::keyClick(list.view(), Qt::Key_PageDown);
    // In a 300-pixel list, PageDown moves by more than five rows.
    QVERIFY(list.highlightedRow() > 5);
}

void TestListBox::ownColoursStayReadable_data()
{
    QTest::addColumn<QColor>("own");
    QTest::addColumn<QColor>("background");
    QTest::addColumn<QColor>("schemeText");
    QTest::addColumn<bool>("kept");
    const QColor grey(128, 128, 128);
    QTest::newRow("grey on a light row: as it is")
        << grey << QColor(Qt::white) << QColor(Qt::black) << true;
    QTest::newRow("grey on the highlight")
        << grey << QColor(0x30, 0x8c, 0xc6) << QColor(Qt::white) << false;
    QTest::newRow("blue on a dark scheme's row")
        << QColor(Qt::blue) << QColor(0x2a, 0x2a, 0x2a) << QColor(0xee, 0xee, 0xee) << false;
    QTest::newRow("grey on a dark highlight")
        << grey << QColor(0x2a, 0x82, 0xda).darker(150) << QColor(Qt::white) << false;
}

// A done task's grey date was nearly invisible on the highlighted row.
void TestListBox::ownColoursStayReadable()
{
    QFETCH(QColor, own);
    QFETCH(QColor, background);
    QFETCH(QColor, schemeText);
    QFETCH(bool, kept);
    const QColor shown = toolkit::readableOn(own, background, schemeText);
    // Whatever colour comes back must reach a contrast of 3 with the background; on failure its
    // name is printed.
    QVERIFY2(toolkit::contrast(shown, background) >= 3, qPrintable(shown.name()));
    // The own colour is returned unchanged only in the row where it is already readable.
    QCOMPARE(shown == own, kept);
}

void TestListBox::typingFindsTheFirstMatch_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("found");
    // Matching ignores case, and Hobby comes before Home in key order, so "HO" lands on Hobby.
    QTest::newRow("prefix in another case") << "HO"
                                            << "Hobby";
    QTest::newRow("longer prefix") << "hom"
                                   << "Home";
    // No name starts with "n"; it falls between Maintenance and Private, and the next name in
    // order is highlighted.
    QTest::newRow("between two names") << "n"
                                       << "Private";
    QTest::newRow("past the last name") << "zz"
                                        << "Zzz";
    // Typed letters build one prefix: "k" alone would land elsewhere, but "Work" stays on Work.
    QTest::newRow("a word, not its last letter") << "Work"
                                                 << "Work";
}

void TestListBox::typingFindsTheFirstMatch()
{
    QFETCH(QString, typed);
    QFETCH(QString, found);
    for (const char *name :
         {"Backup", "General", "Home", "Hobby", "Maintenance", "Private", "Work", "Zzz"})
        QVERIFY(addRow(*m_ctx, TableId::Categories, {{CAT::Category, name}}).ok());
    KeyListModel model(*m_ctx, TableId::Categories, {{"Category", CAT::Category, 20}});
    model.setOrder(CAT::KEYCATEGORY, nullptr);
    ListBox list(&model);
    list.show();
    list.reloadAt(nullptr);
    QTest::keyClicks(list.view(), typed); // key by key, as the user types
    QTEST(list.highlighted()->text(CAT::Category), "found");
}

void TestListBox::thumbJumpsAndFollows()
{
    Shown shown(*this);
    ListBox &list = shown.list;
    KeyListModel &model = shown.model;
    QVERIFY(QTest::qWaitForWindowExposed(&list));
    // The list's own thumb, apart from the view's vertical scroll bar used in
    // thumbOnlyWhenRowsDoNotFit.
    auto *thumb = list.findChildren<QScrollBar *>().constLast();
    QVERIFY(thumb->isVisible());
    QCOMPARE(thumb->value(), 0);
    // Taking the thumb to its maximum must bring the model to the end of the table.
    thumb->triggerAction(QAbstractSlider::SliderToMaximum);
    QCOMPARE(thumb->value(), thumb->maximum());
    QVERIFY(model.atEnd());
    // Half way by key value: the dates run from 80000 to 80099.
    thumb->setValue(500);
    // setValue alone does not move the list; the jump is made when the thumb is released.
    emit thumb->sliderReleased();
    const qint64 date = list.highlighted()->number(SCH::Date);
    // The dates run from 80000 to 80099, so half way is near 80050; five days either side are
    // allowed.
    QVERIFY2(date >= 80045 && date <= 80055, qPrintable(QString::number(date)));
}

void TestListBox::thumbOnlyWhenRowsDoNotFit()
{
    KeyListModel model(*m_ctx, TableId::Categories, {{"Category", CAT::Category, 20}});
    model.setOrder(CAT::KEYCATEGORY, nullptr);
    ListBox list(&model);
    list.resize(300, 200);
    list.show();
    QVERIFY(QTest::qWaitForWindowExposed(&list));
    auto *thumb = list.findChildren<QScrollBar *>().constLast();
    // Measured before any category exists; the loop adds one row more than fit.
    const int fitting = list.view()->visibleRows();
    for (int row = 1; row <= fitting + 1; ++row) {
        QVERIFY(addRow(*m_ctx, TableId::Categories,
                       {{CAT::Category, QString("C%1").arg(row, 3, 10, QChar('0'))}})
                    .ok());
        list.reloadAt(nullptr);
        // With 6 rows fitting, the thumb stays hidden for rows 1 to 6 and appears at row 7.
        QCOMPARE(thumb->isVisible(), row > fitting);
        // Rows that fit are all in view: nothing left to scroll to.
        if (row <= fitting)
            QCOMPARE(list.view()->verticalScrollBar()->maximum(), 0);
    }
}

void TestListBox::thumbHiddenWhenFilledBeforeShown()
{
    // As a list window is: filled while it is made, shown later inside its window's layout.
    for (const char *name : {"Home", "Work", "Hobby"})
        QVERIFY(addRow(*m_ctx, TableId::Categories, {{CAT::Category, name}}).ok());
    KeyListModel model(*m_ctx, TableId::Categories, {{"Category", CAT::Category, 20}});
    model.setOrder(CAT::KEYCATEGORY, nullptr);
    QWidget window;
    auto *layout = new QVBoxLayout(&window);
    auto *list = new ListBox(&model);
    layout->addWidget(list);
    // Filled while the list is still unshown and unsized in its layout; the thumb must still be
    // hidden once the window is shown and all three rows fit.
    list->reloadAt(nullptr);
    window.resize(300, 300);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    QVERIFY(!list->findChildren<QScrollBar *>().constLast()->isVisible());
}

void TestListBox::changingOrderKeepsTheRecord()
{
    Shown shown(*this);
    ListBox &list = shown.list;
    KeyListModel &model = shown.model;
    // One hundred rows down, so the chosen record is well away from the top.
    for (int i = 0; i < 100; ++i)
        QTest::keyClick(list.view(), Qt::Key_Down);
    const Record chosen = *list.highlighted();
    model.setOrder(SCH::KEYTASKNAME, nullptr);
    // The list is reloaded in the new order, placed at the chosen record.
    list.reloadAt(&chosen);
    QCOMPARE(list.highlighted()->number(SCH::ID), chosen.number(SCH::ID));
    // A first row that sorts before the chosen record shows the list was placed around that record
    // with earlier rows above it, not restarted with it at the top.
    QCOMPARE(model.record(0).text(SCH::Description) < chosen.text(SCH::Description), true);
}

QTEST_MAIN(TestListBox)
#include "tst_listbox.moc"
