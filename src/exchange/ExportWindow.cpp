/*
 * Lets the user choose the fields to export, their order and their pictures, then writes the file.
 * Each row of the chosen list keeps, in IndexRole, the field's place in decl.exported and, in
 * PictureRole, its picture text. exportTo reads these back in row order to build the ExportRun
 * columns. accept needs at least one row; it asks for a path, exports, saves the window's place
 * and closes. reject only saves the place. ExportTable keeps the table open for as long as the
 * dialog runs.
 */
#include "exchange/ExportWindow.h"

#include "exchange/AskPicture.h"
#include "exchange/CsvFile.h"
#include "exchange/ExchangeTables.h"
#include "exchange/ExchangeValues.h"
#include "exchange/ExportRun.h"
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
#include <QListWidget>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace exchange {

namespace {

// The number of records each progress step asks ExportRun::step for.
constexpr int RecordsPerTick = 25;
// Stored on the items of the left list and on column 0 of the chosen rows. A field's identity here
// is its place in decl.exported, not its name.
constexpr int IndexRole = Qt::UserRole; // the field's place in the table's offered list
// Holds the raw picture text. Column 1 shows only pictureShown's form of it, so exportTo must read
// this role.
constexpr int PictureRole = Qt::UserRole + 1;

QPushButton *button(const char *text, QWidget *parent)
{
    return new QPushButton(QLatin1String(text), parent);
}

} // namespace

ExportWindow::ExportWindow(const ExchangeDecl &decl, store::RecordContext &ctx, QWidget *parent)
    : QDialog(parent), m_decl(decl), m_ctx(ctx), m_all(new QListWidget(this)),
      m_chosen(new QTreeWidget(this)), m_picture(new QLabel(this)),
      m_names(new QCheckBox(QStringLiteral("Include &header record with field names"), this))
{
    setObjectName(QLatin1String(decl.exportProcedure));
    setWindowTitle(QStringLiteral("Choose Fields for Export..."));
    m_all->setSelectionMode(QAbstractItemView::ExtendedSelection);
    m_chosen->setSelectionMode(QAbstractItemView::ExtendedSelection);
    m_chosen->setRootIsDecorated(false);
    m_chosen->setHeaderLabels({QStringLiteral("Field"), QStringLiteral("Picture")});
    // Every offered field starts out chosen, in declaration order, with its declared picture.
    for (std::size_t i = 0; i < decl.exported.size(); ++i) {
        auto *item = new QListWidgetItem(exchangeName(decl.table, decl.exported[i].field), m_all);
        item->setData(IndexRole, int(i));
        addField(int(i));
    }
    m_chosen->header()->setSectionResizeMode(0, QHeaderView::ResizeToContents);
    m_names->setChecked(true);

    auto *allLabel = new QLabel(QStringLiteral("A&ll Fields"), this);
    allLabel->setBuddy(m_all);
    auto *chosenLabel = new QLabel(QStringLiteral("E&xport Fields"), this);
    chosenLabel->setBuddy(m_chosen);
    QPushButton *add = button("&Add ->", this);
    QPushButton *remove = button("&Remove", this);
    QPushButton *up = button("Shift &Up", this);
    QPushButton *down = button("Shift &Down", this);
    QPushButton *picture = button("&Picture", this);
    connect(add, &QPushButton::clicked, this, &ExportWindow::addMarked);
    connect(remove, &QPushButton::clicked, this, &ExportWindow::removeMarked);
    connect(up, &QPushButton::clicked, this, [this] { shift(-1); });
    connect(down, &QPushButton::clicked, this, [this] { shift(1); });
    connect(picture, &QPushButton::clicked, this, &ExportWindow::changePicture);
    connect(m_chosen, &QTreeWidget::currentItemChanged, this, &ExportWindow::showPicture);
    connect(m_all, &QListWidget::itemActivated, this, &ExportWindow::addMarked);

    auto *middle = new QVBoxLayout;
    middle->addStretch();
    middle->addWidget(add);
    middle->addWidget(remove);
    middle->addStretch();
    auto *right = new QVBoxLayout;
    right->addWidget(up);
    right->addWidget(down);
    right->addSpacing(12);
    right->addWidget(picture);
    right->addWidget(new QLabel(QStringLiteral("Picture"), this));
    right->addWidget(m_picture);
    right->addStretch();
    auto *grid = new QGridLayout;
    grid->addWidget(allLabel, 0, 0);
    grid->addWidget(chosenLabel, 0, 2);
    grid->addWidget(m_all, 1, 0);
    grid->addLayout(middle, 1, 1);
    grid->addWidget(m_chosen, 1, 2);
    grid->addLayout(right, 1, 3);
    grid->setColumnStretch(0, 1);
    grid->setColumnStretch(2, 2);

    QDialogButtonBox *buttons =
        toolkit::okCancelButtons(this, QStringLiteral("&OK"), QStringLiteral("&Cancel"));
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(grid, 1);
    layout->addWidget(m_names);
    layout->addWidget(buttons);
    resize(720, 460);
    // The saved place is restored after the default size is set, so a saved size takes precedence
    // over it.
    toolkit::WindowPositions(ctx.store().folder())
        .restore(this, QLatin1String(decl.exportProcedure), false);
    // Setting the current row fires currentItemChanged, which is already connected, so the Picture
    // label is filled from the first row.
    m_chosen->setCurrentItem(m_chosen->topLevelItem(0));
    m_all->setCurrentRow(0);
    m_all->setFocus();
}

