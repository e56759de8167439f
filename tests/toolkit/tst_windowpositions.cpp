/*
 * Tests the toolkit's window placement. WindowPositions writes a top-level window's place into
 * POSITION.INI in a scratch data folder and reads it back. tiledPlaces shares an area among
 * windows by their needed sizes, and showChildWindow and tileToFit place the sub-windows of a
 * QMdiArea. Each test makes its own DataFolder, so POSITION.INI starts absent and no test sees
 * another's saved places. The save tests show the window and wait until it is exposed before
 * saving, so the saved geometry is the one the window system applied.
 */
#include "DataFolder.h"
#include "toolkit/Tiling.h"
#include "toolkit/WindowPositions.h"

#include <QGuiApplication>
#include <QHeaderView>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QScreen>
#include <QTableWidget>
#include <QTest>
#include <QWidget>

using toolkit::WindowPositions;

// Qt Test runs each private slot as a test, and a slot named X_data supplies the rows that the
// slot X fetches.
class TestWindowPositions final : public QObject {
    Q_OBJECT

private slots:
    void savedWindowComesBackWhereItWas();
    void maximisedWindowKeepsItsNormalPlace();
    void minimisedWindowWritesNothing();
    void restore_data();
    void restore();
    void columnLayout();
    void newChildWindowStartsInView();
    void tiledPlaces_data();
    void tiledPlaces();
    void tileCutsNoListThatFits();
};

void TestWindowPositions::savedWindowComesBackWhereItWas()
{
    DataFolder data;
    const WindowPositions positions(data.path("."));
    QWidget first;
    first.setGeometry(110, 120, 300, 200);
    first.show();
    QVERIFY(QTest::qWaitForWindowExposed(&first));
    // The key becomes the section name, and the file must hold exactly these five entries in this
    // order, so an added entry or a changed spelling fails the comparison.
    positions.save(&first, "BrowseSchedule");
    QCOMPARE(QString::fromUtf8(data.readFile("POSITION.INI")),
             QString("[BrowseSchedule]\nMaximize=No\nXPosit=110\nYPosit=120\nWidth=300\n"
                     "Height=200\n"));

    QWidget second;
    // A widget that was never shown takes the saved place; passing true lets the saved size apply
    // as well as the position.
    positions.restore(&second, "BrowseSchedule", true);
    QCOMPARE(second.geometry(), QRect(110, 120, 300, 200));
    QVERIFY(!second.isMaximized());
}

void TestWindowPositions::maximisedWindowKeepsItsNormalPlace()
{
    DataFolder data;
    const WindowPositions positions(data.path("."));
    QWidget window;
    window.setGeometry(50, 60, 320, 240);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    window.setWindowState(Qt::WindowMaximized);
    // Saving while maximised must still record the normal place 50,60 320x240, since the restored
    // window shows it again once it leaves the maximised state.
    positions.save(&window, "Main");

    QWidget again;
    positions.restore(&again, "Main", true);
    QVERIFY(again.windowState() & Qt::WindowMaximized);
    again.setWindowState(Qt::WindowNoState);
    QCOMPARE(again.geometry(), QRect(50, 60, 320, 240));
}

void TestWindowPositions::minimisedWindowWritesNothing()
{
    DataFolder data;
    const WindowPositions positions(data.path("."));
    QWidget window;
    window.setGeometry(70, 80, 300, 200);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    positions.save(&window, "ShowMessage");
    const QByteArray before = data.readFile("POSITION.INI");

    // Before the second save the window is moved and minimised, so any write would change the
    // file; byte equality proves that save wrote nothing.
    window.move(400, 400);
    window.setWindowState(Qt::WindowMinimized);
    positions.save(&window, "ShowMessage");
    QCOMPARE(data.readFile("POSITION.INI"), before);
}

