#include "DataFolder.h"
#include "ManualClock.h"
#include "Modal.h"
#include "Rows.h"
#include "organiser/BrowseClipboard.h"
#include "organiser/ClipboardCapture.h"
#include "store/ClipboardEntries.h"
#include "store/OpenTable.h"
#include "store/Settings.h"
#include "store/tables/Clipboard.h"
#include "toolkit/KeyListModel.h"
#include "toolkit/ListBox.h"
#include "toolkit/ListWindow.h"

#include <QClipboard>
#include <QCryptographicHash>
#include <QDialog>
#include <QGuiApplication>
#include <QLabel>
#include <QPlainTextEdit>
#include <QProcess>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>

using namespace store;
using organiser::ClipboardCapture;

// The capture against the real clipboard of the test's X display, with texts copied by the
// test itself and by another X client (xclip) owning the selection.
class TestClipboardCapture final : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void onlyTheSameTextHasTheSameSignature_data();
    void onlyTheSameTextHasTheSameSignature();
    void whatIsNotStored_data();
    void whatIsNotStored();
    void textsWithoutCapitalsOfOneUserAreAllKept();
    void theTextThereAtStartOrWhenMonitoringBeginsIsKept();
    void everyTextAnotherClientCopiesIsKeptInOrder();
    void aVeryLargeTextIsKeptWholeAndReadOnce();
    void aTextLongerThanAnEntryIsCutAndSaysSo();
    void theViewerShowsALargeTextsBeginning();
    void entriesSignedByCapitalsAreSignedAgainOnce();
    void byDateListsTheNewestFirst();
    void byContentListsTheTextsInTheirOrder();
    void theOldestUnkeptEntriesMakeRoom();
    void nothingWhileMonitoringIsOff();
    void aTextMarkedSaveOutlivesTheLimit();
    void copyBackPutsTheTextAsKept_data();
    void copyBackPutsTheTextAsKept();
    void deletingAKeptTextAsksFirst();

private:
    // Puts the text on the clipboard from this program; the capture sees the change at once.
    void copy(const QString &text);
    // Gives this program the X server's time now, as any input from the user would: after
    // another client took the clipboard, taking it back with an older time is refused.
    void catchUpWithTheServerTime();
    // Another X client takes the clipboard with the text, and keeps it until the next one.
    static void copyElsewhere(const QByteArray &text);
    QStringList stored() const;
    // An entry as the capture would store it, with further fields.
    StoreError addEntry(const QString &text, const FieldValues &more = {});

    std::unique_ptr<DataFolder> m_data;
    std::unique_ptr<RecordContext> m_ctx;
    ManualClock m_clock{QDateTime(QDate(2026, 12, 11), QTime(9, 0))};
    std::unique_ptr<ClipboardCapture> m_capture;
    QWidget m_stamp;
};

void TestClipboardCapture::init()
{
    settings() = Settings();
    settings().monitorClipboard = true;
    m_data = std::make_unique<DataFolder>();
    m_ctx = std::make_unique<RecordContext>(m_data->store());
    QVERIFY(OpenTable(*m_ctx, TableId::Clipboard));
    catchUpWithTheServerTime();
    QGuiApplication::clipboard()->clear();
    m_capture = std::make_unique<ClipboardCapture>(*m_ctx, m_clock);
    // The first tick with monitoring on looks at the (empty) clipboard.
    m_capture->ClipboardPoll();
}

void TestClipboardCapture::cleanup()
{
    m_capture.reset();
    m_ctx.reset();
    m_data.reset();
}

void TestClipboardCapture::catchUpWithTheServerTime()
{
    // A change of one of its own windows' properties tells the program the server's time.
    m_stamp.show();
    m_stamp.setWindowTitle(QString::number(m_stamp.windowTitle().toInt() + 1));
    QGuiApplication::sync();
    QCoreApplication::processEvents();
}

void TestClipboardCapture::copy(const QString &text)
{
    m_clock.advanceSeconds(5);
    catchUpWithTheServerTime();
    if (text.isNull())
        QGuiApplication::clipboard()->clear();
    else
        QGuiApplication::clipboard()->setText(text);
    QTRY_VERIFY(!m_capture->isStoring());
}

void TestClipboardCapture::copyElsewhere(const QByteArray &text)
{
    QProcess xclip;
    xclip.setStandardOutputFile(QProcess::nullDevice());
    xclip.start("xclip", {"-selection", "clipboard", "-in"});
    QVERIFY2(xclip.waitForStarted(), "xclip is needed (scripts/deps installs it)");
    xclip.write(text);
    xclip.closeWriteChannel();
    // It takes the clipboard, then leaves a copy of itself serving it until another owner comes.
    QVERIFY(xclip.waitForFinished(60000));
    QCOMPARE(xclip.exitCode(), 0);
}

