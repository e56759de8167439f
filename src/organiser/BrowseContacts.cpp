/*
 * Builds the Contacts list window over the Contact table, and the text a contact takes on the
 * clipboard. ContactList::declaration gives the list seven orders that follow the Tab enum, a
 * column set and its buttons. The category tab's filter, the Pick button, the form runner and the
 * insert priming share one category string, so a picked category narrows that tab and contacts
 * added there take it. open brings forward a window open under the procedure name, or makes a new
 * one titled with the current user.
 */
#include "organiser/BrowseContacts.h"

#include "organiser/ContactCategories.h"
#include "organiser/UpdateContacts.h"
#include "store/KeyRead.h"
#include "store/RecordContext.h"
#include "store/Settings.h"
#include "store/Text.h"
#include "store/tables/Contact.h"
#include "store/tables/ContactCategories.h"
#include "toolkit/ListBox.h"
#include "toolkit/ListDecl.h"
#include "toolkit/ListWindow.h"

#include <QApplication>
#include <QClipboard>
#include <QStringList>

#include <memory>

namespace organiser {

namespace C_ = store::C_;
namespace CC = store::CC;
using namespace toolkit;
using store::TableId;

QString contactAsText(const store::Record &contact)
{
    // Each part is its label and field with trailing blanks dropped, so a blank fax gives "Fax:"
    // and a blank first name an empty line; no part is ever left out.
    const auto part = [&contact](const char *label, int field) {
        return store::withoutTrailingBlanks(QLatin1String(label) + contact.text(field));
    };
    const QStringList parts{part("", C_::LastName),
                            part("", C_::FirstName),
                            part("", C_::AddressLine1),
                            part("", C_::AddressLine2),
                            part("", C_::AddressLine3),
                            part("", C_::PostalCode),
                            part("Work Phone: ", C_::WorkDayPhone),
                            part("Home Phone: ", C_::HomeEveningPhone),
                            part("Fax: ", C_::Fax),
                            part("Other Phone: ", C_::OtherPhone),
                            part("Email: ", C_::Email),
                            part("Web Site: ", C_::WebSite),
                            part("Category: ", C_::ContactCategory)};
    // A part a line, with the line ends editors and terminals here read.
    return parts.join(u'\n') + u'\n';
}

namespace {

// The list's orders, one tab each; letters of their own, apart from the buttons' and the
// frame's menus'. The last lists one category's contacts.
const TabDecl Orders[] = {{"&Last Name", C_::KEYLASTNAME},
                          {"F&irst Name", C_::KEYFIRSTNAME},
                          {"Wor&k/Day Phone", C_::KEYWORKPHONE},
                          {"Home/E&vening Phone", C_::KEYHOMEPHONE},
                          {"Fa&x", C_::KEYFAXNUMBER},
                          {"E&mail", C_::KEYEMAIL},
                          {"Ca&tegory", C_::KEYCATEGORY}};

} // namespace

bool shownInContactList(const store::Record &contact)
{
    // Looks through every tab's key fields, the category tab's too, and stops at the first one not
    // blank after trimming; a contact whose key fields are all blank gives false.
    for (const TabDecl &tab : Orders) {
        for (int field : C_::table().keys[std::size_t(tab.key)].components) {
            if (!contact.text(field).trimmed().isEmpty())
                return true;
        }
    }
    return false;
}

ListDecl ContactList::declaration()
{
    // The category the category tab lists: the current contact category, which Pick and the
    // contact form's lookups change.
    auto category = std::make_shared<QString>();
    // Copies the category from the context's ContactCategories buffer into the shared string,
    // which starts empty.
    const auto takeCurrent = [category](store::RecordContext &ctx) {
        *category = ctx.record(TableId::ContactCategories).text(CC::ContactCategory);
    };
    // Orders is copied so a filter can be attached; indexing by ByCategory relies on Orders
    // following the Tab enum's order.
    std::vector<TabDecl> tabs(std::begin(Orders), std::end(Orders));
    // The shared string is read at each read of the tab, so the filter follows the latest Pick or
    // form.
    tabs[ByCategory].filter = [category](store::KeyRead &read) {
        read.whereNoCase(C_::ContactCategory, *category);
    };
    return ListDecl{
        .procedure = "BrowseContacts",
        .caption = "Contacts",
        .table = TableId::Contact,
        .tabs = tabs,
        .columns = {{"Last Name", C_::LastName, 20},
                    {"First Name", C_::FirstName, 15},
                    {"Address Line 1", C_::AddressLine1, 20},
                    {"Address Line 2", C_::AddressLine2, 15},
                    {"Address Line 3", C_::AddressLine3, 15},
                    {"Postal Code", C_::PostalCode, 10},
                    {"Work/Day Phone", C_::WorkDayPhone, 14},
                    {"Home/Evening Phone", C_::HomeEveningPhone, 14},
                    {"Fax", C_::Fax, 14}},
        .buttons = {{Action::Custom, "&Copy to Clipboard",
                     "Put the highlighted contact on the "
                     "clipboard",
                     [](QWidget *window, store::RecordContext &) {
                         // With nothing highlighted, the clipboard is left as it was.
                         if (const store::Record *contact =
                                 static_cast<ListWindow *>(window)->list()->highlighted())
                             QApplication::clipboard()->setText(contactAsText(*contact));
                     },
                     true},
                    {Action::Insert, "&Add", "Add a contact"},
                    {Action::Change, "&Edit", "Change the highlighted contact"},
                    {Action::Copy, "Cop&y", "Copy record"},
                    {Action::Delete, "&Delete", "Delete the highlighted contact"},
                    {Action::Custom, "&Pick", "Select a category for which to view contacts",
                     [takeCurrent](QWidget *window, store::RecordContext &ctx) {
                         // A pick that does not complete leaves the category and the tab as they
                         // were.
                         if (pick(SelectContactCategories(), ctx, window) !=
                             store::Response::Completed)
                             return;
                         takeCurrent(ctx);
                         // The category is taken before the tab is selected, so the tab's first
                         // read already filters on the new one.
                         static_cast<ListWindow *>(window)->selectTab(ByCategory);
                     },
                     false, ByCategory},
                    {Action::Close, "Cl&ose", "Close this window"}},
        .runForm =
            [takeCurrent](store::RecordContext &ctx, QWidget *parent) {
                // The form's lookups can change the current category, so it is read again after
                // the form whatever the response.
                const store::Response response = UpdateContacts(ctx, parent);
                takeCurrent(ctx);
                return response;
            },
        .primeInsert =
            [category](int tab, store::Record &contact) {
                // A contact added from the category tab starts with that tab's category; from any
                // other tab the record is left unchanged.
                if (tab == ByCategory)
                    contact.setText(C_::ContactCategory, *category);
            },
        .menu = {{"&Add", true}, {"&Edit", true}, {"&Delete", true}, {}, {"Cop&y", true}},
        .otherTables = {TableId::ContactCategories}};
}

ListWindow *ContactList::open(store::Store &store, QMdiArea *area)
{
    // Looks for an open window by the declaration's procedure name.
    if (ListWindow *shown = raiseOpenList(area, "BrowseContacts"))
        return shown;
    auto *window = new ListWindow(declaration(), store);
    // The title carries the current user, through withUser.
    window->setWindowTitle(store::withUser(QStringLiteral("Contacts")));
    showList(window, area);
    return window;
}

} // namespace organiser
