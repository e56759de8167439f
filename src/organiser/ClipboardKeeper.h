#pragma once

#include <QObject>
#include <QString>

#include <memory>

namespace store {
class Connection;
}

namespace organiser {

// A text the clipboard held, as the capture saw it.
struct CapturedText {
    QString text;
    QString user;
    qint64 date = 0;
    qint64 time = 0;
    int limit = 0; // the most entries kept; 0 or less for no limit
};

// Stores captured texts on a thread of its own, over a connection of its own to the data
// file, so that hashing and writing a large text never holds up the windows. Texts are stored
// in the order they were captured.
class ClipboardKeeper final : public QObject {
    Q_OBJECT

public:
    explicit ClipboardKeeper(const QString &databasePath);
    ~ClipboardKeeper() override;

    // Stores the text unless it is the one seen last or the user's table has it already, then
    // trims the table to its limit, sparing the text just seen. Failures are silent.
    void keep(const CapturedText &captured);

signals:
    // The text was handled; stored says whether it was added.
    void handled(bool stored);

private:
    void trim(const CapturedText &captured, const QString &signature);

    QString m_path;
    std::unique_ptr<store::Connection> m_connection;
    // The signature of the text seen last, not the text: that may be very large.
    QString m_lastSeen;
};

} // namespace organiser
