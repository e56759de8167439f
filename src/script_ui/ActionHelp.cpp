/*
 * Supplies the help text shown for each script action. actionHelp maps the action name through
 * actionOf and returns a fixed paragraph for each action. The three actions that take a window
 * title share TitleRules, and each adds its own ending.
 */
#include "script_ui/ActionHelp.h"

#include "script/Actions.h"

namespace script_ui {

using script::Action;

namespace {

// Ends without a full stop and without an example for (c), so each case supplies its own
// punctuation, example and any item (d).
const char *const TitleRules =
    "(a) The exact title - for example, \"Untitled Document 1 - gedit\" (not case sensitive).  "
    "(b) The first few unique characters followed by an asterisk - for example: \"Untitled*\".  "
    "(c) An asterisk followed by a phrase to find anywhere in the window title";

} // namespace

// Any Action value without a case below falls to default and gets an empty string.
QString actionHelp(const QString &action)
{
    // Read once as Latin-1 and appended by each of the three window-title cases.
    const QString rules = QLatin1String(TitleRules);
    switch (script::actionOf(action)) {
    case Action::SendKeystrokes:
        return QStringLiteral(
            "Enter the keystrokes you wish to send to the application that currently has "
            "\"focus\".  This would be the program you just started, or another that you "
            "specifically or manually focused on.  To enter special keycodes, use the square "
            "braces (\"[]\") and a keystroke name.  For example \"[AltB]\" would send an Alt-B to "
            "the program with focus.");
    // Here (d) describes the leading "~", which TitleMatches strips, used to wait until a window
    // is gone.
    case Action::Wait:
        return QStringLiteral("This script action waits for a number of seconds to pass, and/or a "
                              "window with a specific title to appear.  Leave blank whichever "
                              "does not apply.  For the window, enter:  ") +
               rules +
               QStringLiteral(". Example: \"*gedit\"  (d) A tilde followed by (a), (b), or (c) "
                              "above to wait for a window to NOT exist (disappear). ");
    // Here (d) is about program file names. These are matched against titles only as plain text,
    // so "*name" finds a window whose title contains the name.
    case Action::SetFocus:
        return QStringLiteral("This script action gives the \"focus\" to another application.  "
                              "Enter one of the following:  |  ") +
               rules +
               QStringLiteral(
                   " - for example, \"*Terminal\".    (d) A program's file name, such as "
                   "\"gedit\", is compared with titles like any text: \"*gedit\" "
                   "finds its windows.");
    // Gets the rules with only an example appended; the "~" form is not described for this action.
    case Action::IfWindow:
        return QStringLiteral("The script items you enter between this item and the next \"End "
                              "If\" item will only execute if the condition you specify is true.  "
                              "For the window title, you can enter:   ") +
               rules + QStringLiteral(". Example: \"*gedit\"");
    // The elapsed time is described in seconds, counted from the first script item.
    case Action::IfTimeElapsed:
        return QStringLiteral(
            "The script items you enter between this item and the next \"End If\" item will only "
            "execute if the condition you specify is true.  The time elapsed is measured from the "
            "execution of the first script item to this script item, in seconds.");
    case Action::DisplayMessage:
        return QStringLiteral("This will display a message with a title, and OK button.");
    // Covers both a program and a document or web address in the command field, and where the
    // program runs when the Start In field is blank.
    case Action::StartProgram:
        return QStringLiteral(
            "This will start another program.  Enter a program to run in the \"command\" field, "
            "or use the BROWSE button to pick one in the desktop's file window.  You may "
            "also enter the name of a document or a web address (for example "
            "\"https://example.org/agenda.html\"), which opens in the program the desktop uses "
            "for it. Optionally, you may enter a path in the \"Start In\" field.  When you select "
            "a program in step 1, this path is defaulted to the path in which the program is "
            "located.  If you leave this blank, the program you have entered will be run from the "
            "current (Tallimer) folder (directory).");
    // A blank executable field means the window that has the focus when the item runs.
    case Action::CloseProgram:
        return QStringLiteral(
            "Specify a program file by name* (its full path, such as \"/usr/bin/gedit\", or the "
            "end of it, such as \"gedit\") or leave the \"executable\" field blank to close "
            "whichever window or application that has \"focus\" when this script item is "
            "executed.  Use with caution.  Usually sending [AltF4] lets you shut down an "
            "application in a safe way.  (* - Done by halvex, installed beside tl97.)");
    // Keeps the DDE wording and then explains how the fields map onto a D-Bus call: the
    // application name to a bus name, the topic to an object path (blank meaning "/"), and the
    // command to a method call with an optional interface and arguments.
    case Action::ApplicationCommand:
        return QStringLiteral(
            "This executes a DDE command of your choice with the application you specify.  Note "
            "that the application must already be running.  Consult the documentation of the "
            "application you are communicating for specify topics and commands to use.  On this "
            "desktop the command travels over the session bus (D-Bus): the application name is "
            "the bus name the application holds (for example \"org.example.Editor\"), the topic "
            "one of its object paths (\"/documents/1\"; blank for \"/\"), and the command a "
            "method call written as [interface.]Method[(argument, ...)], each argument \"text\" "
            "in double quotes, a number, true or false.  Examples: Quit, Zoom(150), "
            "org.example.Editor.Open(\"/home/me/notes.txt\").");
    // Notes that the action is usually paired with an "If..." action.
    case Action::ExitScript:
        return QStringLiteral("Exit Script:  This will exit the script at this point. Usually "
                              "this script action is used in conjunction with an \"If...\" "
                              "script action.");
    // An empty string, for actions that have no help here.
    default:
        return QString();
    }
}

} // namespace script_ui
