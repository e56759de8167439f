/*
 * Tests the log viewer in layers. TextFileReader builds TextLines from a file in steps, findLine
 * carries the search rules, and TextViewer is the window: loading under a progress window, the
 * find dialog, the end-of-file question, error messages and printing. Printed output is checked
 * through the pdftotext and pdfinfo tools. init() gives every test function and every data row a
 * fresh DataFolder, and cleanup() destroys the viewer before that folder, since the viewer was
 * built over its store. Tests queue answers to standard messages with messages().answerNext() and
 * read back what was shown with numbers() and shown(). Modal windows opened by a click are handled
 * by an onNextModal callback armed before the click.
 */
#include "DataFolder.h"
#include "Modal.h"
#include "toolkit/Printing.h"
#include "toolkit/ProgressWindow.h"
#include "toolkit/TextFileReader.h"
#include "toolkit/TextLinesModel.h"
#include "toolkit/TextSearch.h"
#include "toolkit/TextViewer.h"

#include <QCheckBox>
#include <QFileInfo>
#include <QLineEdit>
#include <QListView>
#include <QPrinter>
#include <QProcess>
#include <QPushButton>
#include <QRegularExpression>
#include <QScrollBar>
#include <QTest>

using namespace toolkit;

namespace {

// Each line is stored as its UTF-8 bytes, the form findLine and printLines take.
TextLines linesOf(const QStringList &texts)
{
    TextLines lines;
    for (const QString &t : texts)
        lines.append(t.toUtf8());
    return lines;
}

QStringList textsOf(const TextLines &lines)
{
    QStringList texts;
    for (qsizetype row = 0; row < lines.count(); ++row)
        texts << lines.line(row);
    return texts;
}

// Matches the exact text, including the & marker, and yields nullptr when no button matches.
QPushButton *button(QWidget *window, const QString &text)
{
    for (auto *b : window->findChildren<QPushButton *>()) {
        if (b->text() == text)
            return b;
    }
    return nullptr;
}

// "Backup number N done" lines, about 28 bytes each.
QByteArray numberedLines(int count)
{
    // Every line ends in CR LF, so line i holds the number i; several tests rely on this to check
    // the order.
    QByteArray text;
    for (int i = 0; i < count; ++i)
        text += "Backup number " + QByteArray::number(i) + " done\r\n";
    return text;
}

} // namespace

class TestTextViewer final : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void readsLines_data();
    void readsLines();
    void search_data();
    void search();
    void endOfFileQuestion_data();
    void endOfFileQuestion();
    void findWindowStartsASearch();
    void emptyOrMissingFileLeavesTheListDisabled_data();
    void emptyOrMissingFileLeavesTheListDisabled();
    void cancelledLoadingKeepsWhatWasRead();
    void fileWrittenWhileLoadingShowsItAsOpened();
    void fileShortenedWhileLoadingEndsTheLoad();
    void printsEveryLineInOrder();
    void longLineScrolledToAndFoundWithF3();
    void printsOnThePaperChosenWrappingLongLines();

private:
    TextViewer *openViewer(const QString &name);

    // A fresh one is made for each test function and data row in init().
    std::unique_ptr<DataFolder> m_data;
    // Kept in the test so that cleanup() can destroy it before m_data.
    std::unique_ptr<TextViewer> m_viewer;
};

void TestTextViewer::init()
{
    m_data = std::make_unique<DataFolder>();
}

void TestTextViewer::cleanup()
{
    // The viewer goes first because it was built over the store that m_data owns.
    m_viewer.reset();
    m_data.reset();
}

// load() finishes the whole load before it returns, so callers can check rows and messages right
// away.
TextViewer *TestTextViewer::openViewer(const QString &name)
{
    m_viewer = std::make_unique<TextViewer>(TextViewerDecl{"ViewLog", "View Log"},
                                            m_data->path(name), m_data->store());
    m_viewer->show();
    m_viewer->load();
    return m_viewer.get();
}

