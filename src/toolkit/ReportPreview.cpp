/*
 * Shows a finished report one page at a time in a dialog and gathers what to print. The pages are
 * kept as given, and only the current one, m_page, is drawn into an image at m_zoom percent.
 * Buttons, shortcuts and the zoom list all end in showPage or setZoom, which redraw. The user can
 * mark pages, save the page shown as SVG, or choose a print range, which fills m_chosen with
 * zero-based page numbers and accepts the dialog; Exit rejects it.
 */
#include "toolkit/ReportPreview.h"

#include "toolkit/DialogButtons.h"
#include "toolkit/FileChooser.h"
#include "toolkit/WindowPositions.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QImage>
#include <QInputDialog>
#include <QLabel>
#include <QMessageBox>
#include <QPainter>
#include <QPixmap>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollArea>
#include <QShortcut>
#include <QSpinBox>
#include <QSvgGenerator>
#include <QVBoxLayout>

namespace toolkit {

namespace {

// A point is 1/72 inch, so at 100% one point is 96 / 72 pixels: a 612 by 792 point page shows as
// 816 by 1056.
constexpr qreal ScreenDpi = 96;

QPushButton *addButton(QBoxLayout *row, const QString &text, const QString &tip, QWidget *parent)
{
    auto *b = new QPushButton(text, parent);
    b->setToolTip(tip);
    row->addWidget(b);
    return b;
}

} // namespace

ReportPreview::ReportPreview(const std::vector<ReportPage> &pages, QSizeF pageSize, QWidget *parent)
    : QDialog(parent), m_pages(pages), m_pageSize(pageSize), m_scroll(new QScrollArea(this)),
      m_image(new QLabel(this)), m_position(new QLabel(this)), m_zooms(new QComboBox(this))
{
    setObjectName(QStringLiteral("ReportPreview"));
    setWindowTitle(QStringLiteral("Report Preview"));
    auto *nav = new QHBoxLayout;
    QPushButton *first = addButton(nav, QStringLiteral("&First Page"), QString(), this);
    QPushButton *previous = addButton(nav, QStringLiteral("&Previous Page"), QString(), this);
    QPushButton *next = addButton(nav, QStringLiteral("&Next Page"), QString(), this);
    QPushButton *last = addButton(nav, QStringLiteral("&Last Page"), QString(), this);
    QPushButton *goTo = addButton(nav, QStringLiteral("&Go To Page.."), QString(), this);
    nav->addStretch();
    auto *tools = new QHBoxLayout;
    QPushButton *zoomIn = addButton(tools, QStringLiteral("Zoom &In"), QString(), this);
    QPushButton *zoomOut = addButton(tools, QStringLiteral("Zoom &Out"), QString(), this);
    auto *zoomLabel = new QLabel(QStringLiteral("&Zoom:"), this);
    zoomLabel->setBuddy(m_zooms);
    tools->addWidget(zoomLabel);
    tools->addWidget(m_zooms);
    m_zooms->setToolTip(QStringLiteral("Select Zoom Size"));
    // Each zoom entry carries its percentage as item data, which setZoom looks up to select it.
    for (int z : Zooms)
        m_zooms->addItem(QStringLiteral("%1%").arg(z), z);
    QPushButton *mark =
        addButton(tools, QStringLiteral("&Mark"), QStringLiteral("Mark This Page"), this);
    QPushButton *save = addButton(tools, QStringLiteral("&Save Page as SVG.."), QString(), this);
    QPushButton *print = addButton(tools, QStringLiteral("P&rint.."), QString(), this);
    QPushButton *exit = addButton(tools, QStringLiteral("E&xit (Cancel Print)"), QString(), this);
    tools->addStretch();

    m_image->setAlignment(Qt::AlignCenter);
    m_scroll->setWidget(m_image);
    m_scroll->setWidgetResizable(true);
    m_scroll->setBackgroundRole(QPalette::Dark);
    m_position->setAlignment(Qt::AlignCenter);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(nav);
    layout->addLayout(tools);
    layout->addWidget(m_scroll, 1);
    layout->addWidget(m_position);
    resize(900, 760);
    keepInsideScreen(this);

    connect(first, &QPushButton::clicked, this, [this] { showPage(0); });
    // Previous and Next past either end are clamped by showPage, so they leave the first or last
    // page where it is.
    connect(previous, &QPushButton::clicked, this, [this] { showPage(m_page - 1); });
    connect(next, &QPushButton::clicked, this, [this] { showPage(m_page + 1); });
    connect(last, &QPushButton::clicked, this, [this] { showPage(int(m_pages.size()) - 1); });
    connect(goTo, &QPushButton::clicked, this, &ReportPreview::goToPage);
    // Zoom In takes the first entry of Zooms above the current zoom, and Zoom Out takes the last
    // one below it by scanning from the end; at either end of the list nothing changes.
    connect(zoomIn, &QPushButton::clicked, this, [this] {
        for (int z : Zooms) {
            if (z > m_zoom)
                return setZoom(z);
        }
    });
    connect(zoomOut, &QPushButton::clicked, this, [this] {
        for (auto z = std::rbegin(Zooms); z != std::rend(Zooms); ++z) {
            if (*z < m_zoom)
                return setZoom(*z);
        }
    });
    connect(m_zooms, &QComboBox::activated, this,
            [this](int index) { setZoom(m_zooms->itemData(index).toInt()); });
    connect(mark, &QPushButton::clicked, this, &ReportPreview::toggleMark);
    connect(save, &QPushButton::clicked, this, &ReportPreview::askSaveFile);
    connect(print, &QPushButton::clicked, this, &ReportPreview::askPrintRange);
    connect(exit, &QPushButton::clicked, this, &QDialog::reject);
    // Pages turn from the keyboard wherever the focus is; the arrows scroll the page shown.
    const auto key = [this](QKeySequence sequence, auto turn) {
        // Each QShortcut is parented to the dialog and goes with it.
        connect(new QShortcut(sequence, this), &QShortcut::activated, this, turn);
    };
    key(QKeySequence(Qt::Key_PageDown), [this] { showPage(m_page + 1); });
    key(QKeySequence(Qt::Key_PageUp), [this] { showPage(m_page - 1); });
    key(QKeySequence(Qt::Key_Home), [this] { showPage(0); });
    key(QKeySequence(Qt::Key_End), [this] { showPage(int(m_pages.size()) - 1); });
    // Draws the first view; with no pages it is a blank white sheet labelled "Page 0 of 0".
    setZoom(100);
}

void ReportPreview::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    m_scroll->setFocus(); // the arrow keys scroll the page
}

