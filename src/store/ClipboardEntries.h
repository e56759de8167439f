#pragma once

#include "store/StoreError.h"

#include <QString>

namespace store {

class Connection;
class Record;

// What a kept clipboard text stores beside the text itself.
namespace clipboard {

// The characters a kept text holds at most; a longer text is kept cut, and marked so.
int mostChars();

// Identifies the text, trailing blanks aside: the SHA-1 of its UTF-8 in hex, which fills the
// 40-character signature field exactly, so that only the same text is taken for a repeat.
QString signature(const QString &text);

// Fills a new entry's text with what it is ordered, recognised and marked by.
void setText(Record &entry, const QString &text);

// Signs again the entries of a table written when the signature was the text's capital
// letters. Entries of one user with the same text are one text: the first kept, else the
// oldest, stays. Runs inside the caller's transaction, on a table without keys yet.
StoreError signAgain(Connection &c, const QString &table);

} // namespace clipboard
} // namespace store
