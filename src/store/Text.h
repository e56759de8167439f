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

// The text cut to at most so many UTF-16 units, never between the two halves of a character
// outside the Basic Multilingual Plane: half a pair would be stored as invalid UTF-8.
inline QString cutToUnits(const QString &text, qsizetype units)
{
    if (text.size() <= units)
        return text;
    if (units > 0 && text.at(units - 1).isHighSurrogate())
        --units;
    return text.left(units);
}

// Text files from other programs: UTF-8, or else Windows-1252, which older editors and the
// spreadsheets of other systems write.
QString fromWindows1252(const QByteArray &bytes);
// The text of a file's bytes in whichever of the two they are; a UTF-8 byte-order mark is left
// out.
QString decodeText(const QByteArray &bytes);

} // namespace store
