#include "script/ScriptFile.h"

#include "script/Actions.h"
#include "store/Tables.h"
#include "store/Text.h"

#include <QStringDecoder>

namespace script::scriptfile {

namespace {

constexpr int FileFields = 6;

QString quoted(const QString &value, int chars)
{
    QString text = store::withoutTrailingBlanks(value).left(chars);
    text.replace(u'"', QStringLiteral("\"\""));
    return u'"' + text + u'"';
}

// The fields of a line: quoted ones with doubled quotes inside, and, leniently, unquoted ones
// up to the next comma.
QStringList fieldsOf(const QString &text)
{
    QStringList fields;
    qsizetype i = 0;
    const qsizetype n = text.size();
    while (i <= n && fields.size() < FileFields) {
        QString field;
        if (i < n && text.at(i) == u'"') {
            for (++i; i < n; ++i) {
                if (text.at(i) != u'"') {
                    field += text.at(i);
                } else if (i + 1 < n && text.at(i + 1) == u'"') {
                    field += u'"';
                    ++i;
                } else {
                    ++i;
                    break;
                }
            }
            // Anything between the closing quote and the comma is not part of the value.
            while (i < n && text.at(i) != u',')
                ++i;
        } else {
            while (i < n && text.at(i) != u',')
                field += text.at(i++);
        }
        fields << field;
        ++i; // the comma
    }
    return fields;
}

const ActionDef *exportedDefOf(const QString &type)
{
    for (const ActionDef &def : actionDefs()) {
        if (def.exported && QString::fromLatin1(def.name).left(TypeChars) == type)
            return &def;
    }
    return nullptr;
}

// Windows-1252's letters and signs at 0x80-0x9F; its other bytes are Latin-1. The five codes
// it leaves undefined are kept as the C1 controls Latin-1 reads them as.
constexpr char16_t Windows1252High[32] = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};

QString fromWindows1252(const QByteArray &bytes)
{
    QString text(bytes.size(), Qt::Uninitialized);
    for (qsizetype i = 0; i < bytes.size(); ++i) {
        const auto byte = uchar(bytes.at(i));
        text[i] = byte >= 0x80 && byte < 0xA0 ? QChar(Windows1252High[byte - 0x80])
                                              : QChar(char16_t(byte));
    }
    return text;
}

} // namespace

std::vector<QString> fileLines(const QByteArray &bytes)
{
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString text = utf8.decode(bytes);
    if (utf8.hasError())
        text = fromWindows1252(bytes);
    std::vector<QString> lines;
    for (QString &line : text.split(u'\n')) {
        if (line.endsWith(u'\r'))
            line.chop(1);
        lines.push_back(std::move(line));
    }
    return lines;
}

std::optional<QString> exportLine(const store::Record &line)
{
    const QString action = line.text(store::SCR::ACTION);
    const ActionDef *def = exportedDefOf(action.left(TypeChars));
    if (!def || action != QLatin1String(def->name))
        return std::nullopt;
    QStringList fields{quoted(action, TypeChars)};
    for (const store::SCR::Field field : def->fileFields) {
        const bool text = line.def().fields.at(field).isText();
        fields << quoted(text ? line.text(field) : QString::number(line.number(field)), ValueChars);
    }
    while (fields.size() < FileFields)
        fields << QStringLiteral("\"\"");
    return fields.join(u',');
}

std::optional<store::Record> importLine(const QString &text)
{
    const QStringList fields = fieldsOf(text);
    const ActionDef *def =
        exportedDefOf(store::withoutTrailingBlanks(fields.value(0).left(TypeChars)));
    if (!def)
        return std::nullopt;
    store::Record line(store::SCR::table());
    line.setText(store::SCR::ACTION, QString::fromLatin1(def->name));
    for (size_t i = 0; i < def->fileFields.size(); ++i) {
        const QString value = fields.value(qsizetype(i) + 1).left(ValueChars);
        line.setValue(def->fileFields[i], line.def().fields.at(def->fileFields[i]).isText()
                                              ? QVariant(value)
                                              : QVariant(value.trimmed().toLongLong()));
    }
    return line;
}

} // namespace script::scriptfile
