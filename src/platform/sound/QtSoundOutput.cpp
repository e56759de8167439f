#include "platform/sound/SoundOutput.h"

#include <QAudioDevice>
#include <QAudioOutput>
#include <QLoggingCategory>
#include <QMediaDevices>
#include <QMediaPlayer>
#include <QSoundEffect>
#include <QUrl>

Q_LOGGING_CATEGORY(lcSoundOutput, "tl97.platform.sound")

namespace platform {

namespace {

class QtSoundOutput final : public SoundOutput {
public:
    bool hasOutput() const override { return !QMediaDevices::audioOutputs().isEmpty(); }

    void playWave(const QString &file) override
    {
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
    }

    void playMedia(const QString &file, const QString &fallback) override
    {
        auto *player = new QMediaPlayer(&m_owner);
        player->setAudioOutput(new QAudioOutput(player));
        QObject::connect(player, &QMediaPlayer::errorOccurred, player, [this, player, fallback] {
            qCInfo(lcSoundOutput) << "cannot be played:" << player->errorString();
            player->deleteLater();
            if (!fallback.isEmpty())
                playWave(fallback);
        });
        QObject::connect(player, &QMediaPlayer::playbackStateChanged, player,
                         [player](QMediaPlayer::PlaybackState state) {
                             if (state == QMediaPlayer::StoppedState)
                                 player->deleteLater();
                         });
        player->setSource(QUrl::fromLocalFile(file));
        player->play();
    }

private:
    QObject m_owner;
};

} // namespace

} // namespace platform

extern "C" Q_DECL_EXPORT platform::SoundOutput *tl97CreateSoundOutput()
{
    return new platform::QtSoundOutput;
}
