/*
 * Tests the platform layer's process and sound helpers on a POSIX system: starting programs with
 * arguments, folder and priority; reaping them; splitting command lines; launching desktop
 * entries; opening files, folders and addresses; and playing sounds. Started programs report
 * through Recorder: once started() turns true, read() gives the arguments, working folder and nice
 * value the program saw. One temporary folder serves every test in the run, and installOpener puts
 * a scripted xdg-open first on PATH, so shellOpen's outcome follows the exit status each row sets
 * in the environment. Environment variables set by one test stay set for the tests after it.
 */
#include "Recorder.h"
#include "platform/Processes.h"
#include "platform/ShellWords.h"
#include "platform/Sound.h"
#include "platform/sound/SoundOutput.h"

#include <QApplication>
#include <QAudioDevice>
#include <QDir>
#include <QFile>
#include <QLibrary>
#include <QMediaDevices>
#include <QTest>

#include <sys/resource.h>
#include <unistd.h>

using namespace platform;

class TestProcesses final : public QObject {
    Q_OBJECT

private slots:
    void startedWithArgumentsFolderAndPriority_data();
    void startedWithArgumentsFolderAndPriority();
    void endedProgramsAreReaped();
    void missingProgram();
    void commandLinesSplitAsAShellSplitsThem_data();
    void commandLinesSplitAsAShellSplitsThem();
    void desktopEntryStartsItsApplication();
    void shellOpen_data();
    void shellOpen();
    void sounds();
    void desktopAlarmSound();

private:
    // A single test object runs all the tests, so files made here by one test are still there for
    // the next.
    QTemporaryDir m_dir;
    // An xdg-open of our own first on PATH: it records what it was asked to open and exits
    // with the status given in TL97_OPEN_STATUS.
    void installOpener();
};

