// Feeds arbitrary bytes to the comma-delimited reader: as a file cut into records, and as a
// line taken apart into fields. Besides not crashing, the fields read from any line must read
// back unchanged once written by the export's own writer.
#include "exchange/CsvFile.h"
#include "exchange/CsvLine.h"
#include "store/Text.h"

#include <QFile>
#include <QString>
#include <QStringList>

#include <cstdint>
#include <cstdlib>
#include <unistd.h>

using namespace exchange;

namespace {

QStringList fieldsOf(const QString &line)
{
    CsvFieldReader reader(line);
    QStringList fields;
    QString value;
    while (reader.next(&value) != FieldFound::None)
        fields << value;
    return fields;
}

// What the writer keeps of a text: MaxFieldChars characters without trailing blanks.
QString asWritten(const QString &value)
{
    return store::withoutTrailingBlanks(store::cutToChars(value, MaxFieldChars));
}

void checkRoundTrip(const QString &line)
{
    const QStringList fields = fieldsOf(line);
    CsvLineWriter writer;
    writer.start();
    QStringList expected;
    for (const QString &field : fields) {
        writer.append(field, FieldKind::Text);
        expected << asWritten(field);
    }
    // A line of empty fields only reads as no field at all past its last comma: compare what
    // the writer's line holds.
    const QStringList reread = fieldsOf(writer.line());
    if (reread != expected && !(expected.join(QString()).isEmpty() && reread.isEmpty()))
        std::abort();
}

void checkFile(const uint8_t *data, size_t size)
{
    static const QString path = QStringLiteral("/dev/shm/csv_fuzzer_%1.csv").arg(qint64(getpid()));
    QFile out(path);
    if (!out.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return;
    out.write(reinterpret_cast<const char *>(data), qint64(size));
    out.close();
    CsvRecordReader reader(path);
    if (!reader.open())
        return;
    qint64 last = 0;
    while (const std::optional<CsvRecord> record = reader.next()) {
        // Records come in the order of their lines, and the reader always moves on.
        if (record->lineNumber <= last || reader.position() > reader.size())
            std::abort();
        last = record->lineNumber;
        if (record->text.size() > MaxLineChars)
            std::abort();
        checkRoundTrip(record->text);
    }
    if (reader.position() != reader.size())
        std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char *>(data), qsizetype(size));
    checkRoundTrip(store::decodeText(bytes));
    checkFile(data, size);
    return 0;
}
