#include "organiser/UpdateLink.h"

#include "store/KeyRead.h"
#include "store/MessagePresenter.h"
#include "store/RecordContext.h"
#include "store/Store.h"
#include "store/tables/Contact.h"
#include "store/tables/Link.h"
#include "store/tables/Schedule.h"
#include "toolkit/DialogButtons.h"
#include "toolkit/FieldEditor.h"
#include "toolkit/FormPages.h"
#include "toolkit/ListDecl.h"
#include "toolkit/ListWindow.h"
#include "toolkit/WindowPositions.h"

#include <QDialogButtonBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

namespace organiser {

namespace L = store::L;
namespace SCH = store::SCH;
namespace C_ = store::C_;
using namespace toolkit;
using store::TableId;

namespace {

constexpr const char *RelateButton = "relate";

const std::vector<FormPage> &linkPages()
{
    static const std::vector<FormPage> pages{
        {"General",
         {{nullptr,
           {{{FieldDecl{"Date:", SCH::Date, Edit::DateDisplay}}},
            {{FieldDecl{"Time:", SCH::Time, Edit::TimeDisplay}}},
            {{FieldDecl{"&Description:", SCH::Description}}},
            {{ButtonItem{RelateButton, "&Relate Task to Contact",
                         "Choose the task from the schedule"}}}}}}}};
    return pages;
}

} // namespace

const ListDecl &SelectSchedule()
{
    static const ListDecl list{
        "SelectSchedule",
        "Select Task",
        TableId::Schedule,
        {{"Category/Date", SCH::KEYCATEGORYDATE}},
        {{"Date", SCH::Date, 11, Show::Date},
         {"Time", SCH::Time, 7, Show::Time},
         {"Description", SCH::Description, 40},
         {"Category", SCH::Category, 14}},
        {{Action::Select, "&Select Category", "Relate the highlighted task to the contact"},
         {Action::Close, "Cl&ose", "Close without choosing"}}};
    return list;
}

ListDecl RelatedTasks(store::RecordContext &ctx)
{
    const auto contactNumber = [&ctx] { return ctx.record(TableId::Contact).number(C_::ClientID); };
    return ListDecl{
        .procedure = "RelatedTasks",
        .caption = "Related Tasks",
        .table = TableId::Link,
        .tabs = {{nullptr, L::KeyClient,
                  [contactNumber](store::KeyRead &read) {
                      read.where(L::ClientID, contactNumber());
                  }}},
        .columns =
            {{.title = "Date",
              .field = SCH::Date,
              .chars = 11,
              .show = Show::Date,
              .fromLookup = true},
             {.title = "Time",
              .field = SCH::Time,
              .chars = 7,
              .show = Show::Time,
              .fromLookup = true},
             {.title = "Description", .field = SCH::Description, .chars = 40, .fromLookup = true}},
        .buttons = {{Action::Insert, "&Insert", "Relate a task to this contact"},
                    {Action::Change, "&Edit", "Relate another task instead of the highlighted"},
                    {Action::Delete, "&Delete", "Unrelate the highlighted task"}},
        .runForm = UpdateLink,
        .primeInsert =
            [contactNumber](int, store::Record &link) {
                link.setNumber(L::ClientID, contactNumber());
            },
        .lookup = LookupDecl{TableId::Schedule, SCH::KEYID, L::ID},
        .inForm = true};
}

LinkForm::LinkForm(store::RecordContext &ctx, QWidget *parent)
    : QDialog(parent), m_ctx(ctx), m_tasks(ctx, TableId::Schedule),
      m_controller(ctx, TableId::Link), m_pages(new FormPages(linkPages(), TableId::Schedule, this))
{
    setObjectName(QLatin1String(Section));
    setWindowTitle(QStringLiteral("Update Link"));
    // The task is shown, never edited here.
    static_cast<QLineEdit *>(m_pages->editor(SCH::Description)->widget())->setReadOnly(true);
    connect(m_pages->button(RelateButton), &QPushButton::clicked, this, &LinkForm::relate);

    QDialogButtonBox *buttons = toolkit::okCancelButtons(this);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(m_pages->tabs());
    layout->addWidget(buttons);
}

LinkForm::~LinkForm() = default;

bool LinkForm::start()
{
    if (!m_tasks.isOpen() || !m_controller.open())
        return false;
    setWindowTitle(m_controller.request() == store::Request::Insert
                       ? QStringLiteral("Adding a Link Record")
                       : QStringLiteral("Changing a Link Record"));
    showTask(m_ctx.record(TableId::Link).number(L::ID));
    toolkit::WindowPositions(m_ctx.store().folder()).restore(this, QLatin1String(Section), false);
    m_pages->button(RelateButton)->setFocus();
    return true;
}

void LinkForm::showTask(qint64 id)
{
    store::Record task(SCH::table());
    if (id != 0 && !store::KeyRead(SCH::table(), SCH::KEYID)
                        .where(SCH::ID, id)
                        .first(*m_ctx.connection(TableId::Schedule), &task)
                        .ok())
        task.clear();
    m_pages->load(task);
}

void LinkForm::relate()
{
    if (pick(SelectSchedule(), m_ctx, this) != store::Response::Completed)
        return;
    const store::Record &task = m_ctx.record(TableId::Schedule);
    m_ctx.record(TableId::Link).setNumber(L::ID, task.number(SCH::ID));
    m_pages->load(task);
}

void LinkForm::savePosition()
{
    toolkit::WindowPositions(m_ctx.store().folder()).save(this, QLatin1String(Section));
}

void LinkForm::accept()
{
    if (m_ctx.record(TableId::Link).number(L::ID) == 0) {
        m_ctx.messages().notify(QStringLiteral("No Task Chosen"),
                                QStringLiteral("Choose the task to relate to this contact with "
                                               "\"Relate Task to Contact\"."));
        m_pages->button(RelateButton)->setFocus();
        return;
    }
    if (!m_controller.accept())
        return;
    savePosition();
    QDialog::accept();
}

void LinkForm::reject()
{
    m_controller.cancel();
    savePosition();
    QDialog::reject();
}

store::Response UpdateLink(store::RecordContext &ctx, QWidget *parent)
{
    LinkForm form(ctx, parent);
    if (form.start())
        form.exec();
    return ctx.response;
}

} // namespace organiser
