#pragma once

#include <QString>

class QWidget;

namespace toolkit {

// The program's windows for choosing a file. They never read the files they list: the
// desktop's own file windows open every file in a folder to tell its type, and a process that
// opens and closes its database file through a descriptor of its own loses its locks on it,
// after which another process may delete the journal under the program's writes.
QString chooseFileToOpen(QWidget *parent, const QString &title, const QString &folder,
                         const QString &filters);
// With `confirmOverwrite` off an existing file is taken without asking (it is added to).
QString chooseFileToSave(QWidget *parent, const QString &title, const QString &folder,
                         const QString &filters, bool confirmOverwrite = true);
// The suffix a name typed without one takes when saved: the first filter's, in lower case
// where it lists one ("tasks" is saved as "tasks.csv"); empty when it has none.
QString defaultSuffix(const QString &filters);

} // namespace toolkit
