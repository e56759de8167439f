#pragma once

#include <QByteArray>
#include <QString>

namespace store {

// Stored text keeps no trailing blanks; texts built for messages and commands drop them too.
inline QString withoutTrailingBlanks(QString text)
{
    qsizetype end = text.size();
    while (end > 0 && text.at(end - 1) == u' ')
        --end;
    text.truncate(end);
    return text;
}

// The text cut to at most so many characters, counted whole: a character outside the Basic
// Multilingual Plane (an emoji, say) counts once and is never halved, which would store
// invalid UTF-8.
inline QString cutToChars(const QString &text, qsizetype chars)
{
    // No more UTF-16 units than characters allowed: nothing to count.
    if (text.size() <= chars)
        return text;
    qsizetype units = 0;
    for (qsizetype n = 0; n < chars && units < text.size(); ++n)
        units += text.at(units).isHighSurrogate() && units + 1 < text.size() &&
                         text.at(units + 1).isLowSurrogate()
                     ? 2
                     : 1;
    return text.left(units);
}

// How many characters the text holds, counted as cutToChars() counts them.
inline qsizetype charCount(const QString &text)
{
    qsizetype pairs = 0;
    for (qsizetype i = 0; i + 1 < text.size(); ++i) {
        if (text.at(i).isHighSurrogate() && text.at(i + 1).isLowSurrogate()) {
            ++pairs;
            ++i;
        }
    }
    return text.size() - pairs;
}

// Text files from other programs: UTF-8, or else Windows-1252, which older editors and the
// spreadsheets of other systems write.
QString fromWindows1252(const QByteArray &bytes);
// The text of a file's bytes in whichever of the two they are; a UTF-8 byte-order mark is left
// out.
QString decodeText(const QByteArray &bytes);

} // namespace store
