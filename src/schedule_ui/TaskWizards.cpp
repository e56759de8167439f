/*
 * Declares the four task wizards from shared step builders and runs one of them over the schedule
 * table's current record. TaskWizard::start takes an insert request, clears the record or turns it
 * into a one-time copy of the task being rescheduled, and opens the form controller. It then
 * primes the new task or copies the source's script before TaskRules takes over the controls.
 * accept runs the rules' checks, arranges the extra writes that suit the kind of wizard, and lets
 * the controller write, while reject cancels through the controller. showAddWizard runs a wizard
 * modelessly on a context it owns; SpecialEventWizard runs one modally on the caller's context.
 */
#include "schedule_ui/TaskWizards.h"

#include "frame/TaskNotices.h"
#include "schedule_ui/TaskPages.h"
#include "script/ScriptOperations.h"
#include "store/Clock.h"
#include "store/Dates.h"
#include "store/KeyRead.h"
#include "store/MessagePresenter.h"
#include "store/RecordContext.h"
#include "store/RecordIo.h"
#include "store/StandardMessage.h"
#include "store/Store.h"
#include "store/TaskCategories.h"
#include "store/tables/Schedule.h"
#include "toolkit/FieldEditor.h"
#include "toolkit/WindowPositions.h"

#include <QApplication>
#include <QTimer>