void ExportWindow::addField(int index)
{
    const ExchangeField &field = m_decl.exported.at(std::size_t(index));
    const QString picture = QLatin1String(field.picture);
    auto *item = new QTreeWidgetItem(
        m_chosen, {exchangeName(m_decl.table, field.field), pictureShown(picture, false)});
    item->setData(0, IndexRole, index);
    item->setData(0, PictureRole, picture);
}

void ExportWindow::addMarked()
{
    // The right-hand selection is cleared first, so that afterwards exactly the fields just marked
    // are selected there.
    m_chosen->clearSelection();
    for (QListWidgetItem *marked : m_all->selectedItems()) {
        const int index = marked->data(IndexRole).toInt();
        QTreeWidgetItem *there = nullptr;
        // A linear search by IndexRole finds whether the field is already a chosen row.
        for (int row = 0; row < m_chosen->topLevelItemCount() && !there; ++row) {
            if (m_chosen->topLevelItem(row)->data(0, IndexRole).toInt() == index)
                there = m_chosen->topLevelItem(row);
        }
        // A field already chosen is marked, never listed twice.
        if (!there) {
            addField(index);
            there = m_chosen->topLevelItem(m_chosen->topLevelItemCount() - 1);
        }
        there->setSelected(true);
        // NoUpdate moves the current item without disturbing the selection built so far. After the
        // loop, the last marked field is current and its picture is shown.
        m_chosen->setCurrentItem(there, 0, QItemSelectionModel::NoUpdate);
    }
}

void ExportWindow::removeMarked()
{
    // Deleting the items removes them from the tree. The label is refreshed because the current
    // row may have been among them.
    qDeleteAll(m_chosen->selectedItems());
    showPicture();
}

// Moves the current row one place by step. At either end nothing happens: row 0 with step -1 gives
// -1 and returns. take and insert move the same item, so its roles go with it, and keeping it
// current lets repeated presses keep moving it.
void ExportWindow::shift(int step)
{
    QTreeWidgetItem *item = m_chosen->currentItem();
    if (!item)
        return;
    const int row = m_chosen->indexOfTopLevelItem(item);
    const int to = row + step;
    if (to < 0 || to >= m_chosen->topLevelItemCount())
        return;
    m_chosen->takeTopLevelItem(row);
    m_chosen->insertTopLevelItem(to, item);
    m_chosen->clearSelection();
    m_chosen->setCurrentItem(item);
}

void ExportWindow::showPicture()
{
    const QTreeWidgetItem *item = m_chosen->currentItem();
    m_picture->setText(item ? pictureShown(item->data(0, PictureRole).toString(), false)
                            : QString());
}

void ExportWindow::changePicture()
{
    QTreeWidgetItem *item = m_chosen->currentItem();
    if (!item)
        return;
    const QString picture =
        askPicture(item->data(0, PictureRole).toString(), m_ctx.messages(), this);
    // An empty answer leaves the row's picture as it was.
    if (picture.isEmpty())
        return;
    item->setData(0, PictureRole, picture);
    item->setText(1, pictureShown(picture, false));
    showPicture();
}

