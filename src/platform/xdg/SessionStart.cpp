#include "platform/SessionStart.h"

#include "platform/ShellWords.h"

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

// A string value of an entry as written, its escapes read.
QString unescapedValue(const QString &value)
{
    QString text;
    for (qsizetype i = 0; i < value.size(); ++i) {
        if (value.at(i) != u'\\' || i + 1 == value.size()) {
            text += value.at(i);
            continue;
        }
        const QChar next = value.at(++i);
        text += next == u's'   ? QChar(u' ')
                : next == u'n' ? QChar(u'\n')
                : next == u't' ? QChar(u'\t')
                : next == u'r' ? QChar(u'\r')
                               : next;
    }
    return text;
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
    QFile entry(sessionStartEntry());
    if (!entry.open(QIODevice::ReadOnly))
        return std::nullopt;
    for (const QByteArray &line : entry.readAll().split('\n')) {
        if (line.startsWith("Exec="))
            return shellWords(unescapedValue(QString::fromUtf8(line.mid(5)))
                                  .replace(QStringLiteral("%%"), QStringLiteral("%")));
    }
    return QStringList();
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
