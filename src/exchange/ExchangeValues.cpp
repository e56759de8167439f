/*
 * Converts field values between records and the text of exchange files, choosing the conversion by
 * the picture's second character: s for text, n for number, d for a date, t for a time, and
 * anything else formatted. On export, exportedValue writes text fields as they are, dates and
 * times through their picture, and other numbers as decimals. On import, readByPicture turns a
 * date or time into its stored number as text, and storeText then puts that text into the record
 * and checks it against the field. The time helpers write only formats that importedTime reads
 * back.
 */
#include "exchange/ExchangeValues.h"

#include "store/Dates.h"
#include "store/Pictures.h"
#include "store/Record.h"
#include "store/TableDef.h"
#include "store/Text.h"

#include <QDate>
#include <QLocale>
#include <QRegularExpression>

namespace exchange {

namespace {

// The letter is lower-cased, so "@S1000" and "@s1000" are both text. A picture of one character or
// none gives a null QChar, which matches no kind letter and so counts as formatted.
QChar pictureLetter(const QString &picture)
{
    return picture.size() > 1 ? picture.at(1).toLower() : QChar();
}

bool isDatePicture(const QString &picture)
{
    return pictureLetter(picture) == u'd';
}

bool isTimePicture(const QString &picture)
{
    return pictureLetter(picture) == u't';
}

// A time in the 12-hour clock, with its seconds and hundredths when it has any, so that it
// reads back to the same value.
QString exportedTime(qint64 value)
{
    // A time that does not convert to a valid QTime is written as an empty field.
    const QTime t = store::dates::toTime(value);
    if (!t.isValid())
        return QString();
    // For example, 13:05:30 with no milliseconds is written "1:05:30PM", and 13:05 exactly is
    // written "1:05PM". The C locale keeps the digits and AM/PM the same whatever the user's
    // locale is.
    const QString format = t.msec() != 0     ? QStringLiteral("h:mm:ss.zzzAP")
                           : t.second() != 0 ? QStringLiteral("h:mm:ssAP")
                                             : QStringLiteral("h:mmAP");
    return QLocale::c().toString(t, format);
}

// 12-hour with AM/PM or 24-hour, with optional seconds and fractions of a second; 0 when the
// text is not a time.
qint64 importedTime(const QString &text)
{
    // The pattern is built once. Its groups are 1 the hour, 2 the minutes, 3 the seconds, 4 the
    // fraction and 5 the meridiem letter, which may be written "p", "pm", "p.m." or "P.M".
    static const QRegularExpression pattern(
        QStringLiteral("^\\s*(\\d{1,2})(?::(\\d{2}))?(?::(\\d{2})(?:\\.(\\d{1,3}))?)?\\s*"
                       "(?:([AaPp])\\.?[Mm]?\\.?)?\\s*$"));
    const QRegularExpressionMatch m = pattern.match(text);
    if (!m.hasMatch())
        return 0;
    int hour = m.captured(1).toInt();
    if (m.hasCaptured(5)) {
        // With a meridiem the hour must be 1 to 12. Taking the hour modulo 12 maps 12 AM to 0 and
        // leaves 12 PM at 12: "12:30am" becomes 0:30 and "3pm" becomes 15:00.
        if (hour < 1 || hour > 12)
            return 0;
        const bool afternoon = m.captured(5).toLower() == u"p";
        hour = hour % 12 + (afternoon ? 12 : 0);
    }
    // The fraction digits are tenths, hundredths and thousandths by place, so padding on the right
    // to three digits gives milliseconds: ".5" gives 500 and ".05" gives 50. An absent fraction
    // pads to "000".
    const int msec = m.captured(4).leftJustified(3, u'0').toInt();
    // Absent minutes or seconds capture as empty text and read as 0. An out-of-range part, such as
    // hour 25 in 24-hour form or minute 61, makes the QTime invalid and the result 0.
    const QTime time(hour, m.captured(2).toInt(), m.captured(3).toInt(), msec);
    return time.isValid() ? store::dates::timeValue(time) : 0;
}

// The whole number the text is (blanks around it aside; blank is 0), or nothing.
std::optional<qint64> wholeNumber(const QString &text)
{
    // A blank cell stores 0 in a number field rather than being refused.
    const QString trimmed = text.trimmed();
    if (trimmed.isEmpty())
        return 0;
    bool ok = false;
    // toLongLong refuses "1e3", "1.0", "12abc" and any value beyond qint64, so each of these gives
    // nothing.
    const qint64 value = trimmed.toLongLong(&ok);
    // "+5" is a number as a spreadsheet writes it; toLongLong() takes it too.
    return ok ? std::optional<qint64>(value) : std::nullopt;
}

} // namespace

FieldKind pictureKind(const QString &picture)
{
    const QChar letter = pictureLetter(picture);
    if (letter == u's')
        return FieldKind::Text;
    if (letter == u'n')
        return FieldKind::Number;
    return FieldKind::Formatted;
}

QString pictureShown(const QString &picture, bool importList)
{
    switch (pictureKind(picture)) {
    case FieldKind::Text:
        return importList ? QStringLiteral("Alpha-num") : QStringLiteral("Alpha-numeric");
    case FieldKind::Number:
        return QStringLiteral("Numeric");
    case FieldKind::Formatted:
        break;
    }
    return picture;
}

// A text field is written as its text whatever picture is chosen. A date of 0 is written blank
// rather than formatted.
QString exportedValue(const store::Record &record, int field, const QString &picture)
{
    if (record.def().fields.at(field).isText())
        return record.text(field);
    const qint64 value = record.number(field);
    if (isDatePicture(picture))
        return value == 0 ? QString() : store::pictures::formatDate(value, picture);
    if (isTimePicture(picture))
        return exportedTime(value);
    return QString::number(value);
}

// Only date and time pictures convert. Text for any other picture passes through unchanged, and
// storeText judges it. A text that is not blank but reads as 0 counts as not a date or time in the
// picture.
std::optional<QString> readByPicture(const QString &text, const QString &picture)
{
    const bool date = isDatePicture(picture);
    if (!date && !isTimePicture(picture))
        return text;
    if (text.trimmed().isEmpty())
        return QStringLiteral("0");
    const qint64 value =
        date ? store::pictures::parseDate(text, picture, store::dates::currentYear())
             : importedTime(text);
    if (value == 0)
        return std::nullopt;
    return QString::number(value);
}

// A text field is stored first and measured afterwards with charCount, so an overlong text still
// counts as stored and only earns a note. For example, 45 characters in a field of 40 gives "the
// last 5 were cut". A number field is changed only when the text is a whole number between
// leastNumber and mostNumber; a refusal leaves the record as it was, and the offending text is
// quoted cut to 40 characters.
StoredValue storeText(store::Record &record, int field, const QString &text)
{
    const store::FieldDef &f = record.def().fields.at(field);
    const auto name = [&] { return record.def().fieldName(field); };
    if (f.isText()) {
        record.setText(field, text);
        const qsizetype chars = store::charCount(text);
        if (chars <= f.maxChars())
            return {};
        return {true, QStringLiteral("%1 holds %2 characters: the last %3 were cut")
                          .arg(name())
                          .arg(f.maxChars())
                          .arg(chars - f.maxChars())};
    }
    const std::optional<qint64> number = wholeNumber(text);
    if (!number)
        return {false, QStringLiteral("\"%1\" is not a whole number for %2")
                           .arg(store::cutToChars(text.trimmed(), 40), name())};
    if (*number < f.leastNumber() || *number > f.mostNumber())
        return {false, QStringLiteral("%1 is not a value of %2, which holds %3 to %4")
                           .arg(*number)
                           .arg(name())
                           .arg(f.leastNumber())
                           .arg(f.mostNumber())};
    record.setNumber(field, *number);
    return {};
}

} // namespace exchange
