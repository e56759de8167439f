/*
 * Checks the CSV layer on its own: CsvFieldReader splitting one line into fields and telling
 * quoted from unquoted ones, CsvLineWriter building a line from typed values, and CsvRecordReader
 * cutting a file's bytes into numbered records, with problems, encodings and binary content
 * reported. Most slots are data-driven: a _data method fills a table and its partner replays each
 * row. File-based rows go through write(), which puts the bytes in one file in a folder that lives
 * as long as the test object. whatWeWriteReadsBack ties writer and reader together by sending
 * awkward values through both.
 */
#include "exchange/CsvFile.h"
#include "exchange/CsvLine.h"

#include <QTemporaryDir>
#include <QTest>

using namespace exchange;

// Registers FieldKind with Qt's meta-type system so it can be held in a QVariant.
Q_DECLARE_METATYPE(exchange::FieldKind)

// The comma-delimited lines and files themselves: how fields are written, how a line is taken
// apart, and how a file is cut into records.
class TestCsv final : public QObject {
    Q_OBJECT

private slots:
    void fieldsOfALine_data();
    void fieldsOfALine();
    void writtenFields_data();
    void writtenFields();
    void whatWeWriteReadsBack();
    void recordsOfAFile_data();
    void recordsOfAFile();
    void rewindStartsAfterTheByteOrderMark();
    void missingFileIsTold();
    void binaryFileIsTold_data();
    void binaryFileIsTold();

private:
    // Puts the bytes in in.csv and returns its path; every call reuses that one file.
    QString write(const QByteArray &bytes);
    // One temporary folder for the whole test object; it and its files are removed when the object
    // is destroyed.
    QTemporaryDir m_dir;
};

QString TestCsv::write(const QByteArray &bytes)
{
    const QString path = m_dir.filePath("in.csv");
    QFile file(path);
    // Truncate, so a shorter row's bytes never leave the tail of a longer earlier row behind in
    // the file.
    file.open(QIODevice::WriteOnly | QIODevice::Truncate);
    file.write(bytes);
    return path;
}

void TestCsv::fieldsOfALine_data()
{
    QTest::addColumn<QString>("line");
    QTest::addColumn<QStringList>("fields");
    QTest::addColumn<QString>("kinds"); // Q quoted, U unquoted
    QTest::addColumn<bool>("unclosed");
    // Inside quotes a doubled quote reads as one quote and the comma stays in the field, so this
    // line gives two fields, not three.
    QTest::newRow("quote and comma inside quotes")
        << R"("He said ""hi"", then left",5)" << QStringList{R"(He said "hi", then left)", "5"}
        << "QU" << false;
    QTest::newRow("empty middle") << "a,,c" << QStringList{"a", "", "c"} << "UUU" << false;
    // A trailing comma or a blank rest ends the line without opening an empty last field, unlike
    // the empty middle field of a,,c.
    QTest::newRow("comma at the end gives no field")
        << "a,b," << QStringList{"a", "b"} << "UU" << false;
    QTest::newRow("blank rest gives no field") << "a,   " << QStringList{"a"} << "U" << false;
    // Stray text after a closing quote yields an extra empty unquoted field, so three fields come
    // out where the line has one comma.
    QTest::newRow("letter after the closing quote")
        << R"("abc"x,5)" << QStringList{"abc", "", "5"} << "QUU" << false;
    // The unclosed field runs to the end of the line, its commas and final quote included, and
    // lastWasUnclosed turns true.
    QTest::newRow("unclosed quote takes the rest")
        << R"(1,"abc,5,"")" << QStringList{"1", R"(abc,5,")"} << "UQ" << true;
    // Unquoted fields keep their blanks and any inner quote exactly as written.
    QTest::newRow("unquoted kept as is")
        << R"( lead ,x"y)" << QStringList{" lead ", R"(x"y)"} << "UU" << false;
    QTest::newRow("empty quoted") << R"("","")" << QStringList{"", ""} << "QQ" << false;
    QTest::newRow("blank line") << "   " << QStringList{} << "" << false;
    // A quoted field may hold a line end; the reader keeps CR LF in the value.
    QTest::newRow("line end inside quotes")
        << "\"a\r\nb\",1" << QStringList{"a\r\nb", "1"} << "QU" << false;
}

