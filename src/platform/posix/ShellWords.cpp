#include "platform/ShellWords.h"

#include <QProcess>
#include <QRegularExpression>

#include <glib.h>
#include <optional>

namespace platform {

namespace {

// GLib splits as a POSIX shell does, without running anything; nothing when a quote is not
// closed.
std::optional<QStringList> parsed(const QString &text)
{
    int count = 0;
    gchar **argv = nullptr;
    GError *error = nullptr;
    if (!g_shell_parse_argv(text.toUtf8().constData(), &count, &argv, &error)) {
        const bool empty = error && error->code == G_SHELL_ERROR_EMPTY_STRING;
        g_clear_error(&error);
        return empty ? std::optional<QStringList>(QStringList()) : std::nullopt;
    }
    QStringList words;
    for (int i = 0; i < count; ++i)
        words << QString::fromUtf8(argv[i]);
    g_strfreev(argv);
    return words;
}

} // namespace

QStringList shellWords(const QString &text)
{
    if (const std::optional<QStringList> words = parsed(text))
        return *words;
    // An apostrophe between letters is one, not the start of a quote.
    static const QRegularExpression apostrophe(QStringLiteral("(?<=\\w)'(?=\\w)"));
    QString escaped = text;
    escaped.replace(apostrophe, QStringLiteral("\\\\'"));
    if (const std::optional<QStringList> words = parsed(escaped))
        return *words;
    return QProcess::splitCommand(text);
}

} // namespace platform
