#pragma once

#include <QString>

#include <functional>

namespace platform {
class KeyInjector;
}

namespace script {

// What the sender shows while it works: the frame's tray tip and animation.
struct KeyFeedback {
    std::function<void()> roundStarted; // as each round begins
    std::function<void()> finished;     // after the last round of a text that sent anything
};

// Sends a keystroke text to the window with the focus, in rounds that each begin with a pause
// of `delayHundredths`, plain text at most `burst` characters a round before a bracket. The
// program's events are handled while it waits. Sending stops at once when `stopped` says so
// or the program is ending (its event loops told to quit), rather than sending the rest in a
// burst. Returns the characters no key could type.
QString SendScriptKeys(const QString &keys, platform::KeyInjector &injector, int delayHundredths,
                       int burst, const KeyFeedback &feedback = {},
                       const std::function<bool()> &stopped = {});

} // namespace script
