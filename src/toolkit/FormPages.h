#pragma once

#include "toolkit/FormDecl.h"

#include <QObject>

#include <map>
#include <variant>
#include <vector>

class QLabel;
class QPushButton;
class QStackedWidget;
class QTabWidget;
class QWidget;

namespace store {
class Record;
}

namespace toolkit {

class FieldEditor;

// A button among a page's fields; what it does is up to the form.
struct ButtonItem {
    const char *name; // how the form finds it (and its object name)
    const char *text;
    const char *tip = nullptr;
};

// A line of explanation. A note with a letter ("Enter your &message...") names the field that
// follows it, and Alt with the letter goes there.
struct NoteItem {
    const char *text;
};

using FormItem = std::variant<FieldDecl, ButtonItem, NoteItem>;

// What stands on one line of a page, left to right. The prompt of the line's first field is
// aligned with those of the lines above and below it.
struct FormLine {
    std::vector<FormItem> items;
};

// Lines in a frame of their own when titled.
struct FormSection {
    const char *title;
    std::vector<FormLine> lines;
};

struct FormPage {
    const char *title;
    std::vector<FormSection> sections;
};

// How the pages are presented: as tabs the user turns at will, or as steps taken one at a time
// in order (a wizard), where a page not shown is passed over.
enum class PagesAs { Tabs, Steps };

// The pages of a form built from their declaration: one editor per field and the buttons by
// name, in the order declared, which is also the order of the Tab key.
class FormPages final : public QObject {
    Q_OBJECT

public:
    FormPages(const std::vector<FormPage> &pages, store::TableId table, QObject *parent = nullptr,
              PagesAs as = PagesAs::Tabs);
    // Over a layout of the form's own: a table's fields and the values a form keeps beside them.
    FormPages(const std::vector<FormPage> &pages, const store::TableDef &def,
              QObject *parent = nullptr, PagesAs as = PagesAs::Tabs);
    ~FormPages() override;

    // The tabs; nullptr when the pages are steps.
    QTabWidget *tabs() const { return m_tabs; }
    // What holds the pages: the tabs, or the stack of steps.
    QWidget *holder() const;
    const std::vector<FieldEditor *> &editors() const { return m_editors; }
    FieldEditor *editor(int field) const;
    QPushButton *button(const char *name) const;
    QWidget *page(int index) const;
    int pageCount() const { return int(m_pages.size()); }
    void setPageShown(int index, bool shown);
    bool isPageShown(int index) const { return m_shown.at(std::size_t(index)); }
    int currentPage() const;
    void setCurrentPage(int index);
    // The page holding the field's control; -1 when no page has one.
    int pageOf(int field) const;
    // The nearest page after (step 1) or before (step -1) this one that is shown; -1 for none.
    int shownPageFrom(int index, int step) const;

    void load(const store::Record &from);
    // A small label right after a field's control, for what the form shows about the field;
    // nullptr when the field has no control on these pages.
    QLabel *addMarker(FieldEditor *editor);

signals:
    void currentPageChanged(int index);

private:
    QTabWidget *m_tabs = nullptr;
    QStackedWidget *m_steps = nullptr;
    std::vector<QWidget *> m_pages;
    std::vector<bool> m_shown;
    std::vector<FieldEditor *> m_editors;
    std::map<QString, QPushButton *> m_buttons;
};

} // namespace toolkit
