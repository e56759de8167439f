/*
 * Builds, on first use, one table of the task's field declarations keyed by field number and one
 * of its buttons keyed by name, then hands out copies through taskField and taskButton, where a
 * caller may replace the prompt or the text. The line and section builders put those copies
 * together into the groups that the task form and the wizards share. taskPages lays out the five
 * pages in the order of the TaskPage enum. Both tables are function-local statics, and both
 * lookups use at(), so a field number or button name not declared here throws std::out_of_range.
 */
#include "schedule_ui/TaskPages.h"

#include "store/tables/Schedule.h"

#include <map>

namespace schedule_ui {

using namespace toolkit;
namespace SCH = store::SCH;

namespace {

// Builds a check-box declaration. The two values between the kind and the tip are nullptr and
// false, as for most fields below. An Alt letter comes only from an & in the prompt passed in.
FieldDecl check(const char *prompt, int field, const char *tip = nullptr)
{
    return {prompt, field, Edit::Check, nullptr, false, tip};
}

// The letters of the texts are kept where no two controls of one page would share one; where
// they would, the field the user types into most keeps it (Alt+T is the time, not the tab).
const std::map<int, FieldDecl> &fields()
{
    // A lambda builds the table on the first call, and the table then lasts for the process.
    // std::map::emplace keeps the first declaration of a field number, so a second add for the
    // same field is silently ignored.
    static const std::map<int, FieldDecl> all = [] {
        std::map<int, FieldDecl> m;
        const auto add = [&m](FieldDecl decl) { m.emplace(decl.field, std::move(decl)); };
        // The choices come from the stored type names in TaskPages.h, so the option control offers
        // exactly the texts that are stored.
        add({"Task Ty&pe",
             SCH::TaskType,
             Edit::Option,
             nullptr,
             false,
             "Type of Task to Perform",
             {std::begin(TaskTypes), std::end(TaskTypes)}});
        add({"Categor&y:", SCH::Category, Edit::DropList});
        add({"&Description:", SCH::Description, Edit::Text, nullptr, false,
             "Description or Title of Task"});
        add({"Comma&nd:", SCH::Command, Edit::Text, nullptr, false,
             "Program to start, with its arguments as in a terminal"});
        add({"Start &in:", SCH::Path, Edit::Text, nullptr, false,
             "Directory (Folder) to start the command in"});
        // The message has no prompt. On the Message page a note line above it carries the &h
        // letter instead.
        add({nullptr, SCH::Message, Edit::Memo, nullptr, false, "Message to display"});
        add({"Sc&hedule Type",
             SCH::ScheduleType,
             Edit::Option,
             nullptr,
             false,
             "Type of scheduling",
             {std::begin(ScheduleTypes), std::end(ScheduleTypes)}});
        add(check("1st", SCH::Every1st));
        add(check("2nd", SCH::Every2nd));
        add(check("3rd", SCH::Every3rd));
        add(check("4th", SCH::Every4th));
        add(check("Last", SCH::EveryLast));
        add(check("Month End", SCH::LastDayofMonth));
        add(check("Sunday", SCH::Sunday));
        add(check("Monday", SCH::Monday));
        add(check("Tuesday", SCH::Tuesday));
        add(check("Wednesday", SCH::Wednesday));
        add(check("Thursday", SCH::Thursday));
        add(check("Friday", SCH::Friday));
        add(check("Saturday", SCH::Saturday));
        add({"Eve&ry:", SCH::Every, Edit::Number, nullptr, false, "Repeat Task Every..."});
        // These choices are written out here and are not shared through the header. Their order is
        // the order the control offers them.
        add({"Every Ty&pe",
             SCH::EveryType,
             Edit::Option,
             nullptr,
             false,
             nullptr,
             {"minute(s)", "hour(s)", "day(s)", "week(s)", "month(s)", "year(s)"}});
        // nextDateLine may replace this prompt for a wizard; a null prompt keeps this wording.
        add({"&Next Date to Perform Task:", SCH::Date, Edit::Date});
        add({"&Time:", SCH::Time, Edit::Time, nullptr, false, "Next Time to Perform Task"});
        // Both display-only fields show the last run, so neither prompt takes an Alt letter.
        add({"Date Last Performed:", SCH::LastRunDate, Edit::DateDisplay});
        add({"Time:", SCH::LastRunTime, Edit::TimeDisplay});
        // This box shares the S letter with "&Skip if not run..." below. The two can coexist only
        // because this one sits on the When page and the other on the Advanced page.
        add(check("&Skip Next Time", SCH::SkipNextTime, "Skip next occurrence of this task"));
        add({"Ad&vance Warning Date:", SCH::AdvanceWarnDate, Edit::Date});
        add({"T&ime:", SCH::AdvanceWarnTime, Edit::Time});
        add(check("A&larm", SCH::Alarm, "Play a sound as an alarm"));
        // Declared by name rather than in one brace list so that blankMeans can be set; among the
        // fields here, only this one has it.
        FieldDecl alarmFile{"WAV F&ile to Play:", SCH::AlarmFile};
        alarmFile.blankMeans = "Blank: the desktop's alarm sound";
        add(alarmFile);
        add(check("Wa&rn if not run on specified date", SCH::Warn));
        add(check("&Skip if not run at specified time (+/- 10 minutes)", SCH::SkipIfMissed));
        add(check("Be&fore performing task, give option to skip", SCH::UserSkip));
        // This box shares D with "&Description:", which is allowed because Description is on the
        // Task page.
        add(check("&Disable", SCH::Disabled, "Do not perform this task"));
        add(check("No &History", SCH::NoHistory, "Do not show history (remove when completed)"));
        return m;
    }();
    return all;
}

// Each key is the same taskbutton constant as the item's name, so lookups by those constants find
// their entries. The two date pickers share the text "..." but keep separate names so each can be
// connected to its own field.
const std::map<std::string, ButtonItem> &buttons()
{
    using namespace taskbutton;
    static const std::map<std::string, ButtonItem> all{
        {BrowseProgram, {BrowseProgram, "&Browse", "Select a program to start"}},
        {Scripting, {Scripting, "&Scripting", "Send keystrokes, DDE commands, etc."}},
        {Except, {Except, "E&xcept", "Keep the task off weekends, holidays or hours"}},
        {PickDate, {PickDate, "...", "Pick the date from a calendar"}},
        {PickWarningDate, {PickWarningDate, "...", "Pick the date from a calendar"}},
        {BrowseSound, {BrowseSound, "&Browse", "Select a WAV file to play as an alarm."}},
        {Play, {Play, "&Play", "Let's hear it!"}},
    };
    return all;
}

} // namespace

// Returns a copy, so a wizard's changed prompt leaves the table and every other caller untouched.
FieldDecl taskField(int field, const char *prompt)
{
    FieldDecl decl = fields().at(field);
    if (prompt)
        decl.prompt = prompt;
    return decl;
}

// Same as taskField, but for buttons: a copy whose text is replaced only when text is non-null.
ButtonItem taskButton(const char *name, const char *text)
{
    ButtonItem item = buttons().at(name);
    if (text)
        item.text = text;
    return item;
}

// Category and then Description, each on its own line. The Task page appends these after the task
// type line.
std::vector<FormLine> describingLines()
{
    return {{{taskField(SCH::Category)}}, {{taskField(SCH::Description)}}};
}

// All five ordinal boxes sit on one line. When withMonthEnd is true, Month End becomes a sixth box
// on that same line, as on the task form's When page.
FormSection ordinalSection(bool withMonthEnd)
{
    FormLine line{{taskField(SCH::Every1st), taskField(SCH::Every2nd), taskField(SCH::Every3rd),
                   taskField(SCH::Every4th), taskField(SCH::EveryLast)}};
    if (withMonthEnd)
        line.items.emplace_back(taskField(SCH::LastDayofMonth));
    return {"&Every...", {line}};
}

FormSection weekdaySection()
{
    return {"On These Da&ys",
            {{{taskField(SCH::Sunday), taskField(SCH::Monday), taskField(SCH::Tuesday),
               taskField(SCH::Wednesday), taskField(SCH::Thursday), taskField(SCH::Friday),
               taskField(SCH::Saturday)}}}};
}

FormLine customRepeatLine()
{
    return {{taskField(SCH::Every), taskField(SCH::EveryType), taskButton(taskbutton::Except)}};
}

// A null datePrompt keeps "&Next Date to Perform Task:". The calendar button sits between the date
// and the time.
FormLine nextDateLine(const char *datePrompt)
{
    return {
        {taskField(SCH::Date, datePrompt), taskButton(taskbutton::PickDate), taskField(SCH::Time)}};
}

FormLine warningLine()
{
    return {{taskField(SCH::AdvanceWarnDate), taskButton(taskbutton::PickWarningDate),
             taskField(SCH::AdvanceWarnTime)}};
}

// Returns two sections. The first holds the Alarm box, then the sound file with Browse (text
// replaceable by browseText) and Play. The second is untitled and holds five boxes, one per line,
// where only the user-skip prompt can be replaced.
std::vector<FormSection> advancedSections(const char *browseText, const char *userSkipPrompt)
{
    return {{"Alarm",
             {{{taskField(SCH::Alarm)}},
              {{taskField(SCH::AlarmFile), taskButton(taskbutton::BrowseSound, browseText),
                taskButton(taskbutton::Play)}}}},
            {nullptr,
             {{{taskField(SCH::Warn)}},
              {{taskField(SCH::SkipIfMissed)}},
              {{taskField(SCH::UserSkip, userSkipPrompt)}},
              {{taskField(SCH::Disabled)}},
              {{taskField(SCH::NoHistory)}}}}};
}

const std::vector<FormPage> &taskPages()
{
    using namespace taskbutton;
    // Built once by a lambda. Moving describingLines' lines into the task vector puts Category and
    // Description after the task type on the Task page.
    static const std::vector<FormPage> pages = [] {
        std::vector<FormLine> task{{{taskField(SCH::TaskType)}}};
        for (FormLine &line : describingLines())
            task.push_back(std::move(line));
        return std::vector<FormPage>{
            {"Tas&k", {{nullptr, std::move(task)}}},
            {"&Command",
             {{nullptr,
               {{{taskField(SCH::Command), taskButton(BrowseProgram)}},
                {{NoteItem{"Enter any valid program name, along with the parameters it needs "
                           "here..."}}},
                {{taskField(SCH::Path)}},
                {{NoteItem{"If the program must be started from a specific directory or "
                           "folder, enter it here..."}}},
                {{taskButton(Scripting),
                  NoteItem{"<- Press this to send keystrokes or DDE commands"}}},
                {{NoteItem{"TIP:  If you just want to use scripting, enter \"N/A\" as the "
                           "command above."}}}}}}},
            {"&Message",
             {{nullptr,
               {{{NoteItem{"Enter your customized message &here..."}}},
                {{taskField(SCH::Message)}}}}}},
            {"&When",
             {{nullptr, {{{taskField(SCH::ScheduleType)}}}},
              ordinalSection(true),
              weekdaySection(),
              {nullptr,
               {customRepeatLine(),
                nextDateLine(nullptr),
                {{taskField(SCH::LastRunDate), taskField(SCH::LastRunTime)}},
                {{taskField(SCH::SkipNextTime)}},
                warningLine()}}}},
            {"&Advanced", advancedSections(nullptr, nullptr)},
        };
    }();
    return pages;
}

} // namespace schedule_ui
