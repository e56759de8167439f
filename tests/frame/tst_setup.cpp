/*
 * Tests the Setup preferences dialog on a data folder with the Configuration, Schedule and To Do
 * tables open and the settings loaded. Its controls change the shared settings object at once; OK
 * then stores them in the configuration table and the window's place in POSITION.INI, while Cancel
 * puts the earlier values back. Housekeeping and reset buttons act only after a question, which
 * the folder's message recorder answers from a queued reply. The start-with-session box writes or
 * removes an XDG autostart desktop entry, which the tests point at a temporary config folder and
 * check with desktop-file-validate and gio launch.
 */
#include "DataFolder.h"
#include "Rows.h"
#include "frame/Setup.h"
#include "platform/SessionStart.h"
#include "store/Config.h"
#include "store/OpenTable.h"
#include "store/ProfileFile.h"
#include "store/Settings.h"
#include "store/tables/Schedule.h"
#include "store/tables/Todo.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QProcess>
#include <QPushButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>

using namespace store;
using frame::Setup;

// Registered so that Button can be a QTest data column and be read back with QFETCH.
Q_DECLARE_METATYPE(store::Button)

class TestSetup final : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void opensOnTheCurrentSettings();
    void controlsChangeTheSettingsAtOnce();
    void okMakesTheChangesPermanent();
    void cancelUndoesTheChanges();
    void housekeeping_data();
    void housekeeping();
    void resetForgetsSavedWindowPlaces();
    void startWithTheSessionWritesAndRemovesTheEntry();
    void sessionEntryStartsAnyFolderExactly_data();
    void sessionEntryStartsAnyFolderExactly();
    void theSessionEntryOfAnotherFolderIsNamed();

private:
    std::unique_ptr<DataFolder> m_data;
    std::unique_ptr<RecordContext> m_ctx;
    template <typename W> W *child(QWidget *parent, const QString &text);
};

template <typename W> W *TestSetup::child(QWidget *parent, const QString &text)
{
    // By the text shown: its Alt letter's mark aside.
    for (W *w : parent->findChildren<W *>()) {
        // The accelerator marker is removed before comparing, so "&Yes" matches "Yes".
        if (QString(w->text()).remove(u'&') == text)
            return w;
    }
    return nullptr;
}

void TestSetup::init()
{
    // settings() is shared by all tests, so it is reset to defaults first. LoadSettings then fills
    // it from the fresh folder's configuration.
    settings() = Settings();
    m_data = std::make_unique<DataFolder>();
    m_ctx = std::make_unique<RecordContext>(m_data->store());
    for (TableId id : {TableId::Configuration, TableId::Schedule, TableId::Todo})
        QVERIFY(OpenTable(*m_ctx, id));
    LoadSettings(*m_ctx);
}

void TestSetup::cleanup()
{
    m_ctx.reset();
    m_data.reset();
}

void TestSetup::opensOnTheCurrentSettings()
{
    // Set after loading and before the dialog is built, so the dialog must show these values:
    // format "d1" selects "10/31/59".
    settings().dateFormat = "d1";
    settings().burstSize = 12;
    Setup setup(m_data->store());
    QCOMPARE(setup.windowTitle(), QString("Tallimer Setup (Preferences)"));
    auto *tabs = setup.findChild<QTabWidget *>();
    QStringList titles;
    for (int i = 0; i < tabs->count(); ++i)
        titles << tabs->tabText(i);
    QCOMPARE(titles,
             (QStringList{"Start &Up", "&General", "&History", "Scr&ipting", "House&keeping"}));
    auto *first = qobject_cast<QCheckBox *>(setup.focusWidget());
    QVERIFY2(first, "the keyboard starts in the first setting");
    QCOMPARE(first->text(), QString("Show &Schedule at start up"));

    auto *formats = setup.findChild<QComboBox *>();
    QStringList names;
    for (int i = 0; i < formats->count(); ++i)
        names << formats->itemText(i);
    QCOMPARE(names, (QStringList{"Windows Default", "October 31, 1959", "OCT 31,1959", "10/31/59",
                                 "10/31/1959", "31 OCT 59", "31 OCT 1959", "31/10/59", "31/10/1959",
                                 "Windows Default 2"}));
    QCOMPARE(formats->currentText(), QString("10/31/59"));
    QVERIFY(child<QCheckBox>(&setup, "Scheduler active")->isChecked());
    QVERIFY(!child<QCheckBox>(&setup, "Log Events")->isChecked());
    const QList<QSpinBox *> spins = setup.findChildren<QSpinBox *>();
    // The burst size only has to appear in some spin box; the test does not tie it to a particular
    // one.
    QVERIFY(std::any_of(spins.begin(), spins.end(), [](QSpinBox *s) { return s->value() == 12; }));
}

