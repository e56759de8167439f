/*
 * Tells in words what a Send Keystrokes, Wait, Set Focus or If Window line would do, without
 * sending keys or touching a window. Window lines are matched against the titles the caller passes
 * in. Keystroke lines go through script::planKeys with the given burst. testLine then adds the
 * desktop's reach note beneath.
 */
#include "script_ui/ScriptLineTest.h"

#include "script/Actions.h"
#include "script/KeyNames.h"
#include "script/KeyPlan.h"
#include "script/WindowFinder.h"
#include "script/WindowReach.h"
#include "store/Record.h"
#include "store/tables/Scripting.h"

namespace script_ui {

namespace SCR = store::SCR;
using script::Action;

namespace {

// A leading "~" is removed before matching and only adds the closing note. Matches are listed in
// the order of openTitles, each indented by two spaces.
QString windowsMatching(const QString &written, const QStringList &openTitles)
{
    QString pattern = written.trimmed();
    const bool untilGone = pattern.startsWith(u'~');
    if (untilGone)
        pattern.remove(0, 1);
    QStringList found;
    for (const QString &title : openTitles) {
        if (script::TitleMatches(pattern, title))
            found << QStringLiteral("  ") + title;
    }
    QString told = found.isEmpty()
                       ? QStringLiteral("No open window's title matches \"%1\" now.").arg(pattern)
                       : QStringLiteral("Open windows whose titles match \"%1\" now, front "
                                        "first:\n%2")
                             .arg(pattern, found.join(u'\n'));
    if (untilGone)
        told += QStringLiteral("\n\nWith the \"~\" the line waits until no such window is open.");
    return told;
}

} // namespace

// These are the same four actions toldOf describes; for any other action toldOf gives an empty
// text.
bool canTestLine(const store::Record &line)
{
    switch (script::actionOf(line.text(SCR::ACTION))) {
    case Action::SendKeystrokes:
    case Action::Wait:
    case Action::SetFocus:
    case Action::IfWindow:
        return true;
    default:
        return false;
    }
}

QStringList describeKeystrokes(const QString &keys, int burst)
{
    // The bracketed names in the order written: keys are told by the name the user gave.
    QStringList keyNames;
    QStringList flagged;
    // First pass: the names between brackets, in order. A name that is a key code is kept for the
    // press steps. A name that is neither a key nor a pause token is flagged: "[Foo]" gives "[Foo]
    // is no key name: typed as written".
    for (int open = keys.indexOf(u'['); open >= 0; open = keys.indexOf(u'[', open + 1)) {
        const int close = keys.indexOf(u']', open + 1);
        // A "[" with no "]" after it ends the scan, so brackets after it are neither named nor
        // flagged.
        if (close < 0) {
            flagged << QStringLiteral("\"[\" without \"]\": the bracket is left out");
            break;
        }
        const QString name = keys.mid(open + 1, close - open - 1);
        if (script::keyCode(name))
            keyNames << name;
        else if (!script::isPauseToken(name))
            flagged << QStringLiteral("[%1] is no key name: typed as written").arg(name);
        // The next search starts after this "]", so a "[" inside a name counts as part of that
        // name.
        open = close;
    }
    QStringList told;
    qsizetype nextKey = 0;
    // Key steps take their names from keyNames by position, so this relies on planKeys giving keys
    // in the order the brackets are written. A name past the end reads as empty. The flags follow
    // all the steps.
    for (const script::KeyStep &step : script::planKeys(keys, burst)) {
        if (step.kind == script::KeyStep::Text)
            told << QStringLiteral("type \"%1\"").arg(step.text);
        else if (step.kind == script::KeyStep::Key)
            told << QStringLiteral("press [%1]").arg(keyNames.value(nextKey++));
        // A pause is the pace between rounds, not the user's own.
    }
    return told + flagged;
}

namespace {

// What the line would do now, whatever the desktop hides.
QString toldOf(const store::Record &line, const QStringList &openTitles, int burst)
{
    switch (script::actionOf(line.text(SCR::ACTION))) {
    case Action::SendKeystrokes: {
        const QStringList steps = describeKeystrokes(line.text(SCR::KEYSTROKES), burst);
        return steps.isEmpty() ? QStringLiteral("The line sends nothing.")
                               : QStringLiteral("The keys are sent to the window that has the "
                                                "focus, in this order:\n") +
                                     steps.join(u'\n');
    }
    // A blank pattern reports only the seconds. With a pattern, the seconds are not mentioned.
    case Action::Wait: {
        const qint64 seconds = line.number(SCR::SECONDSTOWAIT);
        const QString pattern = line.text(SCR::WAITFORWINDOW);
        if (pattern.trimmed().isEmpty())
            return QStringLiteral("The line waits %1 seconds and looks for no window.")
                .arg(seconds);
        return windowsMatching(pattern, openTitles);
    }
    case Action::SetFocus:
        return windowsMatching(line.text(SCR::FOCUSONWINDOW), openTitles);
    case Action::IfWindow:
        return windowsMatching(line.text(SCR::WINDOWTITLETOCHECKFOR), openTitles);
    // Lines that cannot be tested give an empty text.
    default:
        return QString();
    }
}

} // namespace

QString testLine(const store::Record &line, const QStringList &openTitles, int burst,
                 platform::WindowReach reach)
{
    const QString told = toldOf(line, openTitles, burst);
    const QString note = script::windowReachNote(reach);
    // The reach note is added only under a non-empty description.
    return told.isEmpty() || note.isEmpty() ? told : told + QStringLiteral("\n\n") + note;
}

} // namespace script_ui