QStringList TestClipboardCapture::stored() const
{
    QStringList texts;
    for (const QVariant &v :
         columnInKeyOrder(*m_ctx, TableId::Clipboard, CLI::KEYCLIPDATE, CLI::ClipContents))
        texts << v.toString();
    return texts;
}

StoreError TestClipboardCapture::addEntry(const QString &text, const FieldValues &more)
{
    Record entry = makeRecord(TableId::Clipboard, more);
    clipboard::setText(entry, text);
    FieldValues values = more;
    for (int f : {CLI::ClipContents, CLI::CLIPHASHKEY, CLI::CLIPBEGIN, CLI::CLIPCUT})
        values.push_back({f, entry.value(f)});
    return addRow(*m_ctx, TableId::Clipboard, values);
}

void TestClipboardCapture::onlyTheSameTextHasTheSameSignature_data()
{
    QTest::addColumn<QString>("first");
    QTest::addColumn<QString>("second");
    QTest::addColumn<bool>("same");
    QTest::newRow("the same capitals") << "Meeting with Anna at 10"
                                       << "Meeting with Anna at 11" << false;
    QTest::newRow("no capitals") << "lunch at noon"
                                 << "tea at four" << false;
    QTest::newRow("letters of other alphabets") << "Ärger über Öl"
                                                << "Ärger über Öl!" << false;
    QTest::newRow("case") << "call bob"
                          << "call Bob" << false;
    QTest::newRow("trailing blanks") << "plain words"
                                     << "plain words   " << true;
}

void TestClipboardCapture::onlyTheSameTextHasTheSameSignature()
{
    QFETCH(QString, first);
    QFETCH(QString, second);
    QFETCH(bool, same);
    const QString signature = clipboard::signature(first);
    QCOMPARE(signature.size(), 40);
    QCOMPARE(signature == clipboard::signature(second), same);
    copy(first);
    copy(second);
    QCOMPARE(stored(), same ? QStringList{first} : QStringList({first, second}));
}

void TestClipboardCapture::whatIsNotStored_data()
{
    QTest::addColumn<QStringList>("copies");
    QTest::addColumn<QStringList>("kept");
    QTest::newRow("the same text again, another copied between")
        << QStringList{"Meet Bob", "My Book", "Meet Bob"} << QStringList{"Meet Bob", "My Book"};
    QTest::newRow("a line break first") << QStringList{"\nHello World"} << QStringList{};
    QTest::newRow("blanks only") << QStringList{"   "} << QStringList{};
    // An emptied clipboard is no news, so the same text copied again is not either.
    QTest::newRow("empty, then the last text again")
        << QStringList{"again and again", QString(), "again and again"}
        << QStringList{"again and again"};
}

void TestClipboardCapture::whatIsNotStored()
{
    QFETCH(QStringList, copies);
    QFETCH(QStringList, kept);
    for (const QString &text : copies)
        copy(text);
    QCOMPARE(stored(), kept);
}

void TestClipboardCapture::textsWithoutCapitalsOfOneUserAreAllKept()
{
    settings().currentUser = "alice";
    copy("first note");
    copy("second note");
    settings().currentUser = QString();
    copy("third note");
    QCOMPARE(stored(), (QStringList{"third note", "first note", "second note"}));
}

void TestClipboardCapture::theTextThereAtStartOrWhenMonitoringBeginsIsKept()
{
    settings().monitorClipboard = false;
    copy("Copied While Off");
    ClipboardCapture started(*m_ctx, m_clock);
    started.ClipboardPoll();
    QVERIFY(!started.isStoring());
    // Switched on in Setup: the next tick takes what is there now.
    settings().monitorClipboard = true;
    started.ClipboardPoll();
    QTRY_COMPARE(stored(), QStringList{"Copied While Off"});
    started.ClipboardPoll();
    QVERIFY(!started.isStoring());
}

