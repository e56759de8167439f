#pragma once

#include <QObject>
#include <QString>
#include <QStringList>

#include <functional>

namespace platform {

// A notice shown by the desktop's notification service, over full-screen programs and on
// every workspace, and kept in the desktop's list of notices.
struct DesktopNotice {
    QString title;
    QString text;
    bool urgent = false; // an alarm: kept up until the user answers it
    QStringList actions; // pairs of a key and the button text shown
};

// The desktop's notification service. Without one (no service on the session bus) notices go
// nowhere and nothing is reported: the program's own windows still show.
class DesktopNotices final : public QObject {
    Q_OBJECT

public:
    explicit DesktopNotices(QObject *parent = nullptr);

    // Hands the notice to the service; `shown` is called with its number once the service has
    // it (never when there is no service).
    void announce(const DesktopNotice &notice, std::function<void(uint id)> shown);

    static DesktopNotices &instance();

signals:
    // The user pressed one of a notice's buttons.
    void actionInvoked(uint id, const QString &key);

private slots:
    void onActionInvoked(uint id, const QString &key);
};

} // namespace platform
