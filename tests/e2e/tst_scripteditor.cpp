#include "Desktop.h"
#include "FakeClock.h"
#include "ScriptedPresenter.h"
#include "store/OpenTable.h"
#include "store/RecordContext.h"
#include "store/ScriptLines.h"
#include "store/Store.h"
#include "store/tables/Scripting.h"

#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include <csignal>
#include <functional>

// A user writes a task's script with the keyboard: a new task that starts a window, and in its
// script a wait for that window, the focus given to it and keystrokes typed into it. At the
// task's time the keys arrive in the window. The user then exports the script, clears it,
// imports it back, and runs the task again: the keys arrive the same.
class TestScriptEditor final : public QObject {
    Q_OBJECT

private slots:
    void scriptWrittenRunExportedClearedImportedRunAgain();

private:
    // The task's lines as stored: action and details, one per line.
    QStringList storedLines();
    // Waits until what the started windows say holds `text` `times` times.
    bool waitForSaid(const QByteArray &text, int times);

    QTemporaryDir m_dir;
    QString m_data = m_dir.filePath("data");
    ScriptedPresenter m_messages;
    QProcess m_program;
    QByteArray m_said;
};

QStringList TestScriptEditor::storedLines()
{
    using namespace store;
    Store st(m_data, m_messages);
    RecordContext ctx(st);
    std::vector<Record> lines;
    if (!OpenTable(ctx, TableId::Scripting))
        return {"the lines cannot be read"};
    if (const StoreError e = readScriptLines(*ctx.connection(TableId::Scripting), 1, &lines);
        !e.ok())
        return {"the lines cannot be read: " + e.text()};
    QStringList told;
    for (const Record &l : lines)
        told << QStringList{l.text(SCR::ACTION), l.text(SCR::WAITFORWINDOW),
                            l.text(SCR::FOCUSONWINDOW), l.text(SCR::KEYSTROKES)}
                    .join(u'|');
    return told;
}

bool TestScriptEditor::waitForSaid(const QByteArray &text, int times)
{
    QElapsedTimer waited;
    waited.start();
    // A loaded machine can take a while over the steps of a script.
    while (m_said.count(text) < times && waited.elapsed() < 120000) {
        m_program.waitForReadyRead(100);
        m_said += m_program.readAllStandardOutput();
    }
    return m_said.count(text) >= times;
}

void TestScriptEditor::scriptWrittenRunExportedClearedImportedRunAgain()
{
    Desktop desktop;
    m_program.setProcessEnvironment(
        onFakeClock(desktop.display().environment(), "@2026-12-11 09:59:25"));
    m_program.start(TL97_BINARY, {"--data-dir", m_data});
    QVERIFY(m_program.waitForStarted());
    const QString frame = desktop.waitForWindow("^Tallimer 97");
    QVERIFY(!frame.isEmpty());

    // A task that starts a program: two to the left of "Both" is "Run Program".
    desktop.activate(frame);
    desktop.keys({"alt+a"});
    const QString form = desktop.waitForWindow("^Adding a Schedule Task$");
    QVERIFY(!form.isEmpty());
    desktop.activate(form);
    desktop.keys({"Left", "Left", "alt+d"});
    desktop.type("Fill in the form");
    desktop.keys({"alt+c", "alt+n"});
    desktop.type(QString(TEST_WINDOW) + " \"Script Target\"");
    desktop.keys({"alt+s"});
    const QString scripting = desktop.waitForWindow("^Scripting$");
    QVERIFY(!scripting.isEmpty());

    // Each line: Add, the action (arrow keys move the choice), its field, Enter.
    const auto addLine = [&](const QStringList &choose, const QString &field, const QString &text) {
        desktop.activate(scripting);
        desktop.keys({"alt+a"});
        const QString line = desktop.waitForWindow("^Adding Scripting$");
        QVERIFY(!line.isEmpty());
        desktop.activate(line);
        desktop.keys(choose + QStringList{field});
        desktop.type(text);
        desktop.keys({"Return"});
        QVERIFY(desktop.waitUntilGone("^Adding Scripting$"));
    };
    addLine({"Down"}, "alt+w", "Script Target");
    addLine({"Down", "Down"}, "alt+u", "Script Target");
    addLine({}, "alt+k", "typed by a script[AltF4]");
    const QStringList written{"Wait|Script Target||", "Set Focus||Script Target|",
                              "Send Keystrokes|||typed by a script[AltF4]"};
    QCOMPARE(storedLines(), written);
    desktop.activate(scripting);
    desktop.keys({"alt+o"});
    QVERIFY(desktop.waitUntilGone("^Scripting$"));

    // Every day at ten.
    desktop.activate(form);
    desktop.keys({"alt+w", "alt+t", "ctrl+a"});
    desktop.type("10:00AM");
    desktop.keys({"Return"});
    QVERIFY(desktop.waitUntilGone("^Adding a Schedule Task$"));
    QVERIFY2(waitForSaid("closed text=typed by a script", 1), m_said.constData());

    // The task now waits for tomorrow: the browser shows that day, and its pop-up menu opens
    // the script (the menu key, then S).
    desktop.activate(frame);
    desktop.keys({"alt+p"});
    const QString calendar = desktop.waitForWindow("^ $");
    QVERIFY(!calendar.isEmpty());
    desktop.activate(calendar);
    desktop.keys({"Right", "Return"});
    QVERIFY(desktop.waitUntilGone("^ $"));
    desktop.activate(frame);
    desktop.keys({"Menu", "s"});
    const QString again = desktop.waitForWindow("^Scripting$");
    QVERIFY(!again.isEmpty());

    // A window that has just come may not take keys yet: as a user would, press again until
    // it goes.
    const auto answer = [&](const QString &title, const std::function<void()> &press) {
        const QString window = desktop.waitForWindow(title);
        if (window.isEmpty())
            return false;
        for (int attempt = 0; attempt < 5; ++attempt) {
            desktop.activate(window);
            press();
            if (desktop.waitUntilGone(title, 3000))
                return true;
        }
        return false;
    };
    const QString file = m_dir.filePath("fill.sws");
    const auto giveFile = [&] {
        desktop.keys({"ctrl+a"});
        desktop.type(file);
        desktop.keys({"Return"});
    };
    desktop.activate(again);
    desktop.keys({"alt+x"});
    QVERIFY(answer("^Export to File$", giveFile));
    QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(file), 10000);

    desktop.activate(again);
    desktop.keys({"alt+l"});
    QVERIFY(answer("^Clear All$", [&] { desktop.keys({"alt+y"}); }));
    QTRY_COMPARE_WITH_TIMEOUT(storedLines(), QStringList(), 10000);

    desktop.activate(again);
    desktop.keys({"alt+i"});
    QVERIFY(answer("^Choose File to Import$", giveFile));
    QTRY_COMPARE_WITH_TIMEOUT(storedLines(), written, 10000);
    desktop.activate(again);
    desktop.keys({"alt+o"});
    QVERIFY(desktop.waitUntilGone("^Scripting$"));

    // Run Now, from the pop-up menu: the sixth item.
    desktop.activate(frame);
    desktop.keys({"Menu", "Down", "Down", "Down", "Down", "Down", "Down", "Return"});
    QVERIFY2(waitForSaid("closed text=typed by a script", 2), m_said.constData());

    ::kill(pid_t(m_program.processId()), SIGTERM);
    QVERIFY(m_program.waitForFinished(20000));
}

QTEST_GUILESS_MAIN(TestScriptEditor)
#include "tst_scripteditor.moc"
