#include "platform/Sound.h"

#include <QAudioDevice>
#include <QAudioOutput>
#include <QFile>
#include <QLoggingCategory>
#include <QMediaDevices>
#include <QMediaPlayer>
#include <QSoundEffect>
#include <QUrl>

Q_LOGGING_CATEGORY(lcSound, "tl97.platform.sound")

namespace platform {

namespace {

bool isWave(const QString &file)
{
    QFile f(file);
    if (!f.open(QIODevice::ReadOnly))
        return false;
    const QByteArray header = f.read(12);
    return header.size() == 12 && header.startsWith("RIFF") && header.mid(8, 4) == "WAVE";
}

class QtSoundPlayer final : public SoundPlayer {
public:
    bool play(const QString &file) override
    {
        if (file.trimmed().compare(QLatin1String("BEEP"), Qt::CaseInsensitive) == 0) {
            desktopBell();
            return true;
        }
        if (file == DesktopAlarmSound)
            return playDesktopAlarm();
        return playWave(file);
    }

private:
    // The theme's sound is Ogg Vorbis, which only a media player decodes; where it cannot
    // (no such decoder here), the program's own tone plays instead.
    bool playDesktopAlarm()
    {
        const QString themed = themeSoundFile(DesktopAlarmSound);
        if (themed.isEmpty() || isWave(themed))
            return playWave(themed.isEmpty() ? ownAlarmToneFile() : themed);
        if (QMediaDevices::audioOutputs().isEmpty()) {
            qCInfo(lcSound) << "no audio output to play the alarm";
            return false;
        }
        auto *player = new QMediaPlayer(&m_owner);
        player->setAudioOutput(new QAudioOutput(player));
        QObject::connect(player, &QMediaPlayer::errorOccurred, player, [this, player] {
            qCInfo(lcSound) << "the theme's alarm cannot be played:" << player->errorString();
            player->deleteLater();
            playWave(ownAlarmToneFile());
        });
        QObject::connect(player, &QMediaPlayer::playbackStateChanged, player,
                         [player](QMediaPlayer::PlaybackState state) {
                             if (state == QMediaPlayer::StoppedState)
                                 player->deleteLater();
                         });
        player->setSource(QUrl::fromLocalFile(themed));
        player->play();
        return true;
    }

    bool playWave(const QString &file)
    {
        if (!isWave(file)) {
            qCInfo(lcSound) << "not a sound file that can be played:" << file;
            return false;
        }
        // Without an output device a sound effect would claim to play and stay silent.
        if (QMediaDevices::audioOutputs().isEmpty()) {
            qCInfo(lcSound) << "no audio output to play" << file;
            return false;
        }
        auto *effect = new QSoundEffect(&m_owner);
        effect->setSource(QUrl::fromLocalFile(file));
        QObject::connect(effect, &QSoundEffect::playingChanged, effect, [effect] {
            if (!effect->isPlaying() && effect->status() != QSoundEffect::Loading)
                effect->deleteLater();
        });
        QObject::connect(effect, &QSoundEffect::statusChanged, effect, [effect] {
            if (effect->status() == QSoundEffect::Ready)
                effect->play();
            else if (effect->status() == QSoundEffect::Error)
                effect->deleteLater();
        });
        return true;
    }

    QObject m_owner;
};

} // namespace

std::unique_ptr<SoundPlayer> createSoundPlayer()
{
    return std::make_unique<QtSoundPlayer>();
}

} // namespace platform