void ReportPreview::showPage(int page)
{
    // With no pages there is nothing to show and m_page stays as it was; otherwise a request out
    // of range is clamped, so Previous on page 0 stays at 0.
    if (m_pages.empty())
        return;
    m_page = std::clamp(page, 0, int(m_pages.size()) - 1);
    render();
}

void ReportPreview::setZoom(int percent)
{
    m_zoom = percent;
    m_zooms->setCurrentIndex(m_zooms->findData(percent));
    render();
}

void ReportPreview::toggleMark()
{
    // erase returns how many it removed, so a page that was not marked gets inserted and a marked
    // one is unmarked.
    if (!m_marked.erase(m_page))
        m_marked.insert(m_page);
    render();
}

// Only the page shown is drawn, at the zoom chosen: a report of many pages costs no more.
void ReportPreview::render()
{
    // The image's size and dots per meter follow the zoom, so ReportPage::paint, which scales by
    // the device's dpi, fills it exactly: 150% gives 144 dpi, which is 2 dots per point.
    const qreal dpi = ScreenDpi * m_zoom / 100.0;
    QImage image((m_pageSize * dpi / 72).toSize(), QImage::Format_RGB32);
    image.setDotsPerMeterX(qRound(dpi / 0.0254));
    image.setDotsPerMeterY(qRound(dpi / 0.0254));
    image.fill(Qt::white);
    if (!m_pages.empty()) {
        QPainter painter(&image);
        painter.setRenderHint(QPainter::Antialiasing);
        m_pages[size_t(m_page)].paint(painter);
    }
    m_image->setPixmap(QPixmap::fromImage(image));
    // The label counts pages from 1 and notes a mark on the page shown.
    m_position->setText(QStringLiteral("Page %1 of %2%3")
                            .arg(m_pages.empty() ? 0 : m_page + 1)
                            .arg(m_pages.size())
                            .arg(m_marked.count(m_page) ? QStringLiteral(" (marked)") : QString()));
}

void ReportPreview::goToPage()
{
    bool ok = false;
    // Asks for a page from 1 to the page count, at least 1 even with no pages, and turns the
    // answer back into an index.
    const int page =
        QInputDialog::getInt(this, QStringLiteral("Go to Page"), QStringLiteral("Page:"),
                             m_page + 1, 1, std::max<int>(1, int(m_pages.size())), 1, &ok);
    if (ok)
        showPage(page - 1);
}

