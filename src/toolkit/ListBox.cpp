/*
 * A list widget: a KeyTableView over a KeyListModel, with the view's own scroll bar hidden and a
 * separate thumb standing for the whole table rather than the rows held. The hidden bar still
 * scrolls the held rows one row per step; onScrolled reads more rows as the top row or the
 * highlight nears either held end, trims the far end back to MostRows and shifts the bar so the
 * same rows stay in view. The thumb's value is the estimated fraction of the way through the list,
 * 0 to ThumbRange, and a drag only jumps, through showFraction, when the thumb is let go. Typing,
 * Home and End replace the model's rows and highlight the row they return; m_adjusting keeps
 * onScrolled from running again inside its own changes.
 */
#include "toolkit/ListBox.h"

#include "store/Dates.h"
#include "store/Pictures.h"
#include "store/Settings.h"
#include "store/Tables.h"
#include "toolkit/KeyListModel.h"
#include "toolkit/ReadableColour.h"

#include <QApplication>
#include <QDate>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QScrollBar>
#include <QStyledItemDelegate>

namespace toolkit {

namespace {

// A cell with a text colour of its own keeps it when its row is highlighted, made as much
// lighter or darker as the row's background needs for it to be read, in any colour scheme.
class OwnColourDelegate final : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;

protected:
    // Only cells whose model gives a ForegroundRole colour are changed; others keep the style's
    // colours.
    void initStyleOption(QStyleOptionViewItem *option, const QModelIndex &index) const override
    {
        QStyledItemDelegate::initStyleOption(option, index);
        const QVariant colour = index.data(Qt::ForegroundRole);
        if (!colour.isValid())
            return;
        const QColor own = colour.value<QBrush>().color();
        // The scheme's own colours: the option's text colour is already the cell's.
        const QPalette scheme = option->widget ? option->widget->palette() : QPalette();
        // Alternate rows have their own background, so the colour is judged against the one this
        // row is painted on.
        const bool alternate = option->features & QStyleOptionViewItem::Alternate;
        const QColor base = scheme.color(alternate ? QPalette::AlternateBase : QPalette::Base);
        // Two colours are set: the one used on the row's plain background and the one used when
        // the row is highlighted.
        option->palette.setColor(QPalette::Text,
                                 readableOn(own, base, scheme.color(QPalette::Text)));
        option->palette.setColor(QPalette::HighlightedText,
                                 readableOn(own, scheme.color(QPalette::Highlight),
                                            scheme.color(QPalette::HighlightedText)));
    }
};

// The thumb's units: 1000 gives the fraction to a thousandth, and the page step of 100 is a tenth
// of the list.
constexpr int ThumbRange = 1000;
// How close to either end of the rows held the view may come before more are read.
constexpr int EdgeRows = 5;

// The typed text as a value of the key's leading field; false when it cannot be one.
bool setLeadingValue(store::Record &probe, int key, const QString &typed)
{
    // Only the key's leading field is set; the probe's other fields stay as Record(def) made them.
    const store::TableDef &def = probe.def();
    const int field = def.keys.at(key).components.front();
    switch (def.fields.at(field).type) {
    case store::FieldType::String:
    case store::FieldType::CString:
    case store::FieldType::Memo:
        probe.setText(field, typed);
        return true;
    case store::FieldType::Date: {
        // Parsed with the settings' date format as it is now, not the picture the list kept when
        // it opened; a year left out is taken as the current one, and a result of 0 counts as no
        // date.
        const qint64 day = store::pictures::parseDate(typed, store::settings().dateFormat,
                                                      QDate::currentDate().year());
        probe.setNumber(field, day);
        return day != 0;
    }
    case store::FieldType::Time: {
        // A parsed time of 0 is likewise taken as not a time, so nothing is searched.
        const qint64 time = store::pictures::parseTime(typed);
        probe.setNumber(field, time);
        return time != 0;
    }
    default: {
        bool ok = false;
        // Any other field is read as a whole number: surrounding spaces are trimmed, and "12a"
        // fails.
        probe.setNumber(field, typed.trimmed().toLongLong(&ok));
        return ok;
    }
    }
}

} // namespace

