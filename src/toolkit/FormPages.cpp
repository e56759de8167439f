/*
 * Builds a form's widgets from its page declaration. Each page is a column of sections, and each
 * section is a grid. Column 0 of the grid holds the prompt of a line's first field, and column 1
 * holds the rest of the line. Editors are kept in declaration order and buttons by name. `m_pages`
 * and `m_shown` share page indices. Exactly one of a tab widget or a step stack is made, and each
 * method checks `m_tabs` to pick between them.
 */
#include "toolkit/FormPages.h"

#include "store/Tables.h"
#include "toolkit/FieldEditor.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QStackedWidget>
#include <QTabWidget>
#include <QVBoxLayout>

namespace toolkit {

namespace {

QString text(const char *s)
{
    // A null declaration text becomes an empty QString; others are read as Latin-1.
    return s ? QString::fromLatin1(s) : QString();
}

} // namespace

FormPages::FormPages(const std::vector<FormPage> &pages, store::TableId table, QObject *parent,
                     PagesAs as)
    : FormPages(pages, store::tableDef(table), parent, as)
{}

FormPages::FormPages(const std::vector<FormPage> &pages, const store::TableDef &def,
                     QObject *parent, PagesAs as)
    : QObject(parent)
{
    // Whichever holder is made, its currentChanged is passed on as currentPageChanged.
    if (as == PagesAs::Tabs) {
        m_tabs = new QTabWidget;
        connect(m_tabs, &QTabWidget::currentChanged, this, &FormPages::currentPageChanged);
    } else {
        m_steps = new QStackedWidget;
        connect(m_steps, &QStackedWidget::currentChanged, this, &FormPages::currentPageChanged);
    }
    // Kept across lines, sections and pages. A note with a mnemonic waits here until the next
    // field is built and becomes that field's buddy; any field clears it.
    QLabel *naming = nullptr; // a note waiting for the field it names
    for (const FormPage &p : pages) {
        auto *page = new QWidget;
        auto *pageLayout = new QVBoxLayout(page);
        for (const FormSection &section : p.sections) {
            QWidget *holder = section.title ? new QGroupBox(text(section.title)) : new QWidget;
            pageLayout->addWidget(holder);
            auto *grid = new QGridLayout(holder);
            // Without a frame the lines sit flush with the page's other sections.
            if (!section.title)
                grid->setContentsMargins(0, 0, 0, 0);
            // Column 1 takes the spare width; column 0 stays as wide as the widest prompt.
            grid->setColumnStretch(1, 1);
            for (int row = 0; row < int(section.lines.size()); ++row) {
                auto *rest = new QHBoxLayout;
                bool prompted = false;
                for (const FormItem &item : section.lines[std::size_t(row)].items) {
                    if (const auto *field = std::get_if<FieldDecl>(&item)) {
                        auto *editor = new FieldEditor(*field, def, this);
                        m_editors.push_back(editor);
                        if (naming)
                            naming->setBuddy(editor->focusWidget());
                        naming = nullptr;
                        // A prompt goes into column 0 only for the line's first field with nothing
                        // before it. `prompted` is set even for a field without a label, so in
                        // [Check, Text] the text field's prompt goes inline.
                        if (editor->label() && !prompted && rest->isEmpty())
                            grid->addWidget(editor->label(), row, 0);
                        else if (editor->label())
                            rest->addWidget(editor->label());
                        prompted = true;
                        // Text, combo text and memo controls stretch (factor 1); the others keep
                        // their natural width.
                        rest->addWidget(editor->widget(), field->edit == Edit::Memo ||
                                                              field->edit == Edit::Text ||
                                                              field->edit == Edit::ComboText);
                    } else if (const auto *b = std::get_if<ButtonItem>(&item)) {
                        auto *button = new QPushButton(text(b->text));
                        button->setObjectName(text(b->name));
                        if (b->tip)
                            button->setToolTip(text(b->tip));
                        // Keeps a focused button from becoming the default that Enter presses.
                        button->setAutoDefault(false);
                        // A repeated name replaces the earlier entry, which stays on the page but
                        // cannot be found by name.
                        m_buttons[text(b->name)] = button;
                        rest->addWidget(button);
                    } else {
                        auto *note = new QLabel(text(std::get<NoteItem>(item).text));
                        note->setWordWrap(true);
                        // An '&' marks a mnemonic letter, so this note can name the next field.
                        if (note->text().contains(u'&'))
                            naming = note;
                        rest->addWidget(note, 1);
                    }
                }
                // The trailing stretch keeps a line's items to the left.
                rest->addStretch();
                grid->addLayout(rest, row, 1);
            }
        }
        pageLayout->addStretch();
        m_pages.push_back(page);
        // Every page starts shown.
        m_shown.push_back(true);
        // Step pages take no title.
        if (m_tabs)
            m_tabs->addTab(page, text(p.title));
        else
            m_steps->addWidget(page);
    }
}

FormPages::~FormPages() = default;

// Linear search; the first editor declared for the field wins.
FieldEditor *FormPages::editor(int field) const
{
    for (FieldEditor *e : m_editors) {
        if (e->field() == field)
            return e;
    }
    return nullptr;
}

QPushButton *FormPages::button(const char *name) const
{
    const auto found = m_buttons.find(text(name));
    return found == m_buttons.end() ? nullptr : found->second;
}

QWidget *FormPages::holder() const
{
    // The cast gives the conditional a single pointer type.
    return m_tabs ? static_cast<QWidget *>(m_tabs) : m_steps;
}

QWidget *FormPages::page(int index) const
{
    // at() throws for an index outside the pages.
    return m_pages.at(std::size_t(index));
}

void FormPages::setPageShown(int index, bool shown)
{
    m_shown.at(std::size_t(index)) = shown;
    // Steps only record the flag; the stack has no hidden pages, and `shownPageFrom` is what
    // passes them over.
    if (m_tabs)
        m_tabs->setTabVisible(index, shown);
}

int FormPages::currentPage() const
{
    return m_tabs ? m_tabs->currentIndex() : m_steps->currentIndex();
}

void FormPages::setCurrentPage(int index)
{
    if (m_tabs)
        m_tabs->setCurrentIndex(index);
    else
        m_steps->setCurrentIndex(index);
}

int FormPages::pageOf(int field) const
{
    const FieldEditor *e = editor(field);
    if (!e)
        return -1;
    for (int i = 0; i < pageCount(); ++i) {
        // Found through widget ancestry, so a control nested in a group box still counts.
        if (page(i)->isAncestorOf(e->widget()))
            return i;
    }
    return -1;
}

int FormPages::shownPageFrom(int index, int step) const
{
    // The start page itself is not checked. With 4 pages and page 2 hidden, from 1 with step 1
    // gives 3; from 3 with step 1 gives -1.
    for (int i = index + step; i >= 0 && i < pageCount(); i += step) {
        if (isPageShown(i))
            return i;
    }
    return -1;
}

void FormPages::load(const store::Record &from)
{
    for (FieldEditor *e : m_editors)
        e->load(from);
}

QLabel *FormPages::addMarker(FieldEditor *editor)
{
    for (QWidget *page : m_pages) {
        // findChildren is recursive, so it reaches each line's box layout; the grid is not a
        // QBoxLayout and is skipped.
        for (auto *line : page->findChildren<QBoxLayout *>()) {
            if (const int at = line->indexOf(editor->widget()); at >= 0) {
                auto *marker = new QLabel;
                // Wide enough for two of that character, so the line does not shift when the
                // marker's text appears.
                marker->setMinimumWidth(marker->fontMetrics().horizontalAdvance(u'\u2265') * 2);
                // Right after the control and before the line's trailing stretch.
                line->insertWidget(at + 1, marker);
                return marker;
            }
        }
    }
    return nullptr;
}

} // namespace toolkit
