/*
 * Runs the dialog that adds, copies, changes or otherwise handles one schedule task, as the
 * context's request asks. The constructor lays out the task pages with OK and Cancel. start checks
 * the tables, tells a copy from a plain insert, opens the controller, then primes the task, copies
 * its script or snapshots a changed task's script lines before TaskRules takes over. accept
 * validates inserts and changes and lets the controller write; reject puts a changed task's script
 * back and cancels.
 */
#include "schedule_ui/UpdateSchedule.h"

#include "schedule_ui/SelectedDay.h"
#include "schedule_ui/TaskPages.h"
#include "script/ScriptOperations.h"
#include "store/Clock.h"
#include "store/Dates.h"
#include "store/MessagePresenter.h"
#include "store/RecordContext.h"
#include "store/ScriptLines.h"
#include "store/Store.h"
#include "store/tables/Schedule.h"
#include "toolkit/FieldEditor.h"
#include "toolkit/FormPages.h"
#include "toolkit/WindowPositions.h"

#include <QApplication>
#include <QDialogButtonBox>
#include <QPushButton>
#include <QStyle>
#include <QTabWidget>
#include <QVBoxLayout>

namespace schedule_ui {

namespace SCH = store::SCH;
using store::TableId;

ScheduleForm::ScheduleForm(store::RecordContext &ctx, const TaskServices &services, QWidget *parent)
    : QDialog(parent), m_ctx(ctx), m_services(services), m_tables(ctx),
      m_controller(ctx, TableId::Schedule),
      m_pages(new toolkit::FormPages(taskPages(), TableId::Schedule, this)),
      m_rules(new TaskRules(ctx, services, *m_pages, this))
{
    setObjectName(QLatin1String(Section));
    setWindowTitle(QStringLiteral("Update the Schedule"));

    auto *buttons = new QDialogButtonBox(this);
    QPushButton *ok = buttons->addButton(QStringLiteral("&OK"), QDialogButtonBox::AcceptRole);
    ok->setIcon(style()->standardIcon(QStyle::SP_DialogOkButton));
    ok->setDefault(true);
    buttons->addButton(QStringLiteral("Cancel"), QDialogButtonBox::RejectRole)
        ->setIcon(style()->standardIcon(QStyle::SP_DialogCancelButton));
    connect(buttons, &QDialogButtonBox::accepted, this, &ScheduleForm::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &ScheduleForm::reject);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(m_pages->tabs());
    layout->addWidget(buttons);
}

ScheduleForm::~ScheduleForm() = default;

store::Record &ScheduleForm::task() const
{
    return m_ctx.record(TableId::Schedule);
}

bool ScheduleForm::start()
{
    if (!m_tables.isOpen()) {
        m_ctx.response = store::Response::Cancelled;
        return false;
    }
    const bool insert = m_controller.request() == store::Request::Insert;
    // An insert whose record already has a task type is a copy of that task; a plain insert
    // arrives with the type blank.
    const bool copy = insert && !task().isBlank(SCH::TaskType);
    // Read before open, so it still names the source; afterwards the record's ID is the copy's
    // own, which CopyScript writes to.
    const qint64 copiedTask = task().number(SCH::ID);
    if (copy) {
        // A copy is a task of its own: it starts enabled, due and unwarned, and it does not
        // share the shifted occurrence the task it came from links to.
        for (int f : {SCH::COMPLETED, SCH::AdvanceWarned, SCH::Disabled, SCH::ExceptionLink})
            task().setNumber(f, 0);
    }
    if (!m_controller.open())
        return false;
    if (insert && !copy)
        primeNewTask();

    switch (m_controller.request()) {
    case store::Request::Insert:
        setWindowTitle(QStringLiteral("Adding a Schedule Task"));
        break;
    case store::Request::Change: {
        setWindowTitle(QStringLiteral("Changing a Schedule Task"));
        std::vector<store::Record> lines;
        // The snapshot is taken only for a change, and only when the read succeeds; without it,
        // restoreScript does nothing.
        if (store::readScriptLines(*m_ctx.connection(TableId::Scripting), task().number(SCH::ID),
                                   &lines)
                .ok())
            m_scriptAtOpen = std::move(lines);
        break;
    }
    default:
        break;
    }
    toolkit::WindowPositions(m_ctx.store().folder()).restore(this, QLatin1String(Section), true);
    m_rules->start();
    if (copy)
        script::CopyScript(m_ctx, copiedTask, task().number(SCH::ID), this);
    m_pages->setCurrentPage(TaskPageTask);
    m_pages->editors().front()->focusWidget()->setFocus();
    return true;
}

void ScheduleForm::primeNewTask()
{
    const QDateTime now = m_services.clock.now();
    // A browsedDay of 0 means no day is browsed, so today from the clock is used.
    const qint64 browsed = browsedDay();
    schedule_ui::primeNewTask(task(), browsed != 0 ? browsed : store::dates::dayNumber(now.date()),
                              store::dates::timeValue(now.time()), QStringLiteral("Both"));
}

void ScheduleForm::savePosition()
{
    toolkit::WindowPositions(m_ctx.store().folder()).save(this, QLatin1String(Section));
}

void ScheduleForm::accept()
{
    const store::Request request = m_controller.request();
    // Only inserts and changes are validated and get the exception rule, with replacePrevious
    // true; any other request just takes the values before the controller acts.
    if (request == store::Request::Insert || request == store::Request::Change) {
        if (!m_rules->acceptAll())
            return;
        m_rules->applyExceptionRule(m_controller, true);
    } else {
        m_rules->takeAll();
    }
    QApplication::setOverrideCursor(Qt::WaitCursor);
    const bool done = m_controller.accept();
    QApplication::restoreOverrideCursor();
    if (!done) {
        // After a failed write, the pages are reloaded from the record so they show what it now
        // holds.
        m_pages->load(task());
        return;
    }
    savePosition();
    QDialog::accept();
}

void ScheduleForm::restoreScript()
{
    if (!m_scriptAtOpen)
        return;
    if (const store::StoreError e = store::restoreScriptLines(
            *m_ctx.connection(TableId::Scripting), task().number(SCH::ID), *m_scriptAtOpen);
        !e.ok()) {
        store::MessageArgs args;
        args.error = e;
        args.file = QStringLiteral("Scripting");
        // Message 15 is shown with the error and the Scripting file, and the form still goes on to
        // cancel and close.
        m_ctx.messages().show(15, args);
    }
}

void ScheduleForm::reject()
{
    // Removing a new task removes the script lines copied to it along with it; a changed
    // task's script goes back to what it was, whatever the editor wrote meanwhile.
    restoreScript();
    m_controller.cancel();
    savePosition();
    QDialog::reject();
}

store::Response UpdateSchedule(store::RecordContext &ctx, const TaskServices &services,
                               QWidget *parent)
{
    ScheduleForm form(ctx, services, parent);
    if (form.start())
        form.exec();
    return ctx.response;
}

} // namespace schedule_ui
