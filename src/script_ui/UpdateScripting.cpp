/*
 * Runs the dialog that adds or changes one script line. ScriptLineForm edits a working record,
 * m_line, laid out as the Scripting fields plus three values the form keeps for itself. start
 * copies the stored record into it and unpacks the Wait and Display Message values from the DDE
 * fields. accept packs them back, copies the table fields to the stored record and lets the
 * FormController write it. The chosen action decides which single page of field editors is shown,
 * and that page's values are taken into m_line before every switch, test, browse or save.
 */
#include "script_ui/UpdateScripting.h"

#include "platform/DesktopSession.h"
#include "platform/WindowSystem.h"
#include "script/Actions.h"
#include "script/WindowFinder.h"
#include "script/WindowReach.h"
#include "script_ui/ActionHelp.h"
#include "script_ui/ScriptLineTest.h"
#include "script_ui/ScriptingStartProgramAdvanced.h"
#include "script_ui/ViewScriptKeys.h"
#include "store/FormController.h"
#include "store/MessagePresenter.h"
#include "store/RecordContext.h"
#include "store/Settings.h"
#include "store/Store.h"
#include "store/tables/Scripting.h"
#include "toolkit/FieldEditor.h"
#include "toolkit/FileChooser.h"
#include "toolkit/FormPages.h"
#include "toolkit/Icons.h"
#include "toolkit/WindowPositions.h"

#include <QDialog>
#include <QDialogButtonBox>
#include <QEvent>
#include <QFileInfo>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QStyle>
#include <QTabWidget>
#include <QVBoxLayout>

