#pragma once

#include "store/FormController.h"
#include "store/OpenTable.h"

#include <QDialog>

namespace store {
class RecordContext;
enum class Response;
} // namespace store
namespace toolkit {
class FieldEditor;
class FormPages;
class ListWindow;
} // namespace toolkit

namespace organiser {

// The contact form for the request in the context on its current Contact record: name,
// address, telephones and category, a note, and the tasks related to the contact. A new contact
// is stored with its number as the form opens, so tasks can be related to it at once; Cancel
// removes it again with its links.
class ContactForm final : public QDialog {
    Q_OBJECT

public:
    static constexpr const char *Section = "UpdateContacts";

    ContactForm(store::RecordContext &ctx, QWidget *parent);
    ~ContactForm() override;

    // Prepares the record for the request and loads the form; false when it is not to be shown
    // (a delete is done by then).
    bool start();
    void accept() override;
    void reject() override;

    const toolkit::FormPages &pages() const { return *m_pages; }
    toolkit::ListWindow *relatedTasks() const { return m_related; }

private:
    // A category typed that is not listed is offered to be added; true when the field is
    // blank or names a listed category (whose spelling it then takes).
    bool categoryListed();
    bool findCategory(const QString &typed);
    // A contact no list would show (blank in every field any list is ordered by) is refused.
    bool listable();
    void savePosition();

    store::RecordContext &m_ctx;
    store::TableUse m_categories;
    store::FormController m_controller;
    toolkit::FormPages *m_pages;
    toolkit::ListWindow *m_related;
};

store::Response UpdateContacts(store::RecordContext &ctx, QWidget *parent);

} // namespace organiser
