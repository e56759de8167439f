#pragma once

#include <QString>
#include <QStringList>

namespace platform {

// A command's words as users write them on Linux: by a POSIX shell's rules of double and
// single quotes and backslash escapes ("say \"hi\"", 'single quoted', a\ b). An apostrophe
// inside a word (it's) stays a letter, as users of other systems write it; a text no rule reads
// (an unclosed quote) is split at blanks with double quotes grouping, as before.
QStringList shellWords(const QString &text);

} // namespace platform
