/*
 * Builds the options dialog: one tab per entry of Tabs, filled from the Controls table, then a
 * Housekeeping tab of confirmed chores. Each control is bound through its setting's definition to
 * a member of the in-memory settings and writes to it on every change, so the rest of the program
 * sees an edit at once. accept first writes or removes the desktop session's start entry and, only
 * if that works, saves the settings and the dialog's position. reject reads the settings back from
 * the store, which undoes the live edits. The session check box is compared with the start entry's
 * --data-dir and this store's folder.
 */
#include "frame/Setup.h"

#include "platform/SessionStart.h"
#include "scheduler/ScriptRunner.h"
#include "store/Config.h"
#include "store/FileNames.h"
#include "store/Housekeeping.h"
#include "store/MessagePresenter.h"
#include "store/OpenTable.h"
#include "store/Pictures.h"
#include "store/ProfileFile.h"
#include "store/Settings.h"
#include "store/Store.h"
#include "toolkit/DialogButtons.h"
#include "toolkit/FileChooser.h"
#include "toolkit/WindowPositions.h"

#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QDialogButtonBox>
#include <QDir>
#include <QFileInfo>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QVBoxLayout>

namespace frame {

namespace {

// The options on each tab, in order. What kind of control each gets follows from its setting:
// a flag a check box, a number a spin box within the range given here.
struct Control {
    // Must equal one of the Tabs strings exactly, as buildTab matches them with qstrcmp; an entry
    // under any other string is never shown.
    const char *tab;
    // The name store::settingDef looks up; its type decides the control, and a number setting also
    // finds its range here by this name.
    const char *setting;
    const char *label;
    // Read only for number settings, as the spin box's range; flags leave both at 0.
    int minimum = 0;
    int maximum = 0;
    // Suffix shown after a spin box's value, as in "30 days"; empty for none.
    const char *unit = "";
};

// The tabs' letters are kept clear of every page's, as the tabs show on each.
const char *const Tabs[] = {"Start &Up", "&General", "&History", "Scr&ipting"};

// Rows appear in this order within each tab. StartUpActive is not listed: it is a flag shown below
// the tabs, and a flag needs no entry here, because only number settings look up their range.
const Control Controls[] = {
    {"Start &Up", "StartUpSchedule", "Show &Schedule at start up"},
    {"Start &Up", "StartUpToDo", "Show To &Do List at start up"},
    {"Start &Up", "StartUpClipboardSaver", "Show C&lipboard Saver at start up"},
    {"Start &Up", "StartUpContacts", "Show Co&ntacts at start up"},
    {"Start &Up", "StartUpMinimized", "&Minimize at start up"},
    {"Start &Up", "FullSchedule", "Show &full schedule initially on \"View Schedule\" window"},
    {"&General", "NoTray", "Do not place in &tray when minimized"},
    {"&General", "MaximizeOnRun", "&Restore for \"Run Program\" tasks"},
    {"&General", "UseModalMessage", "Do not &proceed until message acknowledged"},
    {"&General", "UseExternalMessage", "Also announce reminders on the &desktop"},
    {"&General", "RepeatAlarmInterval", "Repeat a&larms every # seconds:", 0, 3600},
    {"&General", "LogEvents", "Log &Events"},
    {"&General", "MonitorClipboard", "Monitor &clipboard"},
    {"&General", "MaxClipboardEntries", "Maximum # of clipboard e&ntries:", 0, 99999},
    {"&General", "DateFormat", "Date &format to use:"},
    {"&General", "CalendarFile", "Keep the &schedule in a calendar file:"},
    {"&History", "HistoryExpires", "Re&moved Completed Tasks After:", 0, 99999, " days"},
    {"&History", "RemoveUncompleted", "Also Remove Uncompleted &Tasks"},
    {"Scr&ipting", "ScriptingDelay", "Send Inter&val (1/100ths of a second):", 0, 99999},
    {"Scr&ipting", "BurstSize", "Ma&ximum Number of Characters per Send Group:", 0, 255},
};

// The housekeeping tasks: each asks first and, on Yes, acts and says it is done.
struct Chore {
    // Label of the button on the Housekeeping page; its & letter is the button's shortcut.
    const char *button;
    const char *question;
    // Takes the dialog and its record context; a capture-less lambda converts to this pointer.
    void (*action)(Setup &, store::RecordContext &);
    const char *done;       // nullptr: nothing to say
    bool onScripts = false; // offered only when there is a script queue
};

// The windows whose saved places the reset forgets, and the keys it blanks for each.
const char *const ResetSections[] = {"BrowseSchedule",
                                     "Main",
                                     "About",
                                     "Calendar",
                                     "ViewToDo",
                                     "UpdateTodo",
                                     "Setup",
                                     "AddProgramWizard",
                                     "AddMessageWizard",
                                     "BrowseTodo",
                                     "UpdateSchedule",
                                     "UpdateScripting",
                                     "ViewScriptKeys",
                                     "AddScripting",
                                     "ShowMessage",
                                     "SystemInfo",
                                     "AddTaskWizard",
                                     "SpecialEventWizard"};
// Each of these keys is set blank in each of the 18 sections, so a reset writes 144 empty values
// to each of the two files.
const char *const ResetKeys[] = {"Maximize", "XPosit",    "YPosit",    "Width",
                                 "Height",   "?Browse:1", "?Browse:2", "WindowScaled"};

// Turns a table's C string into a QString; every label, setting name and section here goes through
// it.
QString text(const char *s)
{
    return QString::fromLatin1(s);
}

// Opens the table for as long as work runs. When it cannot be opened the work is skipped without a
// word, and the chore's "done" message still follows.
template <typename Work> void withTable(store::RecordContext &ctx, store::TableId id, Work work)
{
    const store::TableUse use(ctx, id);
    if (use.isOpen())
        work(ctx);
}

} // namespace

// The date format is kept as it was on opening so accept can hand it to SaveSettings beside the
// edited one.
Setup::Setup(store::Store &store, scheduler::ScriptRunner *scripts, QWidget *parent)
    : QDialog(parent), m_store(store), m_scripts(scripts), m_ctx(store),
      m_dateFormatWhenOpened(store::settings().dateFormat)
{
    setWindowTitle(QStringLiteral("Tallimer Setup (Preferences)"));
    setObjectName(QLatin1String(Section));
    // Opens the configuration table in the dialog's own context, the one accept and reject give to
    // SaveSettings and LoadSettings.
    store::OpenTable(m_ctx, store::TableId::Configuration);

    auto *tabs = new QTabWidget(this);
    // With no scroll buttons and the fixed-size layout below, the dialog widens until every tab's
    // title shows.
    tabs->setUsesScrollButtons(false);
    // Pages in the order of Tabs; Housekeeping is always last.
    for (const char *tab : Tabs)
        tabs->addTab(buildTab(tab), text(tab));
    tabs->addTab(buildHousekeeping(), QStringLiteral("House&keeping"));

    QDialogButtonBox *buttons = toolkit::okCancelButtons(this);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(tabs);
    // Below the tabs, so it shows whichever page is open.
    layout->addWidget(controlFor("StartUpActive", "Scheduler &active"));
    layout->addWidget(buttons);
    // The dialog takes its contents' size and cannot be resized.
    layout->setSizeConstraint(QLayout::SetFixedSize);
    toolkit::WindowPositions(m_store.folder()).restore(this, text(Section), false);
    // The keyboard starts in the first setting, not on the page tabs.
    for (QWidget *control : tabs->widget(0)->findChildren<QWidget *>()) {
        // Labels take no focus, so the first descendant that does is taken; on the first page that
        // is one of its controls.
        if (control->focusPolicy() & Qt::TabFocus) {
            control->setFocus();
            break;
        }
    }
}

Setup::~Setup() = default;

// Walks all of Controls and keeps those of this tab. A check box carries its own text and gets a
// full-width row; any other control gets the label beside it.
QWidget *Setup::buildTab(const char *tab)
{
    auto *page = new QWidget;
    auto *form = new QFormLayout(page);
    // Keeps spin boxes and the list at their natural width instead of stretching them across the
    // form.
    form->setFieldGrowthPolicy(QFormLayout::FieldsStayAtSizeHint);
    for (const Control &c : Controls) {
        if (qstrcmp(c.tab, tab) != 0)
            continue;
        QWidget *control = controlFor(c.setting, c.label);
        if (qobject_cast<QCheckBox *>(control))
            form->addRow(control);
        else
            form->addRow(text(c.label), control);
    }
    // Only the first tab gets the session box, below its table rows; m_sessionStart stays null
    // until then, and the constructor always builds that tab.
    if (qstrcmp(tab, Tabs[0]) == 0) {
        // Not a setting of the data folder: the desktop's own entry for this user.
        m_sessionStart =
            new QCheckBox(QStringLiteral("Start with the desktop s&ession, minimised to the tray"));
        // Ticked from the desktop's entry, not from the settings; nothing is written before
        // applySessionStart runs on OK.
        m_sessionStart->setChecked(sessionStartsThisFolder());
        form->addRow(m_sessionStart);
        // One entry per user: it may start another data folder than this one.
        if (const QString other = sessionStartsOtherFolder(); !other.isEmpty()) {
            auto *note = new QLabel(
                QStringLiteral("The session starts the data folder %1; ticked, it starts this "
                               "one instead.")
                    .arg(other));
            note->setWordWrap(true);
            form->addRow(note);
        }
    }
    return page;
}

// The definition's variant holds a pointer to a member of Settings: bool gives a check box, int
// gives a spin box, and QString gives the calendar field for calendarFile and the date list for
// any other. Each lambda captures that member pointer and writes store::settings() on every
// change.
QWidget *Setup::controlFor(const char *setting, const char *label)
{
    const store::SettingDef *def = store::settingDef(text(setting));
    Q_ASSERT(def);
    store::Settings &s = store::settings();
    if (const auto *flag = std::get_if<bool store::Settings::*>(&def->value)) {
        auto *box = new QCheckBox(text(label));
        box->setChecked(s.**flag);
        connect(box, &QCheckBox::toggled, this,
                [member = *flag](bool on) { store::settings().*member = on; });
        return box;
    }
    if (const auto *number = std::get_if<int store::Settings::*>(&def->value)) {
        const Control *c =
            std::find_if(std::begin(Controls), std::end(Controls),
                         [&](const Control &k) { return qstrcmp(k.setting, setting) == 0; });
        auto *spin = new QSpinBox;
        // The range is set before the value, since a QSpinBox starts at 0 to 99 and would clamp a
        // stored 3600 to 99.
        spin->setRange(c->minimum, c->maximum);
        spin->setSuffix(text(c->unit));
        spin->setValue(s.**number);
        // Connected after the starting value is set, so building the box writes nothing back.
        connect(spin, &QSpinBox::valueChanged, this,
                [member = *number](int value) { store::settings().*member = value; });
        return spin;
    }
    const auto *textMember = std::get_if<QString store::Settings::*>(&def->value);
    if (textMember && *textMember == &store::Settings::calendarFile)
        return calendarFileField();
    return dateFormatList();
}

// A line edit with a browse button beside it; the trimmed text goes into the setting on every
// keystroke, and blank means no calendar file.
QWidget *Setup::calendarFileField()
{
    auto *field = new QWidget;
    auto *layout = new QHBoxLayout(field);
    layout->setContentsMargins(0, 0, 0, 0);
    auto *name = new QLineEdit(store::settings().calendarFile);
    // Room for about 32 average characters of a path.
    name->setMinimumWidth(name->fontMetrics().averageCharWidth() * 32);
    name->setPlaceholderText(QStringLiteral("none"));
    name->setToolTip(QStringLiteral("An iCalendar file written again after every change, for "
                                    "calendar programs that subscribe to it; blank for none"));
    auto *browse = new QPushButton(QStringLiteral("..."));
    browse->setToolTip(QStringLiteral("Choose the file"));
    browse->setSizePolicy(QSizePolicy::Maximum, QSizePolicy::Fixed);
    layout->addWidget(name, 1);
    layout->addWidget(browse);
    // A label's letter gives the focus only to a field that takes it: the line does.
    field->setFocusPolicy(name->focusPolicy());
    // The label's letter gives focus to the container; the proxy passes it on to the line edit.
    field->setFocusProxy(name);
    connect(name, &QLineEdit::textChanged, this,
            [](const QString &file) { store::settings().calendarFile = file.trimmed(); });
    // Starts in the home folder when the field is blank, else in the folder of the file named now.
    connect(browse, &QPushButton::clicked, this, [this, name] {
        const QString file = toolkit::chooseFileToSave(
            this, QStringLiteral("Keep the Schedule in a Calendar File"),
            name->text().isEmpty() ? QDir::homePath() : QFileInfo(name->text()).absolutePath(),
            QStringLiteral("iCalendar Files (*.ics);;All Files (*)"));
        // A cancelled chooser returns an empty name and leaves the field as it is; a chosen one
        // fires textChanged, which stores it.
        if (!file.isEmpty())
            name->setText(file);
        name->setFocus();
    });
    return field;
}

// Only formats marked offered are listed; each item's data is the format code that the setting
// stores.
QComboBox *Setup::dateFormatList()
{
    auto *list = new QComboBox;
    for (const store::pictures::DateFormatName &f : store::pictures::dateFormatNames()) {
        if (f.offered)
            list->addItem(text(f.name), text(f.code));
    }
    // A stored format that is not offered gives index -1 and no selection. That happens before the
    // connect, so the setting is not touched, and the handler ignores index -1 later too.
    list->setCurrentIndex(list->findData(store::settings().dateFormat));
    connect(list, &QComboBox::currentIndexChanged, this, [list](int index) {
        if (index >= 0)
            store::settings().dateFormat = list->itemData(index).toString();
    });
    return list;
}

QWidget *Setup::buildHousekeeping()
{
    using store::TableId;
    // Static, so each button's lambda can keep a reference to its chore after this method returns.
    static const Chore chores[] = {
        {"Clear all &disabled tasks", "Remove disabled tasks?",
         [](Setup &, store::RecordContext &ctx) {
             withTable(ctx, TableId::Schedule, store::RemoveDisabledTasks);
         },
         "Disabled tasks removed."},
        {"Clear all &completed tasks", "Remove completed tasks?",
         [](Setup &, store::RecordContext &ctx) {
             withTable(ctx, TableId::Schedule, store::RemoveCompletedTasks);
         },
         "Completed tasks removed."},
        {"Clear &To Do list", "Clear To Do list?",
         [](Setup &, store::RecordContext &ctx) {
             withTable(ctx, TableId::Todo, store::ClearTodoList);
         },
         "To Do list removed."},
        {"&Reset saved window settings", "Reset saved window settings?",
         [](Setup &setup, store::RecordContext &) { setup.resetWindowSettings(); }, nullptr},
        {"Clear current script &queue", "Remove active scripts?",
         [](Setup &setup, store::RecordContext &) { setup.m_scripts->StopRunningScript(); },
         "All active scripts have been removed", true},
    };
    auto *page = new QWidget;
    auto *layout = new QVBoxLayout(page);
    for (const Chore &chore : chores) {
        // Skipped without a script runner, so the queue chore's action never runs with a null
        // m_scripts.
        if (chore.onScripts && !m_scripts)
            continue;
        auto *button = new QPushButton(text(chore.button));
        connect(button, &QPushButton::clicked, this, [this, &chore] {
            store::MessagePresenter &messages = m_store.messages();
            const QString caption = QStringLiteral("Housekeeping");
            // Any answer but Yes leaves everything as it was.
            if (messages.ask(caption, text(chore.question)) != store::Button::Yes)
                return;
            chore.action(*this, m_ctx);
            // The window reset has no done message and finishes in silence.
            if (chore.done)
                messages.notify(caption, text(chore.done));
        });
        layout->addWidget(button);
    }
    layout->addStretch();
    return page;
}

// Blanks the saved place of every listed window in both the settings file and the window positions
// file, then saves each file.
void Setup::resetWindowSettings()
{
    const QString files[] = {
        m_store.settingsPath(),
        store::resolveFileName(m_store.folder(),
                               QLatin1String(toolkit::WindowPositions::FileName))};
    for (const QString &path : files) {
        store::ProfileFile file(path);
        for (const char *section : ResetSections) {
            for (const char *key : ResetKeys)
                file.setValue(text(section), text(key), QString());
        }
        file.save();
    }
}

namespace {

// The data folder the session's entry starts; blank without an entry.
QString sessionFolder()
{
    // With no entry the folder is blank.
    const std::optional<QStringList> command = platform::sessionStartCommand();
    if (!command)
        return {};
    // When --data-dir is missing, or is the last word, value() reads past the end and gives an
    // empty string. For ["tl97", "--minimized", "--data-dir", "/home/u/t97/"], at is 2, and word 3
    // cleans to "/home/u/t97".
    const qsizetype at = command->indexOf(QStringLiteral("--data-dir"));
    return QDir::cleanPath(command->value(at < 0 ? command->size() : at + 1));
}

} // namespace

bool Setup::sessionStartsThisFolder() const
{
    // Both sides are cleaned, so a trailing slash makes no difference. An entry without --data-dir
    // gives a blank folder and so counts as neither this folder nor another.
    return platform::startsWithSession() && sessionFolder() == QDir::cleanPath(m_store.folder());
}

QString Setup::sessionStartsOtherFolder() const
{
    // Blank when there is no entry, when the entry starts this folder, and when it names no
    // folder.
    return platform::startsWithSession() && !sessionStartsThisFolder() ? sessionFolder()
                                                                       : QString();
}

bool Setup::applySessionStart()
{
    // When the box matches the entry nothing is written.
    const bool wanted = m_sessionStart->isChecked();
    // Unticked, another folder's entry is left as it is; ticked, it is replaced.
    if (wanted == sessionStartsThisFolder())
        return true;
    // The written entry starts this executable minimised with --data-dir and this store's folder,
    // the words sessionFolder reads back.
    const QString problem = platform::setStartWithSession(
        wanted, QCoreApplication::applicationFilePath(),
        {QStringLiteral("--minimized"), QStringLiteral("--data-dir"), m_store.folder()});
    if (problem.isEmpty())
        return true;
    m_store.messages().notify(
        QStringLiteral("Start with the Session"),
        QStringLiteral("The entry %1 could not be %2: %3.")
            .arg(platform::sessionStartEntry(),
                 wanted ? QStringLiteral("written") : QStringLiteral("removed"), problem));
    // False keeps the dialog open, and nothing else is saved.
    return false;
}

void Setup::accept()
{
    // The session entry comes first, so if it fails no setting or position is written.
    if (!applySessionStart())
        return;
    store::SaveSettings(m_ctx, m_dateFormatWhenOpened);
    toolkit::WindowPositions(m_store.folder()).save(this, text(Section));
    QDialog::accept();
}

void Setup::reject()
{
    // Reading the settings back undoes every change the controls already made to the in-memory
    // settings.
    store::LoadSettings(m_ctx);
    // The position is saved on Cancel as well as on OK.
    toolkit::WindowPositions(m_store.folder()).save(this, text(Section));
    QDialog::reject();
}

} // namespace frame
