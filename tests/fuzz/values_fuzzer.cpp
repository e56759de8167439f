// Feeds arbitrary texts to the conversions of exchanged values: the pictures of dates, times and
// numbers, the storing of a text in fields of each type, and the cut of a text to a field's
// width. Besides not crashing: whatever a picture reads, written in the same picture, reads back
// to the same value; a number stored is one the field holds; a cut keeps whole characters.
#include "exchange/ExchangeValues.h"
#include "store/Record.h"
#include "store/TableDef.h"
#include "store/Text.h"

#include <QString>

#include <cstdint>
#include <cstdlib>

using namespace exchange;

namespace {

const char *const Pictures[] = {"@d1",  "@d2", "@d3",  "@d4",    "@d5",  "@d6",
                                "@d7",  "@d8", "@d13", "@d14",   "@d15", "@d16",
                                "@d19", "@t3", "@n3",  "@N30.9", "@s20"};

// A table of one field of each kind a value can be stored in.
const store::TableDef &fields()
{
    static const store::TableDef def{store::TableId::Todo,
                                     "Fuzz",
                                     "FZ",
                                     "Fuzz",
                                     "Fuzz",
                                     0,
                                     {{"Byte", store::FieldType::Byte, 0},
                                      {"Short", store::FieldType::Short, 0},
                                      {"Long", store::FieldType::Long, 0},
                                      {"Decimal", store::FieldType::Decimal, 3},
                                      {"Date", store::FieldType::Date, 0},
                                      {"Time", store::FieldType::Time, 0},
                                      {"Text", store::FieldType::String, 20},
                                      {"Memo", store::FieldType::Memo, 1000}},
                                     {}};
    return def;
}

// Whether a field of the type is one the picture is given to: dates, times, numbers, texts.
bool belongsTo(const QString &picture, store::FieldType type)
{
    using store::FieldType;
    switch (picture.at(1).toLower().toLatin1()) {
    case 'd':
        return type == FieldType::Date;
    case 't':
        return type == FieldType::Time;
    case 's':
        return type == FieldType::String || type == FieldType::Memo;
    default:
        return type != FieldType::String && type != FieldType::Memo;
    }
}

void checkCut(const QString &text, int chars)
{
    const QString cut = store::cutToChars(text, chars);
    if (!text.startsWith(cut) || store::charCount(cut) > chars)
        std::abort();
    // Never half a pair at the end, and nothing whole left out before the limit.
    if (!cut.isEmpty() && cut.back().isHighSurrogate() && cut.size() < text.size() &&
        text.at(cut.size()).isLowSurrogate())
        std::abort();
    if (cut.size() < text.size() && store::charCount(cut) < chars)
        std::abort();
}

void checkPicture(const QString &text, const QString &picture, store::Record &record)
{
    const std::optional<QString> read = readByPicture(text, picture);
    if (!read)
        return;
    for (int field = 0; field < int(record.def().fields.size()); ++field) {
        if (!belongsTo(picture, record.def().fields.at(field).type))
            continue;
        const StoredValue stored = storeText(record, field, *read);
        if (!stored.stored)
            continue;
        const store::FieldDef &f = record.def().fields.at(field);
        if (!f.isText() && record.number(field) > f.mostNumber())
            std::abort();
        // Written in the same picture and read again, the value is the same.
        const QString written = exportedValue(record, field, picture);
        const std::optional<QString> again = readByPicture(written, picture);
        if (!again)
            std::abort();
        store::Record reread(record.def());
        const StoredValue storedAgain = storeText(reread, field, *again);
        if (!storedAgain.stored || reread.value(field) != record.value(field))
            std::abort();
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size < 2)
        return 0;
    const QString picture = QString::fromLatin1(Pictures[data[0] % std::size(Pictures)]);
    const QString text =
        QString::fromUtf8(reinterpret_cast<const char *>(data + 2), qsizetype(size - 2));
    checkCut(text, data[1] % 64);
    store::Record record(fields());
    checkPicture(text, picture, record);
    return 0;
}