namespace schedule_ui {

using namespace toolkit;
using store::TableId;
namespace SCH = store::SCH;

namespace {

// primeNewTask looks this name up through categoryNamed, and the name that call returns is what
// goes into the task's Category.
const QString NewTaskCategory = QStringLiteral("General");

// Letters clear of the wizard's own buttons: Back, Next and Finish.
constexpr const char *NextDatePrompt = "Next &Date to Perform Task:";

WizardStep taskTypeStep()
{
    return {{"&Task",
             {{nullptr,
               {{{NoteItem{"This wizard schedules a new task to perform.  Enter the type of task "
                           "here..."}}},
                {{taskField(SCH::TaskType)}}}}}},
            "What needs to be done?"};
}

WizardStep describingStep()
{
    std::vector<FormLine> lines{{{NoteItem{"Next, select the category and optionally enter a "
                                           "brief description or \"title\"."}}}};
    for (FormLine &line : describingLines())
        lines.push_back(std::move(line));
    return {{"&Category", {{nullptr, std::move(lines)}}}, "Describing it..."};
}

WizardStep commandStep()
{
    return {{"&Command",
             {{nullptr,
               {{{taskField(SCH::Command, "&Command:"),
                  taskButton(taskbutton::BrowseProgram, "B&rowse")}},
                {{taskField(SCH::Path)}},
                {{taskButton(taskbutton::Scripting),
                  NoteItem{"<- Press this to send keystrokes or DDE commands"}}},
                {{NoteItem{"TIPS:  You can enter the name of a document or URL.  To use "
                           "scripting only, enter N/A as the command."}}}}}}},
            "Application to start..."};
}

// withDescription is true only for the Add Message wizard, which has no describing step of its
// own; the other wizards that use this step take category and title on another step.
WizardStep messageStep(bool withDescription)
{
    std::vector<FormLine> lines;
    if (withDescription) {
        lines.push_back({{NoteItem{"Select the category and optionally enter a brief "
                                   "description or \"title\"."}}});
        for (FormLine &line : describingLines())
            lines.push_back(std::move(line));
    }
    lines.push_back({{NoteItem{"Enter your customized message &here..."}}});
    lines.push_back({{taskField(SCH::Message)}});
    return {{"&Message", {{nullptr, std::move(lines)}}}, "Message to display..."};
}

WizardStep whenStep(const char *heading)
{
    return {{"&When",
             {{nullptr,
               {{{NoteItem{"These options determine when and how often this task will be "
                           "performed."}}},
                {{taskField(SCH::ScheduleType)}}}},
              ordinalSection(false),
              weekdaySection(),
              {nullptr,
               {customRepeatLine(),
                nextDateLine(NextDatePrompt),
                {{taskField(SCH::SkipNextTime, "&Skip First Time")}},
                warningLine(),
                {{NoteItem{"Leave blank for no warning that this task will occur."}}}}}}},
            heading};
}

WizardStep advancedStep()
{
    std::vector<FormSection> sections{
        {nullptr,
         {{{NoteItem{"Finally, here are some advanced features you may wish to use..."}}}}}};
    // The sections come from advancedSections; the wizard chooses only these two labels.
    for (FormSection &s : advancedSections("Br&owse", "Before performing task, &give option to "
                                                      "skip"))
        sections.push_back(std::move(s));
    return {{"&Advanced", std::move(sections)}, "The fancy stuff..."};
}

WizardStep rescheduledTaskStep()
{
    // A rescheduled copy may only be one of these three task types, so this step narrows the type
    // field's choices.
    FieldDecl type = taskField(SCH::TaskType);
    type.choices = {"Run Program", "Display Message", "Both"};
    std::vector<FormLine> lines{
        {{NoteItem{"This is useful when the day a task is normally scheduled is a holiday, or "
                   "must be changed temporarily because of some other special event."}}},
        {{NoteItem{"This wizard copies an existing task to create a special event."}}},
        {{NoteItem{"You may modify the information here or press Next."}}},
        {{std::move(type)}}};
    for (FormLine &line : describingLines())
        lines.push_back(std::move(line));
    return {{"&Task", {{nullptr, std::move(lines)}}}, "Rescheduling..."};
}

WizardStep rescheduledWhenStep()
{
    return {{"&When",
             {{nullptr,
               {{{NoteItem{"These options determine when this task will be performed."}}},
                nextDateLine(NextDatePrompt),
                warningLine(),
                {{NoteItem{"Leave blank for no warning that this task will occur."}}},
                {{taskField(SCH::SkipNextTime,
                            "&Skip next regular occurrence of task being copied")}}}}}},
            "When to do it..."};
}

// The task type a wizard gives a new task; blank where the user chooses it.
const char *taskTypeOf(TaskWizard::Kind kind)
{
    switch (kind) {
    case TaskWizard::AddMessage:
        return "Display Message";
    case TaskWizard::AddProgram:
        return "Run Program";
    // AddTask and Reschedule both land here, but a Reschedule never calls primeNewTask, so only
    // AddTask starts as "Both".
    default:
        return "Both";
    }
}

} // namespace

const WizardDecl &taskWizard(TaskWizard::Kind kind)
{
    // Indexed by Kind below, so the entries must keep the enum's order: AddMessage, AddProgram,
    // AddTask, Reschedule. The table is built once, on the first call.
    static const WizardDecl wizards[] = {
        {"AddMessageWizard",
         "Add Message Wizard",
         "message-wizard",
         {messageStep(true), whenStep("When to display it..."), advancedStep()}},
        {"AddProgramWizard",
         "Add Program Wizard",
         "program-wizard",
         {commandStep(), whenStep("When to start it..."), describingStep(), advancedStep()}},
        {"AddTaskWizard",
         "Add Task Wizard",
         "view-schedule",
         {taskTypeStep(), describingStep(), commandStep(), messageStep(false),
          whenStep("When to do it..."), advancedStep()}},
        {"SpecialEventWizard",
         "Reschedule",
         "reschedule",
         {rescheduledTaskStep(), commandStep(), messageStep(false), rescheduledWhenStep(),
          advancedStep()}},
    };
    return wizards[kind];
}

TaskWizard::TaskWizard(Kind kind, store::RecordContext &ctx, const TaskServices &services,
                       QWidget *parent)
    : Wizard(taskWizard(kind), TableId::Schedule, parent), m_kind(kind), m_ctx(ctx),
      m_services(services), m_tables(ctx), m_controller(ctx, TableId::Schedule),
      m_rules(new TaskRules(ctx, services, pages(), this))
{}

// m_ownContext is declared before m_ctx, so the context is moved in first and m_ctx then binds to
// it; the tables, controller and rules all use that owned context.
TaskWizard::TaskWizard(Kind kind, std::unique_ptr<store::RecordContext> ctx,
                       const TaskServices &services, QWidget *parent)
    : Wizard(taskWizard(kind), TableId::Schedule, parent), m_kind(kind),
      m_ownContext(std::move(ctx)), m_ctx(*m_ownContext), m_services(services), m_tables(m_ctx),
      m_controller(m_ctx, TableId::Schedule), m_rules(new TaskRules(m_ctx, services, pages(), this))
{}

TaskWizard::~TaskWizard() = default;

store::Record &TaskWizard::task() const
{
    return m_ctx.record(TableId::Schedule);
}

bool TaskWizard::start()
{
    // Only an insert is taken. Any other request, or tables that are not open, ends the wizard
    // with Cancelled before anything is opened.
    if (!m_tables.isOpen() || m_controller.request() != store::Request::Insert) {
        m_ctx.response = store::Response::Cancelled;
        return false;
    }
    if (m_kind == Reschedule) {
        // The source's ID is read before the controller opens, because after open the record
        // carries the ID that CopyScript writes to.
        m_copiedTask = task().number(SCH::ID);
        copyTask();
        setWindowTitle(QStringLiteral("Reschedule Event Wizard"));
    } else {
        // A new task starts from an empty record, whatever the context held.
        task().clear();
    }
    // A failed open returns false without setting Cancelled here.
    if (!m_controller.open())
        return false;
    if (m_kind != Reschedule)
        primeNewTask();
    else
        // A special event does what the task it stands in for does, keystrokes included.
        script::CopyScript(m_ctx, m_copiedTask, task().number(SCH::ID), this);
    // Each wizard keeps its own position, keyed by its procedure name; savePosition writes under
    // the same key on both finish and cancel.
    toolkit::WindowPositions(m_ctx.store().folder())
        .restore(this, QLatin1String(declaration().procedure), true);
    // The rules start only once the record holds its final values, so the controls show the primed
    // or copied task.
    m_rules->start();
    showStep(0);
    return true;
}

void TaskWizard::copyTask()
{
    store::Record &t = task();
    // A rescheduled event happens once, whatever the source's schedule; every field not reset here
    // stays as copied.
    t.setText(SCH::ScheduleType, QStringLiteral("Once"));
    // The event is one of its own: live, unwarned, and linked to no shifted occurrence.
    for (int f : {SCH::Disabled, SCH::AdvanceWarned, SCH::COMPLETED, SCH::ExceptionLink})
        t.setNumber(f, 0);
}

void TaskWizard::primeNewTask()
{
    store::Record &t = task();
    // Today, not the browser's day: the wizards are started from the frame.
    const QDateTime now = m_services.clock.now();
    // primeNewTask fills day, time and task type first, so a failed category lookup below still
    // leaves a primed task.
    schedule_ui::primeNewTask(t, store::dates::dayNumber(now.date()),
                              store::dates::timeValue(now.time()),
                              QLatin1String(taskTypeOf(m_kind)));

    // New tasks go in the category every list has, made when it is missing.
    QString category;
    // On a lookup failure, message 14 is shown with the error and the function returns, so
    // Category keeps whatever primeNewTask left there.
    if (const store::StoreError e = store::categoryNamed(*m_ctx.connection(TableId::Categories),
                                                         NewTaskCategory, &category);
        !e.ok()) {
        store::MessageArgs args;
        args.error = e;
        m_ctx.messages().show(14, args);
        return;
    }
    t.setText(SCH::Category, category);
}

void TaskWizard::skipCopiedTasksNextTime()
{
    // Cleared on every attempt, so a problem from an earlier failed finish is not told again.
    m_skipProblem.clear();
    if (task().number(SCH::SkipNextTime) == 0) {
        // With the box unticked, any companion write set up by an earlier finish is removed.
        m_controller.setCompanionWrites({});
        return;
    }
    // The source ID is captured by value; the lambda runs inside m_controller.accept, in the new
    // task's transaction.
    const qint64 copied = m_copiedTask;
    m_controller.setCompanionWrites([this, copied](store::Connection &c, store::Record &event) {
        // The box asked for the copied task's skip; the event itself runs.
        event.setNumber(SCH::SkipNextTime, 0);
        store::Record original(SCH::table());
        const store::StoreError read =
            store::KeyRead(SCH::table(), SCH::KEYID).where(SCH::ID, copied).first(c, &original);
        if (!read.ok()) {
            // Gone or unreadable: the event stands; the user is told once it is written.
            m_skipProblem = QStringLiteral("Could not set SKIP status  ID #%1 Error: %2")
                                .arg(copied)
                                .arg(read.text());
            return store::StoreError();
        }
        // Only the source's skip flag changes, and putRecord's error becomes the companion write's
        // result.
        original.setNumber(SCH::SkipNextTime, 1);
        return store::putRecord(c, &original);
    });
}

void TaskWizard::savePosition()
{
    toolkit::WindowPositions(m_ctx.store().folder())
        .save(this, QLatin1String(declaration().procedure));
}

void TaskWizard::accept()
{
    // leaveControl is given the Finish button; a false from it, or from acceptAll(true), which
    // also requires the next date to fit the schedule, keeps the wizard open.
    if (!leaveControl(finishButton()) || !m_rules->acceptAll(true))
        return;
    // A new task has no earlier shifted copy to replace, hence false; a Reschedule arranges the
    // source's skip instead.
    if (m_kind != Reschedule)
        m_rules->applyExceptionRule(m_controller, false);
    else
        skipCopiedTasksNextTime();
    QApplication::setOverrideCursor(Qt::WaitCursor);
    const bool done = m_controller.accept();
    QApplication::restoreOverrideCursor();
    if (!done) {
        // After a failed write, the controls are reloaded from the record so they show what it now
        // holds.
        pages().load(task());
        return;
    }
    // The lambda only records the skip problem, so it is told here, after the event has been
    // written.
    if (!m_skipProblem.isEmpty())
        m_ctx.messages().plain(QString(), m_skipProblem);
    // Listeners hear of the new task only after a successful write; notices may be null.
    if (m_services.notices)
        m_services.notices->tell();
    savePosition();
    QDialog::accept();
}

void TaskWizard::reject()
{
    // The reserved number goes, and with it any script written for the task meanwhile.
    m_controller.cancel();
    savePosition();
    QDialog::reject();
}

TaskWizard *showAddWizard(TaskWizard::Kind kind, store::Store &store, const TaskServices &services,
                          QWidget *parent)
{
    // The wizard gets a fresh context on the store, marked as an insert so that start accepts it.
    auto ctx = std::make_unique<store::RecordContext>(store);
    ctx->request = store::Request::Insert;
    auto *wizard = new TaskWizard(kind, std::move(ctx), services, parent);
    // Deleted on close, so the caller never deletes a wizard that started; one that fails to start
    // is deleted here and nullptr is returned.
    wizard->setAttribute(Qt::WA_DeleteOnClose);
    if (!wizard->start()) {
        delete wizard;
        return nullptr;
    }
    wizard->show();
    // Opened from the tray's menu, the frame comes back at the same moment: the wizard must
    // still be the window the keys go to, once the frame is up too.
    wizard->raise();
    wizard->activateWindow();
    // The second raise comes after the event loop has run once, by which time the frame has
    // finished coming up.
    QTimer::singleShot(0, wizard, [wizard] {
        wizard->raise();
        wizard->activateWindow();
    });
    return wizard;
}

store::Response SpecialEventWizard(store::RecordContext &ctx, const TaskServices &services,
                                   QWidget *parent)
{
    // The wizard lives on the caller's stack and context; exec blocks until finish or cancel, and
    // the context's response is returned, Cancelled when start refused.
    TaskWizard wizard(TaskWizard::Reschedule, ctx, services, parent);
    if (wizard.start())
        wizard.exec();
    return ctx.response;
}

} // namespace schedule_ui