void TestSetup::controlsChangeTheSettingsAtOnce()
{
    Setup setup(m_data->store());
    child<QCheckBox>(&setup, "Scheduler active")->click();
    // The box started ticked, so one click clears startUpActive without any OK.
    QVERIFY(!settings().startUpActive);
    child<QCheckBox>(&setup, "Log Events")->click();
    QVERIFY(settings().logEvents);
    setup.findChild<QComboBox *>()->setCurrentText("31 OCT 1959");
    // The combo's entry maps to a stored format code: "31 OCT 1959" gives "d8", and at OK below
    // "31/10/1959" gives "d6".
    QCOMPARE(settings().dateFormat, QString("d8"));
}

void TestSetup::okMakesTheChangesPermanent()
{
    Setup setup(m_data->store());
    child<QCheckBox>(&setup, "Scheduler active")->click();
    setup.findChild<QComboBox *>()->setCurrentText("31/10/1959");
    setup.accept();
    QCOMPARE(setup.result(), int(QDialog::Accepted));
    QCOMPARE(GetConfig(*m_ctx, "StartUpActive"), QString("1"));
    QCOMPARE(GetConfig(*m_ctx, "DateFormat"), QString("d6"));
    // OK shows exactly one message box, captioned "Information".
    QCOMPARE(m_data->messages().shown().size(), 1u);
    QCOMPARE(m_data->messages().shown().front().caption, QString("Information"));
    QVERIFY(m_data->readFile("POSITION.INI").contains("[Setup]"));
}

void TestSetup::cancelUndoesTheChanges()
{
    Setup setup(m_data->store());
    child<QCheckBox>(&setup, "Log Events")->click();
    QVERIFY(settings().logEvents);
    setup.reject();
    // Cancel restores the earlier value in memory and writes nothing, so LogEvents stays absent
    // from the configuration.
    QVERIFY(!settings().logEvents);
    QCOMPARE(GetConfig(*m_ctx, "LogEvents"), QString());
}

void TestSetup::housekeeping_data()
{
    QTest::addColumn<QString>("button");
    QTest::addColumn<Button>("answer");
    // A QVariantList, so it compares directly with the column read back in key order.
    QTest::addColumn<QVariantList>("tasksLeft");
    QTest::addColumn<int>("toDoLeft");
    QTest::addColumn<QStringList>("texts");
    // Worked case from the task table below: task 1 is neither disabled nor completed, task 2 is
    // both, task 3 is only disabled and task 4 only completed. Clearing disabled tasks leaves 1
    // and 4; clearing completed tasks leaves 1 and 3.
    QTest::newRow("disabled tasks")
        << "Clear all disabled tasks" << Button::Yes << QVariantList{1, 4} << 1
        << QStringList{"Remove disabled tasks?", "Disabled tasks removed."};
    QTest::newRow("completed tasks")
        << "Clear all completed tasks" << Button::Yes << QVariantList{1, 3} << 1
        << QStringList{"Remove completed tasks?", "Completed tasks removed."};
    // Clearing the To Do list leaves every task and no to-do row.
    QTest::newRow("to-do list") << "Clear To Do list" << Button::Yes << QVariantList{1, 2, 3, 4}
                                << 0 << QStringList{"Clear To Do list?", "To Do list removed."};
    // Answering No shows only the question and removes nothing.
    QTest::newRow("No does nothing")
        << "Clear all disabled tasks" << Button::No << QVariantList{1, 2, 3, 4} << 1
        << QStringList{"Remove disabled tasks?"};
}

