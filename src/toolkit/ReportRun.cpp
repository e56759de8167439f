/*
 * Lays out a report from a store table and then previews it, prints it, or both. generate drives a
 * ReportReader from inside a ProgressWindow, passes each batch of records to a ReportLayout, and
 * reports through Cancelled how the run ended. runPreviewedReport and runAskedReport use that
 * result to decide whether to open ReportPreview and hand its chosen pages, or every page, to
 * printPages. ReportReader resumes each batch after the last record it returned, so nothing stays
 * open between ticks. Both entry points build the layout with layoutFor, so paper, title and date
 * come from one place.
 */
#include "toolkit/ReportRun.h"

#include "store/Dates.h"
#include "store/KeyRead.h"
#include "store/MessagePresenter.h"
#include "store/RecordContext.h"
#include "store/RecordIo.h"
#include "store/Settings.h"
#include "store/Store.h"
#include "store/Tables.h"
#include "toolkit/DialogButtons.h"
#include "toolkit/FreedMemory.h"
#include "toolkit/Printing.h"
#include "toolkit/ProgressWindow.h"
#include "toolkit/ReportLayout.h"
#include "toolkit/ReportPreview.h"

#include <QDialogButtonBox>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPrinter>
#include <QScopeGuard>
#include <QVBoxLayout>

