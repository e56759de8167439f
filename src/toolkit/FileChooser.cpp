/*
 * Opens file dialogs that never read the files they list. The dialogs are always Qt's own, never
 * the desktop's, and use an icon provider that tells each file's type and icon from its name's
 * extension alone. `choose` sets up open or save mode, overwrite confirmation and the save suffix
 * for both public functions. `defaultSuffix` takes that suffix from the first filter group.
 */
#include "toolkit/FileChooser.h"

#include <QFileDialog>
#include <QFileIconProvider>
#include <QMimeDatabase>
#include <QRegularExpression>

namespace toolkit {

namespace {

// Types and pictures told by the file's name alone.
class NameOnlyIconProvider final : public QFileIconProvider {
public:
    QIcon icon(const QFileInfo &info) const override
    {
        if (info.isDir())
            return QFileIconProvider::icon(QFileIconProvider::Folder);
        const QMimeType type = mimeOf(info);
        return QIcon::fromTheme(type.iconName(),
                                QIcon::fromTheme(type.genericIconName(),
                                                 QFileIconProvider::icon(QFileIconProvider::File)));
    }

    QString type(const QFileInfo &info) const override
    {
        return info.isDir() ? QFileIconProvider::type(info) : mimeOf(info).comment();
    }

private:
    static QMimeType mimeOf(const QFileInfo &info)
    {
        // MatchExtension decides the type from the name only, so no file content is opened.
        return QMimeDatabase().mimeTypeForFile(info.fileName(), QMimeDatabase::MatchExtension);
    }
};

QString choose(QWidget *parent, const QString &title, const QString &folder, const QString &filters,
               QFileDialog::AcceptMode mode, bool confirmOverwrite)
{
    // Static, because it must outlive every dialog that is handed a pointer to it.
    static NameOnlyIconProvider names;
    QFileDialog dialog(parent, title, folder, filters);
    // The desktop's own dialog would read the files all the same.
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setIconProvider(&names);
    dialog.setAcceptMode(mode);
    // Opening accepts only a file that exists; saving accepts any name.
    dialog.setFileMode(mode == QFileDialog::AcceptOpen ? QFileDialog::ExistingFile
                                                       : QFileDialog::AnyFile);
    dialog.setOption(QFileDialog::DontConfirmOverwrite, !confirmOverwrite);
    if (mode == QFileDialog::AcceptSave)
        dialog.setDefaultSuffix(defaultSuffix(filters));
    // Cancelling, or accepting with nothing selected, gives an empty string.
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return QString();
    return dialog.selectedFiles().constFirst();
}

} // namespace

QString defaultSuffix(const QString &filters)
{
    static const QRegularExpression pattern(QStringLiteral("\\*\\.(\\w+)"));
    // Only the first ";;"-separated group counts: "CSV (*.CSV *.csv);;All (*)" gives "CSV (*.CSV
    // *.csv)".
    const QString first = filters.section(QStringLiteral(";;"), 0, 0);
    QString suffix;
    for (const QRegularExpressionMatch &m : pattern.globalMatch(first)) {
        // The first match is always taken, and each later all-lowercase match replaces it, so
        // "*.CSV *.csv" gives "csv" and "*.txt *.log" gives "log". A group with no "*.x" such as
        // "(*)" gives empty.
        if (suffix.isEmpty() || m.captured(1) == m.captured(1).toLower())
            suffix = m.captured(1);
    }
    return suffix;
}

QString chooseFileToOpen(QWidget *parent, const QString &title, const QString &folder,
                         const QString &filters)
{
    return choose(parent, title, folder, filters, QFileDialog::AcceptOpen, false);
}

QString chooseFileToSave(QWidget *parent, const QString &title, const QString &folder,
                         const QString &filters, bool confirmOverwrite)
{
    return choose(parent, title, folder, filters, QFileDialog::AcceptSave, confirmOverwrite);
}

} // namespace toolkit