bool ExportWindow::exportTo(const QString &path)
{
    std::vector<ExportColumn> columns;
    // Columns are built in the rows' on-screen order, which is the order the fields are written
    // in.
    for (int row = 0; row < m_chosen->topLevelItemCount(); ++row) {
        const QTreeWidgetItem *item = m_chosen->topLevelItem(row);
        columns.push_back({m_decl.exported.at(std::size_t(item->data(0, IndexRole).toInt())).field,
                           item->data(0, PictureRole).toString()});
    }
    CsvFileWriter file(path);
    const QString name = QFileInfo(path).fileName();
    // When the file cannot be created, nothing is run and no summary is shown.
    if (!file.create()) {
        m_ctx.messages().stop(QStringLiteral("Cannot CREATE ") + name, file.error().message());
        return false;
    }
    ExportRun run(m_ctx, m_decl, columns, file);
    bool cancelled = false;
    // If the names line fails to write, the run is already marked failed, the progress window is
    // skipped and the summary reports the failure. An unchecked box skips the names line entirely.
    if (!m_names->isChecked() || run.writeNames()) {
        toolkit::ProgressWindow progress(
            run.total(), RecordsPerTick, [&run](int records) { return run.step(records); }, this,
            QStringLiteral("Exporting Records"));
        progress.setActivity(QLatin1String(m_decl.exportCaption));
        progress.setFinished([&run] { return run.done(); });
        // A progress run that returns false while the export has not failed is taken as a Cancel.
        cancelled = !progress.run() && !run.failed();
    }
    // A write that failed has been told, with the system's reason: closing does not tell it
    // again, and the file keeps its complete lines.
    if (run.failed())
        file.dropPending();
    // A close error is reported only when the run has not already failed and been reported.
    if (!file.close() && !run.failed()) {
        m_ctx.messages().stop(QStringLiteral("Cannot CLOSE ") + name, file.error().message());
        return false;
    }
    // The summary names one of three endings: cancelled, ended by an error, or complete. total()
    // counts the records again at this point.
    const QString summary =
        cancelled ? QStringLiteral("Export stopped by Cancel: %L1 of %L2 records were written "
                                   "to %3.")
                        .arg(run.written())
                        .arg(run.total())
                        .arg(name)
        : run.failed()
            ? QStringLiteral("Export ended by the error: %L1 of %L2 records were "
                             "written to %3, each line whole.")
                  .arg(run.written())
                  .arg(run.total())
                  .arg(name)
            : QStringLiteral("%L1 records were written to %2.").arg(run.written()).arg(name);
    m_ctx.messages().inform(QStringLiteral("Export Finished"), summary);
    return !cancelled && !run.failed();
}

void ExportWindow::savePosition()
{
    toolkit::WindowPositions(m_ctx.store().folder())
        .save(this, QLatin1String(m_decl.exportProcedure));
}

// With no field chosen, the dialog shows the message and stays open. If the file chooser returns
// an empty path, nothing is written, but the dialog still saves its place and closes. The result
// of exportTo is not used; the dialog closes either way.
void ExportWindow::accept()
{
    if (m_chosen->topLevelItemCount() == 0) {
        m_ctx.messages().stop(QStringLiteral("No Fields Selected for Export!"),
                              QStringLiteral("You must select one or more fields to export."));
        return;
    }
    const QString path =
        toolkit::chooseFileToSave(this, QStringLiteral("Export File"), m_ctx.store().folder(),
                                  QStringLiteral("Export Files (*.CSV *.csv);;All Files (*)"));
    if (!path.isEmpty())
        exportTo(path);
    savePosition();
    QDialog::accept();
}

void ExportWindow::reject()
{
    savePosition();
    QDialog::reject();
}

// The context and the table use are local, and the dialog holds a reference to the context, so
// both must outlive exec(). A table that does not open means no dialog is shown.
void ExportTable(const ExchangeDecl &decl, store::Store &store, QWidget *parent)
{
    store::RecordContext ctx(store);
    const store::TableUse table(ctx, decl.table);
    if (!table.isOpen())
        return;
    ExportWindow window(decl, ctx, parent);
    window.exec();
}

} // namespace exchange
