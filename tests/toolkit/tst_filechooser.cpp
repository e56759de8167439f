/*
 * Checks two behaviours of the toolkit's file choosers. The first opens the open or the save
 * chooser on the database's folder while a table is open. The dialog's callback makes it list
 * every file in detail view with type and icon, and the test then verifies that this process still
 * holds POSIX locks on the database file, as /proc/locks reports them. The second checks
 * toolkit::defaultSuffix, which picks the suffix a save dialog adds to a bare name, for several
 * filter strings. Each dialog callback is registered with onNextModal before the chooser call that
 * shows the dialog.
 */
#include "DataFolder.h"
#include "Modal.h"
#include "store/OpenTable.h"
#include "store/RecordContext.h"
#include "toolkit/FileChooser.h"

#include <QAbstractItemView>
#include <QCoreApplication>
#include <QFile>
#include <QFileDialog>
#include <QFileSystemModel>
#include <QTest>

#include <sys/stat.h>

using namespace store;

namespace {

// The POSIX locks this process holds on the file, as the system lists them.
int locksHeldOn(const QString &path)
{
    struct stat st {};
    // A file that cannot be found, or /proc/locks that cannot be read, gives -1, so a check for
    // more than zero fails rather than passes.
    if (::stat(QFile::encodeName(path).constData(), &st) != 0)
        return -1;
    QFile locks("/proc/locks");
    if (!locks.open(QIODevice::ReadOnly))
        return -1;
    // Each number is padded so that it matches whole: pid 42 matches " 42 " but not " 420 ", and
    // inode 1234 matches ":1234 " as the last part of the device:inode field, not ":12345 ".
    const QByteArray pid = " " + QByteArray::number(QCoreApplication::applicationPid()) + " ";
    const QByteArray inode = ":" + QByteArray::number(qulonglong(st.st_ino)) + " ";
    int held = 0;
    for (const QByteArray &line : locks.readAll().split('\n'))
        held += line.contains(pid) && line.contains(inode);
    return held;
}

} // namespace

class TestFileChooser final : public QObject {
    Q_OBJECT

private slots:
    void listingTheDataFolderKeepsTheDatabaseLocks_data();
    void listingTheDataFolderKeepsTheDatabaseLocks();
    void nameWithoutSuffixTakesTheFilters_data();
    void nameWithoutSuffixTakesTheFilters();
};

void TestFileChooser::listingTheDataFolderKeepsTheDatabaseLocks_data()
{
    QTest::addColumn<bool>("saving");
    QTest::newRow("open") << false;
    QTest::newRow("save") << true;
}

void TestFileChooser::listingTheDataFolderKeepsTheDatabaseLocks()
{
    QFETCH(bool, saving);
    DataFolder data;
    RecordContext ctx(data.store());
    QVERIFY(OpenTable(ctx, TableId::Schedule));
    // Without locks held here, the check after the dialog would prove nothing.
    QVERIFY(locksHeldOn(data.databasePath()) > 0);

    bool listed = false;
    onNextModal(this, [&listed](QWidget *w) {
        auto *dialog = qobject_cast<QFileDialog *>(w);
        dialog->setViewMode(QFileDialog::Detail);
        auto *model = dialog->findChild<QFileSystemModel *>();
        // Every file shown with its type and picture, as the user sees the folder.
        listed = QTest::qWaitFor([model, dialog] {
            const QModelIndex folder = model->index(dialog->directory().absolutePath());
            // The folder may still be loading: qWaitFor keeps polling until the model shows at
            // least two entries in it.
            if (model->rowCount(folder) < 2)
                return false;
            for (int row = 0; row < model->rowCount(folder); ++row) {
                // Asking for the type column and the icon makes the model look at each file, the
                // database included; POSIX locks belong to the process and closing any descriptor
                // of the file drops them all, so this is what could lose them.
                model->data(model->index(row, 2, folder));
                model->data(model->index(row, 0, folder), Qt::DecorationRole);
            }
            return true;
        });
        // Leaves time for model work that finishes after the data calls return, before the dialog
        // closes.
        QTest::qWait(300);
        dialog->reject();
    });
    const QString folder = QFileInfo(data.databasePath()).absolutePath();
    if (saving)
        toolkit::chooseFileToSave(nullptr, "Export to File", folder, "All (*)");
    else
        toolkit::chooseFileToOpen(nullptr, "Choose File to Import", folder, "All (*)");
    // False here means qWaitFor ran out of time before the folder was listed.
    QVERIFY(listed);
    QVERIFY(locksHeldOn(data.databasePath()) > 0);
}

void TestFileChooser::nameWithoutSuffixTakesTheFilters_data()
{
    QTest::addColumn<QString>("filters");
    QTest::addColumn<QString>("suffix");
    // Of the first filter's patterns the lower-case one is chosen; with only an upper-case
    // pattern, as in the next row, it is kept as written.
    QTest::newRow("lower-case suffix of the first filter")
        << "Export Files (*.CSV *.csv);;All Files (*)"
        << "csv";
    QTest::newRow("the only suffix") << "Pictures (*.SVG)"
                                     << "SVG";
    // Only the first filter counts: "All Files (*)" gives no suffix even though the second filter
    // has one.
    QTest::newRow("the first filter's, not the second's") << "All Files (*);;Text (*.txt)"
                                                          << "";
    QTest::newRow("no suffix to give") << "All Files (*)"
                                       << "";
}

// The save window is told this suffix (QFileDialog::setDefaultSuffix adds it to a name typed
// without one).
void TestFileChooser::nameWithoutSuffixTakesTheFilters()
{
    QFETCH(QString, filters);
    QTEST(toolkit::defaultSuffix(filters), "suffix");
}

QTEST_MAIN(TestFileChooser)
#include "tst_filechooser.moc"
