#pragma once

#include "store/FormController.h"
#include "store/OpenTable.h"

#include <QDialog>

namespace store {
class RecordContext;
enum class Response;
} // namespace store
namespace toolkit {
class FormPages;
struct ListDecl;
} // namespace toolkit

namespace organiser {

// "Select Task": every task by category, date and time, to relate to a contact.
const toolkit::ListDecl &SelectSchedule();

// The tasks related to the contact current in the context, as the contact form's page lists
// them; new links are made for that contact.
toolkit::ListDecl RelatedTasks(store::RecordContext &ctx);

// The link form for the request in the context on its current Link record: the task chosen
// with "Relate Task to Contact" is related to the contact in L:ClientID. A pair already
// related is refused and the form stays open.
class LinkForm final : public QDialog {
    Q_OBJECT

public:
    static constexpr const char *Section = "UpdateLink";

    LinkForm(store::RecordContext &ctx, QWidget *parent);
    ~LinkForm() override;

    // Loads the form; false when it is not to be shown (a delete is done by then).
    bool start();
    void accept() override;
    void reject() override;

    // Opens the task picker; the chosen task becomes the linked one.
    void relate();

private:
    void showTask(qint64 id);
    void savePosition();

    store::RecordContext &m_ctx;
    store::TableUse m_tasks;
    store::FormController m_controller;
    toolkit::FormPages *m_pages;
};

store::Response UpdateLink(store::RecordContext &ctx, QWidget *parent);

} // namespace organiser
