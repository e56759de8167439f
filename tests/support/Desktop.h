#pragma once

#include "PrivateDisplay.h"

#include <QElapsedTimer>
#include <QProcess>
#include <QTest>

// The user's side of a desktop: windows found by title, keys pressed on the one in front.
class Desktop final {
public:
    Desktop() : m_display(true) {}

    const PrivateDisplay &display() const { return m_display; }

    QByteArray xdotool(const QStringList &args) const
    {
        QProcess p;
        p.setProcessEnvironment(m_display.environment());
        p.start("xdotool", args);
        p.waitForFinished(10000);
        return p.readAllStandardOutput().trimmed();
    }

    // The first window whose title matches, waiting for it to appear (to be shown, unless
    // `shownOnly` is false); empty when none came.
    QString waitForWindow(const QString &title, int ms = 20000, bool shownOnly = true) const
    {
        QElapsedTimer waited;
        waited.start();
        while (waited.elapsed() < ms) {
            const QByteArray found =
                xdotool(shownOnly ? QStringList{"search", "--onlyvisible", "--name", title}
                                  : QStringList{"search", "--name", title});
            if (!found.isEmpty())
                return QString::fromLatin1(found.split('\n').first());
            QTest::qWait(100);
        }
        describeWindows(title);
        return QString();
    }

    // What a test that waited in vain should know: the windows of that title, whether each is
    // mapped, and whether the window manager is still running.
    void describeWindows(const QString &title) const
    {
        QStringList seen;
        for (const QByteArray &id : xdotool({"search", "--name", title}).split('\n')) {
            if (id.isEmpty())
                continue;
            QProcess info;
            info.setProcessEnvironment(m_display.environment());
            info.start("xwininfo", {"-id", QString::fromLatin1(id)});
            info.waitForFinished(10000);
            for (const QByteArray &line : info.readAllStandardOutput().split('\n')) {
                if (line.contains("Map State"))
                    seen << QString::fromLatin1(id + ":" + line.trimmed());
            }
        }
        qWarning("no shown window \"%s\"; by that name: %s; window manager %s", qPrintable(title),
                 seen.isEmpty() ? "none" : qPrintable(seen.join(", ")),
                 m_display.windowManagerRunning() ? "running" : "gone");
    }

    bool waitUntilGone(const QString &title, int ms = 20000) const
    {
        QElapsedTimer waited;
        waited.start();
        while (waited.elapsed() < ms) {
            if (xdotool({"search", "--onlyvisible", "--name", title}).isEmpty())
                return true;
            QTest::qWait(100);
        }
        return false;
    }

    // Brings the window to the front and waits until it has the keyboard.
    void activate(const QString &window) const
    {
        for (int attempt = 0; attempt < 50; ++attempt) {
            xdotool({"windowactivate", "--sync", window});
            if (xdotool({"getactivewindow"}) == window.toLatin1())
                return;
            QTest::qWait(100);
        }
    }

    // Clicks at a point of the window, counted from its top left corner; a negative y counts
    // from its bottom. Button 3 is the right one.
    void click(const QString &window, int x, int y, int button = 1) const
    {
        if (y < 0) {
            const QByteArray shape = xdotool({"getwindowgeometry", "--shell", window});
            for (const QByteArray &line : shape.split('\n')) {
                if (line.startsWith("HEIGHT="))
                    y += line.mid(7).toInt();
            }
        }
        xdotool({"mousemove", "--window", window, QString::number(x), QString::number(y), "click",
                 QString::number(button)});
    }

    void keys(const QStringList &keys) const
    {
        xdotool(QStringList{"key", "--delay", "60"} + keys);
    }
    void type(const QString &text) const { xdotool({"type", "--delay", "40", text}); }

private:
    PrivateDisplay m_display;
};
