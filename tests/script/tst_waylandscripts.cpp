// Scripts on a Wayland compositor that lists its windows to programs and takes a virtual
// keyboard (a headless sway of the test's own, with XWayland): native Wayland windows and X11
// ones are waited for, focused, typed into and closed alike.
#include "ScriptFixture.h"
#include "TestWindowClient.h"
#include "platform/DesktopSession.h"
#include "script/WindowFinder.h"

#include <QCoreApplication>

class TestWaylandScripts final : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void scriptReachesNativeAndX11Windows();
    void windowsListedFrontFirst();

private:
    std::unique_ptr<platform::WindowSystem> m_windows;
    std::unique_ptr<platform::KeyInjector> m_keys;
};

void TestWaylandScripts::initTestCase()
{
    const platform::DesktopSession &session = platform::desktopSession();
    QVERIFY(session.wayland);
    QVERIFY(session.x11);
    QVERIFY(session.compositorListsWindows);
    QVERIFY(session.compositorTakesKeys);
    QCOMPARE(session.reach(), platform::WindowReach::All);
    m_windows = platform::createWindowSystem();
    m_keys = platform::createKeyInjector();
    QVERIFY(m_windows->isAvailable());
    QVERIFY(m_keys->isAvailable());
}

void TestWaylandScripts::scriptReachesNativeAndX11Windows()
{
    ScriptRun run(*m_windows, *m_keys);
    run.queue(1, {"Wait|0|Notizen (Wayland)|And", "Wait|0|Заметки (X11)|And", "Set Focus|Notizen*",
                  "Send Keystrokes|Grüße aus Köln: Äpfel, Öl & Maß", "Set Focus|Заметки*",
                  "Send Keystrokes|Привет, мир! Ёлка[Enter]", "Set Focus|Notizen*",
                  "Send Keystrokes| – und Щука", "Close Program", "Set Focus|Заметки*",
                  "Send Keystrokes| · ß", "Close Program"});
    // The script waits for windows that are not there yet.
    for (int i = 0; i < 20; ++i)
        run.tick();
    QCOMPARE(run.head(), QString("Wait"));

    TestWindowClient native("Notizen (Wayland)", "wayland");
    TestWindowClient x11("Заметки (X11)", "xcb");
    QVERIFY(!native.said("ready").isEmpty());
    QVERIFY(!x11.said("ready").isEmpty());
    QTRY_VERIFY_WITH_TIMEOUT((run.tick(), !run.interpreter->isQueued()), 30000);

    QCOMPARE(native.said("closed"),
             QString("closed text=Grüße aus Köln: Äpfel, Öl & Maß – und Щука"));
    QCOMPARE(x11.said("closed"), QString("closed text=Привет, мир! Ёлка · ß"));
    QVERIFY(!x11.said("key Return").isEmpty());
    QCOMPARE(run.logged().last(), QString("**End**"));
}

void TestWaylandScripts::windowsListedFrontFirst()
{
    TestWindowClient first("Erstes Fenster", "wayland");
    TestWindowClient second("Второе окно", "xcb");
    QVERIFY(!first.said("ready").isEmpty());
    QVERIFY(!second.said("ready").isEmpty());
    platform::WindowId firstId = 0;
    QTRY_VERIFY_WITH_TIMEOUT((firstId = script::FindScriptWindow(*m_windows, "Erstes*")) != 0,
                             15000);
    const platform::WindowId secondId = script::FindScriptWindow(*m_windows, "Второе*");
    QVERIFY(secondId != 0);
    for (const platform::WindowId id : {firstId, secondId, firstId}) {
        QVERIFY(m_windows->activate(id));
        QTRY_COMPARE_WITH_TIMEOUT(m_windows->foregroundWindow(), id, 15000);
        QCOMPARE(m_windows->topLevelWindows().front().id, id);
        QVERIFY(m_windows->isShown(id));
    }
    // Another program's windows are not taken for this one's.
    QCOMPARE(m_windows->processOf(firstId), 0);
    QVERIFY(m_windows->close(secondId));
    QVERIFY(!second.said("closed").isEmpty());
    QTRY_VERIFY_WITH_TIMEOUT(!m_windows->isShown(secondId), 15000);
    QVERIFY(!m_windows->activate(secondId));
}

QTEST_GUILESS_MAIN(TestWaylandScripts)
#include "tst_waylandscripts.moc"