namespace script_ui {

namespace SCR = store::SCR;
using namespace toolkit;
using store::TableId;

namespace {

// Object name of the dialog and the key its window position is saved and restored under.
const QString Section = QStringLiteral("UpdateScripting");
// Shown as the action for Exit Script and for names that are no action. The real name waits in
// m_heldAction until accept.
const QString OtherAction = QStringLiteral("Other");
// The help text gets at least this many lines of height.
constexpr int HelpLines = 7;

// The values the form keeps beside the line's own fields while it is open.
enum Kept : int { AndOr = SCR::NEXTTASKID + 1, MessageText, MessageTitle };

// The line's fields and the kept values, as one record the form's pages edit.
const store::TableDef &lineFormLayout()
{
    // Built once. The three fields are appended in the order of Kept, so they land at AndOr,
    // MessageText and MessageTitle as long as SCR::NEXTTASKID is the table's last field. The
    // copies in start and accept stop at that field, so these three values never reach the stored
    // record.
    static const store::TableDef def = [] {
        store::TableDef layout = SCR::table();
        layout.fields.push_back({"AndOr", store::FieldType::String, 3});
        layout.fields.push_back({"MessageText", store::FieldType::String, 80});
        layout.fields.push_back({"MessageTitle", store::FieldType::String, 80});
        return layout;
    }();
    return def;
}

// The buttons among the fields.
namespace button {
// Names that the constructor and connectFields use to look up buttons in FormPages.
constexpr const char *ViewKeys = "viewKeys";
constexpr const char *BrowseStart = "browseStart";
constexpr const char *Advanced = "advanced";
constexpr const char *BrowseClose = "browseClose";
} // namespace button

const char *const NothingRequired = "No information is required for this action.";

// A page per action, in the order of the actions the choice offers, then "Other".
enum Page {
    // Each value is both the page's index in linePages and its tab index, and applyAction uses it
    // as both.
    KeysPage,
    WaitPage,
    FocusPage,
    IfWindowPage,
    IfTimePage,
    EndIfPage,
    MessagePage,
    StartPage,
    ClosePage,
    DdePage,
    OtherPage
};

// An option field offering the given texts.
FieldDecl choice(const char *prompt, int field, std::vector<const char *> choices)
{
    return {prompt, field, Edit::Option, nullptr, false, nullptr, std::move(choices)};
}

// An editable combo whose list offerOpenWindows fills with the titles of open windows.
FieldDecl windowTitle(const char *prompt, int field)
{
    return {prompt,  field, Edit::ComboText,
            nullptr, false, "A window title, or a pattern: \"Untitled*\", \"*gedit\""};
}

// The letters of the texts are kept where no two controls of one page would share one; the
// choice of action ("&Action") is on every page, so the others give way to it.
const std::vector<FormPage> &linePages()
{
    // Built once, with one page per Page value in the same order. A page added here needs a
    // matching Page value and a pageOf case.
    static const std::vector<FormPage> pages{
        {"Keys",
         {{nullptr,
           {{{FieldDecl{"&Keystrokes:", SCR::KEYSTROKES}}},
            {{ButtonItem{button::ViewKeys, "&View List of Abbreviations",
                         "The names of the keys to put in square brackets"}}}}}}},
        {"Wait",
         {{nullptr,
           {{{choice("A&nd/Or", AndOr, {"And", "Or"})}},
            {{FieldDecl{"&Seconds To Wait Before Next Script Item Executes:",
                        SCR::SECONDSTOWAIT,
                        Edit::Number,
                        nullptr,
                        false,
                        nullptr,
                        {},
                        0,
                        5}}},
            {{windowTitle("Wait For &Window:", SCR::WAITFORWINDOW)}}}}}},
        {"Focus", {{nullptr, {{{windowTitle("Foc&us On Window:", SCR::FOCUSONWINDOW)}}}}}},
        {"If Window",
         {{nullptr,
           {{{choice("Con&dition", SCR::WINDOWEXISTANCE,
                     {"Window Exists", "Window Doesn't Exist"})}},
            {{windowTitle("Window &Title To Check For:", SCR::WINDOWTITLETOCHECKFOR)}}}}}},
        {"If Time",
         {{nullptr,
           {{{choice("Con&dition", SCR::IFTIMEELAPSED,
                     {"Time Elapsed is Greater Than", "Time Elapsed is Less Than"})}},
            {{FieldDecl{"Time (&seconds):",
                        SCR::TIMEELAPSED,
                        Edit::Number,
                        nullptr,
                        false,
                        nullptr,
                        {},
                        0,
                        13,
                        true}}}}}}},
        {"End If", {{nullptr, {{{NoteItem{NothingRequired}}}}}}},
        {"Display Message",
         {{nullptr,
           {{{FieldDecl{"Message &Title:", MessageTitle}}},
            {{FieldDecl{"&Message:", MessageText}}}}}}},
        {"Start",
         {{nullptr,
           {{{FieldDecl{"Comma&nd:", SCR::COMMAND, Edit::Text, nullptr, false, "Program to start"},
              ButtonItem{button::BrowseStart, "&Browse", "Select an application to start"}}},
            {{FieldDecl{"Start &in:", SCR::PATH, Edit::Text, nullptr, false,
                        "Directory (Folder) to start the command in"}}},
            {{ButtonItem{button::Advanced, "Ad&vanced...",
                         "Wait for the program to end, its priority and window"}}}}}}},
        {"Close",
         {{nullptr,
           {{{FieldDecl{"Execu&table:", SCR::COMMAND, Edit::Text, nullptr, false,
                        "Program to start"},
              ButtonItem{button::BrowseClose, "&Browse", "Select an application to start"}}}}}}},
        {"DDE",
         {{nullptr,
           {{{FieldDecl{"DDE Application &Name:", SCR::DDEAPPLICATIONNAME}}},
            {{FieldDecl{"DDE A&pplication Topic:", SCR::DDEAPPLICATIONTOPIC}}},
            {{FieldDecl{"DDE &Command:", SCR::DDECOMMAND}}}}}}},
        {"Other", {{nullptr, {{{NoteItem{NothingRequired}}}}}}},
    };
    return pages;
}

// The actions a line may take, in three columns.
FieldDecl actionChoice()
{
    // Only actions ordered before WaitForProgramEnd are offered, in the order actionDefs gives
    // them.
    std::vector<const char *> names;
    for (const script::ActionDef &def : script::actionDefs()) {
        if (def.action < script::Action::WaitForProgramEnd)
            names.push_back(def.name);
    }
    return {"&Action", SCR::ACTION, Edit::Option, nullptr, false, nullptr, names, 4};
}

// Every action without a case of its own uses OtherPage.
Page pageOf(const QString &action)
{
    switch (script::actionOf(action)) {
    case script::Action::SendKeystrokes:
        return KeysPage;
    case script::Action::Wait:
        return WaitPage;
    case script::Action::SetFocus:
        return FocusPage;
    case script::Action::IfWindow:
        return IfWindowPage;
    case script::Action::IfTimeElapsed:
        return IfTimePage;
    case script::Action::EndIf:
        return EndIfPage;
    case script::Action::DisplayMessage:
        return MessagePage;
    case script::Action::StartProgram:
        return StartPage;
    case script::Action::CloseProgram:
        return ClosePage;
    case script::Action::ApplicationCommand:
        return DdePage;
    default:
        return OtherPage;
    }
}

} // namespace

// The action choice is its own editor outside the pages, so it stays above the tabs whatever page
// is shown. connectFields runs last, once every editor and button exists.
ScriptLineForm::ScriptLineForm(store::RecordContext &ctx, platform::WindowSystem &windows,
                               QWidget *parent)
    : QDialog(parent), m_ctx(ctx), m_windows(windows), m_controller(ctx, TableId::Scripting),
      m_line(lineFormLayout()), m_action(new FieldEditor(actionChoice(), lineFormLayout(), this)),
      m_pages(new FormPages(linePages(), lineFormLayout(), this)), m_help(new QLabel)
{
    setObjectName(Section);
    setWindowTitle(QStringLiteral("Update the Scripting File"));
    m_action->widget()->setObjectName(QStringLiteral("ACTION"));
    m_help->setObjectName(QStringLiteral("help"));
    for (const char *browse : {button::BrowseStart, button::BrowseClose})
        m_pages->button(browse)->setIcon(style()->standardIcon(QStyle::SP_DirOpenIcon));
    m_help->setWordWrap(true);
    m_help->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    m_help->setTextInteractionFlags(Qt::TextSelectableByMouse);
    m_help->setMinimumHeight(m_help->fontMetrics().lineSpacing() * HelpLines);
    auto *helpBox = new QGroupBox(QStringLiteral("What this action does"));
    (new QVBoxLayout(helpBox))->addWidget(m_help);

    auto *banner = new QLabel;
    banner->setPixmap(ownIcon("script").pixmap(32, 32));
    auto *bannerText = new QLabel(QStringLiteral("Scripting"));
    QFont bold = bannerText->font();
    bold.setBold(true);
    bold.setPointSizeF(bold.pointSizeF() * 1.4);
    bannerText->setFont(bold);
    auto *bannerRow = new QHBoxLayout;
    bannerRow->addWidget(banner);
    bannerRow->addWidget(bannerText, 1);

    auto *buttons = new QDialogButtonBox(this);
    m_test = new QPushButton(QStringLiteral("Test This &Line"), this);
    m_test->setToolTip(QStringLiteral("Show which windows the line finds now, or how its "
                                      "keys will be sent, without running it"));
    // Not auto-default, so Enter in a field presses OK rather than the test button.
    m_test->setAutoDefault(false);
    QPushButton *ok = buttons->addButton(QStringLiteral("&OK"), QDialogButtonBox::AcceptRole);
    ok->setIcon(style()->standardIcon(QStyle::SP_DialogOkButton));
    ok->setDefault(true);
    buttons->addButton(QStringLiteral("Cancel"), QDialogButtonBox::RejectRole)
        ->setIcon(style()->standardIcon(QStyle::SP_DialogCancelButton));
    connect(buttons, &QDialogButtonBox::accepted, this, &ScriptLineForm::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &ScriptLineForm::reject);
    connect(m_test, &QPushButton::clicked, this, &ScriptLineForm::testLine);

    auto *layout = new QVBoxLayout(this);
    layout->addLayout(bannerRow);
    layout->addWidget(m_action->widget());
    layout->addWidget(m_pages->tabs());
    layout->addWidget(helpBox);
    // The note on which windows scripts can reach appears only when the desktop session gives one.
    if (const QString note = script::windowReachNote(platform::desktopSession().reach());
        !note.isEmpty()) {
        auto *reachNote = new QLabel(note);
        reachNote->setObjectName(QStringLiteral("windowReach"));
        reachNote->setWordWrap(true);
        layout->addWidget(reachNote);
    }
    auto *buttonRow = new QHBoxLayout;
    buttonRow->addWidget(m_test);
    buttonRow->addWidget(buttons, 1);
    layout->addLayout(buttonRow);
    connectFields();
}

bool ScriptLineForm::start()
{
    store::Record &stored = m_ctx.record(TableId::Scripting);
    // On insert the stored record is cleared to the task's ID and a Send Keystrokes line's
    // defaults. The copy for insertAsCopy is taken before that clear.
    const bool insert = m_controller.request() == store::Request::Insert;
    const std::optional<store::Record> copied =
        insert && m_ctx.insertAsCopy ? std::optional<store::Record>(stored) : std::nullopt;
    if (insert) {
        const qint64 task = stored.number(SCR::ID);
        stored.clear();
        stored.setNumber(SCR::ID, task);
        stored.setText(SCR::ACTION, QStringLiteral("Send Keystrokes"));
        stored.setText(SCR::WINDOWEXISTANCE, QStringLiteral("Window Exists"));
        stored.setText(SCR::IFTIMEELAPSED, QStringLiteral("Greater Than"));
        stored.setNumber(SCR::TIMEELAPSED, 86400);
    }
    // If the controller will not open the record, start returns false and UpdateScripting skips
    // the dialog.
    if (!m_controller.open())
        return false;
    // The copied line replaces the reserved one, except for the sequence number, position and
    // revision that the open gave it.
    if (copied) {
        // The reserved record keeps the new line's values until OK writes these over it.
        const qint64 position = stored.position();
        const qint64 revision = stored.revision();
        const qint64 number = stored.number(SCR::Sequence);
        stored = *copied;
        stored.setNumber(SCR::Sequence, number);
        stored.setStored(position, revision);
    }
    setWindowTitle(insert ? QStringLiteral("Adding Scripting")
                          : QStringLiteral("Changing Scripting"));
    // A line with no task is reported but still opened for editing.
    if (stored.number(SCR::ID) == 0)
        m_ctx.messages().plain(QStringLiteral("Internal Error"),
                               QStringLiteral("Unable to attach script to scheduled item."));

    // Only the table's own fields are copied; the kept values start blank and are filled just
    // below.
    for (int f = 0; f <= SCR::NEXTTASKID; ++f)
        m_line.setValue(f, stored.value(f));
    const QString action = stored.text(SCR::ACTION);
    // A Wait line keeps its And/Or in the first three characters of SCR:DDEAPPLICATIONNAME. A
    // Display Message line keeps its text there and its title in SCR:DDEAPPLICATIONTOPIC.
    if (action == QLatin1String("Wait"))
        m_line.setText(AndOr, stored.text(SCR::DDEAPPLICATIONNAME).left(3));
    if (action == QLatin1String("Display Message")) {
        m_line.setText(MessageText, stored.text(SCR::DDEAPPLICATIONNAME));
        m_line.setText(MessageTitle, stored.text(SCR::DDEAPPLICATIONTOPIC));
    }
    // The action is loaded before applyAction, which reads it from m_line to choose the page.
    m_action->load(m_line);
    applyAction();
    // Puts back the last position saved for this dialog.
    WindowPositions(m_ctx.store().folder()).restore(this, Section, false);
    m_action->focusWidget()->setFocus();
    return true;
}

void ScriptLineForm::accept()
{
    // Values still in the shown page's editors go into m_line before packing.
    takeShownPage();
    const QString action = m_line.text(SCR::ACTION);
    // Kept values go back into the DDE fields they came from, and an Other line gets back its held
    // name.
    if (action == QLatin1String("Wait"))
        m_line.setText(SCR::DDEAPPLICATIONNAME, m_line.text(AndOr));
    else if (action == QLatin1String("Display Message")) {
        m_line.setText(SCR::DDEAPPLICATIONNAME, m_line.text(MessageText));
        m_line.setText(SCR::DDEAPPLICATIONTOPIC, m_line.text(MessageTitle));
    } else if (action == OtherAction) {
        m_line.setText(SCR::ACTION, m_heldAction);
    }
    store::Record &stored = m_ctx.record(TableId::Scripting);
    for (int f = 0; f <= SCR::NEXTTASKID; ++f)
        stored.setValue(f, m_line.value(f));
    // If the controller refuses the write, the dialog stays open and m_line shows the action as it
    // was before the held name went back, for example "Other" again.
    if (!m_controller.accept()) {
        m_line.setText(SCR::ACTION, action);
        return;
    }
    savePosition();
    QDialog::accept();
}

void ScriptLineForm::reject()
{
    // The controller drops the edit; the window position is saved either way.
    m_controller.cancel();
    savePosition();
    QDialog::reject();
}

void ScriptLineForm::changeEvent(QEvent *event)
{
    QDialog::changeEvent(event);
    // Each time the dialog becomes the active window the title lists are refreshed, so windows
    // opened in the meantime are offered.
    if (event->type() == QEvent::ActivationChange && isActiveWindow())
        offerOpenWindows();
}

void ScriptLineForm::connectFields()
{
    // The old page's values are taken before the new action switches pages, so fields shared by
    // two pages, such as SCR:COMMAND on Start and Close, carry over.
    connect(m_action, &FieldEditor::accepted, this, [this] {
        takeShownPage();
        m_action->take(m_line);
        applyAction();
    });
    // Entering any of the three title fields refreshes its list of open windows.
    for (int field : {SCR::WAITFORWINDOW, SCR::FOCUSONWINDOW, SCR::WINDOWTITLETOCHECKFOR})
        connect(m_pages->editor(field), &FieldEditor::focusEntered, this,
                &ScriptLineForm::offerOpenWindows);
    connect(m_pages->button(button::ViewKeys), &QPushButton::clicked, this,
            [this] { ViewScriptKeys(m_ctx.store(), this); });
    connect(m_pages->button(button::BrowseStart), &QPushButton::clicked, this,
            [this] { browseProgram(); });
    connect(m_pages->button(button::BrowseClose), &QPushButton::clicked, this,
            [this] { browseProgram(); });
    // The Start page is taken first, so the dialog sees the current command and path. The dialog
    // edits m_line in place.
    connect(m_pages->button(button::Advanced), &QPushButton::clicked, this, [this] {
        takeShownPage();
        ScriptingStartProgramAdvanced(m_line, this);
    });
}

// The chosen action's page comes forward with its fields as the line has them, and its
// help text beneath.
void ScriptLineForm::applyAction()
{
    const QString action = m_line.text(SCR::ACTION);
    // Exit Script has no page of its own: its name is held and the choice shows Other.
    if (action == QLatin1String("Exit Script")) {
        m_heldAction = action;
        m_line.setText(SCR::ACTION, OtherAction);
    } else if (action != OtherAction && pageOf(action) == OtherPage && m_heldAction.isEmpty()) {
        // A name that is no action is kept as the held one: blank, so it is stored blank.
        m_line.setText(SCR::ACTION, m_heldAction);
    }
    // The help text below follows the name as read here, before it was turned into Other or blank.
    m_shownPage = action == OtherAction ? OtherPage : pageOf(action);
    // Only the chosen page is shown, and only its editors are reloaded from m_line.
    for (int p = 0; p <= OtherPage; ++p)
        m_pages->setPageShown(p, p == m_shownPage);
    m_pages->tabs()->setCurrentIndex(m_shownPage);
    for (FieldEditor *editor : shownEditors())
        editor->load(m_line);
    m_help->setText(actionHelp(action));
    // Testing is offered only for the actions canTestLine accepts.
    m_test->setEnabled(canTestLine(m_line));
}

std::vector<FieldEditor *> ScriptLineForm::shownEditors() const
{
    std::vector<FieldEditor *> shown;
    // An editor counts as shown when its widget lies inside the shown page.
    QWidget *page = m_pages->page(m_shownPage);
    for (FieldEditor *editor : m_pages->editors()) {
        if (page->isAncestorOf(editor->widget()))
            shown.push_back(editor);
    }
    return shown;
}

// Fields shared by several actions go on with what the page showed.
void ScriptLineForm::takeShownPage()
{
    // Taking every editor would let a hidden page's old SCR:COMMAND overwrite the one just typed
    // on the page in view.
    for (FieldEditor *editor : shownEditors())
        editor->take(m_line);
}

void ScriptLineForm::offerOpenWindows()
{
    // A title shared by several windows is offered once. Each editor's text goes into m_line
    // before its choices are replaced.
    QStringList titles = openTitles();
    titles.removeDuplicates();
    for (int field : {SCR::WAITFORWINDOW, SCR::FOCUSONWINDOW, SCR::WINDOWTITLETOCHECKFOR}) {
        FieldEditor *editor = m_pages->editor(field);
        editor->take(m_line);
        editor->setChoices(titles);
    }
}

QStringList ScriptLineForm::openTitles() const
{
    QStringList titles;
    for (const platform::TopLevelWindow &w : script::VisibleWindows(m_windows))
        titles << w.title;
    return titles;
}

void ScriptLineForm::testLine()
{
    // The test describes the line as the form now shows it, using the keystroke burst size from
    // the settings and the desktop session's reach.
    takeShownPage();
    m_ctx.messages().inform(QStringLiteral("Test This Line"),
                            script_ui::testLine(m_line, openTitles(), store::settings().burstSize,
                                                platform::desktopSession().reach()));
}

void ScriptLineForm::browseProgram()
{
    takeShownPage();
    // The file chooser opens in the Start in folder.
    const QString folder = m_line.text(SCR::PATH).trimmed();
    const QString chosen =
        toolkit::chooseFileToOpen(this, QStringLiteral("Select a Program"), folder,
                                  QStringLiteral("All Files (*);;Scripts (*.sh *.py *.pl)"));
    // An empty choice, as when the chooser is cancelled, leaves the line as it was.
    if (chosen.isEmpty())
        return;
    m_line.setText(SCR::COMMAND, chosen);
    // A blank Start in folder becomes the chosen program's folder: choosing /usr/bin/gedit fills
    // it with /usr/bin. A folder already given is kept.
    if (folder.isEmpty())
        m_line.setText(SCR::PATH, QFileInfo(chosen).path());
    for (FieldEditor *editor : shownEditors())
        editor->load(m_line);
}

void ScriptLineForm::savePosition()
{
    // Saved when the dialog closes by Cancel or by an OK the controller accepted.
    WindowPositions(m_ctx.store().folder()).save(this, Section);
}

ScriptLineForm::~ScriptLineForm() = default;

store::Response UpdateScripting(store::RecordContext &ctx, platform::WindowSystem &windows,
                                QWidget *parent)
{
    // ctx.response is returned whether or not the form was opened.
    ScriptLineForm form(ctx, windows, parent);
    if (form.start())
        form.exec();
    return ctx.response;
}

} // namespace script_ui
