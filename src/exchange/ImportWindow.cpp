/*
 * Builds the dialog in which the user matches the fields of a CSV file's lines to a table's import
 * targets, then runs the import and reports on it. The constructor reads the first line only to
 * count the fields and take their pictures, rewinds the reader, and shows the first line; Next
 * moves the same reader on, one line at a time, for display. Assign, Auto, Unassign and Picture
 * each change m_assignment and then redraw both lists through showAssignments. OK turns the
 * assignment into columns, hands them and the reader to an ImportRun driven by a progress window,
 * and reports what was added, passed over or read with a loss. ImportTable opens the table and
 * asks for a file, turning away empty or binary files before the dialog is shown.
 */
#include "exchange/ImportWindow.h"

#include "exchange/AskPicture.h"
#include "exchange/CsvFile.h"
#include "exchange/ExchangeTables.h"
#include "exchange/ExchangeValues.h"
#include "store/MessagePresenter.h"
#include "store/OpenTable.h"
#include "store/RecordContext.h"
#include "store/Store.h"
#include "toolkit/DialogButtons.h"
#include "toolkit/FileChooser.h"
#include "toolkit/ProgressWindow.h"
#include "toolkit/WindowPositions.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QFileInfo>
#include <QGridLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QSignalBlocker>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace exchange {

namespace {

// Lines each progress tick asks the run to read; values are cut to ShownChars characters on
// screen; reports and warnings list at most ProblemsListed lines and then give a count of the
// rest.
constexpr int LinesPerTick = 25;
constexpr int ShownChars = 100;
constexpr int ProblemsListed = 10;

// Field numbers shown are 1-based (index 0 gives "Field_1"). The field rows and the "Import Field"
// column of the targets both use this, so the two lists name a field the same way.
QString fieldName(int index)
{
    return QStringLiteral("Field_%1").arg(index + 1);
}

// A flat list with no tree decoration, whose columns fit their contents and whose last column
// takes the spare width.
QTreeWidget *fieldList(const QStringList &headings, QWidget *parent)
{
    auto *list = new QTreeWidget(parent);
    list->setRootIsDecorated(false);
    list->setHeaderLabels(headings);
    list->header()->setSectionResizeMode(QHeaderView::ResizeToContents);
    list->header()->setStretchLastSection(true);
    return list;
}

} // namespace

