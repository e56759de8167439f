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

// Text files from other programs: UTF-8, or else Windows-1252, which older editors and the
// spreadsheets of other systems write.
QString fromWindows1252(const QByteArray &bytes);
// The text of a file's bytes in whichever of the two they are; a UTF-8 byte-order mark is left
// out.
QString decodeText(const QByteArray &bytes);

} // namespace store