void TestTextViewer::readsLines_data()
{
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<QStringList>("lines");
    QTest::newRow("CR LF and LF line ends")
        << QByteArray("one\r\ntwo\nthree\r\n") << QStringList{"one", "two", "three"};
    QTest::newRow("a last line without its end")
        << QByteArray("one\r\ntwo") << QStringList{"one", "two"};
    QTest::newRow("blank lines stay")
        << QByteArray("one\r\n\r\nthree\r\n") << QStringList{"one", "", "three"};
    // A 300-character line is cut to its first 255 characters.
    QTest::newRow("a long line keeps 255 characters") << QByteArray(300, 'x') + "\n"
                                                      << QStringList{QString(255, u'x')};
    // The encoding is chosen line by line: the first line is not valid UTF-8 and is read as
    // Windows-1252, while the second is read as UTF-8.
    QTest::newRow("a line that is not UTF-8 read as Windows-1252")
        << QByteArray("caf\xE9 \x80 5\r\nna\xC3\xAFve\r\n") << QStringList{"café € 5", "naïve"};
    // Each of these characters takes two bytes in UTF-8, so the 600 bytes are cut to 255
    // characters (510 bytes), not to 255 bytes.
    QTest::newRow("255 characters counted as characters, not bytes")
        << QString(300, QChar(0xFC)).toUtf8() + "\n"
        << QStringList{QString(255, QChar(0xFC))};
}

void TestTextViewer::readsLines()
{
    QFETCH(QByteArray, file);
    QFETCH(QStringList, lines);
    m_data->writeFile("log.txt", file);
    TextLines read;
    TextFileReader reader(m_data->path("log.txt"), read);
    // open() must succeed before any readSome() call.
    QVERIFY(reader.open());
    // Two bytes a step: lines are put together across steps.
    while (!reader.atEnd())
        reader.readSome(2);
    QCOMPARE(textsOf(read), lines);
}

void TestTextViewer::search_data()
{
    QTest::addColumn<QStringList>("lines");
    QTest::addColumn<int>("from");
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("wholeWord");
    QTest::addColumn<bool>("matchCase");
    QTest::addColumn<bool>("down");
    QTest::addColumn<int>("found"); // -1: the end (or beginning) comes first

    const QStringList three{"alpha", "beta", "gamma word"};
    QTest::newRow("a word on the last line, from above it")
        << three << 0 << "word" << false << false << true << 2;
    QTest::newRow("down from the last line reaches the end at once")
        << three << 2 << "alpha" << false << false << true << -1;
    QTest::newRow("up from the first line reaches the beginning at once")
        << three << 0 << "gamma" << false << false << false << -1;
    QTest::newRow("up finds the nearest line above")
        << QStringList{"x", "x", "y"} << 2 << "x" << false << false << false << 1;
    // Going down from row 1 skips row 1 itself and reaches row 2, which is "y", so the first hit
    // is row 3.
    QTest::newRow("the starting line is not examined")
        << QStringList{"x", "x", "y", "x"} << 1 << "x" << false << false << true << 3;
    // A start of -1 going down begins with row 0.
    QTest::newRow("no line highlighted: the first line is examined")
        << three << -1 << "alpha" << false << false << true << 0;
    QTest::newRow("whole word: an earlier partial match hides a later word")
        << QStringList{"swordfish and word"} << -1 << "word" << true << false << true << -1;
    QTest::newRow("whole word: a comma after it is not a blank")
        << QStringList{"word, then"} << -1 << "word" << true << false << true << -1;
    QTest::newRow("whole word between blanks")
        << QStringList{"a word here"} << -1 << "word" << true << false << true << 0;
    QTest::newRow("whole word: the line's edges count as blanks")
        << QStringList{"word"} << -1 << "word" << true << false << true << 0;
    QTest::newRow("any case by default")
        << QStringList{"a Word"} << -1 << "WORD" << false << false << true << 0;
    QTest::newRow("matching case")
        << QStringList{"a Word", "a WORD"} << -1 << "WORD" << false << true << true << 1;
    // The text is trimmed to "word", which is found inside "xwordy" because whole word is off.
    QTest::newRow("trailing blanks of the text do not count")
        << QStringList{"xwordy"} << -1 << "word   " << false << false << true << 0;
    QTest::newRow("letters beyond ASCII in any case")
        << QStringList{"plain", "für Jürgen"} << -1 << "JÜRGEN" << false << false << true << 1;
    QTest::newRow("letters beyond ASCII, matching case")
        << QStringList{"für Jürgen"} << -1 << "JÜRGEN" << false << true << true << -1;
    // "au" stands between blanks in row 1, so even the whole-word search finds it there, past the
    // accented letter.
    QTest::newRow("an ASCII text in a line that is not")
        << QStringList{"café", "Café au lait"} << -1 << "AU" << true << false << true << 1;
}

