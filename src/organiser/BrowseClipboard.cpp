/*
 * Builds the clipboard saver's list window and its viewer dialog over the Clipboard table.
 * BrowseClipboard declares the list's two orders, its two columns and its buttons. Each custom
 * button gets the ListWindow it runs in, reads the highlighted record through it and works on that
 * record alone. showClipboardSaver brings forward a window already open under the procedure name,
 * or opens a new one that reloads whenever the task notices report a text kept. The View button
 * hands the record to UpdateClipboard, a modal dialog that only displays it.
 */
#include "organiser/BrowseClipboard.h"

#include "frame/TaskNotices.h"
#include "store/ClipboardEntries.h"
#include "store/MessagePresenter.h"
#include "store/Pictures.h"
#include "store/RecordContext.h"
#include "store/Rules.h"
#include "store/Settings.h"
#include "store/Text.h"
#include "store/tables/Clipboard.h"
#include "toolkit/DialogButtons.h"
#include "toolkit/Icons.h"
#include "toolkit/ListBox.h"
#include "toolkit/ListDecl.h"
#include "toolkit/ListWindow.h"

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QDialog>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QVBoxLayout>

namespace organiser {

namespace CLI = store::CLI;
using namespace toolkit;
using store::TableId;

namespace {

// Characters of a text put on its list line, counted before line breaks become marks, so a shown
// line can run longer than this.
constexpr int ShownChars = 255;
// Most characters the viewer lays out; the rest of a text is reached only through Copy to
// Clipboard.
constexpr int ViewedChars = 100000;

// The text on one line of the list: its first characters, each line break shown by a mark
// of one (a blank would run the lines together), and whether the text was longer than an
// entry keeps.
QString listedText(const store::Record &entry)
{
    // The replacements run in this order so that a Windows line end makes one mark, not two:
    // "a\r\nb" becomes "a\nb" and then "a ⏎ b"; a lone \r is taken as a line end too.
    QString shown = store::cutToChars(entry.text(CLI::ClipContents), ShownChars)
                        .replace(QStringLiteral("\r\n"), QStringLiteral("\n"))
                        .replace(u'\r', u'\n')
                        .replace(u'\n', QStringLiteral(" \u23CE "));
    // A record whose cut flag is set gets a leading "[Cut] " on its line.
    return entry.number(CLI::CLIPCUT) ? QStringLiteral("[Cut] ") + shown : shown;
}

QString cutNote()
{
    // %L1 writes the limit with the locale's digit grouping.
    return QStringLiteral("This text was longer than the %L1 characters a clipboard record "
                          "keeps: only its beginning was kept.")
        .arg(store::clipboard::mostChars());
}

QVariant keptLook(const store::Record &entry, int role)
{
    // Only the decoration and tooltip roles are answered; any other role gets an empty QVariant,
    // so this column shows no text.
    const bool kept = entry.number(CLI::CLIPKEEP) != 0;
    if (role == Qt::DecorationRole)
        return kept ? themedIcon("emblem-important", "todo-done") : QVariant();
    if (role == Qt::ToolTipRole)
        return kept ? QStringLiteral("Kept: never removed to make room")
                    : QStringLiteral("Removed when the oldest must make room");
    return {};
}

const store::Record *highlighted(QWidget *window)
{
    // Assumes window is the ListWindow the button runs in; gives null when nothing is highlighted.
    return static_cast<ListWindow *>(window)->list()->highlighted();
}

void copyToClipboard(QWidget *window, store::RecordContext &)
{
    // Trailing blanks are dropped from the text put on the clipboard; with nothing highlighted the
    // clipboard is left as it was.
    if (const store::Record *entry = highlighted(window))
        QApplication::clipboard()->setText(
            store::withoutTrailingBlanks(entry->text(CLI::ClipContents)));
}

void toggleSave(QWidget *window, store::RecordContext &)
{
    static_cast<ListWindow *>(window)->changeHighlighted([](store::Record &entry) {
        // Flips the flag between 0 and 1 on the highlighted record, through changeHighlighted.
        entry.setNumber(CLI::CLIPKEEP, 1 - entry.number(CLI::CLIPKEEP));
    });
}

// A kept text is deleted only when the user says so again; any other at once.
void deleteEntry(QWidget *window, store::RecordContext &ctx)
{
    const store::Record *entry = highlighted(window);
    if (!entry)
        return;
    if (entry->number(CLI::CLIPKEEP) != 0 &&
        ctx.messages().ask(QStringLiteral("Delete Record"),
                           QStringLiteral("This clipboard record has a \"Save\" indicator.  Are "
                                          "you sure you want to delete it?")) != store::Button::Yes)
        return;
    // Loads the highlighted record into the context's Clipboard buffer, which DeleteWithRules
    // works on.
    ctx.record(TableId::Clipboard) = *entry;
    // A failed delete is tried again for as long as the user answers Yes to message 18; any other
    // answer gives up and leaves the record.
    while (!store::DeleteWithRules(ctx, TableId::Clipboard)) {
        if (ctx.messages().show(18) != store::Button::Yes)
            return;
    }
}

} // namespace

ListDecl BrowseClipboard()
{
    return ListDecl{
        "BrowseClipboard",
        "Browse Clipboard Saver",
        TableId::Clipboard,
        // The newest text first, under the ones kept.
        {{"By Date", CLI::KEYCLIPDATE, nullptr, true}, {"By Content", CLI::KEYCLIPTEXT}},
        {{"", CLI::CLIPKEEP, 2, Show::Picture, nullptr, keptLook},
         {"Text", CLI::ClipContents, 60, Show::Text, nullptr, nullptr, listedText}},
        {{Action::Custom, "&Copy to Clipboard", "Put the highlighted text on the clipboard",
          copyToClipboard, true},
         {Action::Custom, "&View", "Look at the highlighted text",
          [](QWidget *window, store::RecordContext &) {
              // With nothing highlighted, no dialog opens.
              if (const store::Record *entry = highlighted(window))
                  UpdateClipboard(*entry, window);
          },
          true},
         {Action::Custom, "&Delete", "Delete the highlighted text", deleteEntry, true},
         {Action::Custom, "&Toggle Save",
          "Keep the highlighted text, or let it go when room is needed", toggleSave, true},
         {Action::Close, "Cl&ose", "Close this window"}}};
}

ListWindow *showClipboardSaver(store::Store &store, const frame::TaskNotices *notices,
                               QMdiArea *area)
{
    // The name looked for must stay the declaration's procedure name, or each call would open
    // another window.
    if (ListWindow *shown = raiseOpenList(area, "BrowseClipboard"))
        return shown;
    auto *window = new ListWindow(BrowseClipboard(), store);
    // The window is the connection's context, so the connection ends when the window is destroyed;
    // qOverload<> picks reload's overload without arguments.
    if (notices)
        QObject::connect(notices, &frame::TaskNotices::clipboardKept, window,
                         qOverload<>(&ListWindow::reload));
    showList(window, area);
    return window;
}

void UpdateClipboard(const store::Record &entry, QWidget *parent)
{
    QDialog dialog(parent);
    dialog.setObjectName(QStringLiteral("UpdateClipboard"));
    dialog.setWindowTitle(QStringLiteral("Clipboard Record"));
    // A text of megabytes laid out whole would hold up the program (and its scheduler) for
    // minutes: the viewer shows its beginning; Copy to Clipboard gives the whole text.
    const QString whole = entry.text(CLI::ClipContents);
    // Only the first ViewedChars characters go into the editor; whole is kept to count its
    // characters for the note below.
    auto *text = new QPlainTextEdit(store::cutToChars(whole, ViewedChars));
    text->setReadOnly(true);
    text->setTabChangesFocus(true);
    text->setWordWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    // Looked at, not stored: only Toggle Save in the list keeps a text.
    auto *keep = new QCheckBox(QStringLiteral("&Keep this clipboard record"));
    keep->setChecked(entry.number(CLI::CLIPKEEP) != 0);
    auto *facts = new QFormLayout;
    QStringList notes;
    if (entry.number(CLI::CLIPCUT))
        notes << cutNote();
    // An 80,000-character text gets no note here; a 150,000-character one is shown as its first
    // 100,000 of 150,000.
    if (const qsizetype chars = store::charCount(whole); chars > ViewedChars)
        notes << QStringLiteral("Shown here: its first %L1 of %L2 characters; Copy to Clipboard "
                                "puts the whole text there.")
                     .arg(ViewedChars)
                     .arg(chars);
    // Both notes share one wrapped label above the date and time; with neither, no label is added.
    if (!notes.isEmpty()) {
        auto *note = new QLabel(notes.join(u' '));
        note->setWordWrap(true);
        facts->addRow(note);
    }
    facts->addRow(QStringLiteral("Date:"),
                  new QLabel(store::FormatDate(entry.number(CLI::CLIPDATE))));
    facts->addRow(QStringLiteral("Time:"),
                  new QLabel(store::pictures::formatTime(entry.number(CLI::CLIPTIME))));
    // Either button only ends the dialog: the result of exec and the check box are never read.
    QDialogButtonBox *buttons =
        toolkit::okCancelButtons(&dialog, QStringLiteral("&Ok"), QStringLiteral("Cl&ose"));
    auto *layout = new QVBoxLayout(&dialog);
    layout->addLayout(facts);
    layout->addWidget(text, 1);
    layout->addWidget(keep);
    layout->addWidget(buttons);
    dialog.resize(520, 360);
    // Focus starts in the text so it can be scrolled and selected at once; Tab moves focus on
    // rather than being typed.
    text->setFocus();
    dialog.exec();
}

} // namespace organiser
