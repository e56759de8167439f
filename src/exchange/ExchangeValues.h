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

// What storing a text in a field did: refused (with why), or stored, with a note of what it
// lost when it was cut.
struct StoredValue {
    bool stored = true;
    QString note;
};

// Stores a text read from a file in the record's field. A number field takes the whole number
// the text is, when the field holds it, and refuses anything else (a number beyond the field,
// "1e3", "high"); a text field takes as much as it holds.
StoredValue storeText(store::Record &record, int field, const QString &text);

} // namespace exchange
