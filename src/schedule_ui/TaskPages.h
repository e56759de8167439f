#pragma once

#include "toolkit/FormPages.h"

#include <vector>

// The controls on which a task is edited, declared once: the task form's pages and the task
// wizards' steps are made of the same fields, tips and buttons.
namespace schedule_ui {

// The task form's pages, in order.
enum TaskPage { TaskPageTask, TaskPageCommand, TaskPageMessage, TaskPageWhen, TaskPageAdvanced };

// The buttons among the fields.
namespace taskbutton {
inline constexpr const char *BrowseProgram = "browseProgram";
inline constexpr const char *Scripting = "scripting";
inline constexpr const char *Except = "except";
inline constexpr const char *PickDate = "pickDate";
inline constexpr const char *PickWarningDate = "pickWarningDate";
inline constexpr const char *BrowseSound = "browseSound";
inline constexpr const char *Play = "play";
} // namespace taskbutton

// The task and schedule types as stored.
inline constexpr const char *TaskTypes[] = {"Run Program", "Display Message", "Both", "None"};
inline constexpr const char *ScheduleTypes[] = {"Once",    "Day of Week", "Day of Month",
                                                "Monthly", "Yearly",      "Custom"};

// A field of a task as its control shows it; a wizard may word its prompt differently.
toolkit::FieldDecl taskField(int field, const char *prompt = nullptr);
toolkit::ButtonItem taskButton(const char *name, const char *text = nullptr);

// Line groups that more than one set of pages shows alike.
std::vector<toolkit::FormLine> describingLines();
// The repetition controls of the "Day of Month" and "Day of Week" types, with the month end
// where it is offered.
toolkit::FormSection ordinalSection(bool withMonthEnd);
toolkit::FormSection weekdaySection();
toolkit::FormLine customRepeatLine();
toolkit::FormLine nextDateLine(const char *datePrompt);
toolkit::FormLine warningLine();
// The alarm and the check boxes of the last page, the letters of its two buttons given.
std::vector<toolkit::FormSection> advancedSections(const char *browseText,
                                                   const char *userSkipPrompt);

const std::vector<toolkit::FormPage> &taskPages();

} // namespace schedule_ui
