#include "organiser/ContactCategories.h"

#include "store/KeyRead.h"
#include "store/RecordContext.h"
#include "store/tables/ContactCategories.h"
#include "toolkit/FormDecl.h"
#include "toolkit/ListDecl.h"

namespace organiser {

using namespace toolkit;
using store::TableId;
namespace CC = store::CC;

const FormDecl &UpdateContactCategories()
{
    static const FormDecl form{
        "UpdateContactCategories",  "Update Contact Category",
        "Record Will Be Added",     "Record Will Be Changed",
        TableId::ContactCategories, {{"&Contact Category:", CC::ContactCategory}}};
    return form;
}

const ListDecl &BrowseContactCategories()
{
    static const ListDecl list{"BrowseContactCategories",
                               "Contact Categories",
                               TableId::ContactCategories,
                               {{nullptr, CC::KEYCONTACTCATEGORIES}},
                               {{"Contact Category", CC::ContactCategory, 20}},
                               {{Action::Insert, "&Insert", "Add a contact category"},
                                {Action::Change, "&Edit", "Change the highlighted category"},
                                {Action::Delete, "&Delete", "Delete the highlighted category"},
                                {Action::Close, "Cl&ose", "Close this window"}},
                               &UpdateContactCategories()};
    return list;
}

const ListDecl &SelectContactCategories()
{
    static const ListDecl list{"SelectContactCategories",
                               "Select a Contact Category",
                               TableId::ContactCategories,
                               {{nullptr, CC::KEYCONTACTCATEGORIES}},
                               {{"Contact Category", CC::ContactCategory, 20}},
                               {{Action::Select, "&Select", "Choose the highlighted category"},
                                {Action::Close, "Cl&ose", "Close without choosing"}}};
    return list;
}

QStringList contactCategoryNames(store::RecordContext &ctx)
{
    return store::textsInKeyOrder(*ctx.connection(TableId::ContactCategories), CC::table(),
                                  CC::KEYCONTACTCATEGORIES, CC::ContactCategory);
}

} // namespace organiser