void TestProcesses::installOpener()
{
    const QString opener = m_dir.filePath("bin/xdg-open");
    // Installed once per run; this also keeps PATH from growing by one entry on every shellOpen
    // row.
    if (QFile::exists(opener))
        return;
    QDir(m_dir.path()).mkpath("bin");
    QFile script(opener);
    QVERIFY(script.open(QIODevice::WriteOnly));
    // Writes the working folder, a fixed nice=0 and its first argument to the file named by
    // TL97_RECORD, then exits with TL97_OPEN_STATUS, or 0 when that is unset.
    script.write(
        "#!/bin/sh\nprintf 'cwd=%s\\nnice=0\\narg=%s\\n' \"$PWD\" \"$1\" > \"$TL97_RECORD\"\n"
        "exit ${TL97_OPEN_STATUS:-0}\n");
    script.close();
    // The script must be executable to be found and run through PATH.
    QVERIFY(script.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
    // Prepended so that it wins over any xdg-open of the system.
    qputenv("PATH", QFile::encodeName(m_dir.filePath("bin")) + ':' + qgetenv("PATH"));
}

void TestProcesses::startedWithArgumentsFolderAndPriority_data()
{
    QTest::addColumn<Priority>("priority");
    QTest::addColumn<int>("nice");
    // Relative to the test's own: the suite may itself run niced.
    const int own = getpriority(PRIO_PROCESS, 0);
    // Low is an absolute nice of 19, whatever the test's own value.
    QTest::newRow("low") << Priority::Low << 19;
    QTest::newRow("normal") << Priority::Normal << own;
    // Raised only where the system allows it: as root, to ten steps above normal.
    QTest::newRow("high") << Priority::High << (geteuid() == 0 ? -10 : own);
}

void TestProcesses::startedWithArgumentsFolderAndPriority()
{
    QFETCH(Priority, priority);
    // Read here as well, to prove that starting the child did not renice this process.
    const int own = getpriority(PRIO_PROCESS, 0);
    Recorder recorder;
    int error = -1;
    // A word with a blank and an empty word check that each argument reaches the program whole and
    // that empty ones are kept; error starts at -1 so that 0 proves it was written.
    auto process =
        startProcess(ARGV_RECORDER, {"one", "two words", ""}, m_dir.path(), priority, &error);
    QVERIFY(process);
    QCOMPARE(error, 0);
    QTRY_VERIFY(recorder.started());
    const Recorded r = recorder.read();
    QCOMPARE(r.arguments, (QStringList{"one", "two words", ""}));
    // Compared canonically, since the temporary path may go through a symbolic link.
    QCOMPARE(r.folder, QDir(m_dir.path()).canonicalPath());
    QTEST(r.nice, "nice");
    // Our own priority is left as it was.
    QCOMPARE(getpriority(PRIO_PROCESS, 0), own);
}

void TestProcesses::endedProgramsAreReaped()
{
    int error = 0;
    // Found through PATH, as the program is given by bare name.
    auto process = startProcess("true", {}, QString(), Priority::Normal, &error);
    QVERIFY(process);
    const qint64 pid = process->pid();
    QTRY_VERIFY(!process->isRunning());
    QCOMPARE(process->exitCode(), 0);
    // Its /proc entry is gone only once it has been reaped; an unreaped zombie would still have
    // one.
    QVERIFY(!QFile::exists(QString("/proc/%1").arg(pid)));

    auto failing = startProcess("false", {}, QString(), Priority::Normal, &error);
    // Waits at most 5000 ms.
    QVERIFY(failing->waitForExit(5000));
    QCOMPARE(failing->exitCode(), 1);
}

void TestProcesses::missingProgram()
{
    int error = 0;
    QVERIFY(
        !startProcess(m_dir.filePath("no such program"), {}, QString(), Priority::Normal, &error));
    QCOMPARE(error, ENOENT);
}

void TestProcesses::commandLinesSplitAsAShellSplitsThem_data()
{
    QTest::addColumn<QString>("line");
    // Empty rows take their expected words from /bin/sh; the last two rows would be an unmatched
    // quote to a shell, so their words are given.
    QTest::addColumn<QStringList>("words"); // what no shell reads: empty for the shell's own
    QTest::newRow("plain words") << "one two  three" << QStringList();
    QTest::newRow("double quotes") << R"(open "My Documents/a b.txt" now)" << QStringList();
    QTest::newRow("escaped double quote") << R"(say \"hi\")" << QStringList();
    QTest::newRow("single quotes") << "'single quoted' x" << QStringList();
    QTest::newRow("backslash blank") << R"(a\ b c)" << QStringList();
    QTest::newRow("quotes inside quotes") << R"("it's" 'say "hi"')" << QStringList();
    QTest::newRow("letters beyond ASCII") << "Grüße 'Zürich Süd' 日本" << QStringList();
    QTest::newRow("empty quoted word") << R"(a "" b)" << QStringList();
    // No shell reads an apostrophe inside a word; users write them all the same.
    QTest::newRow("apostrophe in a word") << "it's fine" << QStringList{"it's", "fine"};
    QTest::newRow("apostrophes and a quote")
        << R"(don't "stop now")" << QStringList{"don't", "stop now"};
}

void TestProcesses::commandLinesSplitAsAShellSplitsThem()
{
    QFETCH(QString, line);
    QFETCH(QStringList, words);
    if (words.isEmpty()) {
        // The words a POSIX shell gives the program for the same text.
        QProcess shell;
        // The for loop lets the shell split and unquote the line; each word is printed
        // NUL-terminated, so words with blanks and empty words survive.
        shell.start("/bin/sh", {"-c", "for w in " + line + "; do printf '%s\\0' \"$w\"; done"});
        QVERIFY(shell.waitForFinished(10000));
        QCOMPARE(shell.exitCode(), 0);
        for (const QByteArray &word : shell.readAllStandardOutput().split('\0'))
            words << QString::fromUtf8(word);
        // The split leaves one empty piece after the final NUL: "a\0b\0" gives a, b and an empty
        // piece.
        words.removeLast(); // after the last NUL
    }
    QCOMPARE(platform::shellWords(line), words);
}

void TestProcesses::desktopEntryStartsItsApplication()
{
    // An application's launcher file, with field codes, a folder to start in and quoting.
    const QString folder = m_dir.filePath("start here");
    QVERIFY(QDir().mkpath(folder));
    const QString entry = m_dir.filePath("notes.desktop");
    QFile file(entry);
    QVERIFY(file.open(QIODevice::WriteOnly));
    // Field codes expected: %c becomes the untranslated Name, %i becomes --icon and the Icon
    // value, %% a single %, %U the parameters split as shell words, %k the entry's own path; Path
    // sets the working folder, which here has a blank in its name.
    file.write("[Desktop Entry]\nType=Application\nName=Notes\nName[de]=Notizen\nIcon=notes\n"
               "Exec=" ARGV_RECORDER " --title %c %i \"two words\" 100%% %U --from %k\n"
               "Path=" +
               QFile::encodeName(folder) +
               "\nTerminal=false\n"
               "[Desktop Action New]\nExec=nothing\n");
    file.close();
    Recorder recorder;
    qint64 pid = 0;
    // shellOpen reports success as a value of 32 or more and hands back the started process id.
    QVERIFY(platform::shellOpen(entry, "a.txt 'b c.txt'", m_dir.path(), &pid) >= 32);
    QVERIFY(pid > 0);
    QTRY_VERIFY(recorder.started());
    const Recorded r = recorder.read();
    QCOMPARE(r.arguments, (QStringList{"--title", "Notes", "--icon", "notes", "two words", "100%",
                                       "a.txt", "b c.txt", "--from", entry}));
    QCOMPARE(r.folder, QDir(folder).canonicalPath());
}

void TestProcesses::shellOpen_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<QString>("parameters");
    QTest::addColumn<int>("openerStatus");
    QTest::addColumn<bool>("succeeds");
    QTest::addColumn<QString>("recordedArgument");
    // A program is run directly, so the recording program sees -a first; the other succeeding rows
    // reach the scripted opener, which records the name it was given.
    QTest::newRow("a program with parameters") << ARGV_RECORDER << "-a 'b c'" << 0 << true << "-a";
    QTest::newRow("a document") << "notes.txt"
                                << "" << 0 << true << "notes.txt";
    QTest::newRow("a folder") << "."
                              << "" << 0 << true << ".";
    QTest::newRow("an address") << "https://example.org/"
                                << "" << 0 << true << "https://example.org/";
    // The opener exits with 3 here, and the open must count as failed.
    QTest::newRow("no program for the document") << "notes.txt"
                                                 << "" << 3 << false << "";
    // A name with no file behind it fails even though the opener would exit with 0.
    QTest::newRow("nothing of that name") << "missing.txt"
                                          << "" << 0 << false << "";
}

