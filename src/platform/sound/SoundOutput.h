#pragma once

#include <QString>

namespace platform {

// The desktop's audio output through Qt Multimedia, in a module of its own that the program
// loads at its first sound: Qt Multimedia brings the audio server's client, the codecs and Qt
// Network with it, which a program waiting in the tray never needs.
class SoundOutput {
public:
    virtual ~SoundOutput() = default;
    // Whether the machine has an output device: without one a sound would claim to play and
    // stay silent.
    virtual bool hasOutput() const = 0;
    // Starts a WAV file playing without waiting for it.
    virtual void playWave(const QString &file) = 0;
    // Starts any file the media backend decodes; the WAV file `fallback` plays instead when
    // it cannot.
    virtual void playMedia(const QString &file, const QString &fallback) = 0;
};

// The module's one entry point, found by this name.
using CreateSoundOutput = SoundOutput *(*)();
inline constexpr char CreateSoundOutputName[] = "tl97CreateSoundOutput";

} // namespace platform
