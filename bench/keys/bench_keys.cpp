// Times the keystroke sender on the desktop it finds (a private one is best: the keys go to
// whatever has the focus there): how long one round's chunk of text takes to send, and the
// characters per second that gives, against the pace the settings ask for (a chunk of "burst"
// characters every "delay" hundredths of a second).
// On X11 (XTest) with a US and a German layout: a character the layout lacks is bound to a
// spare key for a moment; it must cost that chunk alone, not the rest.
// On a Wayland compositor's virtual keyboard, whose layout is the program's own: a chunk with
// characters the layout has no key for yet sends a new layout first.
#include "platform/DesktopSession.h"
#include "platform/KeyInjector.h"
#include "store/Settings.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QProcess>

#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

struct Figures {
    double medianMs;
    double worstMs;
    double charsPerSecond;
};

Figures measure(platform::KeyInjector &keys, const QString &text, int burst)
{
    std::vector<double> times;
    QElapsedTimer timer;
    qint64 total = 0;
    for (int round = 0; round < 20; ++round) {
        for (qsizetype at = 0; at < text.size(); at += burst) {
            timer.start();
            keys.pressText(text.mid(at, burst));
            const qint64 ns = timer.nsecsElapsed();
            total += ns;
            times.push_back(double(ns) / 1e6);
        }
    }
    std::sort(times.begin(), times.end());
    return {times[times.size() / 2], times.back(),
            double(text.size()) * 20 / (double(total) / 1e9)};
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const auto keys = platform::createKeyInjector();
    if (!keys->isAvailable()) {
        std::fprintf(stderr, "bench_keys needs a desktop that takes keystrokes: an X display "
                             "with XTest, or a Wayland compositor with a virtual keyboard\n");
        return 1;
    }
    const bool wayland = platform::desktopSession().compositorTakesKeys;
    const store::Settings settings;
    const int burst = settings.burstSize;
    const double pace = burst / (settings.scriptingDelay / 100.0);
    std::printf("configured pace: %d characters every %d/100 s = %.1f characters/s\n", burst,
                settings.scriptingDelay, pace);
    std::printf("%-8s %-28s %12s %12s %14s\n", "layout", "text", "chunk median", "chunk worst",
                "characters/s");
    const std::pair<const char *, QString> texts[] = {
        {"ASCII", QStringLiteral("The quick brown fox jumps over the lazy dog, 42 times!")},
        {"German", QStringLiteral("Grüße aus Köln: Äpfel, Öl und Straßenbahn für 5 €")},
        {"one missing in 50", QStringLiteral("Meeting at noon in room B2, bring the notes ☺ ok")},
        {"Cyrillic", QStringLiteral("Привет, мир! Съешь же ещё этих мягких булок, да выпей")},
    };
    const std::vector<const char *> layouts =
        wayland ? std::vector<const char *>{"wayland"} : std::vector<const char *>{"us", "de"};
    for (const char *layout : layouts) {
        if (!wayland)
            QProcess::execute(QStringLiteral("setxkbmap"),
                              {QStringLiteral("-layout"), QString::fromLatin1(layout)});
        for (const auto &[name, text] : texts) {
            const Figures f = measure(*keys, text, burst);
            std::printf("%-8s %-28s %9.2f ms %9.2f ms %14.0f\n", layout, name, f.medianMs,
                        f.worstMs, f.charsPerSecond);
            std::fflush(stdout);
        }
    }
    return 0;
}