ImportWindow::ImportWindow(const ExchangeDecl &decl, store::RecordContext &ctx,
                           CsvRecordReader &file, QWidget *parent)
    : QDialog(parent), m_decl(decl), m_ctx(ctx), m_file(file),
      m_fields(fieldList(
          {QStringLiteral("Field"), QStringLiteral("Picture"), QStringLiteral("Value")}, this)),
      m_targets(fieldList(
          {QStringLiteral("Table Field"), QStringLiteral("="), QStringLiteral("Import Field")},
          this)),
      m_record(new QLabel(this)), m_next(new QPushButton(QStringLiteral("&Next"), this)),
      m_stripNames(new QCheckBox(QStringLiteral("Strip &header record (field names)"), this))
{
    // importProcedure also keys the saved window position in WindowPositions, both when restoring
    // it here and in savePosition.
    setObjectName(QLatin1String(decl.importProcedure));
    setWindowTitle(QStringLiteral("Assign fields for Import..."));

    // The first line names the fields and tells which stand as numbers.
    const std::optional<CsvRecord> first = m_file.next();
    // With no first line, an empty string is parsed in its place. The field rows, and the pictures
    // indexed by them, come from this line alone.
    const LineFields fields = fieldsOf(first ? first->text : QString());
    // Every target starts unassigned (-1), and there is one picture per field of the first line,
    // so pictures.at(row) in showAssignments lines up with the field rows.
    m_assignment = {fields.pictures, std::vector<int>(decl.targets.size(), -1)};
    for (int i = 0; i < fields.values.size(); ++i)
        new QTreeWidgetItem(m_fields, {fieldName(i)});
    for (int target : decl.targets)
        new QTreeWidgetItem(m_targets, {exchangeName(decl.table, target)});
    // The first line was read only to size the lists. Rewinding lets nextLine read it again, so it
    // is shown as Rec# 1.
    m_file.rewind();
    nextLine();

    auto *fieldsLabel = new QLabel(QStringLiteral("&Import Fields"), this);
    fieldsLabel->setBuddy(m_fields);
    auto *targetsLabel = new QLabel(QStringLiteral("&Table Fields"), this);
    targetsLabel->setBuddy(m_targets);
    auto *picture = new QPushButton(QStringLiteral("&Picture"), this);
    auto *assign = new QPushButton(QStringLiteral("&Assign"), this);
    auto *automatic = new QPushButton(QStringLiteral("A&uto"), this);
    auto *unassign = new QPushButton(QStringLiteral("Una&ssign"), this);
    connect(m_next, &QPushButton::clicked, this, &ImportWindow::nextLine);
    connect(picture, &QPushButton::clicked, this, &ImportWindow::changePicture);
    connect(assign, &QPushButton::clicked, this, &ImportWindow::assign);
    connect(automatic, &QPushButton::clicked, this, &ImportWindow::assignByName);
    connect(unassign, &QPushButton::clicked, this, &ImportWindow::unassign);
    // The follow handlers block the other list's signals while they move its selection, so moving
    // one list never echoes back into the first.
    connect(m_fields, &QTreeWidget::currentItemChanged, this, &ImportWindow::followField);
    connect(m_targets, &QTreeWidget::currentItemChanged, this, &ImportWindow::followTarget);

    auto *leftButtons = new QHBoxLayout;
    leftButtons->addWidget(m_record);
    leftButtons->addStretch();
    leftButtons->addWidget(m_next);
    leftButtons->addWidget(picture);
    auto *middle = new QVBoxLayout;
    middle->addStretch();
    middle->addWidget(assign);
    middle->addWidget(automatic);
    middle->addWidget(unassign);
    middle->addStretch();
    auto *grid = new QGridLayout;
    grid->addWidget(fieldsLabel, 0, 0);
    grid->addWidget(targetsLabel, 0, 2);
    grid->addWidget(m_fields, 1, 0);
    grid->addLayout(middle, 1, 1);
    grid->addWidget(m_targets, 1, 2);
    grid->addLayout(leftButtons, 2, 0);
    grid->setColumnStretch(0, 1);
    grid->setColumnStretch(2, 1);

    QDialogButtonBox *buttons =
        toolkit::okCancelButtons(this, QStringLiteral("&OK"), QStringLiteral("&Cancel"));
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(grid, 1);
    layout->addWidget(m_stripNames);
    layout->addWidget(buttons);
    // This default size holds only until WindowPositions restores a saved geometry on the next
    // line.
    resize(820, 480);
    toolkit::WindowPositions(ctx.store().folder())
        .restore(this, QLatin1String(decl.importProcedure), false);
    // Items already exist at this point, so the picture and assignment columns can be filled;
    // selecting the first rows gives Assign and Picture a current item at once.
    showAssignments();
    m_fields->setCurrentItem(m_fields->topLevelItem(0));
    m_targets->setCurrentItem(m_targets->topLevelItem(0));
    m_fields->setFocus();
}

void ImportWindow::showLine(const QString &text)
{
    // m_shown is kept so that Auto matches names against the line actually on screen. value(i)
    // gives an empty string past the end of a short line, so its missing fields show blank; fields
    // beyond the first line's count are not shown.
    m_shown = fieldsOf(text).values;
    m_record->setText(QStringLiteral("Rec#: %1").arg(m_lineShown));
    for (int i = 0; i < m_fields->topLevelItemCount(); ++i)
        m_fields->topLevelItem(i)->setText(2, m_shown.value(i).left(ShownChars));
}

void ImportWindow::nextLine()
{
    // At the end of the file nothing is read, so the line number and the values shown stay as they
    // were.
    if (const std::optional<CsvRecord> line = m_file.next()) {
        ++m_lineShown;
        showLine(line->text);
    }
    // Next is enabled only while unread bytes remain, so it turns off as soon as the last line has
    // been shown.
    m_next->setEnabled(m_file.position() < m_file.size());
}

void ImportWindow::showAssignments()
{
    for (int i = 0; i < m_fields->topLevelItemCount(); ++i)
        m_fields->topLevelItem(i)->setText(1, pictureShown(m_assignment.pictures.at(i), true));
    for (int t = 0; t < m_targets->topLevelItemCount(); ++t) {
        // An unassigned target (-1) clears both the "=" column and the field column.
        const int field = m_assignment.fieldOfTarget.at(std::size_t(t));
        QTreeWidgetItem *item = m_targets->topLevelItem(t);
        item->setText(1, field >= 0 ? QStringLiteral("=") : QString());
        item->setText(2, field >= 0 ? fieldName(field) : QString());
    }
}

