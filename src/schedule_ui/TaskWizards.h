#pragma once

#include "schedule_ui/TaskRules.h"
#include "schedule_ui/TaskServices.h"
#include "store/FormController.h"
#include "toolkit/Wizard.h"

#include <memory>

namespace store {
class RecordContext;
class Store;
} // namespace store

namespace schedule_ui {

// The wizards that make a task a step at a time: three that add one, and the one that turns a
// copy of a task into a one-time event ("Reschedule"). They edit the context's current task with
// the task form's controls and rules.
class TaskWizard final : public toolkit::Wizard {
    Q_OBJECT

public:
    enum Kind { AddMessage, AddProgram, AddTask, Reschedule };

    // Over the context of the window asking for it, whose request is the insert.
    TaskWizard(Kind kind, store::RecordContext &ctx, const TaskServices &services,
               QWidget *parent = nullptr);
    // Over a context of its own, for a wizard that stands alone.
    TaskWizard(Kind kind, std::unique_ptr<store::RecordContext> ctx, const TaskServices &services,
               QWidget *parent = nullptr);
    ~TaskWizard() override;

    // Reserves the new task's number and fills it in (or copies the task being rescheduled).
    // False: the wizard is done, its response set.
    bool start();

    void accept() override;
    void reject() override;

private:
    store::Record &task() const;
    void primeNewTask();
    void copyTask();
    // Gives the task copied the skip of its next time, in the new task's transaction.
    void skipCopiedTasksNextTime();
    void savePosition();

    Kind m_kind;
    std::unique_ptr<store::RecordContext> m_ownContext;
    store::RecordContext &m_ctx;
    TaskServices m_services;
    TaskTables m_tables;
    store::FormController m_controller;
    TaskRules *m_rules;
    qint64 m_copiedTask = 0;
    QString m_skipProblem;
};

const toolkit::WizardDecl &taskWizard(TaskWizard::Kind kind);

// Opens a wizard that adds a task, on a context of its own, beside the window asking for it;
// the user goes on with other windows meanwhile.
TaskWizard *showAddWizard(TaskWizard::Kind kind, store::Store &store, const TaskServices &services,
                          QWidget *parent);
// Reschedules the context's current task: the wizard runs modally and returns its response.
store::Response SpecialEventWizard(store::RecordContext &ctx, const TaskServices &services,
                                   QWidget *parent);

} // namespace schedule_ui
