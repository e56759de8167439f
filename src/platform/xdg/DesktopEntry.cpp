#include "platform/DesktopEntry.h"

#include "platform/ShellWords.h"

#include <QFile>
#include <QHash>

namespace platform {

namespace {

// The escapes of a desktop entry's string values.
QString unescaped(const QString &value)
{
    QString text;
    for (qsizetype i = 0; i < value.size(); ++i) {
        if (value.at(i) != u'\\' || i + 1 == value.size()) {
            text += value.at(i);
            continue;
        }
        switch (value.at(++i).unicode()) {
        case 's':
            text += u' ';
            break;
        case 'n':
            text += u'\n';
            break;
        case 't':
            text += u'\t';
            break;
        case 'r':
            text += u'\r';
            break;
        case '\\': // a backslash: the Exec line's own escapes are written "\\\"" and so on
            text += u'\\';
            break;
        default: // not an escape of the format: kept, for the word rules to read
            text += u'\\';
            text += value.at(i);
            break;
        }
    }
    return text;
}

// The keys of the [Desktop Entry] group; the untranslated ones only.
QHash<QString, QString> entryKeys(const QString &path)
{
    QHash<QString, QString> keys;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        return keys;
    bool inEntry = false;
    for (const QByteArray &raw : file.readAll().split('\n')) {
        const QString line = QString::fromUtf8(raw).trimmed();
        if (line.isEmpty() || line.startsWith(u'#'))
            continue;
        if (line.startsWith(u'[')) {
            inEntry = line == QLatin1String("[Desktop Entry]");
            continue;
        }
        const qsizetype equals = line.indexOf(u'=');
        if (inEntry && equals > 0)
            keys.insert(line.left(equals).trimmed(), unescaped(line.mid(equals + 1).trimmed()));
    }
    return keys;
}

// One word of the Exec line with its field codes: the files for %f %F %u %U (a single one for
// the lower-case codes), the icon for %i, the name for %c, the entry's own path for %k.
QStringList expanded(const QString &word, const QHash<QString, QString> &keys, const QString &path,
                     const QStringList &files)
{
    if (word == QLatin1String("%f") || word == QLatin1String("%u"))
        return files.mid(0, 1);
    if (word == QLatin1String("%F") || word == QLatin1String("%U"))
        return files;
    if (word == QLatin1String("%i"))
        return keys.value(QStringLiteral("Icon")).isEmpty()
                   ? QStringList()
                   : QStringList{QStringLiteral("--icon"), keys.value(QStringLiteral("Icon"))};
    QString text;
    for (qsizetype i = 0; i < word.size(); ++i) {
        if (word.at(i) != u'%' || i + 1 == word.size()) {
            text += word.at(i);
            continue;
        }
        switch (word.at(++i).unicode()) {
        case '%':
            text += u'%';
            break;
        case 'c':
            text += keys.value(QStringLiteral("Name"));
            break;
        case 'k':
            text += path;
            break;
        default: // deprecated or misplaced codes stand for nothing
            break;
        }
    }
    return {text};
}

} // namespace

std::optional<DesktopLaunch> readDesktopEntry(const QString &path, const QStringList &files)
{
    const QHash<QString, QString> keys = entryKeys(path);
    const QString type = keys.value(QStringLiteral("Type"), QStringLiteral("Application"));
    const QString exec = keys.value(QStringLiteral("Exec"));
    if (keys.isEmpty() || type != QLatin1String("Application") || exec.isEmpty())
        return std::nullopt;
    DesktopLaunch launch;
    for (const QString &word : shellWords(exec))
        launch.command << expanded(word, keys, path, files);
    if (launch.command.isEmpty())
        return std::nullopt;
    launch.folder = keys.value(QStringLiteral("Path"));
    launch.terminal = keys.value(QStringLiteral("Terminal"))
                          .compare(QLatin1String("true"), Qt::CaseInsensitive) == 0;
    return launch;
}

} // namespace platform
