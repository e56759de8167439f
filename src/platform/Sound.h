#pragma once

#include <QString>

#include <memory>

namespace platform {

// Plays alarm sounds.
class SoundPlayer {
public:
    virtual ~SoundPlayer() = default;

    // Starts a WAV file playing without waiting for it, sounds the desktop beep for "BEEP",
    // or plays the desktop's alarm sound for DesktopAlarmSound. False, with nothing played,
    // when the file cannot be played: missing, not a WAV file, or no audio output on this
    // machine.
    virtual bool play(const QString &file) = 0;
};

// The desktop's alarm sound: the sound theme's "alarm-clock-elapsed", else a tone of the
// program's own. Played for an alarm that names no file.
inline const QString DesktopAlarmSound = QStringLiteral("alarm-clock-elapsed");

// The file of a sound of the freedesktop sound theme (in the data folders of the desktop's
// base directories); blank when no theme folder has it, or the user has turned it off.
QString themeSoundFile(const QString &name);

// The program's own alarm tone as a WAV file, written into the cache folder when missing;
// blank when it cannot be written.
QString ownAlarmToneFile();

// Rings the X display's bell ("BEEP"); false where the program's windows are on no X display
// (a Wayland desktop's own), which has no bell to ring.
bool desktopBell();

// The desktop's sound output through Qt Multimedia.
std::unique_ptr<SoundPlayer> createSoundPlayer();

} // namespace platform
