/*
 * Finds a named sound of the freedesktop sound theme in the data folders, or supplies a built-in
 * alarm tone. The tone is three faded 880 Hz beeps of 16-bit mono PCM in a WAVE header, cached as
 * a file. ownAlarmToneFile builds the tone again on each call and rewrites the file only when its
 * bytes differ.
 */
#include "platform/Sound.h"

#include <QDir>
#include <QFile>
#include <QSaveFile>
#include <QStandardPaths>
#include <QtEndian>

#include <cmath>
#include <numbers>

namespace platform {

namespace {

constexpr int SampleRate = 22050;

// Three short beeps at 880 Hz, then silence: an alarm that is heard, not a noise.
QByteArray alarmTonePcm()
{
    constexpr double Frequency = 880;
    // 22050 × 15 / 100 rounds down to 3307 samples. With the 2205-sample gap each beep takes 5512
    // samples, so the tone is 16536 samples or 33072 bytes.
    constexpr int BeepSamples = SampleRate * 15 / 100;
    constexpr int GapSamples = SampleRate / 10;
    QByteArray pcm;
    for (int beep = 0; beep < 3; ++beep) {
        for (int i = 0; i < BeepSamples + GapSamples; ++i) {
            // Faded in and out over 5 ms, so the beeps do not click.
            const double fade =
                std::min({1.0, i / (SampleRate * 0.005), (BeepSamples - i) / (SampleRate * 0.005)});
            // Half of full scale. The fade ramps over about 110 samples at each end, so it is 0.5
            // at i = 55, and the sine's phase restarts at zero for each beep.
            const double level = i < BeepSamples ? 0.5 * std::max(0.0, fade) : 0.0;
            const auto sample =
                qint16(level * 32767 * std::sin(2 * std::numbers::pi * Frequency * i / SampleRate));
            char bytes[2];
            qToLittleEndian(sample, bytes);
            pcm.append(bytes, 2);
        }
    }
    return pcm;
}

// Puts a 44-byte canonical header before the samples. For the alarm's 33072 bytes the RIFF size is
// 33108: the file length less the 8 bytes of "RIFF" and the size itself.
QByteArray waveFile(const QByteArray &pcm)
{
    QByteArray wave;
    const auto u32 = [&wave](quint32 v) {
        char b[4];
        qToLittleEndian(v, b);
        wave.append(b, 4);
    };
    const auto u16 = [&wave](quint16 v) {
        char b[2];
        qToLittleEndian(v, b);
        wave.append(b, 2);
    };
    wave += "RIFF";
    u32(quint32(36 + pcm.size()));
    wave += "WAVEfmt ";
    u32(16);
    u16(1); // PCM
    u16(1); // mono
    u32(SampleRate);
    // The byte rate, then the block align: two bytes per mono 16-bit sample.
    u32(SampleRate * 2);
    u16(2);
    u16(16);
    wave += "data";
    u32(quint32(pcm.size()));
    return wave + pcm;
}

} // namespace

QString themeSoundFile(const QString &name)
{
    // The first extension found wins. A .disabled marker for the name silences it, and no match at
    // all gives an empty string.
    for (const char *extension : {".oga", ".ogg", ".wav"}) {
        const QString relative =
            QStringLiteral("sounds/freedesktop/stereo/") + name + QLatin1String(extension);
        const QString found = QStandardPaths::locate(QStandardPaths::GenericDataLocation, relative);
        if (found.isEmpty())
            continue;
        // The sound theme's way of turning one sound off.
        if (QFile::exists(QStandardPaths::locate(QStandardPaths::GenericDataLocation,
                                                 QStringLiteral("sounds/freedesktop/stereo/") +
                                                     name + QStringLiteral(".disabled"))))
            return {};
        return found;
    }
    return {};
}

// Gives an empty string when the folder or file cannot be written. QSaveFile replaces the old file
// only if commit succeeds.
QString ownAlarmToneFile()
{
    const QString folder = QStandardPaths::writableLocation(QStandardPaths::CacheLocation);
    const QString path = QDir(folder).filePath(QStringLiteral("alarm.wav"));
    const QByteArray wave = waveFile(alarmTonePcm());
    QFile existing(path);
    if (existing.open(QIODevice::ReadOnly) && existing.readAll() == wave)
        return path;
    if (!QDir().mkpath(folder))
        return {};
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(wave) != wave.size() || !file.commit())
        return {};
    return path;
}

} // namespace platform