void TestTextViewer::search()
{
    QFETCH(QStringList, lines);
    QFETCH(int, from);
    QFETCH(QString, text);
    QFETCH(bool, wholeWord);
    QFETCH(bool, matchCase);
    QFETCH(bool, down);
    QFETCH(int, found);
    // findLine takes the lines, the options {text, wholeWord, matchCase, down} and the start row,
    // and returns the row found or -1.
    QCOMPARE(findLine(linesOf(lines), {text, wholeWord, matchCase, down}, from), found);
}

void TestTextViewer::endOfFileQuestion_data()
{
    QTest::addColumn<bool>("down");
    QTest::addColumn<int>("from");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<store::Button>("answer");
    QTest::addColumn<int>("highlighted");
    QTest::newRow("down, yes: on from the first line")
        << true << 2 << "End of File Error" << store::Button::Yes << 0;
    QTest::newRow("down, no: the search ends")
        << true << 2 << "End of File Error" << store::Button::No << 2;
    QTest::newRow("up, yes: on from the last line")
        << false << 0 << "Beginning of File Error" << store::Button::Yes << 2;
}

void TestTextViewer::endOfFileQuestion()
{
    QFETCH(bool, down);
    QFETCH(int, from);
    QFETCH(QString, caption);
    QFETCH(store::Button, answer);
    QFETCH(int, highlighted);
    // "match" is on rows 0 and 2, so starting on row 2 going down, or on row 0 going up, finds
    // nothing before the edge of the file.
    m_data->writeFile("log.txt", "match one\r\nother\r\nmatch two\r\n");
    TextViewer *viewer = openViewer("log.txt");
    viewer->setCurrentRow(from);
    // The answer is queued before find(), since find() asks the question while it runs.
    m_data->messages().answerNext(answer);
    viewer->find({"match", false, false, down});
    // Exactly one message, number 29, is shown, with a caption that depends on the direction; Yes
    // wraps around to the other end, and No leaves the row as it was.
    QCOMPARE(m_data->messages().numbers(), QList<int>{29});
    QCOMPARE(m_data->messages().shown().front().caption, caption);
    QCOMPARE(viewer->currentRow(), highlighted);
}

void TestTextViewer::findWindowStartsASearch()
{
    m_data->writeFile("log.txt", "first\r\nStarted\r\nthe end\r\n");
    TextViewer *viewer = openViewer("log.txt");
    // Find Next stays disabled until there is a text to search for.
    QPushButton *findNext = button(viewer, "Find &Next");
    QVERIFY(!findNext->isEnabled());

    // What the window shows is taken as it opens and checked once it has closed: a check
    // failing inside would leave it open.
    QString caption;
    bool textFocused = false;
    bool findAtFirst = true;
    // Armed before the click, because the click opens the dialog modally and does not return until
    // it closes.
    onNextModal(this, [&](QWidget *w) {
        caption = w->windowTitle();
        textFocused = w->focusWidget() == w->findChild<QLineEdit *>();
        QPushButton *find = button(w, "Find");
        findAtFirst = find->isEnabled();
        // The uppercase "STARTED" finds "Started" on row 1 because searches ignore case by
        // default.
        QTest::keyClicks(w->findChild<QLineEdit *>(), "STARTED");
        find->click();
    });
    button(viewer, "&Find...")->click();
    QCOMPARE(caption, QString("Searching Text..."));
    QVERIFY(textFocused);
    QVERIFY(!findAtFirst); // nothing to look for yet
    QCOMPARE(viewer->currentRow(), 1);
    QVERIFY(findNext->isEnabled());

    // The window opens with the text empty; Cancel ends the search.
    bool emptyAtFirst = false;
    onNextModal(this, [&](QWidget *w) {
        emptyAtFirst = w->findChild<QLineEdit *>()->text().isEmpty();
        button(w, "Cancel")->click();
    });
    // Cancel clears the search, so Find Next is disabled again.
    button(viewer, "&Find...")->click();
    QVERIFY(emptyAtFirst);
    QVERIFY(!findNext->isEnabled());
}