// Choosing a field highlights the table field it fills, and the other way round.
void ImportWindow::followField()
{
    const int field = m_fields->indexOfTopLevelItem(m_fields->currentItem());
    const auto &targets = m_assignment.fieldOfTarget;
    // A field may fill several targets, but only the first one assigned to it is selected; if it
    // fills none, the target selection is left as it is.
    const auto found = std::find(targets.begin(), targets.end(), field);
    if (field < 0 || found == targets.end())
        return;
    const QSignalBlocker quiet(m_targets);
    m_targets->setCurrentItem(m_targets->topLevelItem(int(found - targets.begin())));
}

void ImportWindow::followTarget()
{
    const int target = m_targets->indexOfTopLevelItem(m_targets->currentItem());
    if (target < 0)
        return;
    // An unassigned target leaves the field selection where it was.
    const int field = m_assignment.fieldOfTarget.at(std::size_t(target));
    if (field < 0)
        return;
    const QSignalBlocker quiet(m_fields);
    m_fields->setCurrentItem(m_fields->topLevelItem(field));
}

void ImportWindow::changePicture()
{
    const int field = m_fields->indexOfTopLevelItem(m_fields->currentItem());
    if (field < 0)
        return;
    const QString picture = askPicture(m_assignment.pictures.at(field), m_ctx.messages(), this);
    // An empty answer from askPicture keeps the old picture.
    if (picture.isEmpty())
        return;
    m_assignment.pictures[field] = picture;
    showAssignments();
}

void ImportWindow::assign()
{
    const int field = m_fields->indexOfTopLevelItem(m_fields->currentItem());
    const int target = m_targets->indexOfTopLevelItem(m_targets->currentItem());
    if (field < 0 || target < 0)
        return;
    // The chosen field replaces any field the target had before. The same field may be assigned to
    // any number of targets.
    m_assignment.fieldOfTarget[std::size_t(target)] = field;
    showAssignments();
}

void ImportWindow::assignByName()
{
    // The return value counts only targets that were newly assigned, so zero means nothing
    // changed, even if earlier assignments exist.
    if (m_assignment.assignByName(m_decl, m_shown) == 0) {
        m_ctx.messages().inform(
            QStringLiteral("Auto"),
            QStringLiteral("No field of the record shown names a table field that is not "
                           "assigned yet. Show the line of field names with Next, or "
                           "assign the fields with Assign."));
        return;
    }
    // A match by name means the line shown held field names, so stripping the header is ticked;
    // the user can still untick it.
    m_stripNames->setChecked(true);
    showAssignments();
}

void ImportWindow::unassign()
{
    const int target = m_targets->indexOfTopLevelItem(m_targets->currentItem());
    if (target < 0)
        return;
    m_assignment.fieldOfTarget[std::size_t(target)] = -1;
    showAssignments();
}

void ImportWindow::report(const ImportRun &run, bool cancelled)
{
    const QString file = QFileInfo(m_file.fileName()).fileName();
    // Cancel takes precedence over failure in the message, matching how accept computes cancelled.
    // The line total comes from the reader, not from the run.
    QString text =
        cancelled ? QStringLiteral("Import stopped by Cancel after line %L1 of %L2 of %3: %L4 "
                                   "records were added before it.")
                        .arg(run.linesRead())
                        .arg(m_file.lineCount())
                        .arg(file)
                        .arg(run.added())
        : run.failed() ? QStringLiteral("Import ended by the error after line %L1 of %L2 of %3: "
                                        "%L4 records were added before it.")
                             .arg(run.linesRead())
                             .arg(m_file.lineCount())
                             .arg(file)
                             .arg(run.added())
                       : QStringLiteral("%L1 records were added from the %L2 lines of %3.")
                             .arg(run.added())
                             .arg(m_file.lineCount())
                             .arg(file);
    if (run.blankLines() > 0)
        text += QStringLiteral("\n%L1 blank lines were passed over.").arg(run.blankLines());
    const auto &problems = run.problems();
    // Problems either stopped a line from being imported or let it in with a loss. For example, 12
    // problems with 9 not imported give "9 lines were passed over and 3 read with a loss", with 10
    // lines listed and then "... and 2 more".
    const auto passedOver = std::count_if(problems.begin(), problems.end(),
                                          [](const LineProblem &p) { return !p.imported; });
    if (!problems.empty()) {
        QStringList lines;
        for (std::size_t i = 0; i < problems.size() && i < ProblemsListed; ++i)
            lines << QStringLiteral("Line %1: %2.").arg(problems[i].line).arg(problems[i].text);
        if (problems.size() > ProblemsListed)
            lines << QStringLiteral("... and %L1 more, all in the event log when it is kept.")
                         .arg(problems.size() - ProblemsListed);
        const qsizetype withLoss = qsizetype(problems.size()) - passedOver;
        QStringList told;
        if (passedOver > 0)
            told << QStringLiteral("%L1 lines were passed over").arg(passedOver);
        if (withLoss > 0)
            told << QStringLiteral("%L1 read with a loss").arg(withLoss);
        // problems is not empty here, so at least one of the two counts is above zero and told is
        // never empty.
        text += u'\n' + told.join(QStringLiteral(" and ")) + QStringLiteral(":\n\n") +
                lines.join(u'\n');
    }
    m_ctx.messages().inform(QStringLiteral("Import Finished"), text);
}

