#include "script_ui/ViewScriptKeys.h"

#include "toolkit/TextViewer.h"

#include <QCoreApplication>
#include <QFileInfo>

namespace script_ui {

namespace {

constexpr const char *KeyListName = "KEYCODES.TXT";

// A file that cannot be read is named only: the error code means nothing to the user here.
const toolkit::TextViewerDecl ViewScriptKeysWindow{"ViewScriptKeys", "List of Key Abbreviations",
                                                   false};

} // namespace

QString keyListPath()
{
    const QString beside =
        QCoreApplication::applicationDirPath() + u'/' + QLatin1String(KeyListName);
    const QString installed = QCoreApplication::applicationDirPath() +
                              QStringLiteral("/../share/tallimer97/") + QLatin1String(KeyListName);
    return QFileInfo::exists(beside) || !QFileInfo::exists(installed)
               ? beside
               : QFileInfo(installed).canonicalFilePath();
}

toolkit::TextViewer *ViewScriptKeys(store::Store &store, QWidget *owner, const QString &path)
{
    return toolkit::showTextViewer(ViewScriptKeysWindow, path, store, nullptr, owner);
}

} // namespace script_ui