void TestWindowPositions::restore_data()
{
    QTest::addColumn<QByteArray>("ini");
    QTest::addColumn<bool>("resizable");
    QTest::addColumn<QRect>("geometry");
    const QRect own(10, 20, 200, 150);
    QTest::newRow("never saved") << QByteArray() << true << own;
    // Keys present with empty values count as never saved, and an empty Maximize must not
    // maximise.
    QTest::newRow("blanked by the reset")
        << QByteArray("[Setup]\nMaximize=\nXPosit=\nYPosit=\nWidth=\nHeight=\n") << true << own;
    // Where new windows open and Tile puts them: a place like any other.
    QTest::newRow("at the top left edge")
        << QByteArray("[Setup]\nXPosit=0\nYPosit=0\nWidth=240\nHeight=160\n") << true
        << QRect(0, 0, 240, 160);
    // Width 0 and height -20 are not sizes, so only the position 5,0 applies and the window keeps
    // its own 200x150.
    QTest::newRow("a size that is none keeps its own")
        << QByteArray("[Setup]\nXPosit=5\nYPosit=0\nWidth=0\nHeight=-20\n") << true
        << QRect(5, 0, 200, 150);
    // Without resizing, the saved 900x900 is ignored while the saved position still applies.
    QTest::newRow("not resizable keeps its size")
        << QByteArray("[Setup]\nXPosit=300\nYPosit=310\nWidth=900\nHeight=900\n") << false
        << QRect(300, 310, 200, 150);
    QTest::newRow("garbage numbers")
        << QByteArray("[Setup]\nXPosit=left\nYPosit=top\n") << true << own;
    // The expected places hang on the primary screen's available area, read at run time so the
    // rows hold on any display.
    const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
    // The window is pushed back until its right and bottom edges meet the screen's; right() is
    // inclusive, so on a screen from 0 to 1919 the left edge is 1919 - 299 = 1620 and the 300
    // pixels end at the edge.
    QTest::newRow("off every screen comes back onto one")
        << QByteArray("[Setup]\nXPosit=30000\nYPosit=20000\nWidth=300\nHeight=200\n") << true
        << QRect(screen.right() - 299, screen.bottom() - 199, 300, 200);
    // Only the axis that lies off the screen is corrected: x moves to the screen's left and y
    // stays 50.
    QTest::newRow("left of every screen")
        << QByteArray("[Setup]\nXPosit=-4000\nYPosit=50\nWidth=300\nHeight=200\n") << true
        << QRect(screen.left(), 50, 300, 200);
    // A size larger than the available area is cut to it, and the position moves to the area's
    // corner.
    QTest::newRow("larger than the screen shrinks to it")
        << QByteArray("[Setup]\nXPosit=10\nYPosit=10\nWidth=9000\nHeight=9000\n") << true << screen;
}

void TestWindowPositions::restore()
{
    QFETCH(QByteArray, ini);
    QFETCH(bool, resizable);
    QFETCH(QRect, geometry);
    DataFolder data;
    // With no rows the file is never written, so restore must leave the window at its own place.
    if (!ini.isEmpty())
        data.writeFile("POSITION.INI", ini);
    QWidget window;
    window.setGeometry(10, 20, 200, 150);
    // The key is lower case while the rows' section is [Setup], so sections must match regardless
    // of case.
    WindowPositions(data.path(".")).restore(&window, "setup", resizable);
    QCOMPARE(window.geometry(), geometry);
    QVERIFY(!window.isMaximized());
}

void TestWindowPositions::columnLayout()
{
    DataFolder data;
    const WindowPositions positions(data.path("."));
    // The explicit length of 9 keeps the zero byte and the 0xff inside the array; these bytes must
    // come back unchanged.
    const QByteArray state("\x00\xff layout", 9);
    positions.setColumns("BrowseTodo", 2, state);
    QCOMPARE(positions.columns("BrowseTodo", 2), state);
    // Layouts are kept per name and column count, so the same name with 1 column finds nothing.
    QVERIFY(positions.columns("BrowseTodo", 1).isEmpty());
    QVERIFY(data.readFile("POSITION.INI").contains("?Browse:2="));
}

// The area puts a new window beside the ones there, past its right edge if it must; a saved
// place may lie past it too.
void TestWindowPositions::newChildWindowStartsInView()
{
    QMdiArea area;
    area.resize(600, 400);
    area.show();
    QVERIFY(QTest::qWaitForWindowExposed(&area));
    QMdiSubWindow *first = area.addSubWindow(new QWidget);
    first->resize(350, 300);
    first->show();
    QMdiSubWindow *second = area.addSubWindow(new QWidget);
    second->resize(500, 500);
    // The 600x400 area already holds a 350-wide window, and a 500x500 one set beside it would run
    // past the viewport. Its height exceeds the viewport's, so showChildWindow must both move it
    // and shrink it until it lies wholly inside.
    toolkit::showChildWindow(second);
    QVERIFY2(area.viewport()->rect().contains(second->geometry()),
             qPrintable(QString("%1,%2 %3x%4")
                            .arg(second->x())
                            .arg(second->y())
                            .arg(second->width())
                            .arg(second->height())));
    // A place saved when the frame was larger comes back into view as well.
    QMdiSubWindow *third = area.addSubWindow(new QWidget);
    // 900,500 lies wholly outside the 600x400 viewport.
    third->setGeometry(900, 500, 300, 200);
    toolkit::showChildWindow(third);
    QVERIFY(area.viewport()->rect().contains(third->geometry()));
}

