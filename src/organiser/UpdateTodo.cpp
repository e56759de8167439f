#include "organiser/UpdateTodo.h"

#include "schedule_ui/Categories.h"
#include "store/Clock.h"
#include "store/Dates.h"
#include "store/MessagePresenter.h"
#include "store/RecordContext.h"
#include "store/Store.h"
#include "store/tables/Categories.h"
#include "store/tables/Todo.h"
#include "toolkit/DialogButtons.h"
#include "toolkit/FieldEditor.h"
#include "toolkit/FormPages.h"
#include "toolkit/WindowPositions.h"

#include <QDialogButtonBox>
#include <QShortcut>
#include <QTabWidget>
#include <QVBoxLayout>

#include <optional>

namespace organiser {

namespace TDO = store::TDO;
namespace CAT = store::CAT;
using namespace toolkit;
using store::TableId;

namespace {

const QString General = QStringLiteral("General");
constexpr int DefaultPriority = 5;
constexpr int LeastPriority = 1;
constexpr int MostPriority = 10;

const std::vector<FormPage> &todoPages()
{
    static const std::vector<FormPage> pages{
        {"&General",
         {{nullptr,
           {{{FieldDecl{"&To Do:", TDO::ToDo}}},
            {{FieldDecl{"&Priority:",
                        TDO::Priority,
                        Edit::Number,
                        nullptr,
                        false,
                        "1 comes first",
                        {},
                        0,
                        2}}},
            {{FieldDecl{"&Category:", TDO::Category, Edit::DropList}}},
            {{FieldDecl{"&Done", TDO::Done, Edit::Check}}},
            {{FieldDecl{"Completion Date:", TDO::CompletionDate, Edit::DateDisplay}}},
            {{FieldDecl{"Completion Time:", TDO::CompletionTime, Edit::TimeDisplay}}}}}}},
        {"&Notes", {{nullptr, {{{FieldDecl{nullptr, TDO::Notes, Edit::Memo}}}}}}},
        {"&Resolution", {{nullptr, {{{FieldDecl{nullptr, TDO::Resolution, Edit::Memo}}}}}}},
    };
    return pages;
}

// The last item saved from the form in this run, for Ctrl+'.
std::optional<store::Record> &lastSaved()
{
    static std::optional<store::Record> saved;
    return saved;
}

} // namespace

TodoForm::TodoForm(store::RecordContext &ctx, const store::Clock &clock, QWidget *parent)
    : QDialog(parent), m_ctx(ctx), m_clock(clock), m_controller(ctx, TableId::Todo),
      m_pages(new FormPages(todoPages(), TableId::Todo, this))
{
    setObjectName(QLatin1String(Section));
    setWindowTitle(QStringLiteral("Update To Do Item"));
    m_controller.setConfirmDelete(false);

    QDialogButtonBox *buttons = toolkit::okCancelButtons(this, QStringLiteral("&Ok"));
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(m_pages->tabs());
    layout->addWidget(buttons);

    for (FieldEditor *editor : m_pages->editors()) {
        connect(editor, &FieldEditor::accepted, this, [this, editor] { fieldAccepted(editor); });
        if (editor->field() == TDO::Notes || editor->field() == TDO::Resolution)
            continue;
        auto *recallKey =
            new QShortcut(QKeySequence(Qt::CTRL | Qt::Key_Apostrophe), editor->widget(), nullptr,
                          nullptr, Qt::WidgetWithChildrenShortcut);
        connect(recallKey, &QShortcut::activated, this, [this, editor] { recall(editor); });
    }
}

TodoForm::~TodoForm() = default;

bool TodoForm::start()
{
    store::Record &item = m_ctx.record(TableId::Todo);
    const store::Request request = m_controller.request();
    if (request == store::Request::Insert || request == store::Request::Change) {
        m_wasDone = item.number(TDO::Done) != 0;
        store::Record &category = m_ctx.record(TableId::Categories);
        if (category.text(CAT::Category).trimmed().isEmpty())
            category.setText(CAT::Category, General);
        if (item.text(TDO::Category).trimmed().isEmpty())
            item.setText(TDO::Category, General);
        if (request == store::Request::Insert) {
            item.setNumber(TDO::Priority, DefaultPriority);
            item.setText(TDO::Category, category.text(CAT::Category));
        }
    }
    if (!m_controller.open())
        return false;
    setWindowTitle(request == store::Request::Insert ? QStringLiteral("Adding a To Do Item")
                                                     : QStringLiteral("Changing a To Do Item"));
    const QStringList categories = schedule_ui::categoryNames(m_ctx);
    if (categories.isEmpty())
        item.setText(TDO::Category, QString());
    m_pages->editor(TDO::Category)->setChoices(categories);
    m_pages->load(item);
    if (!lastSaved())
        lastSaved() = item;
    WindowPositions(m_ctx.store().folder()).restore(this, QLatin1String(Section), false);
    m_pages->tabs()->setCurrentIndex(0);
    m_pages->editors().front()->focusWidget()->setFocus();
    return true;
}

void TodoForm::fieldAccepted(FieldEditor *editor)
{
    store::Record &item = m_ctx.record(TableId::Todo);
    editor->take(item);
    if (editor->field() == TDO::Priority) {
        priorityInRange(editor);
    } else if (editor->field() == TDO::Done && item.number(TDO::Done) != 0 && !m_wasDone) {
        // Done now: stamped with the moment; unticking leaves the stamp.
        const QDateTime now = m_clock.now();
        item.setNumber(TDO::CompletionDate, store::dates::dayNumber(now.date()));
        item.setNumber(TDO::CompletionTime, store::dates::timeValue(now.time()));
        m_pages->editor(TDO::CompletionDate)->load(item);
        m_pages->editor(TDO::CompletionTime)->load(item);
    }
}

bool TodoForm::priorityInRange(FieldEditor *priority)
{
    const qint64 value = m_ctx.record(TableId::Todo).number(TDO::Priority);
    if (value >= LeastPriority && value <= MostPriority)
        return true;
    m_ctx.messages().notify(QStringLiteral("Range Error"),
                            QStringLiteral("The value of TDO:Priority must be between %1 and %2.")
                                .arg(LeastPriority)
                                .arg(MostPriority));
    m_pages->tabs()->setCurrentIndex(0);
    priority->focusWidget()->setFocus();
    return false;
}

void TodoForm::recall(FieldEditor *editor)
{
    if (lastSaved())
        editor->load(*lastSaved());
}

void TodoForm::savePosition()
{
    WindowPositions(m_ctx.store().folder()).save(this, QLatin1String(Section));
}

void TodoForm::accept()
{
    store::Record &item = m_ctx.record(TableId::Todo);
    for (FieldEditor *editor : m_pages->editors())
        editor->take(item);
    if (!priorityInRange(m_pages->editor(TDO::Priority)))
        return;
    lastSaved() = item;
    if (!m_controller.accept()) {
        m_pages->load(item);
        return;
    }
    savePosition();
    QDialog::accept();
}

void TodoForm::reject()
{
    m_controller.cancel();
    savePosition();
    QDialog::reject();
}

store::Response UpdateTodo(store::RecordContext &ctx, const store::Clock &clock, QWidget *parent)
{
    TodoForm form(ctx, clock, parent);
    if (form.start())
        form.exec();
    return ctx.response;
}

} // namespace organiser
