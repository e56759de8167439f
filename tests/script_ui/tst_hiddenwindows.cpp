// Scripts on a Wayland compositor that keeps its windows to itself (a headless weston of the
// test's own, with XWayland): X11 windows are still found, and where a native Wayland window
// is looked for in vain the event log, Test This Line and the script line form say why.
#include "../script/ScriptFixture.h"
#include "../script/TestWindowClient.h"
#include "DataFolder.h"
#include "platform/DesktopSession.h"
#include "script/WindowFinder.h"
#include "script_ui/ScriptLineTest.h"
#include "script_ui/UpdateScripting.h"
#include "store/RecordContext.h"
#include "store/tables/Scripting.h"

#include <QApplication>
#include <QLabel>

class TestHiddenWindows final : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void aScriptSaysWhyANativeWindowIsNeverFound();
    void testThisLineSaysWhichWindowsCanBeReached();
    void theLineFormSaysItToo();

private:
    std::unique_ptr<platform::WindowSystem> m_windows;
    std::unique_ptr<platform::KeyInjector> m_keys;
};

void TestHiddenWindows::initTestCase()
{
    const platform::DesktopSession &session = platform::desktopSession();
    QVERIFY(session.wayland);
    QVERIFY(session.x11);
    QVERIFY(!session.compositorListsWindows);
    QVERIFY(!session.compositorTakesKeys);
    QCOMPARE(session.reach(), platform::WindowReach::X11Only);
    m_windows = platform::createWindowSystem();
    m_keys = platform::createKeyInjector();
    QVERIFY(m_windows->isAvailable());
}

void TestHiddenWindows::aScriptSaysWhyANativeWindowIsNeverFound()
{
    TestWindowClient native("Notizen (Wayland)", "wayland");
    TestWindowClient x11("Notes (X11)", "xcb");
    QVERIFY(!native.said("ready").isEmpty());
    QVERIFY(!x11.said("ready").isEmpty());
    QTRY_VERIFY_WITH_TIMEOUT(script::FindScriptWindow(*m_windows, "Notes (X11)") != 0, 15000);

    ScriptRun run(*m_windows, *m_keys, false, QString(), platform::desktopSession().reach());
    run.queue(1, {"Wait|0|Notes (X11)|And", "Wait|0|Notizen (Wayland)|And"});
    for (int i = 0; i < 20; ++i)
        run.tick();
    QCOMPARE(run.head(), QString("Wait"));
    // Said once, when the search first comes up empty; the X11 window was found.
    QCOMPARE(run.logged(), (QStringList{"Wait", "Wait - finds X11 windows only:",
                                        "the compositor hides its Wayland windows"}));
}

void TestHiddenWindows::testThisLineSaysWhichWindowsCanBeReached()
{
    TestWindowClient native("Notizen (Wayland)", "wayland");
    QVERIFY(!native.said("ready").isEmpty());
    QStringList titles;
    for (const platform::TopLevelWindow &w : m_windows->topLevelWindows())
        titles << w.title;
    const store::Record line =
        makeRecord(store::TableId::Scripting, scriptLine(1, 1, "Set Focus|Notizen*"));
    QCOMPARE(script_ui::testLine(line, titles, 7, platform::desktopSession().reach()),
             QString("No open window's title matches \"Notizen*\" now.\n\n"
                     "On this Wayland desktop, scripts reach only the windows of X11 programs "
                     "(those that run under XWayland). The compositor does not let one program "
                     "find, focus or type into another program's Wayland windows, so a script "
                     "never sees them."));
}

void TestHiddenWindows::theLineFormSaysItToo()
{
    DataFolder data;
    store::RecordContext ctx(data.store());
    QVERIFY(store::OpenTable(ctx, store::TableId::Scripting));
    ctx.record(store::TableId::Scripting).setNumber(store::SCR::ID, 1);
    ctx.request = store::Request::Insert;
    script_ui::ScriptLineForm form(ctx, *m_windows, nullptr);
    QVERIFY(form.start());
    const auto *note = form.findChild<QLabel *>("windowReach");
    QVERIFY(note);
    QVERIFY(note->text().startsWith("On this Wayland desktop, scripts reach only"));
}

QTEST_MAIN(TestHiddenWindows)
#include "tst_hiddenwindows.moc"
