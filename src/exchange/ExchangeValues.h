#pragma once

#include "exchange/CsvLine.h"

#include <QString>

#include <optional>

namespace store {
class Record;
}

// Field values in and out of an exchange file by their pictures: "@s…" text, "@n…" number,
// "@d…" a date and "@t…" a time in that picture.
namespace exchange {

FieldKind pictureKind(const QString &picture);
// How the field lists show a picture: "Alpha-numeric" (export) or "Alpha-num" (import) for
// text, "Numeric" for a number, and any other picture as itself.
QString pictureShown(const QString &picture, bool importList);

// The field's value as the export writes it in the picture.
QString exportedValue(const store::Record &record, int field, const QString &picture);

// A field's text read by its picture: unchanged for text and number pictures; for a date or a
// time picture the stored number it gives, as text (a blank text gives 0). Nothing when the
// text is not a date or time in the picture.
std::optional<QString> readByPicture(const QString &text, const QString &picture);

// Stores a text read from a file in the record's field: a number field takes the whole number
// the text begins with, a text field as much as it holds.
void storeText(store::Record &record, int field, const QString &text);

} // namespace exchange
