#include "toolkit/FormPageKeys.h"

#include <QDialog>
#include <QLineEdit>
#include <QMainWindow>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QTabWidget>
#include <QTest>
#include <QVBoxLayout>

// A form opened over one of the frame's child windows turns its pages with Ctrl+Tab, which the
// frame's area would otherwise take to switch its child windows.
class TestFormPageKeys final : public QObject {
    Q_OBJECT

private slots:
    void ctrlTabTurnsTheFormsPages();
};

void TestFormPageKeys::ctrlTabTurnsTheFormsPages()
{
    QMainWindow frame;
    auto *area = new QMdiArea;
    frame.setCentralWidget(area);
    const toolkit::FormPageKeys pageKeys(area);
    auto *child = new QWidget;
    area->addSubWindow(child)->show();
    frame.resize(600, 400);
    frame.show();

    QDialog form(child);
    auto *pages = new QTabWidget;
    auto *first = new QLineEdit;
    pages->addTab(first, "General");
    pages->addTab(new QLineEdit, "Hidden");
    pages->addTab(new QLineEdit, "Related");
    pages->setTabVisible(1, false);
    (new QVBoxLayout(&form))->addWidget(pages);
    form.setModal(true);
    form.show();
    form.activateWindow(); // no window manager here to do it
    QVERIFY(QTest::qWaitForWindowActive(&form));
    first->setFocus();
    QTRY_COMPARE(QApplication::focusWidget(), first);

    QTest::keyClick(first, Qt::Key_Tab, Qt::ControlModifier);
    QCOMPARE(pages->currentIndex(), 2); // the hidden page is passed over
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab,
                    Qt::ControlModifier | Qt::ShiftModifier);
    QCOMPARE(pages->currentIndex(), 0);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab,
                    Qt::ControlModifier | Qt::ShiftModifier);
    QCOMPARE(pages->currentIndex(), 2); // round from the first to the last
}

QTEST_MAIN(TestFormPageKeys)
#include "tst_formpagekeys.moc"
