/*
 * Reads and writes named settings in the configuration table, one record per name, matched without
 * regard to case. A name missing from the table is read from the Settings section of a profile
 * file and copied into the table when it is not blank. LoadSettings fills the shared Settings from
 * every setting definition through Reader, then derives the user fields and keeps the numbers
 * within limits. SaveSettings writes the listed settings back through storedText, then reads the
 * two sender numbers again.
 */
#include "store/Config.h"

#include "store/Connection.h"
#include "store/KeyRead.h"
#include "store/MessagePresenter.h"
#include "store/ProfileFile.h"
#include "store/RecordContext.h"
#include "store/RecordIo.h"
#include "store/Settings.h"
#include "store/Text.h"
#include "store/tables/Configuration.h"

#include <pwd.h>
#include <unistd.h>

namespace store {

namespace {

constexpr int UserIdChars = 30;
constexpr int CurrentUserChars = 40;
constexpr int LeastScriptingDelay = 50;
constexpr int DefaultBurstSize = 7;
constexpr int LargestBurstSize = 255;

QString failureText(const char *what, const QString &name, const StoreError &e)
{
    // The name is padded or cut to 40 characters, so the error code after it lines up.
    return QLatin1String(what) + name.leftJustified(40, u' ', true) + QStringLiteral(" - ") +
           e.text();
}

// Finds the name's record; RecordNotAvailable when the table lacks it.
StoreError findSetting(RecordContext &ctx, const QString &name, Record *found)
{
    return KeyRead(CF::table(), CF::KEYDATATYPE)
        .whereNoCase(CF::DATATYPE, name)
        .first(*ctx.connection(TableId::Configuration), found);
}

QString accountName()
{
    const struct passwd *pw = getpwuid(getuid());
    // Without a password entry the name is blank, which leaves userId blank even in multi-user
    // mode.
    return pw ? QString::fromLocal8Bit(pw->pw_name) : QString();
}

// What a stored text means for the in-memory value.
struct Reader {
    const QString &text;
    const Settings &defaults;
    Settings &s;
    bool inverted;
    void operator()(bool Settings::*m) const
    {
        // A blank stored text means the default; otherwise any nonzero number is true, flipped for
        // a setting stored inverted, so with inverted set "1" reads as false.
        s.*m = text.isEmpty() ? defaults.*m : (configNumber(text) != 0) != inverted;
    }
    void operator()(int Settings::*m) const
    {
        // Text that is not a number reads as 0, not as the default.
        s.*m = text.isEmpty() ? defaults.*m : configNumber(text);
    }
    void operator()(QString Settings::*m) const { s.*m = text.isEmpty() ? defaults.*m : text; }
};

// Every default is blank but that of the setting read from the user profile (the date format).
QString profileDefault(const SettingDef &def, const Settings &defaults)
{
    const auto *text = std::get_if<QString Settings::*>(&def.value);
    return def.fromProfile && text ? defaults.**text : QString();
}

// The limits a value read from the table is kept within.
void applyLimits(Settings &s)
{
    // A stored delay of 20 becomes 50; 80 stays.
    s.scriptingDelay = std::max(s.scriptingDelay, LeastScriptingDelay);
    // Only 0 is named as meaning the default; a value out of range would stall the sender.
    s.burstSize = s.burstSize <= 0 ? DefaultBurstSize : std::min(s.burstSize, LargestBurstSize);
}

} // namespace

int configNumber(const QString &value)
{
    bool ok = false;
    // Surrounding blanks are ignored: " 12 " gives 12, while "12a" or a number too large for an
    // int gives 0.
    const int n = value.trimmed().toInt(&ok);
    return ok ? n : 0;
}

QString GetConfig(RecordContext &ctx, const QString &name, const QString &defaultValue,
                  bool fromProfile)
{
    Record found(CF::table());
    const StoreError e = findSetting(ctx, name, &found);
    // A value found in the table is returned as stored, without the trimming the file path
    // applies.
    if (e.ok())
        return found.text(CF::DATAVALUE);
    // Any read error other than a missing record is shown and gives the caller's default, without
    // looking at the file.
    if (!e.is(ErrorCode::RecordNotAvailable)) {
        ctx.messages().notify(
            QStringLiteral("Error!"),
            failureText("Error retrieving configuration information code ", name, e));
        return defaultValue;
    }
    // fromProfile picks the user profile, else the settings file; the Settings section is read in
    // either.
    const QString file = fromProfile ? ctx.store().profilePath() : ctx.store().settingsPath();
    const QString value = ProfileFile(file).value(QStringLiteral("Settings"), name, defaultValue);
    // Only a value that is not blank is copied into the table, so a blank one is looked up in the
    // file again next time.
    if (!value.trimmed().isEmpty()) {
        Record taken(CF::table());
        taken.setText(CF::DATATYPE, name);
        taken.setText(CF::DATAVALUE, value);
        addRecord(*ctx.connection(TableId::Configuration), &taken);
    }
    return value.trimmed();
}

void PutConfig(RecordContext &ctx, const QString &name, const QString &value)
{
    Connection &c = *ctx.connection(TableId::Configuration);
    Record setting(CF::table());
    StoreError e = findSetting(ctx, name, &setting);
    // A missing record is added and a found one has its value replaced; after any other read error
    // nothing is written and the notice below is shown.
    if (e.is(ErrorCode::RecordNotAvailable)) {
        setting.setText(CF::DATATYPE, name);
        setting.setText(CF::DATAVALUE, value);
        e = addRecord(c, &setting);
    } else if (e.ok()) {
        setting.setText(CF::DATAVALUE, value);
        e = putRecord(c, &setting);
    }
    if (!e.ok())
        ctx.messages().notify(
            QStringLiteral("Error!"),
            failureText("Error writing configuration information.  Code ", name, e));
}

void LoadSettings(RecordContext &ctx)
{
    Settings &s = settings();
    const Settings defaults;
    for (const SettingDef &def : settingDefs()) {
        const QString text =
            GetConfig(ctx, QLatin1String(def.name), profileDefault(def, defaults), def.fromProfile);
        std::visit(Reader{text, defaults, s, def.storedInverted}, def.value);
    }
    // userId is cut to 30 characters. In multi-user mode a blank one becomes the login account's
    // name, and currentUser is set only then, staying blank otherwise.
    s.userId = cutToChars(s.userId, UserIdChars);
    if (s.multiUser && s.userId.isEmpty())
        s.userId = cutToChars(accountName(), UserIdChars);
    s.currentUser = s.multiUser ? cutToChars(s.userId, CurrentUserChars) : QString();
    applyLimits(s);
}

namespace {

QString storedText(const SettingDef &def, const Settings &s)
{
    struct Writer {
        const Settings &s;
        bool inverted;
        QString operator()(bool Settings::*m) const
        {
            // The inverse of Reader: true is written as "1", unless the setting is stored
            // inverted.
            return (s.*m != inverted) ? QStringLiteral("1") : QStringLiteral("0");
        }
        QString operator()(int Settings::*m) const { return QString::number(s.*m); }
        QString operator()(QString Settings::*m) const { return s.*m; }
    };
    return std::visit(Writer{s, def.storedInverted}, def.value);
}

} // namespace

void SaveSettings(RecordContext &ctx, const QString &dateFormatWhenOpened)
{
    static const char *const order[] = {"HistoryExpires",
                                        "RemoveUncompleted",
                                        "StartUpSchedule",
                                        "StartUpToDo",
                                        "StartUpClipboardSaver",
                                        "StartUpContacts",
                                        "StartUpActive",
                                        "StartUpMinimized",
                                        "FullSchedule",
                                        "HideToolbar",
                                        "NoTray",
                                        "MaximizeOnRun",
                                        "UseExternalMessage",
                                        "MultiUser",
                                        "UserID",
                                        "LogEvents",
                                        "MonitorClipboard",
                                        "UseModalMessage",
                                        "MaxClipboardEntries",
                                        "RepeatAlarmInterval",
                                        "ScriptingDelay",
                                        "BurstSize"};
    Settings &s = settings();
    // A repeat this short would keep the alarm sounding over itself.
    if (s.repeatAlarmInterval >= 1 && s.repeatAlarmInterval <= 4)
        s.repeatAlarmInterval = 5;
    // Each listed name needs a setting definition, since settingDef's result is dereferenced.
    for (const char *name : order)
        PutConfig(ctx, QLatin1String(name), storedText(*settingDef(QLatin1String(name)), s));
    // The two sender numbers are read back from the table and limited again, so the values in use
    // match what is stored: a saved burst size of 0 becomes 7.
    s.scriptingDelay = configNumber(GetConfig(ctx, QStringLiteral("ScriptingDelay")));
    s.burstSize = configNumber(GetConfig(ctx, QStringLiteral("BurstSize")));
    applyLimits(s);
    // The date format is compared with its value when the window opened, and it is written after
    // the notice.
    if (s.dateFormat != dateFormatWhenOpened)
        ctx.messages().inform(
            QStringLiteral("Information"),
            QStringLiteral("Date format changes will not affect currently open windows.  You can "
                           "close and re-open windows, or exit and restart Tallimer to view "
                           "information using the new date format."));
    PutConfig(ctx, QStringLiteral("DateFormat"), s.dateFormat);
}

} // namespace store
