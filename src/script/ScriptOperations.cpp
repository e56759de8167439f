/*
 * Carries out the script-wide jobs for a task: export to a script file, import from one, deleting
 * all of its lines, and copying them to another task. Each job first gathers its items, either the
 * task's lines from the store or a file's text lines. It then hands them to inProgress, which runs
 * a step for each item, a few items per tick, under a progress window. Errors on single items are
 * reported through the context's messages. Import, export and copy go on past such errors; delete
 * stops at the first one. chooseScriptFile picks the path for import and export and remembers it.
 */
#include "script/ScriptOperations.h"

#include "script/ScriptFile.h"
#include "store/MessagePresenter.h"
#include "store/RecordContext.h"
#include "store/RecordIo.h"
#include "store/ScriptLines.h"
#include "store/tables/Scripting.h"
#include "toolkit/FileChooser.h"
#include "toolkit/ProgressWindow.h"

#include <QFile>

#include <functional>
#include <vector>

namespace script {

namespace SCR = store::SCR;
using store::TableId;

namespace {

constexpr int LinesPerTick = 25;

const QString ErrorCaption = QStringLiteral("Error!");

// A function-local static, so the last chosen path lasts for the rest of the run. It is offered as
// the starting name by the next chooser, for import and export alike.
QString &lastScriptFile()
{
    static QString name;
    return name;
}

// Runs `each` over the items in a progress window, a few a tick; `each` returns false to end
// the job early. False when cancelled or ended early.
template <typename Item>
bool inProgress(const std::vector<Item> &items, const QString &activity, QWidget *parent,
                const std::function<bool(const Item &)> &each)
{
    size_t done = 0;
    bool ended = false;
    // The callback handles up to `units` more items and returns how many are done so far. When
    // `each` returns false, done is set to the total, so no further item is handled.
    toolkit::ProgressWindow window(
        qint64(items.size()), LinesPerTick,
        [&](int units) {
            for (int i = 0; i < units && done < items.size(); ++i) {
                if (!each(items[done++])) {
                    ended = true;
                    done = items.size();
                }
            }
            return qint64(done);
        },
        parent, QStringLiteral("Processing Records"));
    window.setActivity(activity);
    return window.run() && !ended;
}

std::vector<store::Record> taskLines(store::RecordContext &ctx, qint64 taskId)
{
    std::vector<store::Record> lines;
    const store::StoreError e =
        store::readScriptLines(*ctx.connection(TableId::Scripting), taskId, &lines);
    if (!e.ok()) {
        store::MessageArgs args;
        args.error = e;
        args.file = SCR::table().storedName();
        ctx.messages().show(15, args);
    }
    return lines;
}

// A script file that cannot be opened is reported; the program goes on.
void reportFileError(store::RecordContext &ctx, const QFile &file)
{
    ctx.messages().notify(QStringLiteral("File Access Error"),
                          QStringLiteral("File (%1) could not be opened.  Error: %2.")
                              .arg(file.fileName(), file.errorString()));
}

// Always returns true, so a failed add is reported but never ends an import or a copy.
bool addLine(store::RecordContext &ctx, store::Record line)
{
    const store::StoreError e = store::addRecord(*ctx.connection(TableId::Scripting), &line);
    if (!e.ok())
        ctx.messages().notify(ErrorCaption, QStringLiteral("Error adding script item ") + e.text());
    return true; // the next line is tried all the same
}

} // namespace

bool ExportScript(store::RecordContext &ctx, qint64 taskId, const QString &path, QWidget *parent)
{
    QFile file(path);
    // Read access is asked for so the last byte can be peeked. Append puts every write at the end
    // of the file, after the lines already there.
    if (!file.open(QIODevice::ReadWrite | QIODevice::Append)) {
        reportFileError(ctx, file);
        return false;
    }
    // A file whose last line has no line end gets one, or the first line added would be glued
    // to it and lost at the next import.
    if (file.size() > 0 && file.seek(file.size() - 1) && file.peek(1) != "\n" &&
        (file.write("\r\n") < 0 || !file.flush())) {
        reportFileError(ctx, file);
        return false;
    }
    return inProgress<store::Record>(
        taskLines(ctx, taskId), QStringLiteral("Exporting Script Items"), parent,
        [&](const store::Record &line) {
            // Actions that have no file form are skipped without a message. A write error is
            // reported and the export goes on. Each line is flushed as soon as it is written.
            const std::optional<QString> text = scriptfile::exportLine(line);
            if (text && (file.write(text->toUtf8() + "\r\n") < 0 || !file.flush()))
                ctx.messages().notify(ErrorCaption, QStringLiteral("Error exporting script item ") +
                                                        file.errorString());
            return true;
        });
}

bool ImportScript(store::RecordContext &ctx, qint64 taskId, const QString &path, QWidget *parent)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        reportFileError(ctx, file);
        return false;
    }
    const std::vector<QString> texts = scriptfile::fileLines(file.readAll());
    // Imported lines are numbered on from the task's last sequence. With a last sequence of 7,
    // three importable lines get 8, 9 and 10. Lines that importLine rejects use up no number.
    qint64 sequence = store::lastScriptSequence(*ctx.connection(TableId::Scripting), taskId);
    return inProgress<QString>(texts, QStringLiteral("Importing Script Items"), parent,
                               [&](const QString &text) {
                                   std::optional<store::Record> line = scriptfile::importLine(text);
                                   if (!line)
                                       return true;
                                   line->setNumber(SCR::ID, taskId);
                                   line->setNumber(SCR::Sequence, ++sequence);
                                   return addLine(ctx, std::move(*line));
                               });
}

