/*
 * Converts script lines to and from the text lines of script files. exportLine finds the exported
 * action definition for a line, writes the action name and then the fields that definition lists,
 * in its order, each one quoted, and pads the line to six fields. importLine splits a file line
 * with fieldsOf, looks up the definition by the first 20 characters of the name, and fills a new
 * record field by field. fileLines decodes a whole file and splits it into the lines that
 * importLine takes one at a time.
 */
#include "script/ScriptFile.h"

#include "script/Actions.h"
#include "store/Tables.h"
#include "store/Text.h"

namespace script::scriptfile {

namespace {

constexpr int FileFields = 6;

// Trailing blanks are dropped and the text is cut to `chars` before quotes are doubled, so the
// result can be longer than chars plus two. For example, the value He said "hi" becomes "He said
// ""hi""".
QString quoted(const QString &value, int chars)
{
    QString text = store::cutToChars(store::withoutTrailingBlanks(value), chars);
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
    // `i <= n` lets a line that ends in a comma give a last, empty field, and lets an empty line
    // give one empty field. At most six fields are read and later text is ignored. For example,
    // "A","B" gives A on the first pass and B on the second, and then i passes n.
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

// Only the first 20 characters of each definition name are compared, since a file stores no more
// than that. When two exported names share those characters, the first one in actionDefs order
// wins.
const ActionDef *exportedDefOf(const QString &type)
{
    for (const ActionDef &def : actionDefs()) {
        if (def.exported && QString::fromLatin1(def.name).left(TypeChars) == type)
            return &def;
    }
    return nullptr;
}

} // namespace

std::vector<QString> fileLines(const QByteArray &bytes)
{
    std::vector<QString> lines;
    for (QString &line : store::decodeText(bytes).split(u'\n')) {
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
    // The lookup uses only 20 characters, so the exact comparison is needed as well: only a line
    // whose action text equals its definition's full name is written.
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
    // The definition's full name is stored, not the file text, so a name that was cut to 20
    // characters in the file comes back whole.
    line.setText(store::SCR::ACTION, QString::fromLatin1(def->name));
    for (size_t i = 0; i < def->fileFields.size(); ++i) {
        // A field the line lacks reads as an empty string. A numeric field that does not parse
        // becomes 0 through toLongLong.
        const QString value = store::cutToChars(fields.value(qsizetype(i) + 1), ValueChars);
        line.setValue(def->fileFields[i], line.def().fields.at(def->fileFields[i]).isText()
                                              ? QVariant(value)
                                              : QVariant(value.trimmed().toLongLong()));
    }
    return line;
}

} // namespace script::scriptfile
