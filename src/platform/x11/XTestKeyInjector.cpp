#include "platform/KeyInjector.h"
#include "platform/x11/CurrentKeyboard.h"
#include "platform/x11/OpenDisplay.h"
#include "platform/xkb/VirtualKeys.h"

#include <QLoggingCategory>
#include <QThread>

#include <X11/XKBlib.h>
#include <X11/Xlib-xcb.h>
#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>
#include <algorithm>

Q_LOGGING_CATEGORY(lcKeys, "tl97.platform.keys")

namespace platform {

namespace {

using xkb::AltBit;
using xkb::CtrlBit;
using xkb::isDoubleClick;
using xkb::isKeypadDigit;
using xkb::isMouseCode;
using xkb::keysymOfCharacter;
using xkb::keysymOfCode;
using xkb::ShiftBit;

// How long a client takes to read a changed key mapping (measured: 1 ms lost characters,
// 10 ms did not).
constexpr unsigned long RemapSettleMs = 20;
// A client reads the mapping as it is when it comes to the change, which on a loaded desktop
// can be long after: a key lent to a character is given to another only when every spare key
// is lent, and only after this long.
constexpr unsigned long ReclaimSettleMs = 300;
constexpr size_t LevelsPerSpareKey = 2;

class Unavailable final : public KeyInjector {
public:
    bool isAvailable() const override { return false; }
    void pressKey(int) override {}
    QString pressText(const QString &text) override { return text; }
    bool keyboardHeldElsewhere() override { return false; }
};

class XTestKeyInjector final : public KeyInjector {
public:
    XTestKeyInjector(Display *display, std::unique_ptr<x11::CurrentKeyboard> keyboard)
        : m_display(display), m_keyboard(std::move(keyboard))
    {}
    ~XTestKeyInjector() override
    {
        if (!m_lent.empty())
            reclaimLentKeys();
        m_keyboard.reset();
        XCloseDisplay(m_display);
    }

    bool isAvailable() const override { return true; }

    bool keyboardHeldElsewhere() override
    {
        // A grab of our own succeeds unless another client holds one; it is let go at once.
        const int grabbed = XGrabKeyboard(m_display, DefaultRootWindow(m_display), False,
                                          GrabModeAsync, GrabModeAsync, CurrentTime);
        if (grabbed == GrabSuccess) {
            XUngrabKeyboard(m_display, CurrentTime);
            XSync(m_display, False);
            return false;
        }
        return grabbed == AlreadyGrabbed || grabbed == GrabFrozen;
    }

    void pressKey(int code) override
    {
        const int vk = code & 0xFF;
        if (isMouseCode(vk)) {
            holdModifiers(code, true);
            // X numbers the buttons left 1, middle 2, right 3.
            const unsigned button = (vk % 4) == 1 ? 1 : (vk % 4) == 2 ? 3 : 2;
            for (int click = 0; click < (isDoubleClick(vk) ? 2 : 1); ++click) {
                XTestFakeButtonEvent(m_display, button, True, CurrentTime);
                XTestFakeButtonEvent(m_display, button, False, CurrentTime);
            }
            holdModifiers(code, false);
            XSync(m_display, False);
            return;
        }
        readKeyboard();
        const xkb_keysym_t symbol = keysymOfCode(vk);
        if (isKeypadDigit(vk)) {
            pressKeypadDigit(code, symbol);
            return;
        }
        x11::KeyChord chord;
        chord.key = m_keyboard->plainKeyFor(symbol);
        if (!chord.key) {
            qCInfo(lcKeys) << "no key on this keyboard for code" << Qt::hex << code;
            return;
        }
        holdModifiers(code, true);
        type(chord);
        holdModifiers(code, false);
        XSync(m_display, False);
    }

    QString pressText(const QString &text) override
    {
        readKeyboard();
        const QList<uint> characters = text.toUcs4();
        QString leftOut;
        qsizetype next = 0;
        while (next < characters.size()) {
            // As far as the spare keys reach: the characters no key makes are bound to them
            // all at once, so a run of them costs one wait, not one each. They stay bound, so
            // the same characters later need no binding, and a key is not given to another
            // character while the window in front may still be reading it.
            std::vector<xkb_keycode_t> spare = m_keyboard->spareKeys();
            if (spare.empty() && !m_lent.empty()) {
                reclaimLentKeys();
                spare = m_keyboard->spareKeys();
            }
            std::vector<xkb_keysym_t> missing;
            qsizetype end = next;
            for (; end < characters.size(); ++end) {
                const xkb_keysym_t symbol = keysymOfCharacter(characters[end]);
                if (symbol == XKB_KEY_NoSymbol || m_keyboard->chordFor(symbol) ||
                    std::find(missing.begin(), missing.end(), symbol) != missing.end())
                    continue;
                if (spare.empty())
                    continue; // left out below
                if (missing.size() == spare.size() * LevelsPerSpareKey)
                    break;
                missing.push_back(symbol);
            }
            const bool caps = bind(missing, spare);
            for (; next < end; ++next) {
                const auto chord = m_keyboard->chordFor(keysymOfCharacter(characters[next]));
                if (chord)
                    type(*chord);
                else
                    leftOut +=
                        QString::fromUcs4(reinterpret_cast<const char32_t *>(&characters[next]), 1);
            }
            if (caps) {
                XkbLockModifiers(m_display, XkbUseCoreKbd, LockMask, LockMask);
                readKeyboard();
            }
        }
        XSync(m_display, False);
        if (!leftOut.isEmpty())
            qCInfo(lcKeys) << "no key could type" << leftOut;
        return leftOut;
    }

private:
    // What was sent so far reaches the server first, then the keyboard is read as it is now.
    void readKeyboard()
    {
        XSync(m_display, False);
        m_keyboard->refresh();
    }

