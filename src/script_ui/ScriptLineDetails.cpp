/*
 * Builds the short summary shown beside a script line's action. It picks the fields by the action
 * and cuts the result to 80 characters.
 */
#include "script_ui/ScriptLineDetails.h"

#include "script/Actions.h"
#include "store/Record.h"
#include "store/tables/Scripting.h"

namespace script_ui {

namespace SCR = store::SCR;
using script::Action;

namespace {

constexpr int DetailsChars = 80;

} // namespace

QString scriptDetails(const store::Record &line, DetailsFor use)
{
    // Stored texts keep no trailing blanks.
    const auto text = [&line](int field) { return line.text(field); };
    QString details;
    // Actions with no case here, End If among them, get an empty summary.
    switch (script::actionOf(line.text(SCR::ACTION))) {
    case Action::CloseProgram:
        // In the printed listing a Close Program line has no details. In the list, a blank command
        // reads as the window with focus.
        if (use == DetailsFor::List)
            details = line.isBlank(SCR::COMMAND) ? QStringLiteral("Window with focus")
                                                 : text(SCR::COMMAND);
        break;
    case Action::StartProgram:
        // The parts are joined by a space even when one is blank, so a blank path leaves a
        // trailing space.
        details = text(SCR::COMMAND) + u' ' + text(SCR::PATH);
        break;
    case Action::SendKeystrokes:
        details = text(SCR::KEYSTROKES);
        break;
    case Action::ApplicationCommand:
        details = text(SCR::DDETYPE) + u' ' + text(SCR::DDEAPPLICATIONNAME) + u' ' +
                  text(SCR::DDEAPPLICATIONTOPIC);
        break;
    case Action::SetFocus:
        details = text(SCR::FOCUSONWINDOW);
        break;
    case Action::Wait:
        // Zero seconds shows only the window. For example, 5 seconds with the window "gedit" reads
        // "5 seconds gedit".
        details = line.number(SCR::SECONDSTOWAIT) == 0
                      ? text(SCR::WAITFORWINDOW)
                      : QString::number(line.number(SCR::SECONDSTOWAIT)) +
                            QStringLiteral(" seconds ") + text(SCR::WAITFORWINDOW);
        break;
    case Action::IfWindow:
        details = text(SCR::WINDOWTITLETOCHECKFOR);
        break;
    case Action::IfTimeElapsed:
        details = QString::number(line.number(SCR::TIMEELAPSED)) + QStringLiteral(" seconds");
        break;
    default:
        break;
    }
    return details.left(DetailsChars);
}

} // namespace script_ui
