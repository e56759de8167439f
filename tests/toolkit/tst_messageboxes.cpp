/*
 * Checks that MessageBoxPresenter shows each kind of message as a QMessageBox with the expected
 * caption, text, icon and buttons, and that it returns the button pressed. A presenter call blocks
 * until its box closes, so each test first arms whenBoxShows and then calls the presenter. The
 * timer armed this way fires once the box's own event loop is running; it reads the box and closes
 * it with a click or a key. Values read inside the callback are copied into locals and compared
 * after the call has returned. Two tests need a real X display: one reads the window's title
 * through xprop, and one measures the caption against the box width.
 */
#include "toolkit/BlankCaptions.h"
#include "toolkit/MessageBoxPresenter.h"

#include <QApplication>
#include <QMessageBox>
#include <QProcess>
#include <QPushButton>
#include <QTest>
#include <QTimer>

using namespace store;
using toolkit::MessageBoxPresenter;

// Registers Button with the meta-type system so that it can be a QTest data column and a QFETCH
// type.
Q_DECLARE_METATYPE(store::Button)

class TestMessageBoxes final : public QObject {
    Q_OBJECT

private slots:
    void questionBox_data();
    void questionBox();
    void escapeChangesNothing();
    void haltShowsTheTextThenEnds();
    void boxWithoutCaptionShowsNoProgramName();
    void shortTextKeepsTheCaptionWhole();

private:
    // Runs `act` on the message box as soon as it is up.
    void whenBoxShows(std::function<void(QMessageBox *)> act);
};

// Polls through zero-delay single shots. The first one is queued before the presenter opens its
// box, so it may run before any box is up; in that case it queues itself again and retries on the
// next event-loop pass.
void TestMessageBoxes::whenBoxShows(std::function<void(QMessageBox *)> act)
{
    QTimer::singleShot(0, this, [this, act] {
        // qobject_cast yields null both when no modal widget is active and when the active one is
        // not a QMessageBox, so either case leads to a retry.
        auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
        if (!box) {
            // The retry captures its own copy of act, because the closure that is running now ends
            // as soon as it returns.
            whenBoxShows(act);
            return;
        }
        act(box);
    });
}

// Each row pairs the standard button that is clicked with the store::Button that present() must
// hand back for it.
void TestMessageBoxes::questionBox_data()
{
    QTest::addColumn<QMessageBox::StandardButton>("click");
    QTest::addColumn<Button>("answer");
    QTest::newRow("Yes") << QMessageBox::Yes << Button::Yes;
    QTest::newRow("No") << QMessageBox::No << Button::No;
}

void TestMessageBoxes::questionBox()
{
    QFETCH(QMessageBox::StandardButton, click);
    QFETCH(Button, answer);
    MessageArgs args;
    args.file = "TL97\\!S";
    QString caption;
    QString text;
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    QString defaultButton;
    // Capturing by reference is sound here because present() returns only after the callback has
    // closed the box, while these locals are still alive.
    whenBoxShows([&](QMessageBox *box) {
        caption = box->windowTitle();
        text = box->text();
        icon = box->icon();
        // defaultButton() can be null, so its text is read only when a button is set; otherwise
        // the check against "&Yes" fails.
        defaultButton = box->defaultButton() ? box->defaultButton()->text() : QString();
        QCOMPARE(box->buttons().size(), 2);
        // The click closes the box, and that lets present() return.
        box->button(click)->click();
    });
    MessageBoxPresenter presenter;
    // The file set in args shows up in the box text, as the expected text below shows.
    QCOMPARE(presenter.present(standardMessage(2, args)), answer);
    QCOMPARE(caption, QString("Invalid Key"));
    QCOMPARE(text, QString("TL97\\!S key file is invalid.  Do you want to rebuild the key?"));
    QCOMPARE(icon, QMessageBox::Question);
    QCOMPARE(defaultButton, QString("&Yes"));
}

void TestMessageBoxes::escapeChangesNothing()
{
    // Pressing Escape closes the warning box without a button click, and present() must then
    // report Cancel.
    whenBoxShows([](QMessageBox *box) {
        QCOMPARE(box->icon(), QMessageBox::Warning);
        QTest::keyClick(box, Qt::Key_Escape);
    });
    MessageBoxPresenter presenter;
    QCOMPARE(presenter.present(standardMessage(16)), Button::Cancel);
}

void TestMessageBoxes::boxWithoutCaptionShowsNoProgramName()
{
    QByteArray title;
    whenBoxShows([&title](QMessageBox *box) {
        // Waits until the box is mapped, so that it has a native window id and its title
        // properties are already set when xprop reads them.
        QVERIFY(QTest::qWaitForWindowExposed(box));
        // What the window manager is given to show, read as another X client reads it.
        QProcess xprop;
        xprop.start("xprop", {"-id", QString::number(box->winId()), "WM_NAME", "_NET_WM_NAME"});
        xprop.waitForFinished();
        title = xprop.readAllStandardOutput();
        box->accept();
    });
    // It is declared before the presenter, so it is constructed before the box is shown and is
    // destroyed after the presenter.
    const toolkit::BlankCaptions blankCaptions; // as the program has it
    MessageBoxPresenter presenter;
    presenter.plain(QString(), "Water the plants");
    // This check proves that xprop ran and printed the property; without it, empty output would
    // pass the next check by default.
    QVERIFY2(title.contains("WM_NAME"), title.constData());
    // Neither the lowercase program tag nor the application name may reach the window manager when
    // the caption is empty.
    QVERIFY2(!title.contains("tl97") && !title.contains(qPrintable(qAppName())), title.constData());
}

void TestMessageBoxes::shortTextKeepsTheCaptionWhole()
{
    int width = 0;
    int captionWidth = 0;
    whenBoxShows([&](QMessageBox *box) {
        QVERIFY(QTest::qWaitForWindowExposed(box));
        QFont bold = box->font();
        bold.setBold(true);
        // The caption is measured in the bold form of the box font, which stands in for the title
        // bar's font.
        captionWidth = QFontMetrics(bold).horizontalAdvance(box->windowTitle());
        width = box->width();
        // Clicking No closes the confirm box so that confirm() returns.
        box->button(QMessageBox::No)->click();
    });
    MessageBoxPresenter presenter;
    presenter.confirm("Category not found", "Add new category?");
    // Room beside the caption for the title bar's icon and its three buttons.
    QVERIFY2(width >= captionWidth + 100,
             qPrintable(QString("%1 < %2").arg(width).arg(captionWidth)));
}

void TestMessageBoxes::haltShowsTheTextThenEnds()
{
    QString caption;
    QString text;
    whenBoxShows([&](QMessageBox *box) {
        caption = box->windowTitle();
        text = box->text();
        box->button(QMessageBox::Ok)->click();
    });
    bool ended = false;
    // The second argument is what halt runs to end the program; here it only sets a flag, so the
    // test survives the call.
    MessageBoxPresenter presenter(nullptr, [&] { ended = true; });
    // Returns after the Ok click because the end callback above does not exit.
    presenter.halt("Disk Error");
    QCOMPARE(caption, QString("Halt"));
    QCOMPARE(text, QString("Disk Error"));
    QVERIFY(ended);
}

QTEST_MAIN(TestMessageBoxes)
#include "tst_messageboxes.moc"