KeyTableView::KeyTableView(QWidget *parent) : QTableView(parent)
{
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setSelectionMode(QAbstractItemView::SingleSelection);
    // One row per step makes the view's scroll bar value the index of the top row shown, which
    // onScrolled and updateThumb rely on.
    setVerticalScrollMode(QAbstractItemView::ScrollPerItem);
    // The view's own bar is hidden; ListBox shows its thumb in its place.
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setAlternatingRowColors(true);
    setShowGrid(false);
    setWordWrap(false);
    // Tab moves the focus out of the list instead of from cell to cell.
    setTabKeyNavigation(false);
    verticalHeader()->hide();
    // A fixed height for every row lets visibleRows find the rows shown by a single division.
    verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 6);
    horizontalHeader()->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    horizontalHeader()->setHighlightSections(false);
    horizontalHeader()->setStretchLastSection(true);
}

// The keys typed in quick succession make one word, as in any list of the desktop.
void KeyTableView::keyboardSearch(const QString &search)
{
    if (search.isEmpty())
        return;
    // A pause longer than the desktop's keyboard input interval starts a new word; this replaces
    // the item view's own search, which would look only among the rows held.
    if (!m_sinceTyped.isValid() || m_sinceTyped.elapsed() > QApplication::keyboardInputInterval())
        m_typed.clear();
    m_typed += search;
    m_sinceTyped.start();
    // The whole word so far is sent: "s" then "m" typed quickly sends "s", then "sm".
    emit typed(m_typed);
}

int KeyTableView::visibleRows() const
{
    const int rowHeight = std::max(1, verticalHeader()->defaultSectionSize());
    // Integer division leaves out a partly shown bottom row: a 200 pixel area with 22 pixel rows
    // gives 9.
    return std::max(1, viewport()->height() / rowHeight);
}

void KeyTableView::keyPressEvent(QKeyEvent *event)
{
    const bool ctrl = event->modifiers() & Qt::ControlModifier;
    switch (event->key()) {
    // Home and End go to the list's real ends, not to the first and last rows held, which the
    // table view's own moves would stop at.
    case Qt::Key_Home:
        emit toFirst();
        return;
    case Qt::Key_End:
        emit toLast();
        return;
    // Ctrl+Enter activates the row; plain Enter goes on to the table view's handling.
    case Qt::Key_Return:
    case Qt::Key_Enter:
        if (ctrl) {
            emit activated();
            return;
        }
        break;
    case Qt::Key_Insert:
        emit insertPressed();
        return;
    case Qt::Key_Delete:
        emit deletePressed();
        return;
    default:
        break;
    }
    // Every other key, arrows and pages among them, moves within the held rows, and the
    // current-row handler reads more near the ends.
    QTableView::keyPressEvent(event);
}

