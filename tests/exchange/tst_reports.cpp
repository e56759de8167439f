/*
 * Runs each report through exchange::runReport, with the shared chosen printer sent to a PDF file
 * in the data folder, and reads the file back with pdftotext and pdfinfo to check its title, the
 * order of its records and what it leaves out. Report windows are answered by Answers. A 20 ms
 * timer checks the active modal widget and runs the queued act whose title matches it. Message
 * boxes take answers queued through the folder's messages. Progress windows are left to run,
 * except where a test's own timer clicks Cancel once the percentage in the label passes a
 * threshold. The last test also ticks a DispatchRig scheduler while printing.
 */
#include "DataFolder.h"
#include "DispatchRig.h"
#include "Moments.h"
#include "Rows.h"
#include "exchange/Reports.h"
#include "store/Dates.h"
#include "store/OpenTable.h"
#include "store/RecordContext.h"
#include "store/tables/Categories.h"
#include "store/tables/Contact.h"
#include "store/tables/Schedule.h"
#include "store/tables/Todo.h"
#include "toolkit/Printing.h"
#include "toolkit/ProgressWindow.h"
#include "toolkit/ReportPreview.h"
#include "toolkit/ReportRun.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDialog>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPrinter>
#include <QProcess>
#include <QTest>
#include <QTimer>

#include <deque>
#include <functional>

using namespace store;
using exchange::Report;

namespace {

// The windows a report opens, each answered in turn as soon as it is up; progress windows
// are left to run.
class Answers final : public QObject {
public:
    using Act = std::function<void(QWidget *)>;
    // Steps are answered strictly in the order expected. A title must equal the window's title
    // exactly.
    void expect(const QString &title, Act act) { m_steps.push_back({title, std::move(act)}); }
    void start()
    {
        // Each tick ignores the tick when there is no visible modal window, no step left, or the
        // window is a progress window.
        connect(&m_timer, &QTimer::timeout, this, [this] {
            QWidget *w = QApplication::activeModalWidget();
            if (!w || !w->isVisible() || m_steps.empty() ||
                qobject_cast<toolkit::ProgressWindow *>(w))
                return;
            // When skipping, steps are dropped until one matches the window up. If none matches,
            // every step is dropped and no later window is answered.
            if (m_skipping) {
                while (!m_steps.empty() && m_steps.front().first != w->windowTitle())
                    m_steps.pop_front();
                if (m_steps.empty())
                    return;
            }
            // When not skipping, a window whose title is not at the front is left alone until a
            // later tick.
            if (w->windowTitle() != m_steps.front().first)
                return;
            // The act is copied out before pop_front destroys the pair that holds it.
            const Act act = m_steps.front().second;
            m_steps.pop_front();
            // Outside this timer's own call: the act may open the next modal window.
            QTimer::singleShot(0, w, [act, w] { act(w); });
        });
        m_timer.start(20);
    }
    // True once every expected step has been used or, when skipping, dropped.
    bool allAnswered() const { return m_steps.empty(); }
    // Passes over the expected windows that do not come: the one up is answered.
    void skipToTheWindowUp() { m_skipping = true; }

private:
    std::deque<std::pair<QString, Act>> m_steps;
    // Once set it stays set for this object's lifetime.
    bool m_skipping = false;
    QTimer m_timer;
};

// Clicks the first button whose text matches exactly, mnemonic included. Otherwise it records a
// failure naming the button and the window.
void click(QWidget *window, const QString &text)
{
    for (auto *b : window->findChildren<QAbstractButton *>()) {
        if (b->text() == text) {
            b->click();
            return;
        }
    }
    QFAIL(qPrintable("no button " + text + " in " + window->windowTitle()));
}

// Closes a dialog as accepted. For the print dialog this sends the job to the PDF file set in
// init.
const auto accept = [](QWidget *w) { static_cast<QDialog *>(w)->accept(); };

// "-layout" keeps the page's columns and "-" sends the text to standard output. Blank lines are
// dropped and runs of spaces are collapsed, so column gaps read as single spaces. A missing file
// gives an empty list.
QStringList pdfLines(const QString &pdf)
{
    QProcess text;
    text.start("pdftotext", {"-layout", pdf, "-"});
    text.waitForFinished();
    QStringList lines;
    for (const QString &line : QString::fromUtf8(text.readAllStandardOutput()).split(u'\n')) {
        if (!line.trimmed().isEmpty())
            lines << line.simplified();
    }
    return lines;
}

} // namespace

