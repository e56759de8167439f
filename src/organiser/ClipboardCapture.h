#pragma once

#include <QClipboard>
#include <QObject>
#include <QThread>

namespace store {
class Clock;
class RecordContext;
} // namespace store

namespace organiser {

class ClipboardKeeper;

// Keeps each new text put on the clipboard, while the settings ask for it, as an entry of the
// clipboard table, within the number of entries the settings allow. The clipboard is read when
// it changes (the desktop tells every change of owner), once per change, so a text that stays
// there only a moment is kept, and one that stays long costs nothing while it stays. The texts
// are stored on a thread of their own.
class ClipboardCapture final : public QObject {
    Q_OBJECT

public:
    // The context needs the Clipboard table open when the capture is made.
    ClipboardCapture(store::RecordContext &ctx, const store::Clock &clock,
                     QObject *parent = nullptr);
    // Waits for the texts captured to be stored.
    ~ClipboardCapture() override;

    // Called on every tick of the frame's timer. Once monitoring is switched on (at start, or
    // later in Setup), takes the text on the clipboard then; otherwise does nothing.
    void ClipboardPoll();
    // Whether texts captured are still being stored.
    bool isStoring() const { return m_storing > 0; }

signals:
    // A new text was stored.
    void kept();

private:
    void changed(QClipboard::Mode mode);
    void capture();

    const store::Clock &m_clock;
    QThread m_thread;
    ClipboardKeeper *m_keeper;
    bool m_monitoring = false;
    int m_storing = 0;
};

} // namespace organiser
