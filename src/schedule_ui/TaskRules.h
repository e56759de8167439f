#pragma once

#include "schedule_ui/TaskServices.h"
#include "scheduler/Task.h"
#include "store/OpenTable.h"

#include <QObject>

class QWidget;

namespace store {
class FormController;
class Record;
class RecordContext;
} // namespace store
namespace toolkit {
class FieldEditor;
class FormPages;
} // namespace toolkit

namespace schedule_ui {

// The tables a window that edits a task uses, open for as long as it is.
struct TaskTables {
    explicit TaskTables(store::RecordContext &ctx);
    bool isOpen() const { return schedule.isOpen() && categories.isOpen(); }

    store::TableUse schedule;
    store::TableUse categories;
    store::TableUse holidays;
    store::TableUse configuration;
    store::TableUse scripting;
};

// The rules of a task's controls, wherever they stand: what a field's value shows, hides, fills
// in or refuses, and what the buttons among the fields do. The task form and the task wizards
// follow them over pages of their own; a control that a set of pages leaves out is passed over.
// They edit the context's current task.
class TaskRules final : public QObject {
    Q_OBJECT

public:
    // The time a task without a time of its own is given: the end of its day.
    static constexpr qint64 NoTime = 8639500;

    TaskRules(store::RecordContext &ctx, const TaskServices &services, toolkit::FormPages &pages,
              QWidget *window);

    // Shows the task in the controls, brings them in line with it and follows the user's edits.
    void start();
    // Takes every control's value into the task.
    void takeAll();
    // Takes every value and checks each as if the user had just left its control; false, with
    // a message and the keyboard in the control at fault, when one is refused, a task that
    // runs a program has no command, or (when it must) the next date does not fit the schedule.
    bool acceptAll(bool dateMustFit = false);
    // Decides what the task's exception rule changes; the controller's write carries it out.
    // A new task has no shifted copy of an earlier time to replace.
    void applyExceptionRule(store::FormController &controller, bool replacePrevious);

private:
    store::Record &task() const;
    toolkit::FieldEditor *editor(int field) const;
    void decorateButtons();
    void connectRules();
    // Takes one field into the task and applies its rule; false, with a message, when the
    // field cannot be read.
    bool fieldAccepted(toolkit::FieldEditor *editor);
    void showField(int field);
    void setEnabled(std::initializer_list<int> fields, bool enabled);
    void applyTaskTypeRule();
    void applyScheduleTypeRule();
    void applyMonthEndRule();
    void applyAlarmRule();
    void rememberSoundFile();
    void checkNextDate();
    bool dateFits() const;
    void checkAdvanceWarning();
    void fillMessage();
    void pickDate(int field, bool checked);
    void browseProgram();
    void editScript();
    void browseSound();
    void play();
    void editExceptions();
    // A task that runs a program has a command; false, with a message at the command.
    bool hasCommandIfNeeded();

    store::RecordContext &m_ctx;
    TaskServices m_services;
    toolkit::FormPages &m_pages;
    QWidget *m_window;
};

// A new task's values: on that day and time, every day of the week, warned of when missed.
void primeNewTask(store::Record &task, qint64 day, qint64 time, const QString &taskType);

// Shows the repetition controls a schedule uses and hides the others; all of them for a type
// not set.
void showRepetitionOf(toolkit::FormPages &pages, scheduler::Repeat repeat);

// Whether a task starts a program ("Run Program" or "Both"), and so may have a script.
bool runsProgram(const store::Record &task);

} // namespace schedule_ui