class TestReports final : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void scheduleByDateIsPreviewedThenPrinted();
    void everyReportPrintsItsRecordsInOrder_data();
    void everyReportPrintsItsRecordsInOrder();
    void toDoByCategory_data();
    void toDoByCategory();
    void categoryPickerCancelledPrintsNothing();
    void nothingToPreview();
    void cancelledWhilePreviewingShowsThePagesSoFar();
    void printingGoesOnBesideTheScheduler_data();
    void printingGoesOnBesideTheScheduler();

private:
    QString pdf() const { return m_data->path("report.pdf"); }

    std::unique_ptr<DataFolder> m_data;
    std::unique_ptr<RecordContext> m_ctx;
    std::unique_ptr<Answers> m_answers;
};

// chosenPrinter returns a shared printer, so its PDF format and file name are set again for every
// test. This also undoes the other file name set in the last test.
void TestReports::init()
{
    m_data = std::make_unique<DataFolder>();
    m_ctx = std::make_unique<RecordContext>(m_data->store());
    for (TableId id : {TableId::Schedule, TableId::Todo, TableId::Categories})
        QVERIFY(OpenTable(*m_ctx, id));
    QPrinter &printer = toolkit::chosenPrinter();
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(pdf());
    m_answers = std::make_unique<Answers>();
}

// Answers goes first, so its timer stops before the store it acts on is gone.
void TestReports::cleanup()
{
    m_answers.reset();
    m_ctx.reset();
    m_data.reset();
}

// Task 2 is on the earlier day, so it must print first even though it was added second.
void TestReports::scheduleByDateIsPreviewedThenPrinted()
{
    const qint64 day = dates::dayNumber(QDate(2026, 12, 14));
    // Added out of order; a task without date and time is not in the date order.
    QVERIFY(addRow(*m_ctx, TableId::Schedule,
                   {{SCH::ID, 1},
                    {SCH::Description, "Second task"},
                    {SCH::Date, day + 1},
                    {SCH::Time, 900 * 100 * 36 + 1},
                    {SCH::TaskType, "Display Message"},
                    {SCH::Message, "A message long enough to be wrapped at the end of its words "
                                   "within the narrow column the message has on the page"},
                    {SCH::Monday, 1},
                    {SCH::Alarm, 1}})
                .ok());
    QVERIFY(addRow(*m_ctx, TableId::Schedule,
                   {{SCH::ID, 2},
                    {SCH::Description, "First task"},
                    {SCH::Date, day},
                    {SCH::Time, 1},
                    {SCH::TaskType, "Run Program"}})
                .ok());
    QVERIFY(addRow(*m_ctx, TableId::Schedule, {{SCH::ID, 3}, {SCH::Description, "Undated"}}).ok());

    // The preview opens on page 0. Its print button leads to the "Print..." window and then to the
    // print dialog, taken in that order.
    m_answers->expect("Report Preview", [](QWidget *w) {
        auto *preview = static_cast<toolkit::ReportPreview *>(w);
        QCOMPARE(preview->shownPage(), 0);
        click(w, "P&rint..");
    });
    m_answers->expect("Print...", [](QWidget *w) { click(w, "&OK"); });
    m_answers->expect("Print", accept); // the print dialog: to the PDF file
    m_answers->start();
    exchange::runReport(Report::ScheduleByDate, m_data->store(), nullptr);
    // Shows that all three windows came up and were answered.
    QVERIFY(m_answers->allAnswered());

    const QStringList lines = pdfLines(pdf());
    const QString all = lines.join('\n');
    QVERIFY2(lines.value(0) == "Schedule", qPrintable(all));
    // The headings come before the first record (a long one over two lines).
    const QString headings = all.left(all.indexOf("First task")).simplified();
    for (const char *heading : {"Task Type", "Category", "Description", "Command", "Message",
                                "Schedule", "Type", "Date", "Time", "Advance Warning"})
        QVERIFY2(headings.contains(heading), qPrintable(headings));
    QVERIFY(all.indexOf("First task") < all.indexOf("Second task"));
    QVERIFY(!all.contains("Undated"));
    QVERIFY(all.contains("Page 1"));
    QVERIFY(all.contains("Warn if not run on specified date")); // no ligature in the text
    // The message wraps at word ends: every word of it is there whole.
    for (const char *word : {"message", "wrapped", "narrow", "column", "page"})
        QVERIFY2(all.contains(QString(word)), word);
}

