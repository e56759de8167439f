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
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <sys/stat.h>

using namespace store;

namespace {

// The POSIX locks this process holds on the file, as the system lists them.
int locksHeldOn(const QString &path)
{
    struct stat st {};
    if (::stat(QFile::encodeName(path).constData(), &st) != 0)
        return -1;
    QFile locks("/proc/locks");
    if (!locks.open(QIODevice::ReadOnly))
        return -1;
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
    QVERIFY(locksHeldOn(data.databasePath()) > 0);

    bool listed = false;
    onNextModal(this, [&listed](QWidget *w) {
        auto *dialog = qobject_cast<QFileDialog *>(w);
        dialog->setViewMode(QFileDialog::Detail);
        auto *model = dialog->findChild<QFileSystemModel *>();
        // Every file shown with its type and picture, as the user sees the folder.
        listed = QTest::qWaitFor([model, dialog] {
            const QModelIndex folder = model->index(dialog->directory().absolutePath());
            if (model->rowCount(folder) < 2)
                return false;
            for (int row = 0; row < model->rowCount(folder); ++row) {
                model->data(model->index(row, 2, folder));
                model->data(model->index(row, 0, folder), Qt::DecorationRole);
            }
            return true;
        });
        QTest::qWait(300);
        dialog->reject();
    });
    const QString folder = QFileInfo(data.databasePath()).absolutePath();
    if (saving)
        toolkit::chooseFileToSave(nullptr, "Export to File", folder, "All (*)");
    else
        toolkit::chooseFileToOpen(nullptr, "Choose File to Import", folder, "All (*)");
    QVERIFY(listed);
    QVERIFY(locksHeldOn(data.databasePath()) > 0);
}

void TestFileChooser::nameWithoutSuffixTakesTheFilters_data()
{
    QTest::addColumn<QString>("filters");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("saved");
    QTest::newRow("lower-case suffix of the first filter")
        << "Export Files (*.CSV *.csv);;All Files (*)"
        << "tasks"
        << "tasks.csv";
    QTest::newRow("a suffix typed is kept") << "Export Files (*.CSV *.csv)"
                                            << "tasks.txt"
                                            << "tasks.txt";
    QTest::newRow("no suffix to give") << "All Files (*)"
                                       << "tasks"
                                       << "tasks";
}

void TestFileChooser::nameWithoutSuffixTakesTheFilters()
{
    QFETCH(QString, filters);
    QFETCH(QString, typed);
    const QTemporaryDir folder;
    // The window may still be reading its folder and take no name: it is tried again.
    std::function<void(QFileDialog *)> save = [&save, typed](QFileDialog *dialog) {
        dialog->selectFile(typed);
        QMetaObject::invokeMethod(dialog, "accept"); // as Save does
        if (dialog->isVisible())
            QTimer::singleShot(50, dialog, [&save, dialog] { save(dialog); });
    };
    onNextModal(this, [&save](QWidget *w) { save(qobject_cast<QFileDialog *>(w)); });
    const QString chosen =
        toolkit::chooseFileToSave(nullptr, "Export File", folder.path(), filters);
    QTEST(QFileInfo(chosen).fileName(), "saved");
}

QTEST_MAIN(TestFileChooser)
#include "tst_filechooser.moc"