ListBox::ListBox(KeyListModel *model, QWidget *parent)
    : QWidget(parent), m_model(model), m_view(new KeyTableView(this)),
      m_thumb(new QScrollBar(Qt::Vertical, this))
{
    m_view->setModel(model);
    // The delegate is the view's child and goes with it.
    m_view->setItemDelegate(new OwnColourDelegate(m_view));
    m_thumb->setRange(0, ThumbRange);
    m_thumb->setPageStep(ThumbRange / 10);
    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(m_view);
    layout->addWidget(m_thumb);
    // Watches the view's own area for resizes; see eventFilter.
    m_view->viewport()->installEventFilter(this);

    connect(m_view->verticalScrollBar(), &QScrollBar::valueChanged, this, &ListBox::onScrolled);
    connect(m_thumb, &QScrollBar::actionTriggered, this, &ListBox::onThumbAction);
    // The jump happens only on release; the thumb's value over the range gives the fraction, 500
    // giving 0.5.
    connect(m_thumb, &QScrollBar::sliderReleased, this,
            [this] { highlight(m_model->showFraction(double(m_thumb->value()) / ThumbRange)); });
    connect(m_view->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this](const QModelIndex &current) {
                // While onScrolled is moving the bar itself, the view is not scrolled back to the
                // current row.
                if (!m_adjusting && current.isValid())
                    m_view->scrollTo(current);
                // Moving the highlight near a held end reads more rows even if the view has not
                // scrolled.
                onScrolled();
                emit highlightChanged();
            });
    connect(m_view, &KeyTableView::typed, this, &ListBox::onTyped);
    connect(m_view, &KeyTableView::toFirst, this, [this] { highlight(m_model->showFirst()); });
    connect(m_view, &KeyTableView::toLast, this, [this] { highlight(m_model->showLast()); });
    connect(m_view, &KeyTableView::activated, this, &ListBox::activated);
    connect(m_view, &QAbstractItemView::doubleClicked, this, &ListBox::activated);
    connect(m_view, &KeyTableView::insertPressed, this, &ListBox::insertPressed);
    connect(m_view, &KeyTableView::deletePressed, this, &ListBox::deletePressed);
}

int ListBox::highlightedRow() const
{
    const QModelIndex current = m_view->currentIndex();
    return current.isValid() ? current.row() : -1;
}

const store::Record *ListBox::highlighted() const
{
    const int row = highlightedRow();
    // Null when nothing is highlighted or the row is no longer held.
    return row >= 0 && row < m_model->rowCount() ? &m_model->record(row) : nullptr;
}

void ListBox::highlight(int row)
{
    // A row out of range, such as -1 for an empty list, clears the highlight.
    if (row < 0 || row >= m_model->rowCount()) {
        m_view->setCurrentIndex(QModelIndex());
        updateThumb();
        emit highlightChanged();
        return;
    }
    const QModelIndex index = m_model->index(row, 0);
    m_view->setCurrentIndex(index);
    // The row is centred, and fillView then reads on in case the rows held no longer fill the
    // view.
    m_view->scrollTo(index, QAbstractItemView::PositionAtCenter);
    fillView();
    updateThumb();
}

void ListBox::reloadAt(const store::Record *at)
{
    // Position 0 stands for no record.
    const qint64 position = at ? at->position() : 0;
    int row = m_model->reload(at);
    if (position != 0) {
        // A reload by key values can land on another row with the same key values; when the exact
        // record is held its row is used instead.
        const int exact = m_model->rowOf(position);
        row = exact >= 0 ? exact : row;
    }
    highlight(row);
}

bool ListBox::eventFilter(QObject *watched, QEvent *event)
{
    // The rows in view change with the view's own area, which is laid out after this box's: a
    // list filled before it was shown would otherwise keep a thumb for rows that all fit.
    if (watched == m_view->viewport() && event->type() == QEvent::Resize) {
        fillView();
        updateThumb();
    }
    return QWidget::eventFilter(watched, event);
}

void ListBox::fillView()
{
    // A page of rows may not fill a tall list: read on until it does.
    while (!m_model->atEnd() && m_model->rowCount() < m_view->visibleRows() + 2 * EdgeRows) {
        if (m_model->fetchAfter() == 0)
            break;
    }
    onScrolled();
}