namespace toolkit {

namespace {

// Step handed to the record-reading progress window along with the total; the read callback reads
// at most the `units` it is given.
constexpr int RecordsPerTick = 25;

// No: ran to the end, or every cancel question was declined. Discard: drop the pages laid out.
// KeepPages: stop reading but keep the pages laid out so far, for preview.
enum class Cancelled { No, Discard, KeepPages };

QSizeF paperFor(const ReportDecl &decl)
{
    // A copy of the chosen printer's layout, so turning it here leaves the printer as it was;
    // fullRectPoints is the whole sheet, matching the full-page printing in printPages.
    QPageLayout layout = chosenPrinter().pageLayout();
    layout.setOrientation(decl.landscape ? QPageLayout::Landscape : QPageLayout::Portrait);
    return layout.fullRectPoints().size();
}

// Reads the records in the report's order a few a tick, laying each out. A failed read is
// reported and ends the report as cancelled.
Cancelled generate(const ReportRequest &request, store::RecordContext &ctx, ReportLayout &layout,
                   const QString &activity, const std::function<Cancelled()> &onCancel,
                   QWidget *parent)
{
    const ReportDecl &decl = request.decl;
    const store::TableDef &def = store::tableDef(decl.table);
    store::Connection *c = ctx.connection(decl.table);
    // No connection for the table: nothing is read and nothing is reported here.
    if (!c)
        return Cancelled::Discard;
    qint64 total = decl.assumedTotal;
    // An assumed total of 0 means none was declared, so the records are counted to size the
    // progress bar.
    if (total == 0)
        store::countRecords(*c, def, &total);
    ReportReader reader(request, *c);
    qint64 done = 0;
    bool failed = false;
    ProgressWindow progress(
        total, RecordsPerTick,
        [&](int units) {
            // Each tick lays out whatever rows came back, even alongside a read error, and returns
            // the running count of rows read as the progress value.
            std::vector<store::Record> rows;
            if (const store::StoreError e = reader.readNext(units, &rows); !e.ok()) {
                store::MessageArgs args;
                args.error = e;
                args.file = def.storedName();
                // The failure is shown as message 35 naming the table's stored file; failed then
                // stops the window through the finished check and discards the pages.
                ctx.messages().show(35, args);
                failed = true;
            }
            for (const store::Record &row : rows)
                layout.add(row);
            done += qint64(rows.size());
            return done;
        },
        parent);
    progress.setActivity(activity);
    progress.setFinished([&] { return failed || reader.atEnd(); });
    Cancelled cancelled = Cancelled::No;
    // The answer is kept outside the window so it outlives it; any answer other than No stops the
    // window.
    progress.setConfirmCancel([&] {
        cancelled = onCancel();
        return cancelled != Cancelled::No;
    });
    if (!progress.run() && cancelled == Cancelled::No)
        cancelled = Cancelled::Discard; // closed without a question
    // A read error discards even pages the user chose to keep.
    if (failed)
        return Cancelled::Discard;
    // Closes the layout for every remaining outcome, including a Discard from a cancel, whose
    // pages the callers then drop.
    layout.finish();
    return cancelled;
}

// A page a tick in a progress window, on the paper chosen in Print Setup turned as the report
// is laid out; the printer keeps the user's own orientation for other prints.
void printPages(const ReportDecl &decl, const std::vector<ReportPage> &pages,
                const std::vector<int> &chosen, QWidget *parent)
{
    QPrinter &printer = chosenPrinter();
    const QPageLayout::Orientation usersOwn = printer.pageLayout().orientation();
    // The guard restores the user's orientation on every return, including when no page is chosen
    // or the print dialog is cancelled.
    const auto restore = qScopeGuard([&] { printer.setPageOrientation(usersOwn); });
    // Turned before choosePrinter so the print dialog already shows the report's orientation.
    printer.setPageOrientation(decl.landscape ? QPageLayout::Landscape : QPageLayout::Portrait);
    if (chosen.empty() || !choosePrinter(printer, parent))
        return;
    printer.setFullPage(true); // the pages are laid out on the whole sheet
    size_t next = 0;
    printInProgress(
        printer, qint64(chosen.size()), 1,
        [&](QPainter &painter, int units) {
            // next carries over between calls, so each call prints the following chosen pages;
            // with a step of 1 that is one page per call. A new sheet is started before every page
            // but the first.
            for (int i = 0; i < units && next < chosen.size(); ++i, ++next) {
                if (next > 0)
                    printer.newPage();
                // Each chosen index must lie within pages.
                pages[size_t(chosen[next])].paint(painter);
            }
            // Pages printed so far, as the progress value out of chosen.size().
            return qint64(next);
        },
        QStringLiteral("Printing Report"), parent);
}

// Every page index in order: 3 pages give {0, 1, 2}; no pages give an empty list.
std::vector<int> everyPage(const std::vector<ReportPage> &pages)
{
    std::vector<int> all(pages.size());
    std::iota(all.begin(), all.end(), 0);
    return all;
}

ReportLayout layoutFor(const ReportRequest &request)
{
    // A title that is empty or only blanks, such as "  ", falls back to the declaration's title.
    const QString title =
        request.title.trimmed().isEmpty() ? QLatin1String(request.decl.title) : request.title;
    // Today's date as a day number and the user's date format go to the layout along with the
    // paper turned for the report.
    return ReportLayout(request.decl, title, paperFor(request.decl),
                        store::dates::dayNumber(QDate::currentDate()),
                        store::settings().dateFormat);
}

} // namespace

// Keeps references, so the request and connection must outlive the reader, as they do in generate.
ReportReader::ReportReader(const ReportRequest &request, store::Connection &connection)
    : m_request(request), m_connection(connection)
{}

// Each call builds a fresh key read over the report's key, narrows it by category (ignoring case)
// and by filter, and starts after the last record returned before.
store::StoreError ReportReader::readNext(int rows, std::vector<store::Record> *read)
{
    read->clear();
    if (m_atEnd)
        return {};
    const ReportDecl &decl = m_request.decl;
    store::KeyRead keyRead(store::tableDef(decl.table), decl.key);
    if (decl.categoryField >= 0)
        keyRead.whereNoCase(decl.categoryField, m_request.category);
    if (m_request.filter)
        m_request.filter(keyRead);
    // Empty on the first call, so reading starts at the beginning of the key order.
    if (m_last)
        keyRead.after(*m_last);
    const store::StoreError e = keyRead.limit(rows).read(m_connection, read);
    if (!read->empty())
        m_last = read->back();
    // A short batch ends the run: with rows 25, a batch of 10 sets atEnd; a final batch of exactly
    // 25 leaves it unset, and the next call returns no rows and then sets it. An error also ends
    // it.
    m_atEnd = !e.ok() || int(read->size()) < rows;
    return e;
}

void runPreviewedReport(const ReportRequest &request, store::RecordContext &ctx, QWidget *parent)
{
    // Declared before the layout, so it runs after the layout is destroyed on return.
    const auto giveBack = qScopeGuard(giveFreedMemoryBack); // once the pages are gone
    ReportLayout layout = layoutFor(request);
    // Any cancel discards, since the callback answers Discard without asking; a failed read
    // discards too.
    if (generate(
            request, ctx, layout, QStringLiteral("Generating Report"),
            [] { return Cancelled::Discard; }, parent) != Cancelled::No)
        return;
    ReportPreview preview(layout.pages(), layout.pageSize(), parent);
    // Only an accepted preview prints, and only the pages chosen in it.
    if (preview.exec() == QDialog::Accepted)
        printPages(request.decl, layout.pages(), preview.chosenPages(), parent);
}

// Taken by value so the title asked for can be written into this copy.
void runAskedReport(ReportRequest request, bool askTitle, store::RecordContext &ctx,
                    QWidget *parent)
{
    store::MessagePresenter &messages = ctx.messages();
    store::StandardMessage question;
    question.caption = QStringLiteral("Preview");
    question.text = QStringLiteral("Do you wish to PREVIEW this Report?");
    question.icon = store::Icon::Question;
    question.buttons = store::Buttons::YesNoCancel;
    question.defaultButton = store::Button::Yes;
    const store::Button answer = messages.present(question);
    // Yes previews, No prints without preview, and Cancel ends before anything is read or asked.
    if (answer == store::Button::Cancel)
        return;
    const bool previewing = answer == store::Button::Yes;
    // A cancelled title dialog ends the report as well.
    if (askTitle && !askReportTitle(&request.title, parent))
        return;

    const auto giveBack = qScopeGuard(giveFreedMemoryBack); // once the pages are gone
    ReportLayout layout = layoutFor(request);
    // Declining the cancel question keeps generating. When printing directly, or before any page
    // exists, a confirmed cancel discards; when previewing with pages made, the user picks between
    // previewing them (KeepPages), discarding (No) or going on (Cancel).
    const auto onCancel = [&] {
        if (messages.confirm(QStringLiteral("Question"),
                             QStringLiteral("Are you sure you want to CANCEL this Report?")) !=
            store::Button::Yes)
            return Cancelled::No;
        if (!previewing || layout.pages().empty())
            return Cancelled::Discard;
        store::StandardMessage soFar;
        soFar.caption = QStringLiteral("Question");
        soFar.text = QStringLiteral("Report Cancellation Requested!\n\nPreview Report generated "
                                    "so far?");
        soFar.icon = store::Icon::Question;
        soFar.buttons = store::Buttons::YesNoCancel;
        soFar.defaultButton = store::Button::No;
        switch (messages.present(soFar)) {
        case store::Button::Yes:
            return Cancelled::KeepPages;
        case store::Button::No:
            return Cancelled::Discard;
        default:
            return Cancelled::No;
        }
    };
    // The window's activity names what follows: generating for a preview, printing for a direct
    // print.
    const Cancelled cancelled = generate(request, ctx, layout,
                                         previewing ? QStringLiteral("Generating Report")
                                                    : QStringLiteral("Printing Report"),
                                         onCancel, parent);
    // KeepPages and No both go on with whatever pages exist.
    if (cancelled == Cancelled::Discard)
        return;
    // A run that laid out no page says so instead of opening an empty preview or print.
    if (layout.pages().empty()) {
        messages.notify(QStringLiteral("NOTE..."), previewing
                                                       ? QStringLiteral("Nothing to Preview.")
                                                       : QStringLiteral("Nothing to Print."));
        return;
    }
    if (!previewing) {
        // Direct printing reaches here only after a complete run, since KeepPages is offered only
        // when previewing.
        printPages(request.decl, layout.pages(), everyPage(layout.pages()), parent);
        return;
    }
    ReportPreview preview(layout.pages(), layout.pageSize(), parent);
    if (preview.exec() == QDialog::Accepted)
        printPages(request.decl, layout.pages(), preview.chosenPages(), parent);
}

// Edits *title in place: the field starts with the current title, and *title changes only when OK
// is pressed. A blank title is accepted and later falls back to the report's own in layoutFor.
bool askReportTitle(QString *title, QWidget *parent)
{
    QDialog dialog(parent);
    dialog.setObjectName(QStringLiteral("SetReportTitle"));
    dialog.setWindowTitle(QStringLiteral("Set Report Title"));
    auto *edit = new QLineEdit(*title, &dialog);
    // At most 80 characters, in a field sized for about 50 average characters.
    edit->setMaxLength(80);
    edit->setMinimumWidth(edit->fontMetrics().averageCharWidth() * 50);
    auto *label = new QLabel(QStringLiteral("Report Title:"), &dialog);
    label->setBuddy(edit);
    QDialogButtonBox *buttons = okCancelButtons(&dialog, QStringLiteral("&Ok"));
    // Every widget made here is parented to the dialog, so it goes with the dialog.
    auto *layout = new QVBoxLayout(&dialog);
    layout->addWidget(
        new QLabel(QStringLiteral("Leave the report title blank if you wish to use the default "
                                  "title."),
                   &dialog));
    layout->addWidget(label);
    layout->addWidget(edit);
    layout->addWidget(buttons);
    edit->setFocus();
    if (dialog.exec() != QDialog::Accepted)
        return false;
    *title = edit->text();
    return true;
}

} // namespace toolkit
