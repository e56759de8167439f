/*
 * Checks that Alt with a letter, pressed while focus is inside an MDI child window, goes first to
 * the child's own mnemonics and only then to the frame's menu bar. init runs before each data row
 * and builds a fresh frame. The frame has File and Browse menus and an MDI area with a
 * ChildWindowAccelerators object on it. The area holds one child form with a buddy-labelled field,
 * a plain field that takes focus, a Find button and a hidden Window button. childWindowFirst
 * presses one combination per row and checks which of three outcomes followed: the button clicked,
 * focus moved to the field, or the Browse menu popped up.
 */
#include "toolkit/ChildWindowAccelerators.h"

#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenuBar>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QVBoxLayout>

// Alt and a letter in a child window of the frame: the child's own controls first, the frame's
// menus for the letters the child does not use.
class TestChildWindowAccelerators final : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void childWindowFirst_data();
    void childWindowFirst();

private:
    std::unique_ptr<QMainWindow> m_frame;
    QMenu *m_file = nullptr;
    QMenu *m_browse = nullptr;
    QPushButton *m_find = nullptr;
    QPushButton *m_hidden = nullptr;
    QLineEdit *m_name = nullptr;
    QLineEdit *m_other = nullptr;
};

void TestChildWindowAccelerators::init()
{
    m_frame = std::make_unique<QMainWindow>();
    m_file = m_frame->menuBar()->addMenu("&File");
    m_file->addAction("E&xit");
    m_browse = m_frame->menuBar()->addMenu("&Browse");
    m_browse->addAction("&View Schedule");
    auto *area = new QMdiArea;
    m_frame->setCentralWidget(area);
    // Built on the area before the subwindow is added; the test keeps no pointer to it.
    new toolkit::ChildWindowAccelerators(area);

    auto *child = new QWidget;
    auto *layout = new QVBoxLayout(child);
    auto *label = new QLabel("&Name:");
    m_name = new QLineEdit;
    // With the buddy set, Alt+N moves focus to m_name rather than doing anything with the label,
    // which the "name" row expects.
    label->setBuddy(m_name);
    m_other = new QLineEdit;
    m_find = new QPushButton("&Find...");
    m_hidden = new QPushButton("&Window"); // not shown: Alt+W is not the child's
    for (QWidget *w : {static_cast<QWidget *>(label), static_cast<QWidget *>(m_name),
                       static_cast<QWidget *>(m_other), static_cast<QWidget *>(m_find),
                       static_cast<QWidget *>(m_hidden)})
        layout->addWidget(w);
    m_hidden->hide();
    area->addSubWindow(child)->show();
    m_frame->resize(600, 400);
    m_frame->show();
    m_frame->activateWindow(); // no window manager here to do it
    QVERIFY(QTest::qWaitForWindowActive(m_frame.get()));
    // Focus starts on a field with no mnemonic, so each row's key comes from a neutral place and
    // the "name" row can see focus move.
    m_other->setFocus();
    QTRY_COMPARE(QApplication::focusWidget(), m_other);
}

void TestChildWindowAccelerators::cleanup()
{
    // A row that opens the Browse menu leaves it as the active popup; closing it before the frame
    // goes keeps it from outliving the widgets.
    if (QWidget *popup = QApplication::activePopupWidget())
        popup->close();
    m_frame.reset();
}

void TestChildWindowAccelerators::childWindowFirst_data()
{
    QTest::addColumn<int>("key");
    QTest::addColumn<QString>("outcome");
    // F is claimed both by the child's "&Find..." and by the frame's "&File"; the child must win.
    QTest::newRow("a button of the child before the frame's menu") << int(Qt::Key_F) << "find";
    QTest::newRow("a labelled field of the child") << int(Qt::Key_N) << "name";
    // B is used only by the frame's "&Browse", so it has to fall through to the menu bar.
    QTest::newRow("a letter only the menu bar has") << int(Qt::Key_B) << "&Browse";
}

void TestChildWindowAccelerators::childWindowFirst()
{
    QFETCH(int, key);
    QFETCH(QString, outcome);
    // The spy exists before the key is sent so that a click caused by it is counted.
    QSignalSpy found(m_find, &QPushButton::clicked);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key(key), Qt::AltModifier);
    if (outcome == "find") {
        QTRY_COMPARE(found.count(), 1);
        // The click alone must happen: the File menu that shares the letter must not open too.
        QVERIFY(!QApplication::activePopupWidget());
    } else if (outcome == "name") {
        QTRY_COMPARE(QApplication::focusWidget(), m_name);
        QVERIFY(!QApplication::activePopupWidget());
    } else {
        // Polled because the menu opens through the event loop; the popup is compared with the
        // QMenu kept from init.
        QTRY_VERIFY(QApplication::activePopupWidget() == m_browse);
    }
}

QTEST_MAIN(TestChildWindowAccelerators)
#include "tst_childwindowaccelerators.moc"