void TestClipboardCapture::everyTextAnotherClientCopiesIsKeptInOrder()
{
    constexpr int Copies = 100;
    settings().maxClipboardEntries = 0;
    QSignalSpy kept(m_capture.get(), &ClipboardCapture::kept);
    // A quarter of a second apart: much less than the time a text stayed before the change.
    int copied = 0;
    QTimer copier;
    copier.setInterval(250);
    connect(&copier, &QTimer::timeout, this, [&] {
        m_clock.advanceSeconds(1);
        copyElsewhere(QStringLiteral("Copied text number %1").arg(copied).toUtf8());
        if (++copied == Copies)
            copier.stop();
    });
    copier.start();
    QTRY_COMPARE_WITH_TIMEOUT(kept.size(), Copies, 120000);
    QStringList expected;
    for (int i = 0; i < Copies; ++i)
        expected << QStringLiteral("Copied text number %1").arg(i);
    QCOMPARE(stored(), expected);
}

void TestClipboardCapture::aVeryLargeTextIsKeptWholeAndReadOnce()
{
    QByteArray large;
    const QByteArray line = "A line of a very large text, with an ä and a € in it.\n";
    while (large.size() < 50 * 1000 * 1000)
        large += line;
    QSignalSpy kept(m_capture.get(), &ClipboardCapture::kept);
    copyElsewhere(large);
    QTRY_COMPARE_WITH_TIMEOUT(kept.size(), 1, 60000);
    QCOMPARE(m_data->rawScalar("SELECT length(CAST(\"ClipContents\" AS BLOB)) FROM \"Clipboard\"")
                 .toLongLong(),
             qint64(large.size()));
    QCOMPARE(
        m_data->rawScalar("SELECT \"CLIPHASHKEY\" || \"CLIPCUT\" FROM \"Clipboard\"").toString(),
        QString::fromLatin1(QCryptographicHash::hash(large, QCryptographicHash::Sha1).toHex()) +
            "0");
    // Ticks while it stays on the clipboard do not read it again, nor store anything.
    for (int tick = 0; tick < 10; ++tick)
        m_capture->ClipboardPoll();
    QCOMPARE(kept.size(), 1);
    copyElsewhere("A short text after it");
    QTRY_COMPARE(kept.size(), 2);
}

void TestClipboardCapture::aTextLongerThanAnEntryIsCutAndSaysSo()
{
    // A character outside the Basic Multilingual Plane right at the cut is not halved.
    const int most = clipboard::mostChars();
    const QString text = QString(most - 1, u'x') + QString::fromUtf8("😀") + "tail";
    copy(text);
    QCOMPARE(m_data
                 ->rawScalar("SELECT length(\"ClipContents\") || '/' || \"CLIPCUT\" FROM "
                             "\"Clipboard\"")
                 .toString(),
             QString("%1/1").arg(most));
    toolkit::ListWindow list(organiser::BrowseClipboard(), m_data->store());
    list.show();
    QVERIFY(list.list()->model()->index(0, 1).data().toString().startsWith("[Cut] xxx"));
}

void TestClipboardCapture::theViewerShowsALargeTextsBeginning()
{
    // Laid out whole, megabytes of text would hold up the program for minutes.
    Record entry = makeRecord(TableId::Clipboard, {});
    clipboard::setText(entry, QString(3'000'000, u'x'));
    QString shown;
    QString said;
    onNextModal(this, [&](QWidget *viewer) {
        shown = viewer->findChild<QPlainTextEdit *>()->toPlainText();
        for (const QLabel *label : viewer->findChildren<QLabel *>())
            said += label->text();
        static_cast<QDialog *>(viewer)->reject();
    });
    organiser::UpdateClipboard(entry, nullptr);
    QCOMPARE(shown.size(), 100000);
    QVERIFY2(said.contains("its first 100,000 of 3,000,000 characters"), qPrintable(said));
}