// The expected orders follow from the data added in the test. Category order puts Home's Alpha and
// Zulu before Work's Beta. Brief order goes by date: Beta on day+1, Zulu day+2, Alpha day+3. One
// category keeps Home's two by date. Contacts put Home's Adams and Brown before Work's Clark. The
// to-do list puts priority 1 before 3.
void TestReports::everyReportPrintsItsRecordsInOrder_data()
{
    QTest::addColumn<int>("report");
    QTest::addColumn<QString>("title");
    QTest::addColumn<QStringList>("inOrder"); // record texts, in the order printed
    QTest::addColumn<QStringList>("absent");
    QTest::newRow("schedule in category order")
        << int(Report::ScheduleByCategory) << "Schedule"
        << QStringList{"Alpha job", "Zulu job", "Beta job"} << QStringList{};
    QTest::newRow("schedule in brief")
        << int(Report::BriefSchedule) << "Schedule in Brief"
        << QStringList{"Beta job", "Zulu job", "Alpha job"} << QStringList{};
    QTest::newRow("schedule of one category: titled by it, others left out")
        << int(Report::ScheduleOfOneCategory) << "Home" << QStringList{"Zulu job", "Alpha job"}
        << QStringList{"Beta job"};
    QTest::newRow("contacts by category")
        << int(Report::Contacts) << "Report the Contact File"
        << QStringList{"Adams", "Brown", "Clark"} << QStringList{};
    QTest::newRow("categories") << int(Report::Categories) << "Category List"
                                << QStringList{"Home", "Work"} << QStringList{};
    QTest::newRow("to-do list by priority")
        << int(Report::ToDoByPriority) << "To Do List - By Priority"
        << QStringList{"Urgent thing", "Later thing"} << QStringList{};
}

// The reports' records go onto paper in their key's order, under their title and headings,
// whichever way the report is run: previewed first, or asked and printed at once.
void TestReports::everyReportPrintsItsRecordsInOrder()
{
    QFETCH(int, report);
    QFETCH(QString, title);
    QFETCH(QStringList, inOrder);
    QFETCH(QStringList, absent);
    const qint64 day = dates::dayNumber(QDate(2026, 12, 14));
    QVERIFY(OpenTable(*m_ctx, TableId::Contact));
    for (const char *c : {"Home", "Work"})
        QVERIFY(addRow(*m_ctx, TableId::Categories, {{CAT::Category, c}}).ok());
    const struct {
        int id;
        const char *description;
        const char *category;
        qint64 date;
    } tasks[] = {{1, "Zulu job", "Home", day + 2},
                 {2, "Alpha job", "Home", day + 3},
                 {3, "Beta job", "Work", day + 1}};
    for (const auto &t : tasks)
        QVERIFY(addRow(*m_ctx, TableId::Schedule,
                       {{SCH::ID, t.id},
                        {SCH::Description, t.description},
                        {SCH::Category, t.category},
                        {SCH::Date, t.date},
                        {SCH::Time, 1}})
                    .ok());
    for (const auto &[last, category] :
         {std::pair{"Clark", "Work"}, std::pair{"Brown", "Home"}, std::pair{"Adams", "Home"}})
        QVERIFY(addRow(*m_ctx, TableId::Contact,
                       {{C_::LastName, last}, {C_::ContactCategory, category}})
                    .ok());
    QVERIFY(addRow(*m_ctx, TableId::Todo, {{TDO::ToDo, "Later thing"}, {TDO::Priority, 3}}).ok());
    QVERIFY(addRow(*m_ctx, TableId::Todo, {{TDO::ToDo, "Urgent thing"}, {TDO::Priority, 1}}).ok());

    // The queued No answers the preview question for the reports that ask it.
    m_data->messages().answerNext(Button::No); // asked reports: print without a preview
    m_answers->expect("Select a Category", [](QWidget *w) {
        // Return takes the picker's starting category. Categories were added Home then Work, so it
        // is Home. The window itself takes the key when nothing has focus.
        QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : w,
                        Qt::Key_Return); // the first: Home
    });
    m_answers->expect("Set Report Title", [](QWidget *w) { click(w, "&Ok"); });
    m_answers->expect("Report Preview", [](QWidget *w) { click(w, "P&rint.."); });
    m_answers->expect("Print...", [](QWidget *w) { click(w, "&OK"); });
    m_answers->expect("Print", accept);
    // A report does not open every one of these windows: the answers skip ahead to the
    // window that is up.
    m_answers->skipToTheWindowUp();
    m_answers->start();
    exchange::runReport(Report(report), m_data->store(), nullptr);

    const QStringList lines = pdfLines(pdf());
    const QString all = lines.join('\n');
    QCOMPARE(lines.value(0), title);
    // Each text is searched for from where the last one was found, so a text printed out of order
    // is not found.
    qsizetype at = 0;
    for (const QString &text : inOrder) {
        const qsizetype found = all.indexOf(text, at);
        QVERIFY2(found >= 0, qPrintable(text + " not in order in:\n" + all));
        at = found;
    }
    for (const QString &text : absent)
        QVERIFY2(!all.contains(text), qPrintable(text));
    QVERIFY(all.contains("Page 1"));
}

