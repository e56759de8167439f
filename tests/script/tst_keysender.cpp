#include "PrivateDisplay.h"
#include "platform/KeyInjector.h"
#include "platform/WindowSystem.h"
#include "script/KeySender.h"

#include <QCoreApplication>
#include <QProcess>
#include <QTest>
#include <QTimer>

#include <X11/XKBlib.h>
#include <X11/Xlib.h>
#include <X11/keysym.h>

using namespace platform;
using script::SendScriptKeys;

class TestKeySender final : public QObject {
    Q_OBJECT

private slots:
    void initTestCase_data();
    void init();
    void cleanup();
    void typedTextArrives_data();
    void typedTextArrives();
    void everyLayoutTypesEveryString_data();
    void everyLayoutTypesEveryString();
    void keypadDigitsWhateverNumLock();
    void namedKeysArrive();
    void altF4ClosesTheWindow();
    void feedbackPerRound();
    void stoppingEndsTheSendingAtOnce_data();
    void stoppingEndsTheSendingAtOnce();

private:
    std::unique_ptr<PrivateDisplay> m_display;
    std::unique_ptr<WindowSystem> m_windows;
    std::unique_ptr<KeyInjector> m_keys;
    // A test window with the focus.
    std::unique_ptr<ShownWindow> focusedWindow();
    void send(const QString &keys) { SendScriptKeys(keys, *m_keys, 2, 7); }
    // Locks a keyboard group (0 the first) or Num Lock on the test's display.
    void lockGroup(int group);
    void lockNumLock(bool on);
    bool numLockOn();
};

void TestKeySender::lockGroup(int group)
{
    Display *d = XOpenDisplay(m_display->name().toLocal8Bit().constData());
    XkbLockGroup(d, XkbUseCoreKbd, unsigned(group));
    XSync(d, False);
    XCloseDisplay(d);
}

void TestKeySender::lockNumLock(bool on)
{
    Display *d = XOpenDisplay(m_display->name().toLocal8Bit().constData());
    const unsigned mask = XkbKeysymToModifiers(d, XK_Num_Lock);
    XkbLockModifiers(d, XkbUseCoreKbd, mask, on ? mask : 0);
    XSync(d, False);
    XCloseDisplay(d);
}

bool TestKeySender::numLockOn()
{
    Display *d = XOpenDisplay(m_display->name().toLocal8Bit().constData());
    XkbStateRec state{};
    XkbGetState(d, XkbUseCoreKbd, &state);
    const bool on = state.locked_mods & XkbKeysymToModifiers(d, XK_Num_Lock);
    XCloseDisplay(d);
    return on;
}

void TestKeySender::initTestCase_data()
{
    QTest::addColumn<bool>("windowManager");
    QTest::newRow("bare X") << false;
    QTest::newRow("openbox") << true;
}

void TestKeySender::init()
{
    QFETCH_GLOBAL(bool, windowManager);
    m_display = std::make_unique<PrivateDisplay>(windowManager);
    m_windows = createX11WindowSystem(m_display->name());
    m_keys = createX11KeyInjector(m_display->name());
    QVERIFY(m_keys->isAvailable());
}

void TestKeySender::cleanup()
{
    m_keys.reset();
    m_windows.reset();
    m_display.reset();
}

std::unique_ptr<ShownWindow> TestKeySender::focusedWindow()
{
    auto w = std::make_unique<ShownWindow>(*m_display, "Typing Target");
    if (!w->id())
        return nullptr;
    // A window that is not viewable yet cannot take the focus: ask again until it has it.
    for (int attempt = 0; attempt < 40; ++attempt) {
        if (m_windows->foregroundWindow() == w->id() && w->said("focus", 0))
            return w;
        m_windows->activate(w->id());
        QTest::qWait(250);
    }
    return nullptr;
}

void TestKeySender::typedTextArrives_data()
{
    QTest::addColumn<QString>("keys");
    QTest::addColumn<bool>("capsLock");
    QTest::addColumn<QString>("typed");
    QTest::newRow("capitals, digits, punctuation")
        << "Hello, World 123! (a+b)*c = \"d\"; e/f? #x_y" << false
        << "Hello, World 123! (a+b)*c = \"d\"; e/f? #x_y";
    QTest::newRow("with Caps Lock on") << "Mixed Case Words 42" << true << "Mixed Case Words 42";
    QTest::newRow("CtrlA then text") << "abc[CtrlA]xyz" << false << "xyz";
    QTest::newRow("unknown names as text, brackets") << "[Hello][[]a]b" << false << "Hello[a]b";
}

void TestKeySender::typedTextArrives()
{
    QFETCH(QString, keys);
    QFETCH(bool, capsLock);
    auto w = focusedWindow();
    QVERIFY(w);
    if (capsLock)
        m_keys->pressKey(0x14);
    send(keys);
    if (capsLock)
        m_keys->pressKey(0x14);
    QTest::qWait(100);
    QVERIFY(m_windows->close(w->id()));
    QFETCH(QString, typed);
    QVERIFY2(w->said("closed text=" + typed.toUtf8()), qPrintable(typed));
}