void TestTextViewer::emptyOrMissingFileLeavesTheListDisabled_data()
{
    QTest::addColumn<bool>("exists");
    QTest::addColumn<QStringList>("texts");
    QTest::newRow("empty") << true
                           << QStringList{"log.txt File Load Error.  The file you've requested "
                                          "contains no text."};
    QTest::newRow("missing") << false
                             << QStringList{"Please note this errorcode:  2; No such file or "
                                            "directory",
                                            "log.txt File Load Error.  Error: No such file or "
                                            "directory (2)."};
}

void TestTextViewer::emptyOrMissingFileLeavesTheListDisabled()
{
    QFETCH(bool, exists);
    QFETCH(QStringList, texts);
    // Only the "empty" row writes a file; the "missing" row opens a path that does not exist.
    if (exists)
        m_data->writeFile("log.txt", "");
    TextViewer *viewer = openViewer("log.txt");
    QStringList shown;
    // Collects every message text in the order shown; the missing file gives two messages.
    for (const store::StandardMessage &m : m_data->messages().shown())
        shown << m.text;
    QCOMPARE(shown, texts);
    QCOMPARE(viewer->model().rowCount(), 0);
    QVERIFY(!viewer->findChild<QListView *>()->isEnabled());
    QVERIFY(!button(viewer, "&Find...")->isEnabled());
    QVERIFY(viewer->isVisible()); // the window stays open
}

void TestTextViewer::cancelledLoadingKeepsWhatWasRead()
{
    const int total = 20000; // about 28 ticks
    m_data->writeFile("log.txt", numberedLines(total));
    // Ok is queued as the answer to the stop question (message 27) that the Cancel click brings
    // up.
    m_data->messages().answerNext(store::Button::Ok);
    m_viewer = std::make_unique<TextViewer>(TextViewerDecl{"ViewLog", "View Log"},
                                            m_data->path("log.txt"), m_data->store());
    m_viewer->show();
    // Cancel as soon as the first lines show.
    QTimer watch;
    // Runs while the progress window is modal during load() and clicks Cancel once rows have
    // appeared; stopping the timer first makes sure Cancel is clicked only once.
    connect(&watch, &QTimer::timeout, this, [&] {
        auto *progress = qobject_cast<ProgressWindow *>(QApplication::activeModalWidget());
        if (progress && m_viewer->model().rowCount() > 0) {
            watch.stop();
            button(progress, "Cancel")->click();
        }
    });
    watch.start(0);
    m_viewer->load();
    QCOMPARE(m_data->messages().numbers(), QList<int>{27});
    QCOMPARE(m_data->messages().shown().front().text,
             QString("Are you certain you want to stop loading log.txt?"));
    const int rows = m_viewer->model().rowCount();
    // The load stopped partway, with some rows but not all of them.
    QVERIFY2(rows > 0 && rows < total, qPrintable(QString::number(rows)));
    const TextLines &lines = m_viewer->model().lines();
    // The last row kept is whole and in order: row r holds number r.
    QCOMPARE(lines.line(rows - 1), QString("Backup number %1 done").arg(rows - 1));
    // Find stays enabled, since the partial text can be searched.
    QVERIFY(button(m_viewer.get(), "&Find...")->isEnabled());
}