void TestReports::toDoByCategory_data()
{
    QTest::addColumn<QString>("title"); // typed in Set Report Title; "keep" leaves the proposal
    QTest::addColumn<QString>("printedTitle");
    QTest::newRow("the proposed title") << "keep"
                                        << "To Do List - Home";
    QTest::newRow("a cleared title gives the report's own") << ""
                                                            << "To Do List - By Category";
}

// The picker starts at General, so Down then Return picks Home. The General record "Elsewhere"
// must not print, and priority 1 prints before priority 2.
void TestReports::toDoByCategory()
{
    QFETCH(QString, title);
    QFETCH(QString, printedTitle);
    QVERIFY(addRow(*m_ctx, TableId::Categories, {{CAT::Category, "General"}}).ok());
    QVERIFY(addRow(*m_ctx, TableId::Categories, {{CAT::Category, "Home"}}).ok());
    QVERIFY(addRow(*m_ctx, TableId::Todo,
                   {{TDO::Category, "Home"},
                    {TDO::ToDo, "Paint the fence"},
                    {TDO::Priority, 1},
                    {TDO::Notes, "White paint"},
                    {TDO::Resolution, "Done by Sunday"}})
                .ok());
    QVERIFY(addRow(*m_ctx, TableId::Todo,
                   {{TDO::Category, "Home"},
                    {TDO::ToDo, "Fix the gate"},
                    {TDO::Priority, 2},
                    {TDO::Notes, "Hinges only"},
                    {TDO::CompletionDate, dates::dayNumber(QDate(2026, 12, 1))}})
                .ok());
    QVERIFY(addRow(*m_ctx, TableId::Todo,
                   {{TDO::Category, "General"}, {TDO::ToDo, "Elsewhere"}, {TDO::Priority, 1}})
                .ok());

    m_answers->expect("Select a Category", [](QWidget *w) {
        // Starts at "General"; the user goes down to "Home".
        QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : w,
                        Qt::Key_Down);
        QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : w,
                        Qt::Key_Return);
    });
    m_data->messages().answerNext(Button::No); // print without preview
    // The proposed title is checked first. "keep" leaves it as it is, while any other value, empty
    // included, replaces it.
    m_answers->expect("Set Report Title", [title](QWidget *w) {
        auto *edit = w->findChild<QLineEdit *>();
        QCOMPARE(edit->text(), QString("To Do List - Home"));
        if (title != "keep")
            edit->setText(title);
        click(w, "&Ok");
    });
    m_answers->expect("Print", accept);
    m_answers->start();
    exchange::runReport(Report::ToDoByCategory, m_data->store(), nullptr);
    QVERIFY(m_answers->allAnswered());

    const QStringList lines = pdfLines(pdf());
    const QString all = lines.join('\n');
    QCOMPARE(lines.value(0), printedTitle);
    QVERIFY2(all.indexOf("Paint the fence") < all.indexOf("Fix the gate"), qPrintable(all));
    QVERIFY(!all.contains("Elsewhere"));
    // The notes, then the resolution on a line of its own; only the notes without one.
    QVERIFY(all.contains("White paint\nDone by Sunday"));
    QVERIFY(all.contains("Hinges only"));
    // The completion date only where there is one.
    QCOMPARE(all.count("Completed:"), 1);
    // The foot of the page: the page and the day the report was made.
    QVERIFY(all.contains("Page 1"));
    // The footer date is compared against the locale's long form of today.
    QVERIFY(all.contains(QLocale().toString(QDate::currentDate(), QLocale::LongFormat)));
}