void TestProcesses::shellOpen()
{
    QFETCH(QString, file);
    QFETCH(QString, parameters);
    QFETCH(int, openerStatus);
    QFETCH(bool, succeeds);
    QFETCH(QString, recordedArgument);
    installOpener();
    // Set for every row, as the value of the previous row would otherwise remain.
    qputenv("TL97_OPEN_STATUS", QByteArray::number(openerStatus));
    QFile notes(m_dir.filePath("notes.txt"));
    QVERIFY(notes.open(QIODevice::WriteOnly));
    notes.close();
    Recorder recorder;
    const int result = platform::shellOpen(file, parameters, m_dir.path());
    QCOMPARE(result >= 32, succeeds);
    if (!succeeds)
        return;
    QTRY_VERIFY(recorder.started());
    const QString recorded = recorder.read().arguments.value(0);
    // The opener may be given an absolute path, so endsWith is enough; for "." the recorded path
    // must end with the temporary folder's own name.
    QVERIFY2(recorded.endsWith(recordedArgument == "." ? QDir(m_dir.path()).dirName()
                                                       : recordedArgument) ||
                 recorded == recordedArgument,
             qPrintable(recorded));
}

void TestProcesses::sounds()
{
    auto player = createSoundPlayer();
    // A sound given by name, not by file, is accepted.
    QVERIFY(player->play("BEEP"));
    QVERIFY(!player->play(m_dir.filePath("missing.wav")));
    QFile text(m_dir.filePath("not-a-sound.wav"));
    QVERIFY(text.open(QIODevice::WriteOnly));
    text.write("this is no sound");
    text.close();
    // A file that exists but holds text is refused like a missing one.
    QVERIFY(!player->play(text.fileName()));
    // A real WAV file plays only where there is somewhere to play it.
    QFile wave(m_dir.filePath("alarm.wav"));
    QVERIFY(wave.open(QIODevice::WriteOnly));
    // A 44-byte header built in place, written as a minimal wave file.
    QByteArray data("RIFF\x24\x00\x00\x00WAVEfmt \x10\x00\x00\x00\x01\x00\x01\x00\x40\x1f\x00\x00"
                    "\x40\x1f\x00\x00\x01\x00\x08\x00"
                    "data\x00\x00\x00\x00",
                    44);
    wave.write(data);
    wave.close();
    // Whether it plays depends only on whether the system has any audio output.
    QCOMPARE(player->play(wave.fileName()), !QMediaDevices::audioOutputs().isEmpty());
    // The output is a module loaded at the first sound: it must be there to be loaded.
    QLibrary module(qEnvironmentVariable("TL97_MODULE_DIR") + "/tl97-sound");
    QVERIFY2(module.load(), qPrintable(module.errorString()));
    // The module must export the factory under this name for the first sound to load it.
    QVERIFY(module.resolve(platform::CreateSoundOutputName));
}