bool DeleteScript(store::RecordContext &ctx, qint64 taskId, bool confirm, QWidget *parent)
{
    // Any answer other than Yes leaves the lines as they are and returns false.
    if (confirm && ctx.messages().ask(QStringLiteral("Clear All"),
                                      QStringLiteral("Delete all script items for the current "
                                                     "task?")) != store::Button::Yes)
        return false;
    return inProgress<store::Record>(
        taskLines(ctx, taskId), QStringLiteral("Deleting Script"), parent,
        [&](const store::Record &line) {
            const store::StoreError e = store::deleteRecord(*ctx.connection(TableId::Scripting),
                                                            SCR::table(), line.position());
            if (e.ok())
                return true;
            ctx.messages().show(17, store::argsFor(TableId::Scripting, e));
            // The first failed delete is shown and ends the job, so the lines after it are kept.
            return false;
        });
}

bool CopyScript(store::RecordContext &ctx, qint64 fromTask, qint64 toTask, QWidget *parent)
{
    return inProgress<store::Record>(taskLines(ctx, fromTask), QStringLiteral("Copying Script"),
                                     parent, [&](const store::Record &line) {
                                         store::Record copy = line;
                                         copy.setStored(0, 0);
                                         // Only the task ID changes. The copy keeps the source
                                         // line's sequence, so the lines keep their order in the
                                         // target task.
                                         copy.setNumber(SCR::ID, toTask);
                                         return addLine(ctx, std::move(copy));
                                     });
}

QString chooseScriptFile(ScriptFileUse use, QWidget *parent)
{
    const QString filters = QStringLiteral("Export File (*.sws);;Text (*.txt);;All (*)");
    const QString name =
        use == ScriptFileUse::Export
            ? toolkit::chooseFileToSave(parent, QStringLiteral("Export to File"), lastScriptFile(),
                                        filters, false)
            : toolkit::chooseFileToOpen(parent, QStringLiteral("Choose File to Import"),
                                        lastScriptFile(), filters);
    // An empty name, as when the chooser is closed without a choice, leaves the remembered path as
    // it was.
    if (!name.isEmpty())
        lastScriptFile() = name;
    return name;
}

} // namespace script