void ListBox::onScrolled()
{
    // Setting the bar's value below emits valueChanged, which would call this again in the middle
    // of its own change.
    if (m_adjusting)
        return;
    m_adjusting = true;
    QScrollBar *bar = m_view->verticalScrollBar();
    const int top = bar->value();
    const int rows = m_model->rowCount();
    const int current = highlightedRow();
    // Near the top, a page is read before the front; the bar's range is updated first so the new
    // value fits, then the value moves by the rows added to keep the same rows at the top: top 3
    // with 60 added becomes 63. Rows past MostRows are then dropped from the far end.
    if ((top <= EdgeRows || (current >= 0 && current <= EdgeRows)) && !m_model->atStart()) {
        const int added = m_model->fetchBefore();
        m_view->updateGeometries();
        bar->setValue(top + added);
        if (m_model->rowCount() > KeyListModel::MostRows)
            m_model->trimBack(m_model->rowCount() - KeyListModel::MostRows);
    } else if ((top + m_view->visibleRows() >= rows - EdgeRows || current >= rows - EdgeRows) &&
               !m_model->atEnd()) {
        m_model->fetchAfter();
        if (m_model->rowCount() > KeyListModel::MostRows) {
            const int dropped = m_model->trimFront(m_model->rowCount() - KeyListModel::MostRows);
            m_view->updateGeometries();
            bar->setValue(std::max(0, top - dropped));
        }
    }
    m_adjusting = false;
    // Run after the guard is cleared, so the thumb follows every scroll.
    updateThumb();
}

void ListBox::onThumbAction(int action)
{
    QScrollBar *bar = m_view->verticalScrollBar();
    // Steps and pages are passed to the view's own bar, scrolling within the held rows while
    // onScrolled reads more at the ends; the two ends replace the rows instead.
    switch (action) {
    case QAbstractSlider::SliderSingleStepAdd:
        bar->triggerAction(QAbstractSlider::SliderSingleStepAdd);
        break;
    case QAbstractSlider::SliderSingleStepSub:
        bar->triggerAction(QAbstractSlider::SliderSingleStepSub);
        break;
    case QAbstractSlider::SliderPageStepAdd:
        bar->triggerAction(QAbstractSlider::SliderPageStepAdd);
        break;
    case QAbstractSlider::SliderPageStepSub:
        bar->triggerAction(QAbstractSlider::SliderPageStepSub);
        break;
    case QAbstractSlider::SliderToMinimum:
        highlight(m_model->showFirst());
        break;
    case QAbstractSlider::SliderToMaximum:
        highlight(m_model->showLast());
        break;
    default:
        return; // a drag: the jump comes when the thumb is let go
    }
    // The thumb's action has already moved its slider; setting it back to the value, which
    // updateThumb has set from the rows shown, cancels the thumb's own move.
    m_thumb->setSliderPosition(m_thumb->value());
}

void ListBox::onTyped(const QString &search)
{
    // A fresh probe: only the key's leading field is set, from the typed text; text that cannot be
    // that field's value does nothing.
    store::Record probe(store::tableDef(m_model->table()));
    if (!setLeadingValue(probe, m_model->key(), search))
        return;
    highlight(m_model->showKeyValues(probe));
}

void ListBox::updateThumb()
{
    const int rows = m_model->rowCount();
    // The whole list held and fitting the view needs no thumb.
    const bool whole = m_model->atStart() && m_model->atEnd() && rows <= m_view->visibleRows();
    m_thumb->setVisible(!whole);
    // The value is set with the thumb's signals blocked.
    const QSignalBlocker block(m_thumb);
    if (whole || rows == 0) {
        m_thumb->setValue(0);
        return;
    }
    // The top row is clamped into the rows held: its fraction places the thumb, truncated, 0.4237
    // giving 423; that estimate may read both ends of the table on each call.
    const int top = std::clamp(m_view->verticalScrollBar()->value(), 0, rows - 1);
    const int bottom = std::min(rows - 1, top + m_view->visibleRows() - 1);
    // When the view shows the true last row the thumb goes fully to the end, which the top row's
    // fraction alone would not reach.
    const bool showsEnd = m_model->atEnd() && bottom == rows - 1;
    m_thumb->setValue(showsEnd ? ThumbRange : int(m_model->fractionAt(top) * ThumbRange));
}

} // namespace toolkit
