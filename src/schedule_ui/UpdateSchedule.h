#pragma once

#include "schedule_ui/TaskRules.h"
#include "schedule_ui/TaskServices.h"
#include "store/FormController.h"

#include <QDialog>

#include <memory>
#include <optional>
#include <vector>

namespace store {
class RecordContext;
}
namespace toolkit {
class FormPages;
}

namespace schedule_ui {

// The form through which one task is added, copied, changed or deleted, for the request in
// the context; it edits the context's current task and leaves the response there.
class ScheduleForm final : public QDialog {
    Q_OBJECT

public:
    static constexpr const char *Section = "UpdateSchedule";

    ScheduleForm(store::RecordContext &ctx, const TaskServices &services,
                 QWidget *parent = nullptr);
    ~ScheduleForm() override;

    // Takes the request as the form opens: reserves and primes a new task, or deletes one
    // without showing the form. False: the form is done (its response set).
    bool start();

    toolkit::FormPages &pages() const { return *m_pages; }

    void accept() override;
    void reject() override;

private:
    store::Record &task() const;
    void primeNewTask();
    void savePosition();
    // Undoes what the script editor wrote to a changed task's lines while the form was open.
    void restoreScript();

    store::RecordContext &m_ctx;
    TaskServices m_services;
    TaskTables m_tables;
    store::FormController m_controller;
    toolkit::FormPages *m_pages;
    TaskRules *m_rules;
    // The task's script lines as they were when the form opened to change it.
    std::optional<std::vector<store::Record>> m_scriptAtOpen;
};

// Runs the form for the request in the context and returns its response.
store::Response UpdateSchedule(store::RecordContext &ctx, const TaskServices &services,
                               QWidget *parent = nullptr);

} // namespace schedule_ui