void TestSetup::housekeeping()
{
    QFETCH(QString, button);
    QFETCH(Button, answer);
    QFETCH(QVariantList, tasksLeft);
    QFETCH(int, toDoLeft);
    QFETCH(QStringList, texts);
    // Each row is an id, then the disabled flag, then the completed flag.
    const int tasks[][3] = {{1, 0, 0}, {2, 1, 1}, {3, 1, 0}, {4, 0, 1}}; // id, disabled, completed
    for (const auto &t : tasks) {
        QVERIFY(addRow(*m_ctx, TableId::Schedule,
                       {{SCH::ID, t[0]},
                        {SCH::Disabled, t[1]},
                        {SCH::COMPLETED, t[2]},
                        {SCH::Date, 80000}})
                    .ok());
    }
    QVERIFY(addRow(*m_ctx, TableId::Todo, {{TDO::ToDo, "Water the plants"}}).ok());
    // Queues the reply to the next question box, so the confirmation returns this answer without
    // any user.
    m_data->messages().answerNext(answer);

    Setup setup(m_data->store());
    child<QPushButton>(&setup, button)->click();
    QCOMPARE(columnInKeyOrder(*m_ctx, TableId::Schedule, SCH::KEYID, SCH::ID), tasksLeft);
    QCOMPARE(columnInKeyOrder(*m_ctx, TableId::Todo, TDO::KEYDONE, TDO::ToDo).size(), toDoLeft);
    QStringList shown;
    for (const StandardMessage &m : m_data->messages().shown()) {
        QCOMPARE(m.caption, QString("Housekeeping"));
        shown << m.text;
    }
    QCOMPARE(shown, texts);
    // The first message is the confirmation, and it defaults to No.
    QCOMPARE(m_data->messages().shown().front().defaultButton, Button::No);
}

void TestSetup::resetForgetsSavedWindowPlaces()
{
    // Two sections are seeded so the test can show that the reset clears the Main section's place
    // but keeps the Other section's.
    m_data->writeFile("POSITION.INI", "[Main]\nXPosit=40\nYPosit=50\n[Other]\nXPosit=7\n");
    // The reset asks first; with Yes queued, that question is the only message shown.
    m_data->messages().answerNext(Button::Yes);
    Setup setup(m_data->store());
    child<QPushButton>(&setup, "Reset saved window settings")->click();
    for (const char *file : {"POSITION.INI", "TL97.INI"}) {
        const ProfileFile ini(m_data->path(file));
        QCOMPARE(ini.value("Main", "XPosit", "unset"), QString());
        QCOMPARE(ini.value("SpecialEventWizard", "?Browse:2", "unset"), QString());
    }
    QCOMPARE(ProfileFile(m_data->path("POSITION.INI")).value("Other", "XPosit"), QString("7"));
    QCOMPARE(m_data->messages().shown().size(), 1u);
}

void TestSetup::startWithTheSessionWritesAndRemovesTheEntry()
{
    const QTemporaryDir config;
    // Points the autostart location at a temporary folder, so the user's real session entry is
    // never touched.
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(config.path()));
    const QString entry = config.filePath("autostart/org.tallimer97.Tallimer97.desktop");
    const QString label = "Start with the desktop session, minimised to the tray";
    {
        Setup setup(m_data->store());
        auto *box = child<QCheckBox>(&setup, label);
        QVERIFY(box && !box->isChecked());
        box->setChecked(true);
        setup.accept();
    }
    QFile written(entry);
    QVERIFY(written.open(QIODevice::ReadOnly));
    const QString text = QString::fromUtf8(written.readAll());
    // The Exec line must start this program minimised on this test's data folder, in exactly this
    // argument order.
    QVERIFY2(text.contains("\nExec=" + QCoreApplication::applicationFilePath() +
                           " --minimized --data-dir " + m_data->store().folder() + "\n"),
             qPrintable(text));
    QVERIFY(text.startsWith("[Desktop Entry]\nType=Application\n"));
    {
        Setup setup(m_data->store());
        auto *box = child<QCheckBox>(&setup, label);
        QVERIFY(box->isChecked());
        box->setChecked(false);
        setup.reject(); // Cancel changes nothing
    }
    // The entry survives because Cancel undid the unticking.
    QVERIFY(QFile::exists(entry));
    {
        Setup setup(m_data->store());
        child<QCheckBox>(&setup, label)->setChecked(false);
        setup.accept();
    }
    // Unticking and pressing OK removes the entry file.
    QVERIFY(!QFile::exists(entry));
    qunsetenv("XDG_CONFIG_HOME");
}

