#include "platform/SessionStart.h"

#include "platform/DesktopEntry.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QStandardPaths>

namespace platform {

namespace {

// An argument of an entry's Exec line, quoted as the desktop entry format wants it.
QString execArgument(const QString &argument)
{
    static const QString plain =
        QStringLiteral("abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789-_./:=+,@");
    bool quote = argument.isEmpty();
    for (const QChar c : argument)
        quote = quote || !plain.contains(c);
    if (!quote)
        return argument;
    QString quoted = QStringLiteral("\"");
    for (const QChar c : argument) {
        if (c == u'"' || c == u'`' || c == u'$' || c == u'\\')
            quoted += u'\\';
        quoted += c;
    }
    // Inside an entry's value a backslash is itself written doubled, and a percent sign, which
    // starts a field code, too.
    return quoted.replace(u'\\', QStringLiteral("\\\\")).replace(u'%', QStringLiteral("%%")) + u'"';
}

} // namespace

QString sessionStartEntry()
{
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) +
           QStringLiteral("/autostart/org.tallimer97.Tallimer97.desktop");
}

bool startsWithSession()
{
    return QFileInfo::exists(sessionStartEntry());
}

std::optional<QStringList> sessionStartCommand()
{
    if (!startsWithSession())
        return std::nullopt;
    // Read as any launcher reads an entry: the same rules the entry was written by.
    const std::optional<DesktopLaunch> launch = readDesktopEntry(sessionStartEntry(), {});
    return launch ? launch->command : QStringList();
}

QString setStartWithSession(bool start, const QString &program, const QStringList &arguments)
{
    const QString path = sessionStartEntry();
    if (!start) {
        QFile entry(path);
        return !entry.exists() || entry.remove() ? QString() : entry.errorString();
    }
    if (!QDir().mkpath(QFileInfo(path).absolutePath()))
        return QStringLiteral("cannot make the folder %1").arg(QFileInfo(path).absolutePath());
    QStringList exec{execArgument(program)};
    for (const QString &argument : arguments)
        exec << execArgument(argument);
    QSaveFile entry(path);
    if (!entry.open(QIODevice::WriteOnly))
        return entry.errorString();
    entry.write(QStringLiteral("[Desktop Entry]\n"
                               "Type=Application\n"
                               "Name=Tallimer 97\n"
                               "Comment=Starts the scheduler, minimised to the tray\n"
                               "Exec=%1\n"
                               "Icon=tallimer97\n"
                               "Terminal=false\n"
                               "X-GNOME-Autostart-enabled=true\n")
                    .arg(exec.join(u' '))
                    .toUtf8());
    return entry.commit() ? QString() : entry.errorString();
}

} // namespace platform
