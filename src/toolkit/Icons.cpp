#include "toolkit/Icons.h"

#include <QImageReader>
#include <QPixmap>
#include <QString>

namespace toolkit {

QIcon ownIcon(const char *name)
{
    return QIcon(QStringLiteral(":/icons/%1.svg").arg(QLatin1String(name)));
}

QIcon programIcon()
{
    QIcon icon;
    for (int size : {16, 32, 48, 64, 128}) {
        QImageReader picture(QStringLiteral(":/window-icon/%1x%1/tallimer97.png").arg(size), "png");
        // Read as what they are: left to find out, the reader loads every picture format.
        picture.setAutoDetectImageFormat(false);
        icon.addPixmap(QPixmap::fromImage(picture.read()));
    }
    return icon;
}

QIcon themedIcon(const char *themeName, const char *ownName)
{
    if (!themeName)
        return ownIcon(ownName);
    return QIcon::fromTheme(QLatin1String(themeName), ownIcon(ownName));
}

} // namespace toolkit