// Closing the picker ends the report before any question, print or file.
void TestReports::categoryPickerCancelledPrintsNothing()
{
    QVERIFY(addRow(*m_ctx, TableId::Categories, {{CAT::Category, "General"}}).ok());
    m_answers->expect("Select a Category", [](QWidget *w) { w->close(); });
    m_answers->start();
    exchange::runReport(Report::ToDoByCategory, m_data->store(), nullptr);
    QVERIFY(m_answers->allAnswered());
    QVERIFY(m_data->messages().shown().empty()); // not even the preview question
    QVERIFY(!QFile::exists(pdf()));
}

// No schedule rows are added, so the Yes to preview meets a note instead of a preview.
void TestReports::nothingToPreview()
{
    m_data->messages().answerNext(Button::Yes); // preview
    exchange::runReport(Report::BriefSchedule, m_data->store(), nullptr);
    QCOMPARE(m_data->messages().shown().back().text, QString("Nothing to Preview."));
    QCOMPARE(m_data->messages().shown().back().caption, QString("NOTE..."));
}

void TestReports::cancelledWhilePreviewingShowsThePagesSoFar()
{
    const qint64 day = dates::dayNumber(QDate(2026, 12, 14));
    // 400 tasks on rising days make the report long enough to be cancelled part way through.
    for (int n = 1; n <= 400; ++n)
        QVERIFY(addRow(*m_ctx, TableId::Schedule,
                       {{SCH::ID, n},
                        {SCH::Description, QString("Task %1").arg(n)},
                        {SCH::Date, day + n},
                        {SCH::Time, 1}})
                    .ok());
    // Three Yes answers, in order: preview the report, confirm the cancel, and preview the pages
    // made so far.
    for (Button b : {Button::Yes, Button::Yes, Button::Yes}) // preview; cancel; the pages so far
        m_data->messages().answerNext(b);
    // Cancel once a good part is made.
    QTimer watch;
    // Reads the number before '%' in the progress label. At 40 or more (for example "42% ..."
    // gives 42) the timer stops and Cancel is clicked on a later turn of the event loop.
    connect(&watch, &QTimer::timeout, this, [&] {
        auto *progress = qobject_cast<toolkit::ProgressWindow *>(QApplication::activeModalWidget());
        auto *label = progress ? progress->findChild<QLabel *>("progress") : nullptr;
        if (label && label->text().section(u'%', 0, 0).toInt() >= 40) {
            watch.stop();
            QTimer::singleShot(0, progress, [progress] { click(progress, "Cancel"); });
        }
    });
    watch.start(0);
    int pages = 0;
    int shownPages = 0;
    // The count of pages made is read from the page that a request for page 1000 lands on. Exit
    // leaves no pages chosen.
    m_answers->expect("Report Preview", [&](QWidget *w) {
        auto *preview = static_cast<toolkit::ReportPreview *>(w);
        pages = int(preview->chosenPages().size());
        preview->showPage(1000);
        shownPages = preview->shownPage() + 1;
        click(w, "E&xit (Cancel Print)");
    });
    m_answers->start();
    exchange::runReport(Report::BriefSchedule, m_data->store(), nullptr);
    QVERIFY(m_answers->allAnswered());
    QStringList asked;
    for (const StandardMessage &m : m_data->messages().shown())
        asked << m.text;
    QCOMPARE(asked, (QStringList{"Do you wish to PREVIEW this Report?",
                                 "Are you sure you want to CANCEL this Report?",
                                 "Report Cancellation Requested!\n\nPreview Report generated so "
                                 "far?"}));
    // Some pages, not all: 400 tasks fill nine or so.
    QVERIFY2(shownPages >= 1 && shownPages < 6, qPrintable(QString::number(shownPages)));
    // Exiting the preview prints nothing, so no PDF is written.
    QCOMPARE(pages, 0); // nothing chosen to print
    QVERIFY(!QFile::exists(pdf()));
}

