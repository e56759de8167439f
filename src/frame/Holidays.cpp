/*
 * Declares the holidays table's edit form and browse list as static declarations that the toolkit
 * turns into windows. The list is kept in holiday-date key order and shows the date, the name and
 * the annual flag. Its Insert and Edit actions use the form returned by UpdateHolidays.
 */
#include "frame/Holidays.h"

#include "store/tables/Holidays.h"
#include "toolkit/FormDecl.h"
#include "toolkit/ListDecl.h"

namespace frame {

using namespace toolkit;
using store::TableId;
namespace HOL = store::HOL;

const FormDecl &UpdateHolidays()
{
    // Built on the first call and shared afterwards. It edits three fields of TableId::Holidays:
    // the date through a date editor, the holiday's name as plain text, and the annual repeat as a
    // check box.
    static const FormDecl form{"UpdateHolidays",
                               "Update the Holidays File",
                               "Adding a Holiday",
                               "Changing a Holiday",
                               TableId::Holidays,
                               {{"&Holiday Date:", HOL::HOLIDAYDATE, Edit::Date, nullptr, true},
                                {"Holi&day:", HOL::HOLIDAY},
                                {"&Repeat Annually", HOL::ANNUAL, Edit::Check}},
                               "&Ok"};
    return form;
}

const ListDecl &BrowseHolidays()
{
    // The ANNUAL column has an empty heading and is two characters wide, showing the stored flag
    // as a number. The list's last argument takes the form's address. Calling UpdateHolidays
    // inside this initializer builds the form first, and because both objects are static, the
    // pointer stays valid.
    static const ListDecl list{"BrowseHolidays",
                               "Browse Holidays",
                               TableId::Holidays,
                               {{nullptr, HOL::KeyHolidayDate}},
                               {{"Holiday Date", HOL::HOLIDAYDATE, 12, Show::Date},
                                {"Holiday", HOL::HOLIDAY, 20},
                                {"", HOL::ANNUAL, 2, Show::Number}},
                               {{Action::Insert, "&Insert", "Add a holiday"},
                                {Action::Change, "&Edit", "Change the highlighted holiday"},
                                {Action::Delete, "&Delete", "Delete the highlighted holiday"},
                                {Action::Close, "Cl&ose", "Close this window"}},
                               &UpdateHolidays()};
    return list;
}

} // namespace frame