void TestCsv::fieldsOfALine()
{
    QFETCH(QString, line);
    QFETCH(QStringList, fields);
    QFETCH(QString, kinds);
    QFETCH(bool, unclosed);
    CsvFieldReader reader(line);
    QStringList read;
    QString foundKinds;
    bool wasUnclosed = false;
    QString value;
    // next returns None at the end of the line and one field for each other call, whose kind is
    // recorded as Q or U. The unclosed flag is ORed across fields because lastWasUnclosed tells
    // only of the field just read.
    for (FieldFound found; (found = reader.next(&value)) != FieldFound::None;) {
        read << value;
        foundKinds += found == FieldFound::Quoted ? u'Q' : u'U';
        wasUnclosed = wasUnclosed || reader.lastWasUnclosed();
    }
    QCOMPARE(read, fields);
    QCOMPARE(foundKinds, kinds);
    QCOMPARE(wasUnclosed, unclosed);
    // The reader is expected to leave value empty once it returns None.
    QVERIFY(value.isEmpty());
}

void TestCsv::writtenFields_data()
{
    QTest::addColumn<QStringList>("values");
    QTest::addColumn<QString>("kinds"); // T text, N number, F formatted
    QTest::addColumn<bool>("nameLine");
    QTest::addColumn<QString>("line");
    // Text is quoted with inner quotes doubled and trailing blanks dropped; the number " 12 " is
    // written bare as 12; the formatted value is quoted.
    QTest::newRow("text quoted, inner quote doubled, trailing blanks gone")
        << QStringList{R"(Say "yes", please  )", " 12 ", "DEC 13,2026"} << "TNF" << false
        << R"("Say ""yes"", please",12,"DEC 13,2026")";
    // A Number whose text holds a comma is still quoted, so the comma cannot split it into two
    // fields.
    QTest::newRow("a number's picture on a text with a comma")
        << QStringList{"3,5"} << "N" << false << R"("3,5")";
    // On the name line inner quotes are left undoubled.
    QTest::newRow("names left alone")
        << QStringList{R"(SCH:Date)", R"(A"B)"} << "TT" << true << R"("SCH:Date","A"B")";
    // In a name, the bracket and comma become underscores and the closing bracket a blank:
    // LOC:Array[1,2] gives LOC:Array_1_2 followed by a blank.
    QTest::newRow("names with brackets")
        << QStringList{"LOC:Array[1,2]"} << "T" << true << R"("LOC:Array_1_2 ")";
    // A value of MaxFieldChars + 10 characters is written as exactly MaxFieldChars of them.
    QTest::newRow("longest field kept whole")
        << QStringList{QString(MaxFieldChars + 10, u'x')} << "T" << false
        << "\"" + QString(MaxFieldChars, u'x') + "\"";
}

void TestCsv::writtenFields()
{
    QFETCH(QStringList, values);
    QFETCH(QString, kinds);
    QFETCH(bool, nameLine);
    CsvLineWriter writer;
    // start() begins a fresh line; append() and line() are used only after it.
    writer.start();
    for (int i = 0; i < values.size(); ++i) {
        // Maps each kind letter to its FieldKind, one letter per value.
        const QChar k = kinds.at(i);
        writer.append(values.at(i),
                      k == u'T'   ? FieldKind::Text
                      : k == u'N' ? FieldKind::Number
                                  : FieldKind::Formatted,
                      nameLine);
    }
    QTEST(writer.line(), "line");
}

void TestCsv::whatWeWriteReadsBack()
{
    // Each value tests one case: empty, leading blank, quotes, commas, line ends, non-ASCII, a
    // trailing quote and a lone comma. None ends in a blank, since the writer drops trailing
    // blanks and the value would then not read back equal.
    const QStringList values{"plain", "",          " lead",     R"(""quoted"")",
                             "a,b,c", "x\ny\r\nz", "ünïcødé €", R"(ends in a quote")",
                             ","};
    CsvLineWriter writer;
    writer.start();
    for (const QString &v : values)
        writer.append(v, FieldKind::Text);
    CsvFieldReader reader(writer.line());
    QStringList read;
    QString value;
    while (reader.next(&value) != FieldFound::None)
        read << value;
    QCOMPARE(read, values);
}

