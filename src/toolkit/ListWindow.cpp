/*
 * Shows the records of one table in a window, through a KeyListModel held in a ListBox, with one
 * tab for each declared order, rows of buttons and a right-click menu. Everything works through
 * the RecordContext m_ctx, which holds the current record, request and response. It is either
 * owned by the window (made from a Store) or borrowed from a caller. build opens the tables, lays
 * out the widgets, sizes the columns, restores the saved place and starts the list. Tab changes,
 * custom actions and forms end in reload, which refills the list around a record and then
 * refreshes the buttons. The free functions at the end run a window in a modal dialog or place it
 * in an MDI area.
 */
#include "toolkit/ListWindow.h"

#include "store/Connection.h"
#include "store/Dates.h"
#include "store/MessagePresenter.h"
#include "store/OpenTable.h"
#include "store/RecordIo.h"
#include "store/Store.h"
#include "store/Tables.h"
#include "toolkit/Icons.h"
#include "toolkit/KeyListModel.h"
#include "toolkit/ListBox.h"
#include "toolkit/RecordForm.h"
#include "toolkit/WindowPositions.h"

#include <QCloseEvent>
#include <QDialog>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QPushButton>
#include <QStyle>
#include <QTabBar>
#include <QVBoxLayout>

namespace toolkit {

namespace {

// Declaration strings are Latin-1 C strings, so every title, caption and tip goes through here.
QString text(const char *s)
{
    return QString::fromLatin1(s);
}

// Upper bound in pixels for the width a window first asks for, however many columns it has.
constexpr int MaxFirstWidth = 900;

// Copy, Change, Delete and Select always act on the highlighted row; Insert, Close and Custom do
// so only when flagged, and only then are they disabled while no row is highlighted.
bool needsRecord(const ButtonDecl &b)
{
    return b.action == Action::Copy || b.action == Action::Change || b.action == Action::Delete ||
           b.action == Action::Select || b.needsRecord;
}

} // namespace

// Starts from chars times the average character width, widens to the title and, for date and time
// columns, to a formatted sample. Padding is added last: chars 10 at 7 px gives 70, a 90 px title
// raises it to 90, and the result is 106.
int ListWindow::columnWidth(const ColumnDecl &column) const
{
    const QFontMetrics metrics = m_list->view()->fontMetrics();
    constexpr int Padding = 16;
    int width = column.chars * metrics.averageCharWidth();
    width = std::max(width, metrics.horizontalAdvance(text(column.title)));
    // The sample is built on the lookup table when the column reads the looked-up record, so
    // setNumber hits the field the column really shows.
    if (column.show == Show::Date || column.show == Show::DatePicture ||
        column.show == Show::Time) {
        // The widest the column's dates or times get in the format now in use.
        store::Record sample(
            store::tableDef(column.fromLookup ? m_decl.lookup->table : m_decl.table));
        sample.setNumber(column.field, column.show == Show::Time
                                           ? store::dates::timeValue(QTime(22, 59))
                                           : store::dates::dayNumber(QDate(2000, 9, 30)));
        width = std::max(width, metrics.horizontalAdvance(
                                    columnText(sample, column, m_list->model()->datePicture())));
    }
    return width + Padding;
}

// The window owns its context, and m_ctx is bound to the one just made. A non-empty m_own marks a
// window that was not opened over a caller's record.
ListWindow::ListWindow(const ListDecl &decl, store::Store &store, QWidget *parent)
    : QWidget(parent), m_decl(decl), m_own(std::make_unique<store::RecordContext>(store)),
      m_ctx(*m_own)
{
    build();
}

// The caller's context is shared: its current record is where the list starts, and Select and
// closing write its record and response.
ListWindow::ListWindow(const ListDecl &decl, store::RecordContext &callerContext, QWidget *parent)
    : QWidget(parent), m_decl(decl), m_ctx(callerContext)
{
    build();
}

ListWindow::~ListWindow() = default;

void ListWindow::build()
{
    setObjectName(text(m_decl.procedure));
    setWindowTitle(text(m_decl.caption));
    // These TableUse objects keep the list's table, the other declared tables and the lookup table
    // open for as long as the window lives.
    m_table = std::make_unique<store::TableUse>(m_ctx, m_decl.table);
    for (store::TableId id : m_decl.otherTables)
        m_otherTables.push_back(std::make_unique<store::TableUse>(m_ctx, id));
    if (m_decl.lookup)
        m_otherTables.push_back(std::make_unique<store::TableUse>(m_ctx, m_decl.lookup->table));

    m_model = new KeyListModel(m_ctx, m_decl.table, m_decl.columns, m_decl.lookup, this);
    m_list = new ListBox(m_model, this);
    m_tabs = new QTabBar(this);
    m_tabs->setExpanding(false);
    for (const TabDecl &tab : m_decl.tabs)
        m_tabs->addTab(tab.title ? text(tab.title) : QString());
    // front() requires at least one declared tab, and startAtCallersRecord relies on it too. A
    // single untitled tab hides the bar.
    m_tabs->setVisible(m_decl.tabs.size() > 1 || m_decl.tabs.front().title);

    std::vector<QHBoxLayout *> buttonRows;
    for (const ButtonDecl &b : m_decl.buttons) {
        // Rows are made on demand up to b.row, each starting with a stretch so its buttons sit to
        // the right; a first button with row 1 makes rows 0 and 1.
        while (int(buttonRows.size()) <= b.row) {
            buttonRows.push_back(new QHBoxLayout);
            buttonRows.back()->addStretch();
        }
        auto *button = new QPushButton(this);
        if (b.text)
            button->setText(text(b.text));
        if (b.icon)
            button->setIcon(themedIcon(b.icon, b.icon));
        if (b.tip) {
            button->setToolTip(text(b.tip));
            // The accessible name drops the '&' mnemonic markers, or takes the tip for a button
            // with only an icon.
            button->setAccessibleName(b.text ? text(b.text).remove(u'&') : text(b.tip));
        }
        // The declaration is kept by address here and as the key of m_buttons, so the
        // declaration's buttons must stay in place while the window lives.
        connect(button, &QPushButton::clicked, this, [this, &b] { press(b); });
        buttonRows[std::size_t(b.row)]->addWidget(button);
        m_buttons[&b] = button;
    }

    auto *layout = new QVBoxLayout(this);
    layout->setSpacing(0);
    if (m_decl.heading) {
        layout->addWidget(m_decl.heading(m_ctx));
        layout->addSpacing(8);
    }
    layout->addWidget(m_tabs);
    layout->addWidget(m_list, 1);
    for (QHBoxLayout *row : buttonRows) {
        layout->addSpacing(8);
        layout->addLayout(row);
    }

    QHeaderView *header = m_list->view()->horizontalHeader();
    int columnsWidth = 0;
    for (int c = 0; c < int(m_decl.columns.size()); ++c) {
        header->resizeSection(c, columnWidth(m_decl.columns[std::size_t(c)]));
        columnsWidth += header->sectionSize(c);
    }
    // A window never placed before opens wide enough for all its columns, within reason.
    const int margins = 2 * style()->pixelMetric(QStyle::PM_ScrollBarExtent) +
                        layout->contentsMargins().left() + layout->contentsMargins().right() + 8;
    m_columnsWidth = std::min(columnsWidth + margins, MaxFirstWidth);
    // Comes after the computed widths so that a saved header state overrides them.
    restorePlace();

    m_list->view()->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(m_list->view(), &QWidget::customContextMenuRequested, this, &ListWindow::showMenu);
    connect(m_list, &ListBox::highlightChanged, this, &ListWindow::updateButtons);
    connect(m_list, &ListBox::activated, this, &ListWindow::activate);
    // Insert is not checked for being enabled, since only buttons that need a record are ever
    // disabled; Delete is disabled while nothing is highlighted.
    connect(m_list, &ListBox::insertPressed, this, [this] {
        if (QPushButton *b = button(Action::Insert))
            b->click();
    });
    connect(m_list, &ListBox::deletePressed, this, [this] {
        if (QPushButton *b = button(Action::Delete); b && b->isEnabled())
            b->click();
    });
    connect(m_tabs, &QTabBar::currentChanged, this, &ListWindow::chooseTab);

    // With the table not open, no order is set and the list is not read.
    if (m_table->isOpen())
        startAtCallersRecord();
    m_list->view()->setFocus();
}

QSize ListWindow::sizeHint() const
{
    QSize hint = QWidget::sizeHint();
    // Lets a newly opened window fit its columns, which sizeHint of the layout alone does not.
    hint.setWidth(std::max(hint.width(), m_columnsWidth));
    return hint;
}

// Returns the first match found in m_buttons, or nullptr when no button has that action.
QPushButton *ListWindow::button(Action action) const
{
    for (const auto &[decl, widget] : m_buttons) {
        if (decl->action == action)
            return widget;
    }
    return nullptr;
}

// Matches on the button's text, or on its tip for a button without text; menu twins are found by
// this.
QPushButton *ListWindow::button(const char *buttonText) const
{
    for (const auto &[decl, widget] : m_buttons) {
        if (qstrcmp(decl->text ? decl->text : decl->tip, buttonText) == 0)
            return widget;
    }
    return nullptr;
}

// Every button that needs a record follows the highlight. Visibility changes only for buttons tied
// to tabs: tab -1 with notOnTab 1 shows on every tab but tab 1.
void ListWindow::updateButtons()
{
    const bool hasRecord = m_list->highlighted() != nullptr;
    for (const auto &[decl, widget] : m_buttons) {
        if (needsRecord(*decl))
            widget->setEnabled(hasRecord);
        if (decl->tab >= 0 || decl->notOnTab >= 0)
            widget->setVisible((decl->tab < 0 || decl->tab == currentTab()) &&
                               decl->notOnTab != currentTab());
    }
}

void ListWindow::showMenu(const QPoint &at)
{
    // Undeclared, the menu is every button but Close.
    std::vector<MenuDecl> twins;
    // Buttons without text are left out, since a twin is matched by its text.
    for (const ButtonDecl &b : m_decl.buttons) {
        if (b.action != Action::Close && b.text)
            twins.push_back({b.text, true});
    }
    const std::vector<MenuDecl> &items = m_decl.menu.empty() ? twins : m_decl.menu;
    QMenu menu(this);
    addMenuItems(&menu, items);
    menu.exec(m_list->view()->viewport()->mapToGlobal(at));
}

// Submenus recurse; a submenu that needs a record is disabled as a whole while none is
// highlighted, while its items keep their own tests.
void ListWindow::addMenuItems(QMenu *menu, const std::vector<MenuDecl> &items)
{
    const store::Record *highlighted = m_list->highlighted();
    const bool hasRecord = highlighted != nullptr;
    for (const MenuDecl &item : items) {
        if (!item.text) {
            menu->addSeparator();
        } else if (!item.items.empty()) {
            QMenu *sub = menu->addMenu(text(item.text));
            sub->setEnabled(!item.needsRecord || hasRecord);
            addMenuItems(sub, item.items);
        } else if (item.likeButton) {
            // A button the chosen tab does not show is not offered either.
            QPushButton *twin = button(item.text);
            // A twin is enabled exactly when its button is, and triggering it clicks the button,
            // so the two never diverge.
            if (!twin || twin->isHidden())
                continue;
            QAction *action = menu->addAction(text(item.text));
            action->setEnabled(twin->isEnabled());
            connect(action, &QAction::triggered, twin, &QPushButton::click);
        } else {
            QAction *action = menu->addAction(text(item.text));
            // Disabled with no custom action, with no record when one is needed, or when
            // enabledFor exists and fails or has no record to test.
            action->setEnabled(item.custom && (!item.needsRecord || hasRecord) &&
                               (!item.enabledFor || (hasRecord && item.enabledFor(*highlighted))));
            // item refers into m_decl.menu: twins never reach this branch, so the local twins
            // vector is never captured.
            connect(action, &QAction::triggered, this, [this, &item] { runCustom(item.custom); });
        }
    }
}

int ListWindow::currentTab() const
{
    return m_tabs->currentIndex();
}

void ListWindow::selectTab(int tab)
{
    // Setting the index the bar already holds emits no currentChanged, so the tab is chosen
    // directly to still reload it.
    if (tab == currentTab())
        chooseTab(tab);
    else
        m_tabs->setCurrentIndex(tab);
}

void ListWindow::setTabTitle(int tab, const QString &title)
{
    m_tabs->setTabText(tab, title);
}

void ListWindow::reload()
{
    // The highlighted record lives in the model's rows, which the reload refills, so a copy is
    // passed as the place to reload at.
    const std::optional<store::Record> current =
        m_list->highlighted() ? std::optional<store::Record>(*m_list->highlighted()) : std::nullopt;
    reload(current ? &*current : nullptr);
}

// Does nothing without a highlighted row. Otherwise it reads the stored record by position,
// applies change and writes it back; a failed read or write shows the same message. The list is
// not reloaded here.
void ListWindow::changeHighlighted(const std::function<void(store::Record &)> &change)
{
    const store::Record *chosen = m_list->highlighted();
    if (!chosen)
        return;
    store::Record stored(store::tableDef(m_decl.table));
    store::Connection &c = *m_ctx.connection(m_decl.table);
    store::StoreError e = store::fetchRecord(c, chosen->position(), &stored);
    if (e.ok()) {
        change(stored);
        e = store::putRecord(c, &stored);
    }
    if (!e.ok())
        m_ctx.messages().show(35, store::argsFor(m_decl.table, e));
}

// A list opened over its caller's record (a picker proposing a value) starts at that record;
// other lists start at the top.
void ListWindow::startAtCallersRecord()
{
    const TabDecl &first = m_decl.tabs.front();
    m_model->setOrder(first.key, first.filter, first.reversed);
    const store::Record &callers = m_ctx.record(m_decl.table);
    // leading is the first field of the first tab's key. The caller's record is used only when the
    // context is borrowed and that field is set; otherwise the list starts from the top.
    const int leading = store::tableDef(m_decl.table).keys.at(first.key).components.front();
    reload(!m_own && !callers.isBlank(leading) ? &callers : nullptr);
}

void ListWindow::chooseTab(int tab)
{
    // Ignores -1, which the tab bar reports while it has no current tab, and any index beyond the
    // declared tabs.
    if (tab < 0 || tab >= int(m_decl.tabs.size()))
        return;
    const TabDecl &t = m_decl.tabs[std::size_t(tab)];
    m_model->setOrder(t.key, t.filter, t.reversed);
    reload();
}

void ListWindow::reload(const store::Record *at)
{
    m_list->reloadAt(at);
    // The buttons are updated even after an error, since the highlighted row may be gone.
    if (!m_model->lastError().ok()) {
        m_ctx.messages().show(36, store::argsFor(m_decl.table, m_model->lastError()));
    }
    updateButtons();
}

void ListWindow::activate()
{
    // Activating a row prefers Change, then Select, skipping buttons that are absent or disabled;
    // with neither, nothing happens.
    for (Action action : {Action::Change, Action::Select}) {
        if (QPushButton *b = button(action); b && b->isEnabled()) {
            b->click();
            return;
        }
    }
}

void ListWindow::press(const ButtonDecl &b)
{
    switch (b.action) {
    case Action::Insert:
        openForm(store::Request::Insert);
        break;
    case Action::Copy:
        openForm(store::Request::Insert, true);
        break;
    case Action::Change:
        openForm(store::Request::Change);
        break;
    case Action::Delete:
        openForm(store::Request::Delete);
        break;
    case Action::Select:
        if (const store::Record *chosen = m_list->highlighted()) {
            // The chosen record becomes the context's record for the table, which is how a picker
            // hands its choice to the caller.
            m_ctx.record(m_decl.table) = *chosen;
            finish(store::Response::Completed);
        }
        break;
    case Action::Close:
        finish(store::Response::Cancelled);
        break;
    case Action::Custom:
        runCustom(b.custom);
        break;
    }
}

void ListWindow::runCustom(const ButtonAction &action)
{
    if (action)
        action(this, m_ctx);
    // Reloads even when no action is set, since a custom action may have changed any record.
    reload();
}

void ListWindow::openForm(store::Request request, bool copy)
{
    // Without a declared form or a runner, every form button does nothing.
    if (!m_decl.form && !m_decl.runForm)
        return;
    store::Record &current = m_ctx.record(m_decl.table);
    const std::optional<store::Record> before =
        m_list->highlighted() ? std::optional<store::Record>(*m_list->highlighted()) : std::nullopt;
    // A plain insert starts from a cleared record primed for the current tab. Copy, Change and
    // Delete re-read the highlighted row by position into the context's record; when that fails,
    // the list is reloaded around the stale row and no form opens.
    if (request == store::Request::Insert && !copy) {
        current.clear();
        if (m_decl.primeInsert)
            m_decl.primeInsert(currentTab(), current);
    } else {
        const store::Record *chosen = m_list->highlighted();
        if (!chosen)
            return;
        // Read it afresh: the form watches it from here for changes made by others.
        const store::StoreError e =
            store::fetchRecord(*m_ctx.connection(m_decl.table), chosen->position(), &current);
        if (!e.ok()) {
            m_ctx.messages().show(35, store::argsFor(m_decl.table, e));
            reload(chosen);
            return;
        }
    }
    m_ctx.request = request;
    m_ctx.insertAsCopy = copy;
    const store::Response response =
        m_decl.runForm ? m_decl.runForm(m_ctx, this) : RecordForm::run(*m_decl.form, m_ctx, this);
    // Reset at once, so a later plain insert in this shared context is not taken for a copy.
    m_ctx.insertAsCopy = false;
    // Only a completed plain insert is placed; a copy keeps wherever the form left it.
    if (response == store::Response::Completed && request == store::Request::Insert && !copy &&
        m_decl.placeInsert)
        m_decl.placeInsert(m_ctx, before ? &*before : nullptr);
    // After a completed form the list shows the record it added or changed (or, for a
    // delete, the one that took its place); otherwise the one highlighted before.
    const store::Record at = response == store::Response::Completed || !m_list->highlighted()
                                 ? current
                                 : *m_list->highlighted();
    reload(&at);
}

void ListWindow::finish(store::Response response)
{
    // The response is set and m_finished raised before closing, so closeEvent does not overwrite
    // it with Cancelled and the dialog's handler sees the result.
    m_ctx.response = response;
    m_finished = true;
    emit finished(response);
    placedWidget(this)->close();
}

void ListWindow::restorePlace()
{
    // A list on a form page keeps no place of its own, so both restore and save skip it.
    if (m_decl.inForm)
        return;
    const WindowPositions positions(m_ctx.store().folder());
    m_list->view()->horizontalHeader()->restoreState(positions.columns(text(m_decl.procedure), 1));
    // showList calls this again once the window sits in an MDI frame, so that frame is placed too.
    positions.restore(placedWidget(this), text(m_decl.procedure), true);
}

void ListWindow::savePlace()
{
    if (m_decl.inForm)
        return;
    const WindowPositions positions(m_ctx.store().folder());
    positions.save(placedWidget(this), text(m_decl.procedure));
    positions.setColumns(text(m_decl.procedure), 1,
                         m_list->view()->horizontalHeader()->saveState());
}

void ListWindow::changeEvent(QEvent *event)
{
    QWidget::changeEvent(event);
    // Reloads only on gaining activation, not on losing it, and only when the declaration asks and
    // the table is open.
    if (event->type() == QEvent::ActivationChange && m_decl.reloadWhenActivated &&
        isActiveWindow() && m_table->isOpen())
        reload();
}

void ListWindow::closeEvent(QCloseEvent *event)
{
    // Closing without Select or Close counts as cancelling; the place is saved on every close.
    if (!m_finished)
        m_ctx.response = store::Response::Cancelled;
    savePlace();
    QWidget::closeEvent(event);
}

namespace {

// Runs a list window in a modal dialog until it finishes or the dialog is closed.
bool runInDialog(QDialog &dialog, ListWindow *list)
{
    // The list becomes a child of the dialog through the layout, so it goes away with the dialog.
    // Completed maps to Accepted, any other finish to Rejected.
    dialog.setWindowTitle(list->windowTitle());
    auto *layout = new QVBoxLayout(&dialog);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(list);
    QObject::connect(list, &ListWindow::finished, &dialog, [&dialog](store::Response r) {
        dialog.done(r == store::Response::Completed ? QDialog::Accepted : QDialog::Rejected);
    });
    const bool accepted = dialog.exec() == QDialog::Accepted;
    // A rejected dialog hides without closing the list, so its closeEvent does not run and its
    // place is saved here.
    if (!accepted)
        list->savePlace();
    return accepted;
}

} // namespace

store::Response pick(const ListDecl &decl, store::RecordContext &ctx, QWidget *parent)
{
    QDialog dialog(parent);
    // Cleared first so an accepted dialog returns whatever finish set. A rejected one, such as the
    // dialog's own close, yields Cancelled.
    ctx.response = store::Response::None;
    if (!runInDialog(dialog, new ListWindow(decl, ctx, &dialog)))
        ctx.response = store::Response::Cancelled;
    return ctx.response;
}

ListWindow *showInArea(const ListDecl &decl, store::Store &store, QMdiArea *area)
{
    // A window shown this way owns its context and starts at the top of its first tab.
    auto *list = new ListWindow(decl, store);
    showList(list, area);
    return list;
}

void showList(ListWindow *list, QMdiArea *area)
{
    // Deleted on close, whether it is top-level or in an MDI frame.
    list->setAttribute(Qt::WA_DeleteOnClose);
    if (!area) {
        list->show();
        return;
    }
    QMdiSubWindow *frame = area->addSubWindow(list);
    frame->setWindowTitle(list->windowTitle());
    frame->setMinimumSize(list->minimumSize());
    list->restorePlace();
    showChildWindow(frame);
}

ListWindow *raiseOpenList(QMdiArea *area, const char *procedure)
{
    if (!area)
        return nullptr;
    // Windows are found by the object name that build gives from the procedure; only the first
    // match is raised and returned.
    for (QMdiSubWindow *child : area->subWindowList()) {
        auto *list = qobject_cast<ListWindow *>(child->widget());
        if (list && list->objectName() == QLatin1String(procedure)) {
            child->showNormal();
            area->setActiveSubWindow(child);
            return list;
        }
    }
    return nullptr;
}

void showModally(const ListDecl &decl, store::Store &store, QWidget *parent)
{
    QDialog dialog(parent);
    // The list owns its context here, and whatever it finishes with is discarded.
    runInDialog(dialog, new ListWindow(decl, store, &dialog));
}

} // namespace toolkit