void TestReports::printingGoesOnBesideTheScheduler_data()
{
    QTest::addColumn<bool>("cancelled");
    QTest::newRow("to the end") << false;
    QTest::newRow("cancelled half way") << true;
}

// About 2,000 pages printed while the scheduler ticks as the frame has it: a task that comes
// due meanwhile is performed at once, and Cancel stops the job half way.
void TestReports::printingGoesOnBesideTheScheduler()
{
    QFETCH(bool, cancelled);
    const QDateTime nine(QDate(2026, 12, 14), QTime(9, 0));
    DispatchRig rig(nine.addSecs(-60));
    QVERIFY(rig.openTables());
    QVERIFY(addRow(rig.ctx, TableId::Schedule,
                   {{SCH::ID, 1},
                    {SCH::Description, "Due while printing"},
                    {SCH::TaskType, "Run Program"},
                    {SCH::Command, "N/A"},
                    {SCH::ScheduleType, "Once"},
                    {SCH::Date, dates::dayNumber(nine.date())},
                    {SCH::Time, at(9, 0)}})
                .ok());
    RecordContext ctx(rig.data.store());
    QVERIFY(OpenTable(ctx, TableId::Todo));
    const QString note = QString("x\n").repeated(2040) + "last line";
    for (int n = 1; n <= 66; ++n)
        QVERIFY(
            addRow(ctx, TableId::Todo,
                   {{TDO::ToDo, QString("Item %1").arg(n)}, {TDO::Priority, n}, {TDO::Notes, note}})
                .ok());
    const QString file = rig.data.path("long.pdf");
    toolkit::chosenPrinter().setOutputFileName(file);

    QString performedDuring;
    QTimer ticks; // the frame's tick
    connect(&ticks, &QTimer::timeout, this, [&] {
        // rig.tick() is true when a task was performed. The title of the modal window up at that
        // moment is kept.
        if (rig.tick()) {
            const QWidget *up = QApplication::activeModalWidget();
            performedDuring = up ? up->windowTitle() : QString();
        }
        auto *progress = qobject_cast<toolkit::ProgressWindow *>(QApplication::activeModalWidget());
        auto *label = progress ? progress->findChild<QLabel *>("progress") : nullptr;
        // Once at 50% or more, Cancel is clicked on a later turn of the event loop, and again on
        // each later tick while the window stays up.
        if (cancelled && label && label->text().section(u'%', 0, 0).toInt() >= 50)
            QTimer::singleShot(0, progress, [progress] { click(progress, "Cancel"); });
    });
    rig.data.messages().answerNext(Button::No); // print without preview
    m_answers->expect("Set Report Title", [](QWidget *w) { click(w, "&Ok"); });
    // The clock reaches 9:00 and the ticks start only when the print dialog is answered. The task
    // therefore comes due while the printing is under way.
    m_answers->expect("Print", [&](QWidget *w) {
        rig.clock.set(nine); // the task comes due once the printing has begun
        ticks.start(50);
        accept(w);
    });
    m_answers->start();
    exchange::runReport(Report::ToDoByPriority, rig.data.store(), nullptr);
    // Stopped once runReport returns, so the rig does not tick after the report.
    ticks.stop();
    QVERIFY(m_answers->allAnswered());
    // The due task is queued exactly once, while the "Printing" window was up.
    QCOMPARE(rig.queue.queued, QList<qint64>{1});
    QCOMPARE(performedDuring, QString("Printing"));
    if (cancelled) {
        QVERIFY(!QFile::exists(file));
        return;
    }
    QProcess info;
    info.start("pdfinfo", {file});
    QVERIFY(info.waitForFinished());
    // Reads the page count from pdfinfo's "Pages:" line.
    const QString pages = QRegularExpression("Pages:\\s+(\\d+)")
                              .match(QString::fromUtf8(info.readAllStandardOutput()))
                              .captured(1);
    QVERIFY2(pages.toInt() >= 2000, qPrintable(pages));
    // Every record's note to its last line, though each runs over some thirty pages.
    QCOMPARE(pdfLines(file).filter("last line").size(), 66);
}

QTEST_MAIN(TestReports)
#include "tst_reports.moc"