// An alarm without a file of its own: the sound theme's alarm, found in the desktop's data
// folders, else the program's own tone.
void TestProcesses::desktopAlarmSound()
{
    const QString themes = m_dir.filePath("data");
    const QString stereo = themes + "/sounds/freedesktop/stereo/";
    QVERIFY(QDir().mkpath(stereo));
    // Data and cache folders point into the temporary folder, so only files made by this test are
    // found and the tone is written there.
    qputenv("XDG_DATA_HOME", m_dir.filePath("home-data").toUtf8());
    qputenv("XDG_DATA_DIRS", themes.toUtf8());
    qputenv("XDG_CACHE_HOME", m_dir.filePath("cache").toUtf8());
    // Before the theme file exists, no theme sound is found.
    QCOMPARE(themeSoundFile(DesktopAlarmSound), QString());
    QFile themed(stereo + "alarm-clock-elapsed.oga");
    QVERIFY(themed.open(QIODevice::WriteOnly));
    themed.close();
    QCOMPARE(themeSoundFile(DesktopAlarmSound), themed.fileName());
    QFile off(stereo + "alarm-clock-elapsed.disabled"); // the theme's way of turning it off
    QVERIFY(off.open(QIODevice::WriteOnly));
    off.close();
    // The marker file hides the theme sound although the sound file is still there.
    QCOMPARE(themeSoundFile(DesktopAlarmSound), QString());

    const QString tone = ownAlarmToneFile();
    // The program's own tone is written into the cache folder set above.
    QVERIFY(tone.startsWith(m_dir.filePath("cache")));
    QFile wave(tone);
    QVERIFY(wave.open(QIODevice::ReadOnly));
    const QByteArray header = wave.read(44);
    QVERIFY(header.startsWith("RIFF") && header.mid(8, 8) == "WAVEfmt ");
    QVERIFY(wave.size() > 22050 / 2);   // about a second of sound
    QCOMPARE(ownAlarmToneFile(), tone); // written once
    // Playing the desktop alarm works exactly when there is an audio output.
    QCOMPARE(createSoundPlayer()->play(DesktopAlarmSound),
             !QMediaDevices::audioOutputs().isEmpty());
}

QTEST_MAIN(TestProcesses)
#include "tst_processes.moc"
