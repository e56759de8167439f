/*
 * Declares the WindowLookup table's update form and browse list as function-local statics, each
 * built on its first call and then shared by reference. The list holds the form's address; both
 * use the date picture "@d3" for the date field.
 */
#include "script_ui/WindowLookup.h"

#include "store/tables/WindowLookup.h"
#include "toolkit/FormDecl.h"
#include "toolkit/ListDecl.h"

namespace script_ui {

using namespace toolkit;
using store::TableId;
namespace WL = store::WL;

const FormDecl &UpdateWindowLookup()
{
    // Of the three fields only Title takes the default edit kind; Date and Time are named
    // explicitly, and Date also carries its picture.
    static const FormDecl form{"UpdateWindowLookup",
                               "Update the WindowLookup File",
                               "Adding a WindowLookup Record",
                               "Changing a WindowLookup Record",
                               TableId::WindowLookup,
                               {{"&Title:", WL::TITLE},
                                {"&Date:", WL::DATE, Edit::Date, "@d3"},
                                {"T&ime:", WL::TIME, Edit::Time}},
                               "&Ok"};
    return form;
}

const ListDecl &BrowseWindowLookup()
{
    // The list offers two orders, by the title key and by the date key, with a wide Title column
    // of 70 and narrow date and time columns. Its four actions map insert, change, delete and
    // close to buttons with their tips. Calling UpdateWindowLookup here also builds the form, if
    // it was not built yet.
    static const ListDecl list{"BrowseWindowLookup",
                               "Browse the WindowLookup File",
                               TableId::WindowLookup,
                               {{"WL:KeyTitle", WL::KeyTitle}, {"By Date", WL::KEYDATE}},
                               {{"Title", WL::TITLE, 70},
                                {"Date", WL::DATE, 12, Show::DatePicture, "@d3"},
                                {"Time", WL::TIME, 9, Show::Time}},
                               {{Action::Insert, "&Add", "Add a window title"},
                                {Action::Change, "&Edit", "Change the highlighted title"},
                                {Action::Delete, "&Delete", "Delete the highlighted title"},
                                {Action::Close, "Cl&ose", "Close this window"}},
                               &UpdateWindowLookup()};
    return list;
}

} // namespace script_ui