void TestClipboardCapture::entriesSignedByCapitalsAreSignedAgainOnce()
{
    m_capture.reset();
    m_ctx.reset();
    // The table as an earlier layout kept it: capital letters for signatures, no beginnings.
    m_data->rawExec(QStringList{
        "DROP TABLE \"Clipboard\"",
        "CREATE TABLE \"Clipboard\" (\"USER\" TEXT, \"CLIPDATE\" INTEGER, \"CLIPTIME\" INTEGER, "
        "\"CLIPHASHKEY\" TEXT, \"CLIPKEEP\" INTEGER, \"ClipContents\" TEXT, \"_rev\" INTEGER)",
        "CREATE UNIQUE INDEX \"CLI_KEYCLIPHASH\" ON \"Clipboard\" (\"USER\" COLLATE NOCASE, "
        "\"CLIPHASHKEY\" COLLATE NOCASE) WHERE NOT (\"USER\" = '' AND \"CLIPHASHKEY\" = '')",
        "UPDATE \"Layout\" SET \"Version\" = 3 WHERE \"TableName\" = 'Clipboard'",
        "INSERT INTO \"Clipboard\" VALUES ('', 80000, 1, 'MA', 0, 'Meeting with Anna at 10', 1)",
        "INSERT INTO \"Clipboard\" VALUES ('', 80000, 2, '', 0, 'lunch at noon', 1)",
        "INSERT INTO \"Clipboard\" VALUES ('', 80000, 3, '', 0, 'lunch at noon', 1)",
        "INSERT INTO \"Clipboard\" VALUES ('', 80000, 4, '', 1, 'lunch at noon', 1)"});
    m_data->restart();
    m_ctx = std::make_unique<RecordContext>(m_data->store());
    QVERIFY(OpenTable(*m_ctx, TableId::Clipboard));
    QVERIFY(m_data->messages().halts().isEmpty());
    // The same text twice is one text: the kept one stays.
    QCOMPARE(stored(), (QStringList{"Meeting with Anna at 10", "lunch at noon"}));
    QCOMPARE(
        m_data->rawScalar("SELECT \"CLIPKEEP\" FROM \"Clipboard\" WHERE \"CLIPTIME\" = 4").toInt(),
        1);
    QCOMPARE(m_data->rawScalar("SELECT \"CLIPHASHKEY\" FROM \"Clipboard\" WHERE \"CLIPTIME\" = 1")
                 .toString(),
             clipboard::signature("Meeting with Anna at 10"));
    m_capture = std::make_unique<ClipboardCapture>(*m_ctx, m_clock);
    copy("Meeting with Anna at 11");
    copy("Meeting with Anna at 10");
    QCOMPARE(stored().size(), 3);

    // Signed once: the converted table opens as it is from then on.
    m_data->rawExec(
        "UPDATE \"Clipboard\" SET \"CLIPHASHKEY\" = 'unchanged' WHERE \"CLIPTIME\" = 1");
    m_capture.reset();
    m_ctx.reset();
    m_data->restart();
    m_ctx = std::make_unique<RecordContext>(m_data->store());
    QVERIFY(OpenTable(*m_ctx, TableId::Clipboard));
    QCOMPARE(m_data->rawScalar("SELECT \"CLIPHASHKEY\" FROM \"Clipboard\" WHERE \"CLIPTIME\" = 1")
                 .toString(),
             QString("unchanged"));
}

void TestClipboardCapture::byDateListsTheNewestFirst()
{
    // More than the list reads at once, so that it pages on downwards into older texts.
    constexpr int Texts = 150;
    for (int i = 0; i < Texts; ++i)
        QVERIFY(addEntry(QStringLiteral("Text %1\nits second line").arg(i),
                         {{CLI::CLIPDATE, 80000 + i / 100}, {CLI::CLIPTIME, 1 + i % 100}})
                    .ok());
    QVERIFY(addEntry("Kept", {{CLI::CLIPDATE, 70000}, {CLI::CLIPKEEP, 1}}).ok());
    toolkit::ListWindow list(organiser::BrowseClipboard(), m_data->store());
    list.show();
    toolkit::KeyListModel *model = list.list()->model();
    const auto text = [model](int row) { return model->index(row, 1).data().toString(); };
    QCOMPARE(text(0), QString("Kept"));
    // A line break shows as a mark of one, not as a blank.
    QCOMPARE(text(1), QString("Text 149 \u23CE its second line"));
    QCOMPARE(text(2), QString("Text 148 \u23CE its second line"));
    while (model->fetchAfter() > 0) {
    }
    QCOMPARE(model->rowCount(), Texts + 1);
    QCOMPARE(text(Texts), QString("Text 0 \u23CE its second line"));
    // Ends: the top is the newest, the bottom the oldest.
    QCOMPARE(text(model->showLast()), QString("Text 0 \u23CE its second line"));
    QCOMPARE(text(model->showFirst()), QString("Kept"));
}

void TestClipboardCapture::byContentListsTheTextsInTheirOrder()
{
    for (const char *text : {"zebra crossing", "Apple pie", "mango"})
        copy(text);
    toolkit::ListWindow list(organiser::BrowseClipboard(), m_data->store());
    list.show();
    list.selectTab(1);
    QStringList listed;
    for (int row = 0; row < list.list()->model()->rowCount(); ++row)
        listed << list.list()->model()->index(row, 1).data().toString();
    QCOMPARE(listed, (QStringList{"Apple pie", "mango", "zebra crossing"}));
}

