/*
 * Holds the frame's two fixed command tables: the menu bar items and the toolbar buttons, each
 * pairing display text and a tip with a Command value. Both are function-local statics, built on
 * the first call and returned by const reference, so a caller may keep the reference and the
 * string pointers for the rest of the program's life. Menu items name their menu and their
 * optional submenu by text, with & marking the mnemonic letter. Every toolbar button carries a
 * Command that also has a menu item, so both paths lead to the same action.
 */
#include "frame/FrameCommands.h"

namespace frame {

// Returns the same vector on every call. The vector's order is the menu order: items that share a
// menu, and a submenu under it, sit next to each other, so reading the vector in sequence builds
// each menu and submenu in one pass.
const std::vector<MenuItem> &frameMenu()
{
    // Built once, on first use, from string literals, so no MenuItem pointer ever dangles. A
    // nullptr submenu puts the item straight on its menu, for example Setup directly under File,
    // while the four Import items gather under File > Import. Command::WindowTitles has no entry
    // in this table.
    static const std::vector<MenuItem> items{
        {"&File", nullptr, "&Setup", "Set preferences", Command::Setup},
        {"&File", nullptr, "Print Set&up ...", "Setup printer", Command::PrintSetup},
        {"&File", "&Import", "&Schedule", "Import from a Comma-Delimited Text File",
         Command::ImportSchedule},
        {"&File", "&Import", "&Contacts", "Import Contacts from a Comma-Delimited File",
         Command::ImportContacts},
        {"&File", "&Import", "&To Do", "Import To Do List from Comma-Delimited File",
         Command::ImportTodo},
        {"&File", "&Import", "&iCalendar...",
         "Import events, holidays and to-do items from a calendar file", Command::ImportCalendar},
        {"&File", "&Export", "&Schedule", "Export to a Comma-Delimited Text File",
         Command::ExportSchedule},
        {"&File", "&Export", "&Contacts", "Export Contacts to Comma-Delimited Text File",
         Command::ExportContacts},
        {"&File", "&Export", "&To Do", "Export To Do List to Comma-Delimited File",
         Command::ExportTodo},
        {"&File", "&Export", "&iCalendar...",
         "Export the schedule and holidays for calendar programs", Command::ExportCalendar},
        {"&File", nullptr, "View &Log", "Browse the Usage Log", Command::ViewLog},
        {"&File", nullptr, "E&xit", "Exit this application", Command::Exit},
        {"&Browse", nullptr, "&View Schedule", "Browse Schedule", Command::ViewSchedule},
        {"&Browse", "&Wizards", "Add &Message", "Add a message to be displayed",
         Command::AddMessageWizard},
        {"&Browse", "&Wizards", "Add &Program", "Add a program to the schedule",
         Command::AddProgramWizard},
        {"&Browse", "&Wizards", "Generic &Add ", "Add a message, program, both or neither",
         Command::AddTaskWizard},
        {"&Browse", nullptr, "&To Do List", "To Do List", Command::ToDoList},
        {"&Browse", nullptr, "&Contacts", "Browse Contacts", Command::Contacts},
        {"&Browse", nullptr, "Clip&board Saver", "Browse Clipboard Saver", Command::ClipboardSaver},
        {"&Browse", nullptr, "Schedule Cate&gories", "Browse Categories",
         Command::ScheduleCategories},
        {"&Browse", nullptr, "Contact Categories", "Browse Contact Categories",
         Command::ContactCategories},
        {"&Reports", "&Schedule", "&Date Order", "Print ordered by Date",
         Command::ReportScheduleByDate},
        {"&Reports", "&Schedule", "&Category Order", "Print ordered by Category",
         Command::ReportScheduleByCategory},
        {"&Reports", "&Schedule", "&Brief Schedule", "", Command::ReportBriefSchedule},
        {"&Reports", "&Schedule", "&For Specific Category", "Print schedule for one category only",
         Command::ReportScheduleOfOneCategory},
        {"&Reports", nullptr, "&Contacts", "List of Contacts", Command::ReportContacts},
        {"&Reports", nullptr, "Cate&gories", "Print ordered by Category",
         Command::ReportCategories},
        {"&Reports", "&To Do List", "&Priority", "Print To Do List by Priority",
         Command::ReportToDoByPriority},
        {"&Reports", "&To Do List", "&Category", "Print To Do List by Category",
         Command::ReportToDoByCategory},
        {"&Window", nullptr, "T&ile", "Make all open windows visible", Command::Tile},
        {"&Window", nullptr, "&Cascade", "Stack all open windows", Command::Cascade},
        {"&Window", nullptr, "&Arrange Icons", "Align all window icons", Command::ArrangeIcons},
        {"&Help", nullptr, "&Contents", "View the contents of the help file",
         Command::HelpContents},
        {"&Help", nullptr, "&Search for Help On...", "Search for help on a subject",
         Command::HelpSearch},
        // The desktop's help is the program's own help window.
        {"&Help", nullptr, "&How to Use Help", "How to use Help", Command::HowToUseHelp},
        {"&Help", nullptr, "&About", "About this program", Command::About},
    };
    // Returning by reference avoids copying the table on each call; the static outlives every
    // caller.
    return items;
}

// Returns the toolbar's buttons in the order they appear, as one static vector built on the first
// call.
const std::vector<ToolbarButton> &frameToolbar()
{
    // icon names the program's own picture file, for example "program-wizard" for
    // resources/icons/program-wizard.svg. themeIcon is the desktop theme's name for a matching
    // standard icon. The Message Wizard and To Do List buttons pass nullptr there and so have only
    // their own picture.
    static const std::vector<ToolbarButton> buttons{
        {"Program Wizard", "Add a task to run a program", Command::AddProgramWizard,
         "program-wizard", "system-run"},
        {"Message Wizard", "Add a task to display a message", Command::AddMessageWizard,
         "message-wizard", nullptr},
        {"View Schedule", "View the schedule of tasks with options to add or modify",
         Command::ViewSchedule, "view-schedule", "x-office-calendar"},
        {"To Do List", "View the To Do List with options to add or modify", Command::ToDoList,
         "todo-list", nullptr},
    };
    // Like frameMenu, this hands out a reference to the one static table.
    return buttons;
}

} // namespace frame