bool ReportPreview::savePage(const QString &fileName) const
{
    // Returns false with no pages or when the painter cannot begin on the file; otherwise it
    // returns what painter.end() reports.
    if (m_pages.empty())
        return false;
    QSvgGenerator svg;
    svg.setFileName(fileName);
    svg.setResolution(72); // a point is a dot: the page's own coordinates
    svg.setSize(m_pageSize.toSize());
    svg.setViewBox(QRectF(QPointF(0, 0), m_pageSize));
    svg.setTitle(windowTitle());
    QPainter painter;
    if (!painter.begin(&svg))
        return false;
    // The background is filled white, since ReportPage draws none of its own.
    painter.fillRect(QRectF(QPointF(0, 0), m_pageSize), Qt::white);
    m_pages[size_t(m_page)].paint(painter);
    return painter.end();
}

void ReportPreview::askSaveFile()
{
    QString name = chooseFileToSave(this, QStringLiteral("Save Current Page as SVG..."), QString(),
                                    QStringLiteral("Scalable Vector Graphics (*.svg)"));
    if (name.isEmpty())
        return;
    // A name without the extension in any letter case gets ".svg" added.
    if (!name.endsWith(QLatin1String(".svg"), Qt::CaseInsensitive))
        name += QLatin1String(".svg");
    savePage(name);
}

void ReportPreview::askPrintRange()
{
    QDialog dialog(this);
    dialog.setWindowTitle(QStringLiteral("Print..."));
    auto *group = new QGroupBox(QStringLiteral("Print Range"), &dialog);
    auto *all = new QRadioButton(QStringLiteral("&All Pages"), group);
    auto *marked =
        new QRadioButton(QStringLiteral("%1 &Marked Pages Only").arg(m_marked.size()), group);
    auto *unmarked = new QRadioButton(QStringLiteral("&Unmarked Pages Only"), group);
    auto *range = new QRadioButton(QStringLiteral("&Range of Pages"), group);
    auto *from = new QSpinBox(group);
    auto *to = new QSpinBox(group);
    const int count = int(m_pages.size());
    // Both spin boxes run from 1 to the page count, at least 1, so an empty report still has a
    // valid range; To starts at the last page.
    for (QSpinBox *s : {from, to})
        s->setRange(1, std::max(count, 1));
    to->setValue(count);
    marked->setEnabled(!m_marked.empty());
    // Unmarked Pages Only is offered only while some page is unmarked.
    unmarked->setEnabled(int(m_marked.size()) < count);
    all->setChecked(true);
    auto *fromTo = new QFormLayout;
    fromTo->addRow(QStringLiteral("&From"), from);
    fromTo->addRow(QStringLiteral("&To"), to);
    auto *groupLayout = new QVBoxLayout(group);
    for (QRadioButton *b : {all, marked, unmarked, range})
        groupLayout->addWidget(b);
    groupLayout->addLayout(fromTo);
    QDialogButtonBox *buttons =
        okCancelButtons(&dialog, QStringLiteral("&OK"), QStringLiteral("&Cancel"));
    auto *layout = new QVBoxLayout(&dialog);
    layout->addWidget(group);
    layout->addWidget(buttons);
    all->setFocus();
    // The dialog is shown again until the user cancels or gives a range whose From is not past its
    // To; cancelling leaves m_chosen as it was.
    for (;;) {
        if (dialog.exec() != QDialog::Accepted)
            return;
        if (!range->isChecked() || from->value() <= to->value())
            break;
        QMessageBox::warning(&dialog, QStringLiteral("Print..."),
                             QStringLiteral("The range starts after it ends: give the lower page "
                                            "number in From."));
    }
    m_chosen.clear();
    // Range bounds are 1-based and inclusive, so From 2 To 3 chooses indices 1 and 2; the pages
    // are collected in page order.
    for (int page = 0; page < count; ++page) {
        const bool isMarked = m_marked.count(page) > 0;
        if (all->isChecked() || (marked->isChecked() && isMarked) ||
            (unmarked->isChecked() && !isMarked) ||
            (range->isChecked() && page + 1 >= from->value() && page + 1 <= to->value()))
            m_chosen.push_back(page);
    }
    accept();
}

} // namespace toolkit