void TestTextViewer::fileWrittenWhileLoadingShowsItAsOpened()
{
    const int total = 20000;
    m_data->writeFile("log.txt", numberedLines(total));
    m_viewer = std::make_unique<TextViewer>(TextViewerDecl{"ViewLog", "View Log"},
                                            m_data->path("log.txt"), m_data->store());
    m_viewer->show();
    // Another program writes to the log while it loads.
    QFile log(m_data->path("log.txt"));
    QVERIFY(log.open(QIODevice::Append));
    QTimer writer;
    int written = 0;
    // Appends one line on each event-loop pass while load() runs.
    connect(&writer, &QTimer::timeout, this, [&] {
        log.write("written meanwhile\r\n");
        log.flush();
        ++written;
    });
    writer.start(0);
    m_viewer->load();
    writer.stop();
    QVERIFY(written > 0);
    // Exactly total rows, with the last one intact, even though lines were appended: the lines
    // written during the load do not appear in the view.
    QCOMPARE(m_viewer->model().rowCount(), total);
    QCOMPARE(m_viewer->model().lines().line(total - 1),
             QString("Backup number %1 done").arg(total - 1));
    // Growth during the load shows no message.
    QVERIFY(m_data->messages().shown().empty());
}

void TestTextViewer::fileShortenedWhileLoadingEndsTheLoad()
{
    const int total = 20000;
    m_data->writeFile("log.txt", numberedLines(total));
    m_viewer = std::make_unique<TextViewer>(TextViewerDecl{"ViewLog", "View Log"},
                                            m_data->path("log.txt"), m_data->store());
    m_viewer->show();
    // Another program empties the log once the first lines are read.
    QTimer shortener;
    connect(&shortener, &QTimer::timeout, this, [&] {
        if (m_viewer->model().rowCount() > 0) {
            shortener.stop();
            // Truncates the file under the reader once the first rows are in.
            QFile(m_data->path("log.txt")).resize(0);
        }
    });
    shortener.start(0);
    m_viewer->load();
    const int rows = m_viewer->model().rowCount();
    // The load ends early with only the rows read before the file was emptied.
    QVERIFY2(rows > 0 && rows < total, qPrintable(QString::number(rows)));
    QCOMPARE(m_viewer->model().lines().line(0), QString("Backup number 0 done"));
}

void TestTextViewer::printsEveryLineInOrder()
{
    QStringList texts;
    for (int i = 0; i < 150; ++i) // three pages or so
        texts << QString("12/12/26  10:%1:00  Run Program  line %2").arg(i % 60).arg(i);
    // The last line is 255 w's with no spaces.
    texts << QString(255, u'w'); // the longest line a list keeps: printed whole, over two rows
    const QString pdf = m_data->path("log.pdf");
    QPrinter printer;
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(pdf);
    QVERIFY(printLines(printer, linesOf(texts), "View Log", nullptr));

    QProcess text;
    // -layout keeps the page's line order, and "-" sends the text to standard output.
    text.start("pdftotext", {"-layout", pdf, "-"});
    QVERIFY(text.waitForFinished());
    // The PDF's text keeps the words; the run of blanks between them it reads as it likes.
    QStringList printed;
    for (const QString &line : QString::fromUtf8(text.readAllStandardOutput()).split(u'\n')) {
        // simplified() collapses every run of blanks, the form feeds between pages are removed and
        // empty lines are dropped.
        const QString kept = line.simplified().remove(u'\f');
        if (!kept.isEmpty())
            printed << kept;
    }
    // The expected lines are simplified the same way before they are compared.
    for (QString &t : texts)
        t = t.simplified();
    // The first 150 lines come through one to one, and whatever rows follow must join back into
    // the 255-w line, which was wrapped and not cut.
    QCOMPARE(printed.mid(0, 150), texts.mid(0, 150));
    QCOMPARE(printed.mid(150).join(QString()), texts.last());
}

