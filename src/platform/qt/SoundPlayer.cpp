#include "platform/Sound.h"
#include "platform/sound/SoundOutput.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QLibrary>
#include <QLoggingCategory>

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

// Where the sound module may be: a folder named by TL97_MODULE_DIR (for the tests), beside the
// program (the build tree), and where it is installed, found from the program's own folder.
QStringList moduleFolders()
{
    QStringList folders;
    if (const QString named = qEnvironmentVariable("TL97_MODULE_DIR"); !named.isEmpty())
        folders << named;
    const QDir program(QCoreApplication::applicationDirPath());
    folders << program.path() << program.filePath(QStringLiteral(TL97_MODULES_FROM_PROGRAM));
    return folders;
}

std::unique_ptr<SoundOutput> loadSoundOutput()
{
    for (const QString &folder : moduleFolders()) {
        QLibrary module(QDir(folder).filePath(QStringLiteral("tl97-sound")));
        if (!module.load())
            continue;
        if (const auto create =
                reinterpret_cast<CreateSoundOutput>(module.resolve(CreateSoundOutputName)))
            return std::unique_ptr<SoundOutput>(create());
    }
    qCWarning(lcSound) << "the sound module tl97-sound cannot be loaded from" << moduleFolders();
    return nullptr;
}

class LoadingSoundPlayer final : public SoundPlayer {
public:
    bool play(const QString &file) override
    {
        // A Wayland desktop has no bell for programs to ring: the sound theme's bell rings.
        if (file.trimmed().compare(QLatin1String("BEEP"), Qt::CaseInsensitive) == 0)
            return desktopBell() || playThemed(QStringLiteral("bell"), QString());
        if (file == DesktopAlarmSound)
            return playThemed(DesktopAlarmSound, ownAlarmToneFile());
        return playWave(file);
    }

private:
    // The theme's sounds are Ogg Vorbis, which only a media player decodes; where it cannot
    // (no such decoder here), the fallback WAV file plays instead, if there is one.
    bool playThemed(const QString &name, const QString &fallback)
    {
        const QString themed = themeSoundFile(name);
        if (themed.isEmpty() || isWave(themed))
            return playWave(themed.isEmpty() ? fallback : themed);
        SoundOutput *out = output(themed);
        if (out)
            out->playMedia(themed, fallback);
        return out;
    }

    bool playWave(const QString &file)
    {
        if (!isWave(file)) {
            qCInfo(lcSound) << "not a sound file that can be played:" << file;
            return false;
        }
        SoundOutput *out = output(file);
        if (out)
            out->playWave(file);
        return out;
    }

    // The output, loaded at the first sound; nullptr when there is none to play `file` on.
    SoundOutput *output(const QString &file)
    {
        if (!m_loaded) {
            m_loaded = true;
            m_output = loadSoundOutput();
        }
        if (m_output && !m_output->hasOutput()) {
            qCInfo(lcSound) << "no audio output to play" << file;
            return nullptr;
        }
        return m_output.get();
    }

    bool m_loaded = false;
    std::unique_ptr<SoundOutput> m_output;
};

} // namespace

std::unique_ptr<SoundPlayer> createSoundPlayer()
{
    return std::make_unique<LoadingSoundPlayer>();
}

} // namespace platform