void TestWindowPositions::tiledPlaces_data()
{
    QTest::addColumn<QSize>("area");
    QTest::addColumn<QList<QSize>>("needs");
    QTest::addColumn<QList<QRect>>("places");
    const QSize area(1200, 640);
    // Each list needs more than half of the 1200 width (740 > 600), so they take two full-width
    // rows of 320, and 320 >= 290.
    QTest::newRow("wide lists one above the other")
        << area << QList<QSize>{{740, 290}, {745, 290}}
        << QList<QRect>{{0, 0, 1200, 320}, {0, 320, 1200, 320}};
    // 600 is more than half of the 640 height, so the two windows go in columns 600 wide.
    QTest::newRow("tall windows side by side")
        << area << QList<QSize>{{300, 600}, {300, 600}}
        << QList<QRect>{{0, 0, 600, 640}, {600, 0, 600, 640}};
    QTest::newRow("four in a square")
        << area << QList<QSize>{{500, 250}, {500, 250}, {500, 250}, {500, 250}}
        << QList<QRect>{
               {0, 0, 600, 320}, {600, 0, 600, 320}, {0, 320, 600, 320}, {600, 320, 600, 320}};
    // The single window in the last row takes all 1200 rather than leaving a gap.
    QTest::newRow("a short last row shares the width")
        << area << QList<QSize>{{400, 250}, {400, 250}, {400, 250}}
        << QList<QRect>{{0, 0, 600, 320}, {600, 0, 600, 320}, {0, 320, 1200, 320}};
    QTest::newRow("one window takes the area")
        << area << QList<QSize>{{200, 100}} << QList<QRect>{{0, 0, 1200, 640}};
    // 900x400 fits neither a half width nor a half height, so no layout fits; the expected places
    // are those of the two-plus-one grid.
    QTest::newRow("too many to fit: the most room for the tightest")
        << area << QList<QSize>{{900, 400}, {900, 400}, {900, 400}}
        << QList<QRect>{{0, 0, 600, 320}, {600, 0, 600, 320}, {0, 320, 1200, 320}};
    QTest::newRow("none") << area << QList<QSize>{} << QList<QRect>{};
}

void TestWindowPositions::tiledPlaces()
{
    QFETCH(QSize, area);
    QFETCH(QList<QSize>, needs);
    QFETCH(QList<QRect>, places);
    QCOMPARE(toolkit::tiledPlaces(area, needs), places);
}

namespace {

// A list that asks for the width of its columns, as the program's lists do.
class ColumnsList final : public QTableWidget {
public:
    // Six columns of 110 make a header 660 long.
    ColumnsList() : QTableWidget(3, 6) { horizontalHeader()->setDefaultSectionSize(110); }
    // The hint is the columns' full width plus the row header and both frame edges, so a narrower
    // window would need a horizontal scroll bar; the height is fixed at 200.
    QSize sizeHint() const override
    {
        return {horizontalHeader()->length() + verticalHeader()->sizeHint().width() +
                    2 * frameWidth(),
                200};
    }
};

} // namespace

// Window > Tile in the frame's area: two lists whose columns fit the area one above the other
// are put so, not side by side behind scroll bars.
void TestWindowPositions::tileCutsNoListThatFits()
{
    QMdiArea area;
    // Two hints of at least 660 each exceed 1200 together, so side by side would cut both lists,
    // while stacked rows fit in the 700 height.
    area.resize(1200, 700);
    area.show();
    QVERIFY(QTest::qWaitForWindowExposed(&area));
    QList<QTableWidget *> lists;
    for (int i = 0; i < 2; ++i) {
        auto *list = new ColumnsList;
        lists << list;
        area.addSubWindow(list)->show();
    }
    toolkit::tileToFit(&area);
    for (QTableWidget *list : lists) {
        QVERIFY(area.viewport()->rect().contains(list->parentWidget()->geometry()));
        // A width at least the hint means every column shows without scrolling.
        QVERIFY(list->width() >= list->sizeHint().width());
    }
    QVERIFY(!lists.at(0)->parentWidget()->geometry().intersects(
        lists.at(1)->parentWidget()->geometry()));
}

QTEST_MAIN(TestWindowPositions)
#include "tst_windowpositions.moc"