void TestKeySender::everyLayoutTypesEveryString_data()
{
    QTest::addColumn<QString>("layout");
    QTest::addColumn<int>("group");
    QTest::addColumn<bool>("capsLock");
    const std::pair<const char *, int> layouts[] = {{"us", 0}, {"de", 0}, {"fr", 0},
                                                    {"ru", 0}, {"cz", 0}, {"us,ru", 1}};
    for (const auto &[layout, group] : layouts) {
        for (const bool caps : {false, true})
            QTest::addRow("%s%s%s", layout, group ? " (second group)" : "",
                          caps ? ", Caps Lock" : "")
                << QString::fromLatin1(layout) << group << caps;
    }
}

void TestKeySender::everyLayoutTypesEveryString()
{
    QFETCH_GLOBAL(bool, windowManager);
    if (!windowManager)
        QSKIP("the keyboard is the X server's: once, under the window manager, is enough");
    QFETCH(QString, layout);
    QFETCH(int, group);
    QFETCH(bool, capsLock);
    QCOMPARE(QProcess::execute("setxkbmap", {"-display", m_display->name(), "-layout", layout}), 0);
    if (group)
        lockGroup(group);
    auto w = focusedWindow();
    QVERIFY(w);
    if (capsLock)
        m_keys->pressKey(0x14);
    // Read back from the window: what arrived, not what was meant.
    const QString text = QStringLiteral("Mail a.b@c.de {x} [y] \\|~ <> 1234567890 é ü ß € µ ² ° "
                                        "Привет мир αβγ Ωμέγα ěščřžýáíé ů");
    QCOMPARE(m_keys->pressText(text), QString());
    if (capsLock)
        m_keys->pressKey(0x14);
    QVERIFY(m_windows->close(w->id()));
    QVERIFY(w->said("closed"));
    QCOMPARE(QString::fromUtf8(w->lastSaid()), "closed text=" + text);
}

void TestKeySender::keypadDigitsWhateverNumLock()
{
    // Num Lock off, as it starts here; then on.
    for (int round = 0; round < 2; ++round) {
        auto w = focusedWindow();
        QVERIFY(w);
        send("[KeyPad1][KeyPad5][KeyPad0]");
        QCOMPARE(numLockOn(), round == 1);
        QVERIFY(m_windows->close(w->id()));
        QVERIFY(w->said("closed"));
        QCOMPARE(w->lastSaid(), QByteArray("closed text=150"));
        lockNumLock(true);
    }
}

void TestKeySender::namedKeysArrive()
{
    auto w = focusedWindow();
    QVERIFY(w);
    send("[Enter]");
    QVERIFY(w->said("key Return"));
    send("[TabKey]");
    QVERIFY(w->said("key Tab"));
}

void TestKeySender::altF4ClosesTheWindow()
{
    QFETCH_GLOBAL(bool, windowManager);
    if (!windowManager)
        QSKIP("Alt+F4 is the window manager's");
    auto w = focusedWindow();
    QVERIFY(w);
    send("[AltF4]");
    QVERIFY(w->said("closed"));
}

void TestKeySender::feedbackPerRound()
{
    int rounds = 0;
    int finished = 0;
    script::KeyFeedback feedback{[&] { ++rounds; }, [&] { ++finished; }};
    SendScriptKeys("abcdefghij[Pause]", *m_keys, 1, 7, feedback);
    QCOMPARE(rounds, 3);
    QCOMPARE(finished, 1);
    SendScriptKeys("   ", *m_keys, 1, 7, feedback);
    QCOMPARE(rounds, 3);
    QCOMPARE(finished, 1);
}

void TestKeySender::stoppingEndsTheSendingAtOnce_data()
{
    QTest::addColumn<bool>("quitting");
    QTest::newRow("Stop Running Script") << false;
    QTest::newRow("the program ending") << true;
}

void TestKeySender::stoppingEndsTheSendingAtOnce()
{
    // Stopped while the second round waits: what the first round typed stays, nothing more
    // is sent, neither then nor in a burst afterwards.
    QFETCH(bool, quitting);
    auto w = focusedWindow();
    QVERIFY(w);
    int rounds = 0;
    bool stop = false;
    script::KeyFeedback feedback{[&] {
                                     if (++rounds < 2)
                                         return;
                                     if (quitting)
                                         QTimer::singleShot(0, qApp, &QCoreApplication::quit);
                                     else
                                         stop = true;
                                 },
                                 {}};
    const auto sendAll = [&] {
        SendScriptKeys("abc[Pause]def[Pause]ghi", *m_keys, 5, 7, feedback, [&] { return stop; });
    };
    if (quitting) {
        // As in the program: the sender runs inside the application's event loop, which the
        // ending program tells to quit.
        QTimer::singleShot(0, qApp, sendAll);
        QCoreApplication::exec();
    } else {
        sendAll();
    }
    QCOMPARE(rounds, 2);
    QVERIFY(m_windows->close(w->id()));
    QVERIFY(w->said("closed"));
    QCOMPARE(w->lastSaid(), QByteArray("closed text=abc"));
}

QTEST_GUILESS_MAIN(TestKeySender)
#include "tst_keysender.moc"
