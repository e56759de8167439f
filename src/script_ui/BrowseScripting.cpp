/*
 * Declares the browse list of one task's script lines and shows it modally. BrowseScriptingList
 * builds a ListDecl that reads the lines on the script key, limited to the task's ID, and adds a
 * details column from scriptDetails. The list has the usual add, copy, edit and delete buttons,
 * plus moves, import, export, clear and print; the edit form comes from UpdateScripting. Each
 * button that runs a script-wide job works on the task ID captured when the list is built. A newly
 * added line is moved to follow the line that was highlighted.
 */
#include "script_ui/BrowseScripting.h"

#include "script/ScriptOperations.h"
#include "script_ui/MoveScriptLine.h"
#include "script_ui/PrintCurrentScript.h"
#include "script_ui/ScriptLineDetails.h"
#include "script_ui/UpdateScripting.h"
#include "store/KeyRead.h"
#include "store/RecordContext.h"
#include "store/tables/Schedule.h"
#include "store/tables/Scripting.h"
#include "toolkit/Icons.h"
#include "toolkit/ListBox.h"
#include "toolkit/ListDecl.h"
#include "toolkit/ListWindow.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>

namespace script_ui {

using namespace toolkit;
using store::TableId;
namespace SCR = store::SCR;
namespace SCH = store::SCH;

namespace {

// Fills the Details column from the same action field as the Action column, through scriptDetails
// in its list form.
QString listedDetails(const store::Record &line)
{
    return scriptDetails(line, DetailsFor::List);
}

// The task's category, description and command over the script's banner.
QWidget *taskHeading(const store::Record &task)
{
    // The returned widget goes to the caller. The labels and layouts belong to heading through the
    // row layout set on it. Values can be selected with the mouse, so text such as the command can
    // be copied.
    auto *heading = new QWidget;
    auto *banner = new QLabel;
    banner->setPixmap(ownIcon("script").pixmap(48, 48));
    auto *facts = new QFormLayout;
    for (const auto &[prompt, field] : {std::pair{"Category:", int(SCH::Category)},
                                        std::pair{"Description:", int(SCH::Description)},
                                        std::pair{"Command:", int(SCH::Command)}}) {
        auto *value = new QLabel(task.text(field));
        value->setTextInteractionFlags(Qt::TextSelectableByMouse);
        facts->addRow(QString::fromLatin1(prompt), value);
    }
    auto *row = new QHBoxLayout(heading);
    row->setContentsMargins(0, 0, 0, 0);
    row->addWidget(banner, 0, Qt::AlignTop);
    row->addLayout(facts, 1);
    return heading;
}

// A move of the highlighted line; the highlight goes with it.
ButtonAction moveAction(LineMove move)
{
    // The window passed in must be a ListWindow, since static_cast does no check. Nothing happens
    // when no line is highlighted or when moveScriptLine returns no record.
    return [move](QWidget *window, store::RecordContext &ctx) {
        ListBox *list = static_cast<ListWindow *>(window)->list();
        const store::Record *line = list->highlighted();
        if (!line)
            return;
        if (const std::optional<store::Record> moved = moveScriptLine(ctx, *line, move))
            list->reloadAt(&*moved);
    };
}

} // namespace

ListDecl BrowseScriptingList(const store::Record &task, platform::WindowSystem &windows)
{
    const qint64 id = task.number(SCH::ID);
    // Turns an operation that takes (ctx, task ID, window) into a button action with the ID bound,
    // so the custom buttons below are written without the list's own signature.
    const auto onScript = [id](auto operation) {
        return [id, operation](QWidget *window, store::RecordContext &ctx) {
            operation(ctx, id, window);
        };
    };
    ListDecl list{
        "BrowseScripting",
        "Scripting",
        TableId::Scripting,
        {{nullptr, SCR::KeyID, [id](store::KeyRead &read) { read.where(SCR::ID, id); }}},
        {{"Action", SCR::ACTION, 20},
         {"Details", SCR::ACTION, 80, Show::Text, nullptr, nullptr, listedDetails}},
        {{Action::Insert, "&Add", "Add a script item"},
         {Action::Copy, "Cop&y", "Copy the highlighted script item"},
         {Action::Change, "&Edit", "Edit the highlighted script item"},
         {Action::Delete, "&Delete", "Delete the highlighted script item"},
         {Action::Custom, nullptr, "Move record up one",
          moveAction({LineMove::Back, LineMove::OneStep}), false, -1, "go-up"},
         {Action::Custom, nullptr, "Move record to the top",
          moveAction({LineMove::Back, LineMove::ToEnd}), false, -1, "go-top"},
         {Action::Custom, nullptr, "Move record down one",
          moveAction({LineMove::Forward, LineMove::OneStep}), false, -1, "go-down"},
         {Action::Custom, nullptr, "Move record to the bottom",
          moveAction({LineMove::Forward, LineMove::ToEnd}), false, -1, "go-bottom"},
         {Action::Custom, "&Import", "Import script items from a text file",
          onScript([](store::RecordContext &ctx, qint64 taskId, QWidget *window) {
              // An empty path, as when the chooser is closed without a choice, does nothing.
              const QString path = script::chooseScriptFile(script::ScriptFileUse::Import, window);
              if (!path.isEmpty())
                  script::ImportScript(ctx, taskId, path, window);
          }),
          false, -1, nullptr, 1},
         {Action::Custom, "E&xport",
          "Export script items from a text file - backup and transfer scripts, or use your own "
          "editor",
          onScript([](store::RecordContext &ctx, qint64 taskId, QWidget *window) {
              // The export appends to the chosen file, after any lines already in it.
              const QString path = script::chooseScriptFile(script::ScriptFileUse::Export, window);
              if (!path.isEmpty())
                  script::ExportScript(ctx, taskId, path, window);
          }),
          false, -1, nullptr, 1},
         {Action::Custom, "C&lear All", "Clear all script items",
          onScript([](store::RecordContext &ctx, qint64 taskId, QWidget *window) {
              script::DeleteScript(ctx, taskId, true, window);
          }),
          false, -1, nullptr, 1},
         {Action::Custom, "&Print", "Print all script items for the current task",
          [task](QWidget *window, store::RecordContext &ctx) {
              PrintCurrentScript(task, ctx, window);
          },
          false, -1, nullptr, 1},
         {Action::Close, "Cl&ose", "Close this window", nullptr, false, -1, nullptr, 1}},
        nullptr,
        [&windows](store::RecordContext &ctx, QWidget *parent) {
            // Holds `windows` by reference, so the WindowSystem must outlive the returned list and
            // any window shown from it.
            return UpdateScripting(ctx, windows, parent);
        },
        [id](int, store::Record &line) { line.setNumber(SCR::ID, id); },
        {{"&Add", true},
         {"&Edit", true},
         {"&Delete", true},
         {},
         {"Copy", false,
          [](QWidget *window, store::RecordContext &) {
              // The menu's Copy entry clicks the Copy button, so both go through the same path.
              static_cast<ListWindow *>(window)->button(Action::Copy)->click();
          },
          true}},
        {TableId::Schedule},
        [task](store::RecordContext &) { return taskHeading(task); },
        // A new line goes directly after the line highlighted when "&Add" was pressed.
        [](store::RecordContext &ctx, const store::Record *before) {
            store::Record &added = ctx.record(TableId::Scripting);
            // There is nothing to do when no line was highlighted or when the new line already
            // follows it, for example highlighted at sequence 4 and added at 5. Otherwise, say the
            // added line has sequence 12, it is moved back to just after 4. The context's record
            // is then replaced with the moved one, so it carries its new sequence.
            if (!before || added.number(SCR::Sequence) == before->number(SCR::Sequence) + 1)
                return;
            if (const std::optional<store::Record> placed = moveScriptLine(
                    ctx, added, {LineMove::Back, LineMove::ToAfter, before->number(SCR::Sequence)}))
                added = *placed;
        },
        true};
    return list;
}

void BrowseScripting(const store::Record &task, store::Store &store,
                     platform::WindowSystem &windows, QWidget *parent)
{
    // The list is built afresh on each call, so its buttons work on the task passed in now.
    showModally(BrowseScriptingList(task, windows), store, parent);
}

} // namespace script_ui
