/*
 * Holds the help's fixed tables: the pages in contents order with their titles, the root of the
 * built-in pages, and the map from a window's object name to the page and anchor that explain it.
 * Both tables are function-local statics, built on the first call and kept for the program's life,
 * so a caller may keep the references returned. HelpKey walks from the focused widget outwards
 * through helpPageFor until a name has a page, and HelpWindow lists and searches the pages in the
 * order of helpTopics.
 */
#include "toolkit/HelpTopics.h"

#include <QHash>

namespace toolkit {

// Entries are bare file names with no anchor or folder: HelpWindow::markCurrentPage compares them
// with the fileName() of the page being read, so an entry such as "schedule.html#browse" would
// never be marked in the list. The first entry is the same file as HelpContentsPage and the last
// as HowToUseHelpPage.
const std::vector<HelpTopic> &helpTopics()
{
    // A function-local static is built once, on the first call, and C++ makes that first build
    // safe across threads; the titles and pages point at string literals, which live as long as
    // the program.
    static const std::vector<HelpTopic> topics{
        {"index.html", "Contents"},
        {"getting-started.html", "Getting started"},
        {"schedule.html", "The schedule"},
        {"missed-tasks.html", "Missed and skipped tasks"},
        {"scripts.html", "Scripts"},
        {"organiser.html", "The organiser"},
        {"import-export.html", "Import, export and printing"},
        {"settings.html", "Settings"},
        {"data.html", "Where the data lives"},
        {"troubleshooting.html", "Troubleshooting"},
        {"using-help.html", "How to use Help"},
    };
    return topics;
}

// HelpWindow::plainText reads the same files through the ":/help/" resource path, not through this
// root, so the two prefixes have to name the same resource folder.
QString helpPagesRoot()
{
    // The "qrc" scheme names Qt's resource system; pageUrl appends a page such as
    // "schedule.html#browse" to give "qrc:/help/schedule.html#browse".
    return QStringLiteral("qrc:/help/");
}

// Several windows share a page or an anchor; a window's entry only needs a page the help has,
// since nothing here checks that the anchor exists.
const QHash<QString, QString> &windowHelpPages()
{
    // Keys must equal the windows' object names exactly, as QHash compares them case-sensitively;
    // a misspelt key quietly sends F1 to the enclosing window's page instead.
    static const QHash<QString, QString> pages{
        {QStringLiteral("Main"), QStringLiteral("getting-started.html")},
        {QStringLiteral("ShowMessage"), QStringLiteral("getting-started.html#reminders")},
        {QStringLiteral("BrowseSchedule"), QStringLiteral("schedule.html#browse")},
        {QStringLiteral("UpdateSchedule"), QStringLiteral("schedule.html#task-form")},
        {QStringLiteral("Calendar"), QStringLiteral("schedule.html#calendar")},
        {QStringLiteral("AddMessageWizard"), QStringLiteral("schedule.html#wizards")},
        {QStringLiteral("AddProgramWizard"), QStringLiteral("schedule.html#wizards")},
        {QStringLiteral("AddTaskWizard"), QStringLiteral("schedule.html#wizards")},
        {QStringLiteral("SpecialEventWizard"), QStringLiteral("schedule.html#reschedule")},
        {QStringLiteral("SearchSchedule"), QStringLiteral("schedule.html#search")},
        {QStringLiteral("AskMatchType"), QStringLiteral("schedule.html#search")},
        {QStringLiteral("GetUpperLimit"), QStringLiteral("schedule.html#search")},
        {QStringLiteral("ScheduleExceptions"), QStringLiteral("schedule.html#exceptions")},
        {QStringLiteral("BrowseHolidays"), QStringLiteral("schedule.html#holidays")},
        {QStringLiteral("UpdateHolidays"), QStringLiteral("schedule.html#holidays")},
        {QStringLiteral("BrowseCategories"), QStringLiteral("schedule.html#categories")},
        {QStringLiteral("SelectCategories"), QStringLiteral("schedule.html#categories")},
        {QStringLiteral("UpdateCategories"), QStringLiteral("schedule.html#categories")},
        {QStringLiteral("BrowseScripting"), QStringLiteral("scripts.html#editor")},
        {QStringLiteral("UpdateScripting"), QStringLiteral("scripts.html#editor")},
        {QStringLiteral("ScriptingStartProgramAdvanced"), QStringLiteral("scripts.html#editor")},
        {QStringLiteral("ViewScriptKeys"), QStringLiteral("scripts.html#keys")},
        {QStringLiteral("BrowseWindowLookup"), QStringLiteral("scripts.html#window-titles")},
        {QStringLiteral("UpdateWindowLookup"), QStringLiteral("scripts.html#window-titles")},
        {QStringLiteral("ViewToDo"), QStringLiteral("organiser.html#todo")},
        {QStringLiteral("UpdateTodo"), QStringLiteral("organiser.html#todo")},
        {QStringLiteral("BrowseContacts"), QStringLiteral("organiser.html#contacts")},
        {QStringLiteral("UpdateContacts"), QStringLiteral("organiser.html#contacts")},
        {QStringLiteral("UpdateLink"), QStringLiteral("organiser.html#contacts")},
        {QStringLiteral("SelectSchedule"), QStringLiteral("organiser.html#contacts")},
        {QStringLiteral("BrowseContactCategories"),
         QStringLiteral("organiser.html#contact-categories")},
        {QStringLiteral("SelectContactCategories"),
         QStringLiteral("organiser.html#contact-categories")},
        {QStringLiteral("UpdateContactCategories"),
         QStringLiteral("organiser.html#contact-categories")},
        {QStringLiteral("BrowseClipboard"), QStringLiteral("organiser.html#clipboard")},
        {QStringLiteral("UpdateClipboard"), QStringLiteral("organiser.html#clipboard")},
        {QStringLiteral("Setup"), QStringLiteral("settings.html")},
        {QStringLiteral("About"), QStringLiteral("index.html")},
        {QStringLiteral("ViewLog"), QStringLiteral("data.html#event-log")},
        {QStringLiteral("ReportPreview"), QStringLiteral("import-export.html#reports")},
        {QStringLiteral("ExportSchedule"), QStringLiteral("import-export.html#exchange")},
        {QStringLiteral("ExportContacts"), QStringLiteral("import-export.html#exchange")},
        {QStringLiteral("ExportTodo"), QStringLiteral("import-export.html#exchange")},
        {QStringLiteral("ImportSchedule"), QStringLiteral("import-export.html#exchange")},
        {QStringLiteral("ImportContacts"), QStringLiteral("import-export.html#exchange")},
        {QStringLiteral("ImportTodo"), QStringLiteral("import-export.html#exchange")},
        {QStringLiteral("ImportExport_AskPicture"), QStringLiteral("import-export.html#exchange")},
        {QStringLiteral("SetReportTitle"), QStringLiteral("import-export.html#reports")},
    };
    return pages;
}

// Returns the mapped page or an empty string; HelpKey takes empty to mean "try the parent widget".
QString helpPageFor(const QString &window)
{
    // QHash::value gives a default-constructed, empty QString for a name that is not in the map,
    // without adding it.
    return windowHelpPages().value(window);
}

} // namespace toolkit
