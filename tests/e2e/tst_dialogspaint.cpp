#include "Desktop.h"
#include "FakeClock.h"
#include "ScreenPixels.h"

#include <QElapsedTimer>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

// Every dialog the task form opens paints under a window manager, read from the screen as the
// user sees it: the form, Exceptions, the holiday list and form, the Calendar and the
// "Invalid Entry" and "Warning" boxes, each opened with the keyboard on the real program under
// openbox.
class TestDialogsPaint final : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void dialogsOpenedFromTheTaskFormPaint();

private:
    // Keeps the screen as it is before a window opens, once it has settled (a blinking text
    // cursor aside).
    void remember();
    // Whether the window with this title comes, takes the keyboard and shows on the screen
    // other than it was before it opened, neither black (text and frames are black too, but a
    // dialog is mostly its background) nor only its background colour.
    bool paintedWhenShown(const QString &title);

    Desktop m_desktop;
    QTemporaryDir m_dir;
    QProcess m_program;
    QImage m_before;
};

void TestDialogsPaint::initTestCase()
{
    remember();
    // A day that no "Day of Month" rule with the form's first settings matches.
    m_program.setProcessEnvironment(
        onFakeClock(m_desktop.display().environment(), "@2026-12-12 09:00:00"));
    m_program.start(TL97_BINARY, {"--data-dir", m_dir.filePath("data")});
    QVERIFY(m_program.waitForStarted());
}

void TestDialogsPaint::cleanupTestCase()
{
    m_program.terminate();
    m_program.waitForFinished(20000);
}

void TestDialogsPaint::remember()
{
    const QString display = m_desktop.display().name();
    m_before = screen_pixels::screen(display);
    QElapsedTimer waited;
    waited.start();
    while (waited.elapsed() < 5000) {
        QTest::qWait(50);
        QImage now = screen_pixels::screen(display);
        const bool settled = screen_pixels::changedShare(now, m_before) < 0.001;
        m_before = std::move(now);
        if (settled)
            return;
    }
}

bool TestDialogsPaint::paintedWhenShown(const QString &title)
{
    const QString window = m_desktop.waitForWindow(title);
    if (window.isEmpty()) {
        qWarning("%s never came", qPrintable(title));
        return false;
    }
    m_desktop.activate(window);
    const QString display = m_desktop.display().name();
    QElapsedTimer waited;
    waited.start();
    double black = -1;
    double plain = -1;
    bool changed = false;
    do {
        const QRect place = screen_pixels::placeOf(display, window.toULongLong());
        const QImage now = screen_pixels::screen(display).copy(place);
        black = screen_pixels::blackShare(now);
        plain = screen_pixels::plainShare(now);
        // A window never painted shows what was beneath it, a text cursor's blink aside.
        changed = !place.isEmpty() && screen_pixels::changedShare(now, m_before.copy(place)) > 0.02;
        if (changed && black >= 0 && black < 0.2 && plain < 0.98)
            return true;
        QTest::qWait(50);
    } while (waited.elapsed() < 10000);
    qWarning("%s is not painted on the screen: %.0f%% black, %.1f%% one colour, %s what was "
             "there before",
             qPrintable(title), black * 100, plain * 100, changed ? "unlike" : "the same as");
    return false;
}

void TestDialogsPaint::dialogsOpenedFromTheTaskFormPaint()
{
    Desktop &d = m_desktop;
    QVERIFY(paintedWhenShown("^Tallimer 97"));
    remember();
    d.keys({"alt+a"});
    QVERIFY(paintedWhenShown("^Adding a Schedule Task$"));

    // "Day of Month" on the When page shows the Except button.
    d.keys({"alt+w", "alt+h", "Right"});
    remember();
    d.keys({"alt+x"});
    QVERIFY(paintedWhenShown("^Exceptions$"));

    remember();
    d.keys({"alt+l"});
    QVERIFY(paintedWhenShown("^Browse Holidays$"));
    remember();
    d.keys({"alt+i"});
    QVERIFY(paintedWhenShown("^Adding a Holiday$"));
    d.keys({"Escape"});
    QVERIFY(d.waitUntilGone("^Adding a Holiday$"));
    d.keys({"Escape"});
    QVERIFY(d.waitUntilGone("^Browse Holidays$"));

    // A time the Exceptions window cannot read is refused in a box of its own.
    d.activate(d.waitForWindow("^Exceptions$"));
    d.keys({"alt+t"});
    d.keys({"alt+b", "ctrl+a"});
    d.type("25:99");
    remember();
    d.keys({"alt+o"});
    QVERIFY(paintedWhenShown("^Invalid Entry$"));
    d.keys({"Return"});
    QVERIFY(d.waitUntilGone("^Invalid Entry$"));
    d.activate(d.waitForWindow("^Exceptions$"));
    d.keys({"alt+b", "ctrl+a"});
    d.type("9:00AM");
    d.keys({"alt+o"});
    QVERIFY(d.waitUntilGone("^Exceptions$"));

    // The calendar button follows the date field.
    d.activate(d.waitForWindow("^Adding a Schedule Task$"));
    d.keys({"alt+n"});
    remember();
    d.keys({"Tab", "space"});
    QVERIFY(paintedWhenShown("^Select Date$"));
    d.keys({"Escape"});
    QVERIFY(d.waitUntilGone("^Select Date$"));

    // OK warns that today is not a day of the month's rule, then says that a task that
    // starts a program needs a command.
    d.activate(d.waitForWindow("^Adding a Schedule Task$"));
    remember();
    d.keys({"Return"});
    QVERIFY(paintedWhenShown("^Warning$"));
    remember();
    d.keys({"Return"});
    QVERIFY(paintedWhenShown("^Invalid Entry$"));
    d.keys({"Return"});
    QVERIFY(d.waitUntilGone("^Invalid Entry$"));
}

QTEST_GUILESS_MAIN(TestDialogsPaint)
#include "tst_dialogspaint.moc"
