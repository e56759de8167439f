#pragma once

#include <QProcess>
#include <QProcessEnvironment>
#include <QTest>

// The tests' own window program (test_window) as a client of the desktop, through the Qt
// platform given ("wayland" for a native Wayland window, "xcb" for an X11 one): what it says
// about its window is read line by line.
class TestWindowClient final {
public:
    TestWindowClient(const QString &title, const QString &platform)
    {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("QT_QPA_PLATFORM", platform);
        m_process.setProcessEnvironment(env);
        m_process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        m_process.start(TEST_WINDOW, {title});
    }
    ~TestWindowClient()
    {
        m_process.kill();
        m_process.waitForFinished(5000);
    }

    // The first line it said that begins with `start`, waiting up to `ms` for it; blank when
    // none came.
    QString said(const QString &start, int ms = 15000)
    {
        QDeadlineTimer deadline(ms);
        for (;;) {
            while (m_process.canReadLine()) {
                const QString line = QString::fromUtf8(m_process.readLine()).chopped(1);
                m_lines << line;
            }
            for (const QString &line : m_lines) {
                if (line.startsWith(start))
                    return line;
            }
            if (deadline.hasExpired() || m_process.state() == QProcess::NotRunning)
                return QString();
            m_process.waitForReadyRead(int(qMax<qint64>(1, deadline.remainingTime())));
        }
    }

private:
    QProcess m_process;
    QStringList m_lines;
};