void TestCsv::recordsOfAFile_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QStringList>("texts");
    QTest::addColumn<QList<qint64>>("lines");
    QTest::addColumn<QString>("problems"); // - none, U unclosed, L too long
    QTest::newRow("CR LF") << QByteArray("a,1\r\nb,2\r\n") << QStringList{"a,1", "b,2"}
                           << QList<qint64>{1, 2} << "--";
    QTest::newRow("LF, last line unended")
        << QByteArray("a,1\nb,2") << QStringList{"a,1", "b,2"} << QList<qint64>{1, 2} << "--";
    // An empty file gives no records, so no problem letters either.
    QTest::newRow("empty file") << QByteArray() << QStringList{} << QList<qint64>{} << "";
    QTest::newRow("UTF-8 with byte-order mark")
        << QByteArray("\xEF\xBB\xBF\"Zoë\",\"€\"\r\n") << QStringList{"\"Zoë\",\"€\""}
        << QList<qint64>{1} << "-";
    QTest::newRow("Windows-1252") << QByteArray("\"Zo\xEB\",\"\x80\"\r\n")
                                  << QStringList{"\"Zoë\",\"€\""} << QList<qint64>{1} << "-";
    QTest::newRow("line ends inside quotes")
        << QByteArray("\"a\r\nb\nc\",1\r\nnext,2\r\n") << QStringList{"\"a\r\nb\nc\",1", "next,2"}
        << QList<qint64>{1, 4} << "--";
    // The doubled quote does not close the field, so the line end after it stays inside and the
    // whole text is one record.
    QTest::newRow("doubled quote before a line end")
        << QByteArray("\"say \"\"\nhi\"\"\",1\n") << QStringList{"\"say \"\"\nhi\"\"\",1"}
        << QList<qint64>{1} << "-";
    // An unclosed quote is cut at its own line end and marked U, so the following lines still come
    // out as records of their own.
    QTest::newRow("quote never closed")
        << QByteArray("\"abc,1\nx,2\ny,3\n") << QStringList{"\"abc,1", "x,2", "y,3"}
        << QList<qint64>{1, 2, 3} << "U--";
    // The same holds when the next line itself opens with a quote.
    QTest::newRow("quote never closed, a quoted line next")
        << QByteArray("\"abc,1\n\"next\",2\n") << QStringList{"\"abc,1", "\"next\",2"}
        << QList<qint64>{1, 2} << "U-";
    QTest::newRow("1 MB line") << QByteArray("a,1\n") + QByteArray(1 << 20, 'z') + "\nb,2\n"
                               << QStringList{"a,1", "", "b,2"} << QList<qint64>{1, 2, 3} << "-L-";
    // Python's csv module on Windows, the file opened without newline=''.
    QTest::newRow("CR CR LF") << QByteArray("a,1\r\r\nb,2\r\r\n") << QStringList{"a,1", "b,2"}
                              << QList<qint64>{1, 2} << "--";
    // A lone CR ends a line, so CR CR gives an empty record in between; CR CR LF, by contrast,
    // counts as one line end.
    QTest::newRow("CR alone, as old Mac files")
        << QByteArray("a,1\rb,2\r\rc,3") << QStringList{"a,1", "b,2", "", "c,3"}
        << QList<qint64>{1, 2, 3, 4} << "----";
    QTest::newRow("CR CR LF inside quotes")
        << QByteArray("\"a\r\r\nb\",1\r\r\nnext,2\r\r\n") << QStringList{"\"a\r\nb\",1", "next,2"}
        << QList<qint64>{1, 3} << "--";
    // The byte arrays are given explicit lengths of 20 and 18 because they hold zero bytes, at
    // which a plain literal would end.
    QTest::newRow("UTF-16, little end first")
        << QByteArray("\xFF\xFE\"\0Z\0o\0\xEB\0\"\0,\0\xAC\x20\r\0\n\0", 20)
        << QStringList{"\"Zoë\",€"} << QList<qint64>{1} << "-";
    QTest::newRow("UTF-16, big end first")
        << QByteArray("\xFE\xFF\0\"\0Z\0o\0\xEB\0\"\0,\x20\xAC\0\n", 18) << QStringList{"\"Zoë\",€"}
        << QList<qint64>{1} << "-";
    // One Windows-1252 byte in a UTF-8 file spoils only its own line.
    QTest::newRow("UTF-8 with a line in Windows-1252")
        << QByteArray("\"Z\xC3\xBCrich\",1\n\"Caf\xE9\",2\n\"M\xC3\xBCnchen\",3\n")
        << QStringList{"\"Zürich\",1", "\"Café\",2", "\"München\",3"} << QList<qint64>{1, 2, 3}
        << "---";
}

