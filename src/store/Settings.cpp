/*
 * A static table linking each setting's name to its member of Settings, the process-wide Settings
 * instance and two helpers that read it.
 */
#include "store/Settings.h"

#include "store/Pictures.h"

namespace store {

const std::vector<SettingDef> &settingDefs()
{
    using S = Settings;
    // Built once, on the first call. The third value marks settings stored inverted
    // (StartUpSchedule, StartUpActive), the fourth one read from the profile (DateFormat);
    // "UseExternalMessage" fills announceOnDesktop.
    static const std::vector<SettingDef> defs{
        {"HistoryExpires", &S::historyExpires},
        {"RemoveUncompleted", &S::removeUncompleted},
        {"StartUpSchedule", &S::startUpSchedule, true},
        {"StartUpToDo", &S::startUpToDo},
        {"StartUpClipboardSaver", &S::startUpClipboardSaver},
        {"StartUpContacts", &S::startUpContacts},
        {"StartUpActive", &S::startUpActive, true},
        {"StartUpMinimized", &S::startUpMinimized},
        {"FullSchedule", &S::fullSchedule},
        {"HideToolbar", &S::hideToolbar},
        {"NoTray", &S::noTray},
        {"MultiUser", &S::multiUser},
        {"MonitorClipboard", &S::monitorClipboard},
        {"UseExternalMessage", &S::announceOnDesktop},
        {"UseModalMessage", &S::useModalMessage},
        {"RepeatAlarmInterval", &S::repeatAlarmInterval},
        {"LogEvents", &S::logEvents},
        {"UserID", &S::userId},
        {"MaximizeOnRun", &S::maximizeOnRun},
        {"ScriptingDelay", &S::scriptingDelay},
        {"BurstSize", &S::burstSize},
        {"DateFormat", &S::dateFormat, false, true},
        {"UseWinMessage", &S::useWinMessage},
        {"MaxClipboardEntries", &S::maxClipboardEntries},
        {"CalendarFile", &S::calendarFile},
    };
    return defs;
}

const SettingDef *settingDef(const QString &name)
{
    // Linear and case-insensitive; null for an unknown name. The pointer is into the static table
    // and stays valid for the program's life.
    for (const SettingDef &def : settingDefs()) {
        if (name.compare(QLatin1String(def.name), Qt::CaseInsensitive) == 0)
            return &def;
    }
    return nullptr;
}

Settings &settings()
{
    // One instance per process, made on the first call.
    static Settings current;
    return current;
}

QString FormatDate(qint64 day)
{
    return pictures::formatDate(day, settings().dateFormat);
}

QString withUser(const QString &caption)
{
    const QString user = settings().currentUser.trimmed();
    // Caption "Schedule" with user "  clerk " gives "Schedule - clerk"; a blank or all-space user
    // leaves the caption as it is.
    return user.isEmpty() ? caption : caption + QStringLiteral(" - ") + user;
}

} // namespace store
