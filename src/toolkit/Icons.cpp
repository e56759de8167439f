#include "toolkit/Icons.h"

#include <QString>

namespace toolkit {

QIcon ownIcon(const char *name)
{
    return QIcon(QStringLiteral(":/icons/%1.svg").arg(QLatin1String(name)));
}

QIcon themedIcon(const char *themeName, const char *ownName)
{
    if (!themeName)
        return ownIcon(ownName);
    return QIcon::fromTheme(QLatin1String(themeName), ownIcon(ownName));
}

} // namespace toolkit