void TestTextViewer::longLineScrolledToAndFoundWithF3()
{
    // 300 short lines, then at row 300 a long line whose word "Started" comes after 200 dashes,
    // then 10 more short lines.
    QByteArray file = numberedLines(300);
    file += QByteArray(200, '-') + " Started at the far end\r\n" + numberedLines(10);
    m_data->writeFile("log.txt", file);
    TextViewer *viewer = openViewer("log.txt");
    auto *list = viewer->findChild<QListView *>();
    // The first lines are short; the list scrolls sideways to the end of the long one.
    QTRY_VERIFY(list->horizontalScrollBar()->maximum() > 0);
    list->horizontalScrollBar()->setValue(list->horizontalScrollBar()->maximum());
    // At full scroll, the right edge of row 300 must lie within the viewport, with two average
    // characters to spare, so the scroll range reaches the end of the long line.
    const QRect far = list->visualRect(viewer->model().index(300, 0));
    QVERIFY2(far.right() <= list->viewport()->width() + list->fontMetrics().averageCharWidth() * 2,
             qPrintable(QString::number(far.right())));

    // Only the text is given, so the other search options take their defaults; the first "done" is
    // on row 0.
    viewer->find({"done"});
    QCOMPARE(viewer->currentRow(), 0);
    viewer->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(viewer));
    list->setFocus();
    // F3 repeats the last search from the current row, so the next "done" is on row 1.
    QTest::keyClick(list, Qt::Key_F3);
    QCOMPARE(viewer->currentRow(), 1);
}

// The log goes to the printer and paper chosen in Print Setup; a line wider than the paper
// wraps while the others keep their size.
void TestTextViewer::printsOnThePaperChosenWrappingLongLines()
{
    QByteArray file = numberedLines(5);
    file += "start " + QByteArray("word ").repeated(45) + "end\r\n";
    m_data->writeFile("log.txt", file);
    TextViewer *viewer = openViewer("log.txt");
    const QString pdf = m_data->path("log.pdf");
    // The Print button prints to this shared printer, so the settings made here are what the
    // printout uses.
    QPrinter &printer = chosenPrinter();
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(pdf);
    printer.setPageSize(QPageSize(QPageSize::Letter));
    // Accepts the print dialog that the Print button opens.
    onNextModal(this, [](QWidget *w) { static_cast<QDialog *>(w)->accept(); }); // the print dialog
    button(viewer, "&Print")->click();
    // Polls until the PDF has been written and has some content.
    QTRY_VERIFY(QFileInfo(pdf).size() > 0);

    QProcess info;
    info.start("pdfinfo", {pdf});
    QVERIFY(info.waitForFinished());
    // 612 × 792 points is US Letter.
    QVERIFY2(info.readAllStandardOutput().contains("612 x 792"), "not on Letter paper");
    // Word boxes: "Backup" as tall as nine-point type, and the long line over two rows.
    QProcess boxes;
    boxes.start("pdftotext", {"-bbox", pdf, "-"});
    QVERIFY(boxes.waitForFinished());
    const QString html = QString::fromUtf8(boxes.readAllStandardOutput());
    // With -bbox, pdftotext gives every word with its box; this takes the yMin and yMax of
    // "Backup".
    const QRegularExpressionMatch backup =
        QRegularExpression(R"re(yMin="([\d.]+)" xMax="[\d.]+" yMax="([\d.]+)">Backup<)re")
            .match(html);
    QVERIFY(backup.hasMatch());
    // A height of at least 8 points means the log lines were not scaled down to make the long line
    // fit.
    QVERIFY2(backup.captured(2).toDouble() - backup.captured(1).toDouble() >= 8,
             qPrintable(backup.captured(0)));
    // Returns the yMin of the first word element with the given text.
    const auto yOf = [&](const QString &word) {
        return QRegularExpression(QString(R"re(yMin="([\d.]+)"[^>]*>%1<)re").arg(word))
            .match(html)
            .captured(1)
            .toDouble();
    };
    // In this output y grows down the page, so the larger value shows that "end" wrapped onto a
    // later row than "start".
    QVERIFY(yOf("end") > yOf("start"));
    // All 45 copies of "word" are still printed after wrapping.
    QCOMPARE(html.count(">word<"), 45);
}

QTEST_MAIN(TestTextViewer)
#include "tst_textviewer.moc"