    void type(const x11::KeyChord &chord)
    {
        for (const xkb_keycode_t key : chord.held)
            XTestFakeKeyEvent(m_display, key, True, CurrentTime);
        XTestFakeKeyEvent(m_display, chord.key, True, CurrentTime);
        XTestFakeKeyEvent(m_display, chord.key, False, CurrentTime);
        for (auto key = chord.held.rbegin(); key != chord.held.rend(); ++key)
            XTestFakeKeyEvent(m_display, *key, False, CurrentTime);
    }

    // Binds the keysyms to spare keys. Caps Lock, when locked, is let go meanwhile: a bound
    // key has no case of its own for it to change. Says whether it was.
    bool bind(const std::vector<xkb_keysym_t> &symbols, const std::vector<xkb_keycode_t> &spare)
    {
        if (symbols.empty())
            return false;
        const bool caps = m_keyboard->capsLocked();
        if (caps)
            XkbLockModifiers(m_display, XkbUseCoreKbd, LockMask, 0);
        // Two to a key, the second typed with Shift: twice as many characters before a key
        // has to be lent again.
        for (size_t i = 0; i < symbols.size(); i += LevelsPerSpareKey) {
            KeySym pair[LevelsPerSpareKey] = {
                symbols[i], i + 1 < symbols.size() ? KeySym(symbols[i + 1]) : KeySym(NoSymbol)};
            const xkb_keycode_t key = spare[i / LevelsPerSpareKey];
            XChangeKeyboardMapping(m_display, int(key), LevelsPerSpareKey, pair, 1);
            m_lent.push_back({key, pair[0]});
        }
        readKeyboard();
        // Clients read a changed mapping when told of it; a key pressed sooner is read with
        // the old one.
        QThread::msleep(RemapSettleMs);
        return caps;
    }

    // The lent keys are freed (those a new layout has not taken over meanwhile), once the
    // window in front has had time to read what was typed with them.
    void reclaimLentKeys()
    {
        XSync(m_display, False);
        QThread::msleep(ReclaimSettleMs);
        for (const auto &[key, symbol] : m_lent) {
            int perKey = 0;
            KeySym *now = XGetKeyboardMapping(m_display, KeyCode(key), 1, &perKey);
            const bool stillOurs = now && perKey > 0 && now[0] == symbol;
            if (now)
                XFree(now);
            KeySym none = NoSymbol;
            if (stillOurs)
                XChangeKeyboardMapping(m_display, int(key), 1, &none, 1);
        }
        m_lent.clear();
        readKeyboard();
    }

    // The number pad types its digits whatever Num Lock says: with Num Lock off it is locked
    // for the key and let go again, as the user left it.
    void pressKeypadDigit(int code, xkb_keysym_t symbol)
    {
        const unsigned numLock = XkbKeysymToModifiers(m_display, XK_Num_Lock);
        auto chord = m_keyboard->chordFor(symbol);
        const bool lockNow = !chord && numLock != 0;
        if (lockNow) {
            XkbLockModifiers(m_display, XkbUseCoreKbd, numLock, numLock);
            readKeyboard();
            chord = m_keyboard->chordFor(symbol);
        }
        if (chord) {
            holdModifiers(code, true);
            type(*chord);
            holdModifiers(code, false);
        } else {
            qCInfo(lcKeys) << "no key on this keyboard for code" << Qt::hex << code;
        }
        if (lockNow)
            XkbLockModifiers(m_display, XkbUseCoreKbd, numLock, 0);
        XSync(m_display, False);
    }

    void holdModifiers(int code, bool down)
    {
        const std::pair<int, KeySym> modifiers[] = {
            {ShiftBit, XK_Shift_L}, {CtrlBit, XK_Control_L}, {AltBit, XK_Alt_L}};
        for (const auto &[bit, symbol] : modifiers) {
            if (code & bit)
                XTestFakeKeyEvent(m_display, XKeysymToKeycode(m_display, symbol), down,
                                  CurrentTime);
        }
    }

    Display *m_display;
    std::unique_ptr<x11::CurrentKeyboard> m_keyboard;
    std::vector<std::pair<xkb_keycode_t, KeySym>> m_lent; // spare keys bound, oldest first
};

} // namespace

std::unique_ptr<KeyInjector> createX11KeyInjector(const QString &display)
{
    Display *d = x11::openDisplay(display);
    int event = 0;
    int error = 0;
    int major = 0;
    int minor = 0;
    if (!d || !XTestQueryExtension(d, &event, &error, &major, &minor)) {
        qCInfo(lcKeys) << "keystrokes cannot be sent: no display with the XTest extension";
        if (d)
            XCloseDisplay(d);
        return std::make_unique<Unavailable>();
    }
    auto keyboard = x11::CurrentKeyboard::open(XGetXCBConnection(d));
    if (!keyboard) {
        qCInfo(lcKeys) << "keystrokes cannot be sent: the display has no XKB keyboard";
        XCloseDisplay(d);
        return std::make_unique<Unavailable>();
    }
    return std::make_unique<XTestKeyInjector>(d, std::move(keyboard));
}

} // namespace platform
