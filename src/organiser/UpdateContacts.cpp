#include "organiser/UpdateContacts.h"

#include "organiser/BrowseContacts.h"
#include "organiser/ContactCategories.h"
#include "organiser/UpdateLink.h"
#include "store/KeyRead.h"
#include "store/MessagePresenter.h"
#include "store/RecordContext.h"
#include "store/RecordIo.h"
#include "store/Store.h"
#include "store/tables/Contact.h"
#include "store/tables/ContactCategories.h"
#include "toolkit/DialogButtons.h"
#include "toolkit/FieldEditor.h"
#include "toolkit/FormDecl.h"
#include "toolkit/FormPages.h"
#include "toolkit/ListDecl.h"
#include "toolkit/ListWindow.h"
#include "toolkit/RecordForm.h"
#include "toolkit/WindowPositions.h"

#include <QApplication>
#include <QDialogButtonBox>
#include <QTabWidget>
#include <QVBoxLayout>

namespace organiser {

namespace C_ = store::C_;
namespace CC = store::CC;
using namespace toolkit;
using store::TableId;

namespace {

const char *const AddressTip = "Enter up to 30 characters";

FormLine line(const char *prompt, int field, Edit edit = Edit::Text, const char *tip = nullptr)
{
    return {{FieldDecl{prompt, field, edit, nullptr, false, tip}}};
}

const std::vector<FormPage> &contactPages()
{
    static const std::vector<FormPage> pages{
        {"&General",
         {{nullptr,
           {line("&Last Name:", C_::LastName), line("&First Name:", C_::FirstName),
            line("Contact &Category:", C_::ContactCategory, Edit::ComboText),
            line("Address Line &1:", C_::AddressLine1, Edit::Text, AddressTip),
            line("Address Line &2:", C_::AddressLine2, Edit::Text, AddressTip),
            line("&Address Line 3:", C_::AddressLine3, Edit::Text, AddressTip),
            line("&Postal Code:", C_::PostalCode), line("&Work/Day Phone:", C_::WorkDayPhone),
            line("&Home/Evening Phone:", C_::HomeEveningPhone), line("Fa&x:", C_::Fax),
            line("O&ther Phone:", C_::OtherPhone), line("&Email:", C_::Email),
            line("We&b Site:", C_::WebSite)}}}},
        {"&Notes", {{nullptr, {line(nullptr, C_::Notes, Edit::Memo)}}}},
    };
    return pages;
}

} // namespace

ContactForm::ContactForm(store::RecordContext &ctx, QWidget *parent)
    : QDialog(parent), m_ctx(ctx), m_categories(ctx, TableId::ContactCategories),
      m_controller(ctx, TableId::Contact),
      m_pages(new FormPages(contactPages(), TableId::Contact, this)),
      m_related(new ListWindow(RelatedTasks(ctx), ctx))
{
    setObjectName(QLatin1String(Section));
    setWindowTitle(QStringLiteral("Update Contact"));
    m_pages->tabs()->addTab(m_related, QStringLiteral("&Related Tasks"));

    QDialogButtonBox *buttons = toolkit::okCancelButtons(this);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(m_pages->tabs());
    layout->addWidget(buttons);

    // A category typed is checked as the field is left for another of the form's fields; going
    // to the buttons (OK checks it itself) or to another window leaves it alone.
    FieldEditor *category = m_pages->editor(C_::ContactCategory);
    connect(category, &FieldEditor::accepted, this, [this, buttons] {
        const QWidget *next = QApplication::focusWidget();
        if (next && isAncestorOf(next) && !buttons->isAncestorOf(next))
            categoryListed();
    });
}

ContactForm::~ContactForm() = default;

bool ContactForm::start()
{
    if (!m_categories.isOpen() || !m_controller.open())
        return false;
    setWindowTitle(m_controller.request() == store::Request::Insert
                       ? QStringLiteral("Adding a Contact Record")
                       : QStringLiteral("Changing a Contact Record"));
    m_pages->editor(C_::ContactCategory)->setChoices(contactCategoryNames(m_ctx));
    m_pages->load(m_ctx.record(TableId::Contact));
    // The number is known only now: a new contact's was reserved as the form opened.
    m_related->reload();
    WindowPositions(m_ctx.store().folder()).restore(this, QLatin1String(Section), false);
    m_pages->tabs()->setCurrentIndex(0);
    m_pages->editors().front()->focusWidget()->setFocus();
    return true;
}

bool ContactForm::findCategory(const QString &typed)
{
    store::Record &found = m_ctx.record(TableId::ContactCategories);
    store::Record listed(CC::table());
    if (!store::KeyRead(CC::table(), CC::KEYCONTACTCATEGORIES)
             .whereNoCase(CC::ContactCategory, typed)
             .first(*m_ctx.connection(TableId::ContactCategories), &listed)
             .ok())
        return false;
    // The category found becomes the current one, as the list's category tab shows.
    found = listed;
    store::Record &contact = m_ctx.record(TableId::Contact);
    contact.setText(C_::ContactCategory, listed.text(CC::ContactCategory));
    m_pages->editor(C_::ContactCategory)->load(contact);
    return true;
}

bool ContactForm::categoryListed()
{
    FieldEditor *editor = m_pages->editor(C_::ContactCategory);
    store::Record &contact = m_ctx.record(TableId::Contact);
    editor->take(contact);
    const QString typed = contact.text(C_::ContactCategory).trimmed();
    if (typed.isEmpty() || findCategory(typed))
        return true;
    // Yes adds the category as typed: the answer is the confirmation, no form asks again.
    if (m_ctx.messages().confirm(QStringLiteral("Category not found"),
                                 QStringLiteral("Add new category?")) == store::Button::Yes) {
        store::Record category(CC::table());
        category.setText(CC::ContactCategory, typed);
        const store::StoreError e =
            store::addRecord(*m_ctx.connection(TableId::ContactCategories), &category);
        editor->setChoices(contactCategoryNames(m_ctx));
        // Added meanwhile by another window or program, it is as good as added here.
        if (findCategory(typed))
            return true;
        m_ctx.messages().show(14, store::argsFor(TableId::ContactCategories, e));
    }
    m_pages->tabs()->setCurrentIndex(0);
    editor->focusWidget()->setFocus();
    return false;
}

bool ContactForm::listable()
{
    if (shownInContactList(m_ctx.record(TableId::Contact)))
        return true;
    m_ctx.messages().notify(QStringLiteral("Invalid Entry"),
                            QStringLiteral("Fill in a name, a postal code, a telephone or fax "
                                           "number, an e-mail address or a category: no list "
                                           "would show the contact without one."));
    m_pages->tabs()->setCurrentIndex(0);
    m_pages->editors().front()->focusWidget()->setFocus();
    return false;
}

void ContactForm::savePosition()
{
    WindowPositions(m_ctx.store().folder()).save(this, QLatin1String(Section));
}

void ContactForm::accept()
{
    store::Record &contact = m_ctx.record(TableId::Contact);
    for (FieldEditor *editor : m_pages->editors())
        editor->take(contact);
    if (!categoryListed() || !listable())
        return;
    if (!m_controller.accept()) {
        m_pages->load(contact);
        return;
    }
    savePosition();
    QDialog::accept();
}

void ContactForm::reject()
{
    m_controller.cancel();
    savePosition();
    QDialog::reject();
}

store::Response UpdateContacts(store::RecordContext &ctx, QWidget *parent)
{
    ContactForm form(ctx, parent);
    if (form.start())
        form.exec();
    return ctx.response;
}

} // namespace organiser