void ImportWindow::savePosition()
{
    toolkit::WindowPositions(m_ctx.store().folder())
        .save(this, QLatin1String(m_decl.importProcedure));
}

void ImportWindow::accept()
{
    const auto &targets = m_assignment.fieldOfTarget;
    // OK is refused while every target is -1, and the dialog stays open.
    if (std::all_of(targets.begin(), targets.end(), [](int field) { return field < 0; })) {
        m_ctx.messages().stop(QStringLiteral("No Fields Selected for Import!"),
                              QStringLiteral("You must select one or more fields to import."));
        return;
    }
    m_run = std::make_unique<ImportRun>(m_ctx, m_decl, m_assignment.columns(m_decl), m_file,
                                        m_stripNames->isChecked());
    ImportRun &run = *m_run;
    // The run's step returns the bytes read so far, so the progress window measures them against
    // the file size and asks for LinesPerTick lines on each step.
    toolkit::ProgressWindow progress(
        m_file.size(), LinesPerTick, [&run](int lines) { return run.step(lines); }, this,
        QStringLiteral("Importing Records"));
    progress.setFinished([&run] { return run.done(); });
    // A run that stopped by failing is reported as failed, not cancelled, even though the progress
    // window also returned false.
    const bool cancelled = !progress.run() && !run.failed();
    // finish keeps what was added before a Cancel, so the report below counts records that really
    // stay in the table.
    run.finish();
    report(run, cancelled);
    savePosition();
    QDialog::accept();
}

void ImportWindow::reject()
{
    // The position is saved on Cancel as well as on OK.
    savePosition();
    QDialog::reject();
}

void ImportTable(const ExchangeDecl &decl, store::Store &store, QWidget *parent,
                 const std::function<QString()> &chooseFile)
{
    store::RecordContext ctx(store);
    const store::TableUse table(ctx, decl.table);
    // If the table cannot be opened, no file is asked for.
    if (!table.isOpen())
        return;
    // Only an empty or binary file goes round again for another choice; every other outcome
    // returns.
    for (;;) {
        const QString path = chooseFile
                                 ? chooseFile()
                                 : toolkit::chooseFileToOpen(
                                       parent, QStringLiteral("Import File"), store.folder(),
                                       QStringLiteral("Import Files (*.CSV *.csv);;All Files (*)"));
        // An empty path means the choice was cancelled.
        if (path.isEmpty())
            return;
        CsvRecordReader file(path);
        if (!file.open()) {
            ctx.messages().stop(QStringLiteral("Cannot OPEN ") + QFileInfo(path).fileName(),
                                file.error().message());
            return;
        }
        if (file.size() == 0 || file.isBinary()) {
            ctx.messages().inform(QStringLiteral("Attention!"),
                                  file.size() == 0
                                      ? QStringLiteral("That file is empty!  Please pick another "
                                                       "file.")
                                      : QStringLiteral("That file is not a text file!  Please "
                                                       "pick another file."));
            continue;
        }
        // Lines in doubt only warn and do not stop the import. For example, 13 such lines list 10
        // numbers, then "3 more".
        if (const QList<qint64> &doubt = file.linesInDoubt(); !doubt.isEmpty()) {
            QStringList numbers;
            for (qsizetype i = 0; i < doubt.size() && i < ProblemsListed; ++i)
                numbers << QString::number(doubt[i]);
            if (doubt.size() > ProblemsListed)
                numbers << QStringLiteral("%L1 more").arg(doubt.size() - ProblemsListed);
            ctx.messages().inform(
                QStringLiteral("Attention!"),
                QStringLiteral("This file is in UTF-8 but for these lines, which will be read as "
                               "Windows-1252: their letters beyond ASCII may come out wrong. "
                               "Check them after the import.\n\nLines %1.")
                    .arg(numbers.join(QStringLiteral(", "))));
        }
        // The reader and context are locals that outlive this modal dialog, which holds references
        // to them.
        ImportWindow window(decl, ctx, file, parent);
        window.exec();
        return;
    }
}

} // namespace exchange
