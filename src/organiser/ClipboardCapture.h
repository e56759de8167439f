#pragma once

#include <QClipboard>
#include <QObject>
#include <QString>

namespace store {
class Clock;
class RecordContext;
} // namespace store

namespace organiser {

// Keeps each new text put on the clipboard, while the settings ask for it, as an entry of the
// clipboard table, within the number of entries the settings allow. The clipboard is read when
// it changes (the desktop tells every change of owner), once per change, so a text that stays
// there only a moment is kept, and one that stays long costs nothing while it stays.
class ClipboardCapture final : public QObject {
    Q_OBJECT

public:
    // The context needs the Clipboard table open for as long as the capture lives.
    ClipboardCapture(store::RecordContext &ctx, const store::Clock &clock,
                     QObject *parent = nullptr);

    // Called on every tick of the frame's timer. Once monitoring is switched on (at start, or
    // later in Setup), takes the text on the clipboard then; otherwise does nothing.
    void ClipboardPoll();

signals:
    // A new text was stored.
    void kept();

private:
    void changed(QClipboard::Mode mode);
    // Reads the clipboard and stores its text when it is new. Failures are silent.
    void capture();
    void trim(const QString &signatureOnClipboard) const;

    store::RecordContext &m_ctx;
    const store::Clock &m_clock;
    bool m_monitoring = false;
    // The signature of the text seen last, not the text: that may be very large.
    QString m_lastSeen;
};

} // namespace organiser