void TestCsv::recordsOfAFile()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QStringList, texts);
    QFETCH(QList<qint64>, lines);
    QFETCH(QString, problems);
    CsvRecordReader reader(write(bytes));
    QVERIFY(reader.open());
    QStringList read;
    QList<qint64> readLines;
    QString readProblems;
    // next returns an empty optional once the file is exhausted, ending the loop.
    while (const std::optional<CsvRecord> record = reader.next()) {
        read << record->text;
        readLines << record->lineNumber;
        readProblems += record->problem == CsvRecord::Problem::None       ? u'-'
                        : record->problem == CsvRecord::Problem::Unclosed ? u'U'
                                                                          : u'L';
    }
    QCOMPARE(read, texts);
    QCOMPARE(readLines, lines);
    QCOMPARE(readProblems, problems);
    // After the last record the reader's position has reached the file's size.
    QCOMPARE(reader.position(), reader.size());
    // The expected line count is the last record's first line plus the line ends inside it: in
    // "doubled quote before a line end" that is 1 + 1 = 2; an empty file gives 0.
    QCOMPARE(reader.lineCount(), lines.isEmpty() ? 0 : lines.back() + texts.back().count(u'\n'));
    QCOMPARE(reader.linesInDoubt(),
             QTest::currentDataTag() == QLatin1String("UTF-8 with a line in Windows-1252")
                 ? QList<qint64>{2}
                 : QList<qint64>{});
}

void TestCsv::rewindStartsAfterTheByteOrderMark()
{
    CsvRecordReader reader(write("\xEF\xBB\xBF"
                                 "first\nsecond\n"));
    QVERIFY(reader.open());
    // Reads both records, taking the reader to the end of the file before rewinding.
    reader.next();
    reader.next();
    reader.rewind();
    // After rewind the first record must come back as "first", numbered 1 again, with the
    // byte-order mark skipped.
    const std::optional<CsvRecord> again = reader.next();
    QVERIFY(again);
    QCOMPARE(again->text, "first");
    QCOMPARE(again->lineNumber, 1);
}

void TestCsv::missingFileIsTold()
{
    CsvRecordReader reader(m_dir.filePath("none.csv"));
    QVERIFY(!reader.open());
    // The error message carries the code and its text, here code 2.
    QCOMPARE(reader.error().message(), "Error #2 - No such file or directory");
    CsvFileWriter writer(m_dir.filePath("no/such/folder.csv"));
    // Creating a file in a folder that does not exist fails, with error code 2.
    QVERIFY(!writer.create());
    QCOMPARE(writer.error().code, 2);
}

void TestCsv::binaryFileIsTold_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<bool>("binary");
    // The explicit length of 16 keeps the zero bytes inside the array.
    QTest::newRow("picture") << QByteArray("\x89PNG\r\n\x1a\n\0\0\0\rIHDR", 16) << true;
    QTest::newRow("text") << QByteArray("\"a\",1\r\n") << false;
    // Bytes above ASCII on their own do not make a file binary.
    QTest::newRow("Windows-1252 text") << QByteArray("\"\xe9\x80\",1\r\n") << false;
}

void TestCsv::binaryFileIsTold()
{
    QFETCH(QByteArray, bytes);
    CsvRecordReader reader(write(bytes));
    // open succeeds even on a binary file; isBinary is asked separately.
    QVERIFY(reader.open());
    QTEST(reader.isBinary(), "binary");
}

QTEST_GUILESS_MAIN(TestCsv)
#include "tst_csv.moc"
