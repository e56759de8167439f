#pragma once

#include "store/FormController.h"

#include <QDialog>

#include <vector>

namespace store {
class Clock;
class RecordContext;
enum class Response;
} // namespace store
namespace toolkit {
class FieldEditor;
class FormPages;
} // namespace toolkit

namespace organiser {

// The form of one to-do item ("Update To Do Item") for the request in the context on its
// current Todo record: its text, priority 1 to 10, category and done flag with the moment it
// was done, and two notes. A delete asks nothing. Ctrl+' in a field of the first page brings
// back that field of the last item saved from this form in the run.
class TodoForm final : public QDialog {
    Q_OBJECT

public:
    static constexpr const char *Section = "UpdateTodo";

    TodoForm(store::RecordContext &ctx, const store::Clock &clock, QWidget *parent);
    ~TodoForm() override;

    // Prepares the record for the request and loads the form; false when it is not to be shown
    // (a delete is done by then).
    bool start();
    void accept() override;
    void reject() override;

    const toolkit::FormPages &pages() const { return *m_pages; }

private:
    void fieldAccepted(toolkit::FieldEditor *editor);
    bool priorityInRange(toolkit::FieldEditor *priority);
    void recall(toolkit::FieldEditor *editor);
    void savePosition();

    store::RecordContext &m_ctx;
    const store::Clock &m_clock;
    store::FormController m_controller;
    toolkit::FormPages *m_pages;
    bool m_wasDone = false;
};

store::Response UpdateTodo(store::RecordContext &ctx, const store::Clock &clock, QWidget *parent);

} // namespace organiser
