/*
 * The store's top-level object keeps the data folder, the message presenter and the owner
 * password. Its constructor fixes the settings profile path under the user's generic configuration
 * folder and copies each registered table's layout version into m_versions. It then clears stale
 * staging files for the database and tag files. pathOf and settingsPath resolve file names within
 * the folder.
 */
#include "store/Store.h"

#include "store/FileNames.h"
#include "store/Schema.h"
#include "store/Tables.h"

#include <QStandardPaths>

namespace store {

Store::Store(const QString &folder, MessagePresenter &messages, const QString &ownerPassword)
    : m_folder(folder), m_messages(messages), m_ownerPassword(ownerPassword)
{
    m_profilePath = QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) +
                    QStringLiteral("/tallimer97/win.ini");
    // m_versions.at throws if a table's index lies outside the array.
    for (const TableDef *def : registeredTables())
        m_versions.at(index(def->id)) = def->version;
    schema::removeStaleStagings(m_folder,
                                {QLatin1String(DatabaseFileName), QLatin1String(TagFileName)});
}

QString Store::defaultOwnerPassword()
{
    return QStringLiteral("wnpa8@rte");
}

QString Store::pathOf(File file) const
{
    return resolveFileName(m_folder,
                           QLatin1String(file == File::Tags ? TagFileName : DatabaseFileName));
}

QString Store::settingsPath() const
{
    return resolveFileName(m_folder, QLatin1String(SettingsFileName));
}

} // namespace store
