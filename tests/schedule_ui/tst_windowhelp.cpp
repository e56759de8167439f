/*
 * Checks that F1 in every window built from the test data folder opens the help page that
 * helpPageFor gives for the window's object name. Each window is shown and sent the key. The
 * visible help window is then found among the top-level widgets, and its page name and fragment
 * are compared with the expected page. Mismatches are gathered and reported together in one
 * failure, so one wrong window does not hide the others.
 */
#include "BuiltWindows.h"
#include "DataFolder.h"
#include "toolkit/HelpKey.h"
#include "toolkit/HelpTopics.h"
#include "toolkit/HelpWindow.h"

#include <QApplication>
#include <QTest>
#include <QUrl>

// F1 in each window opens the help page written for it.
class TestWindowHelp final : public QObject {
    Q_OBJECT

private slots:
    void f1OpensTheWindowsOwnPage();
};

void TestWindowHelp::f1OpensTheWindowsOwnPage()
{
    const toolkit::HelpKey helpKey;
    DataFolder data;
    QStringList wrong;
    forEachBuiltWindow(data, [&](QWidget *window) {
        window->show();
        // The key goes to the control that has the focus; the window is found from there.
        QWidget *focus = window->focusWidget() ? window->focusWidget() : window;
        QTest::keyClick(focus, Qt::Key_F1);
        toolkit::HelpWindow *help = nullptr;
        // If several help windows are visible, the last one in the list wins; if none is, help
        // stays null and the row reports "no help window".
        for (QWidget *w : QApplication::topLevelWidgets()) {
            if (auto *h = qobject_cast<toolkit::HelpWindow *>(w); h && h->isVisible())
                help = h;
        }
        const QString expected = toolkit::helpPageFor(window->objectName());
        const QString shown =
            help ? help->currentPage().fileName() + (help->currentPage().hasFragment()
                                                         ? "#" + help->currentPage().fragment()
                                                         : QString())
                 : QString("no help window");
        // A window without a page of its own fails even when nothing is shown, because an empty
        // expected page is never accepted.
        if (expected.isEmpty() || shown != expected)
            wrong << QString("%1 (%2): %3, not %4")
                         .arg(window->windowTitle(), window->objectName(), shown,
                              expected.isEmpty() ? QString("a page of its own") : expected);
        // Closing the help and hiding the window before the next one stops the next scan from
        // finding this window's help still visible.
        if (help)
            help->close();
        window->hide();
    });
    QVERIFY2(wrong.isEmpty(), qPrintable("\n" + wrong.join('\n')));
}

QTEST_MAIN(TestWindowHelp)
#include "tst_windowhelp.moc"