void TestSetup::sessionEntryStartsAnyFolderExactly_data()
{
    QTest::addColumn<QString>("folder");
    // Folders with blanks, percent signs, quotes, dollar signs, backslashes, backquotes and
    // field-code lookalikes, which a desktop entry's Exec line must quote or escape to keep the
    // path intact.
    QTest::newRow("plain") << "/home/ann/tallimer";
    QTest::newRow("blanks and a percent sign") << "/home/ann/my 100% folder";
    QTest::newRow("quotes, dollar, backslash, backquote") << R"(/home/a "b" 'c' $d\e `f`)";
    QTest::newRow("a field code's look") << "/data/%f and %%u";
}

// The entry is valid and the desktop's own launcher (GLib's, as GNOME-family sessions use)
// starts the program on exactly the folder written; the program reads it back the same.
void TestSetup::sessionEntryStartsAnyFolderExactly()
{
    QFETCH(QString, folder);
    const QTemporaryDir config;
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(config.path()));
    const QStringList arguments{"--minimized", "--data-dir", folder};
    // An empty result is what the test takes as success. Reading the entry back must then give the
    // recorder program followed by the same arguments.
    QVERIFY(platform::setStartWithSession(true, ARGV_RECORDER, arguments).isEmpty());
    QCOMPARE(platform::sessionStartCommand(), QStringList{ARGV_RECORDER} + arguments);

    QProcess validate;
    validate.start("desktop-file-validate", {platform::sessionStartEntry()});
    QVERIFY(validate.waitForFinished());
    // desktop-file-validate exits with 0 only for a valid entry; its output explains any failure.
    QVERIFY2(validate.exitCode() == 0, validate.readAllStandardOutput().constData());

    const QString record = config.filePath("argv");
    QProcess launch;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("TL97_RECORD", record);
    launch.setProcessEnvironment(env);
    // The launched program is given TL97_RECORD, and the lines starting "arg=" in that file are
    // taken as the arguments it received.
    launch.start("gio", {"launch", platform::sessionStartEntry()});
    QVERIFY(launch.waitForFinished());
    QVERIFY2(launch.exitCode() == 0, launch.readAllStandardError().constData());
    // Retried because gio can return before the launched program has written its record.
    QTRY_VERIFY(QFile::exists(record));
    QFile recorded(record);
    QVERIFY(recorded.open(QIODevice::ReadOnly));
    QStringList started;
    for (const QString &line : QString::fromUtf8(recorded.readAll()).split('\n')) {
        if (line.startsWith("arg="))
            started << line.mid(4);
    }
    QCOMPARE(started, arguments);
    qunsetenv("XDG_CONFIG_HOME");
}

// One entry per user: Setup of another data folder says whose it is, leaves it unticked, and
// ticked, makes it start its own folder.
void TestSetup::theSessionEntryOfAnotherFolderIsNamed()
{
    const QTemporaryDir config;
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(config.path()));
    // An entry left by another data folder, present before Setup opens.
    QVERIFY(platform::setStartWithSession(true, "/usr/bin/tl97",
                                          {"--minimized", "--data-dir", "/home/ann/other"})
                .isEmpty());
    const QString label = "Start with the desktop session, minimised to the tray";
    {
        Setup setup(m_data->store());
        QVERIFY(!child<QCheckBox>(&setup, label)->isChecked());
        bool named = false;
        for (const QLabel *note : setup.findChildren<QLabel *>())
            named = named || note->text().contains("/home/ann/other");
        QVERIFY(named);
        setup.accept(); // left unticked: the other folder's entry stays
    }
    // OK with the box left unticked keeps the other folder's entry as it was.
    QCOMPARE(platform::sessionStartCommand()->last(), QString("/home/ann/other"));
    {
        Setup setup(m_data->store());
        child<QCheckBox>(&setup, label)->setChecked(true);
        setup.accept();
    }
    // Ticking the box replaces the entry with one for this folder, since there is one entry per
    // user.
    QCOMPARE(platform::sessionStartCommand()->last(), m_data->store().folder());
    qunsetenv("XDG_CONFIG_HOME");
}

QTEST_MAIN(TestSetup)
#include "tst_setup.moc"