void TestClipboardCapture::theOldestUnkeptEntriesMakeRoom()
{
    settings().maxClipboardEntries = 4;
    // Another station's entry and a kept entry are never trimmed here.
    QVERIFY(addEntry("bob's", {{CLI::USER, "bob"}, {CLI::CLIPDATE, 1}}).ok());
    QVERIFY(addEntry("Kept Old", {{CLI::CLIPKEEP, 1}, {CLI::CLIPDATE, 1}}).ok());
    copy("Alpha");
    copy("Beta");
    QCOMPARE(stored(), (QStringList{"Alpha", "Beta", "Kept Old", "bob's"}));
    copy("Gamma");
    QCOMPARE(stored(), (QStringList{"Beta", "Gamma", "Kept Old", "bob's"}));
    // The text on the clipboard stays even when it is the oldest one left.
    settings().maxClipboardEntries = 3;
    copy("Beta");
    QCOMPARE(stored(), (QStringList{"Beta", "Kept Old", "bob's"}));
}

void TestClipboardCapture::nothingWhileMonitoringIsOff()
{
    settings().monitorClipboard = false;
    copy("Not Wanted");
    copyElsewhere("Not Wanted Either");
    QTRY_COMPARE(QGuiApplication::clipboard()->text(), "Not Wanted Either");
    m_capture->ClipboardPoll();
    QVERIFY(stored().isEmpty());
}

void TestClipboardCapture::aTextMarkedSaveOutlivesTheLimit()
{
    settings().maxClipboardEntries = 3;
    for (const char *text : {"Alpha", "Beta", "Gamma"})
        copy(text);
    toolkit::ListWindow list(organiser::BrowseClipboard(), m_data->store());
    list.show();
    list.list()->highlight(2); // the oldest: the newest come first
    QCOMPARE(list.list()->highlighted()->text(CLI::ClipContents), "Alpha");
    list.button("&Toggle Save")->click();
    copy("Delta");
    QCOMPARE(stored(), (QStringList{"Gamma", "Delta", "Alpha"})); // not kept ones first
    list.reload();
    // The list shows which one is kept, above the others.
    QVERIFY(!list.list()->model()->index(0, 0).data(Qt::DecorationRole).isNull());
    QVERIFY(list.list()->model()->index(1, 0).data(Qt::DecorationRole).isNull());
}

void TestClipboardCapture::copyBackPutsTheTextAsKept_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("listed");
    QTest::addColumn<QString>("copied");
    QTest::newRow("lines and letters of other alphabets")
        << "First line\nÄpfel, € 5, Привет\r\nlast"
        << "First line \u23CE Äpfel, € 5, Привет \u23CE last"
        << "First line\nÄpfel, € 5, Привет\r\nlast";
    QTest::newRow("trailing blanks dropped") << "Kept   "
                                             << "Kept   "
                                             << "Kept";
}

void TestClipboardCapture::copyBackPutsTheTextAsKept()
{
    QFETCH(QString, text);
    QVERIFY(addEntry(text).ok());
    QGuiApplication::clipboard()->setText("something else");
    toolkit::ListWindow list(organiser::BrowseClipboard(), m_data->store());
    list.show();
    const int oldest = list.list()->model()->rowCount() - 1; // under the text copied since
    list.list()->highlight(oldest);
    QTEST(list.list()->model()->index(oldest, 1).data().toString(), "listed");
    list.button("&Copy to Clipboard")->click();
    QTEST(QGuiApplication::clipboard()->text(), "copied");
}

void TestClipboardCapture::deletingAKeptTextAsksFirst()
{
    QVERIFY(addEntry("Kept", {{CLI::CLIPDATE, 1}, {CLI::CLIPKEEP, 1}}).ok());
    QVERIFY(addEntry("Other", {{CLI::CLIPDATE, 2}}).ok());
    toolkit::ListWindow list(organiser::BrowseClipboard(), m_data->store());
    list.show();
    list.list()->highlight(1); // "Other": not kept, under the kept one
    list.button("&Delete")->click();
    QVERIFY(m_data->messages().shown().empty());
    QCOMPARE(stored(), QStringList{"Kept"});
    list.list()->highlight(0);
    m_data->messages().answerNext(Button::No); // as the default does
    list.button("&Delete")->click();
    QCOMPARE(m_data->messages().shown().back().caption, "Delete Record");
    QCOMPARE(stored(), QStringList{"Kept"});
    m_data->messages().answerNext(Button::Yes);
    list.button("&Delete")->click();
    QVERIFY(stored().isEmpty());
}

QTEST_MAIN(TestClipboardCapture)
#include "tst_clipboardcapture.moc"
