/*
 * Runs a modal dialog in which the user builds a query from the task form's fields, then marks,
 * unmarks or steps through the matching tasks. Each searchable field has a match type in m_types
 * (starting as ignored), an indicator label, and for range types an upper limit kept as text in
 * m_uppers. Entered values are taken into the m_query record. Begin Search turns the non-ignored
 * fields into query terms and runs a QueryScan, either tagging matches in the marked table under a
 * progress window or loading them one at a time into the same pages. m_phase decides what the two
 * action buttons do.
 */
#include "schedule_ui/SearchSchedule.h"

#include "schedule_ui/Calendar.h"
#include "schedule_ui/Categories.h"
#include "schedule_ui/TaskPages.h"
#include "schedule_ui/TaskRules.h"
#include "schedule_ui/UpdateSchedule.h"
#include "scheduler/TaskRecord.h"
#include "store/MessagePresenter.h"
#include "store/RecordContext.h"
#include "store/RecordIo.h"
#include "store/Store.h"
#include "store/Tags.h"
#include "store/tables/Schedule.h"
#include "toolkit/DialogButtons.h"
#include "toolkit/FieldEditor.h"
#include "toolkit/FormPages.h"
#include "toolkit/MatchTypeDialogs.h"
#include "toolkit/ProgressWindow.h"
#include "toolkit/TagRoutines.h"
#include "toolkit/WindowPositions.h"

#include <QAbstractSpinBox>
#include <QApplication>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

namespace schedule_ui {

using namespace toolkit;
using store::FieldKind;
using store::TableId;
namespace SCH = store::SCH;

namespace {

constexpr int RecordsPerTick = 100;
const QString Caption = QStringLiteral("Search");

// How each searchable field compares.
const std::map<int, FieldKind> &searchableFields()
{
    // Built once on first use. Since this and m_types are both std::map, fields, and so query
    // terms, come in field-number order.
    static const std::map<int, FieldKind> kinds = [] {
        std::map<int, FieldKind> m;
        for (int f : {SCH::TaskType, SCH::Category, SCH::ScheduleType, SCH::EveryType})
            m[f] = FieldKind::Option;
        for (int f : {SCH::Description, SCH::Command, SCH::Path, SCH::AlarmFile})
            m[f] = FieldKind::String;
        m[SCH::Message] = FieldKind::Text;
        for (int f : {SCH::Every1st, SCH::Every2nd, SCH::Every3rd, SCH::Every4th, SCH::EveryLast,
                      SCH::Sunday, SCH::Monday, SCH::Tuesday, SCH::Wednesday, SCH::Thursday,
                      SCH::Friday, SCH::Saturday, SCH::SkipNextTime, SCH::Alarm, SCH::Warn,
                      SCH::UserSkip, SCH::Disabled})
            m[f] = FieldKind::Check;
        m[SCH::Every] = FieldKind::Number;
        for (int f : {SCH::Date, SCH::Time, SCH::AdvanceWarnDate, SCH::AdvanceWarnTime})
            m[f] = FieldKind::Date;
        return m;
    }();
    return kinds;
}

// The task form's fields that can be searched, on its pages; the letters keep clear of the
// window's own buttons.
const std::vector<FormPage> &searchPages()
{
    // Fields on these pages that are not in searchableFields, such as the last run date and time,
    // are shown but get no indicator or match type.
    static const std::vector<FormPage> pages = [] {
        std::vector<FormLine> task{{{taskField(SCH::TaskType)}}};
        for (FormLine &line : describingLines())
            task.push_back(std::move(line));
        task.push_back({{taskField(SCH::Command)}});
        task.push_back({{taskField(SCH::Path)}});
        task.push_back({{NoteItem{"&Message:"}}});
        task.push_back({{taskField(SCH::Message)}});
        return std::vector<FormPage>{
            {"Tas&k", {{nullptr, std::move(task)}}},
            {"&When",
             {{nullptr, {{{taskField(SCH::ScheduleType)}}}},
              ordinalSection(false),
              weekdaySection(),
              {nullptr,
               {{{taskField(SCH::Every), taskField(SCH::EveryType)}},
                nextDateLine(nullptr),
                {{taskField(SCH::LastRunDate), taskField(SCH::LastRunTime)}},
                {{taskField(SCH::SkipNextTime, "Skip Ne&xt Time")}},
                warningLine()}}}},
            {"&Advanced",
             {{nullptr,
               {{{taskField(SCH::Alarm)}},
                {{taskField(SCH::AlarmFile)}},
                {{taskField(SCH::Warn)}},
                {{taskField(SCH::UserSkip)}},
                {{taskField(SCH::Disabled)}}}}}},
        };
    }();
    return pages;
}

// What the control shows, as the user typed it.
QString typedText(const FieldEditor *editor)
{
    // Gives the upper-limit prompt its starting text. Check boxes and any other control give an
    // empty string.
    if (auto *line = qobject_cast<QLineEdit *>(editor->widget()))
        return line->text();
    if (auto *spin = qobject_cast<QAbstractSpinBox *>(editor->widget()))
        return spin->text();
    if (auto *combo = qobject_cast<QComboBox *>(editor->widget()))
        return combo->currentText();
    return QString();
}

enum class Task { Edit, Select, Unselect, Cancel };

// "Begin Search": what to do with the tasks that match.
Task askTask(QWidget *parent)
{
    // Escape counts as Cancel, as does closing the box without choosing; Select is the default
    // button.
    QMessageBox box(QMessageBox::Question, QStringLiteral("Begin Search"),
                    QStringLiteral("What do you want to do?"), QMessageBox::NoButton, parent);
    QAbstractButton *edit = box.addButton(QStringLiteral("&Edit"), QMessageBox::ActionRole);
    QAbstractButton *select = box.addButton(QStringLiteral("&Select"), QMessageBox::ActionRole);
    QAbstractButton *unselect = box.addButton(QStringLiteral("&Unselect"), QMessageBox::ActionRole);
    box.setEscapeButton(box.addButton(QStringLiteral("&Cancel"), QMessageBox::RejectRole));
    box.setDefaultButton(static_cast<QPushButton *>(select));
    box.exec();
    if (box.clickedButton() == edit)
        return Task::Edit;
    if (box.clickedButton() == select)
        return Task::Select;
    if (box.clickedButton() == unselect)
        return Task::Unselect;
    return Task::Cancel;
}

} // namespace

SearchSchedule::SearchSchedule(store::RecordContext &ctx, const TaskServices &services,
                               QWidget *parent)
    : QDialog(parent), m_ctx(ctx), m_services(services), m_schedule(ctx, TableId::Schedule),
      m_categories(ctx, TableId::Categories), m_tags(ctx, TableId::TagFile),
      m_pages(new FormPages(searchPages(), TableId::Schedule, this)), m_query(SCH::table()),
      m_searchType(new QPushButton(QStringLiteral("&Search Type"))),
      m_begin(new QPushButton(QStringLiteral("&Begin Search"))), m_found(SCH::table())
{
    setObjectName(QLatin1String(Procedure));
    setWindowTitle(QStringLiteral("Enter Search Criteria"));
    auto *note = new QLabel(QStringLiteral(
        "This process allows you to select/unselect schedule items based on certain criteria.  "
        "Select whichever field(s) you want to search, enter the information you want to search "
        "for, and press the \"Search Type\" button for more options."));
    note->setWordWrap(true);
    m_searchType->setToolTip(QStringLiteral("Comparison Operator (Query Help)"));
    m_searchType->setIcon(style()->standardIcon(QStyle::SP_MessageBoxQuestion));
    m_begin->setIcon(style()->standardIcon(QStyle::SP_MediaPlay));
    // With auto-default off, these buttons do not take Enter when focused.
    for (QPushButton *b : {m_searchType, m_begin})
        b->setAutoDefault(false);
    connect(m_searchType, &QPushButton::clicked, this, &SearchSchedule::askMatchType);
    connect(m_begin, &QPushButton::clicked, this, &SearchSchedule::beginSearch);
    QDialogButtonBox *buttons = okCancelButtons(this);
    buttons->addButton(m_searchType, QDialogButtonBox::ActionRole);
    buttons->addButton(m_begin, QDialogButtonBox::ActionRole);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(note);
    layout->addWidget(m_pages->tabs());
    layout->addWidget(buttons);

    // The category field offers the category names read once, when the dialog opens.
    if (FieldEditor *category = m_pages->editor(SCH::Category))
        category->setChoices(categoryNames(ctx));
    // m_query starts blank, so the pages open empty; addIndicators then marks every field as
    // ignored.
    m_pages->load(m_query);
    addIndicators();
    // Focus is followed application-wide, so pressing Search Type, which takes the focus itself,
    // still acts on the last field the user was in.
    connect(qApp, &QApplication::focusChanged, this,
            [this](QWidget *, QWidget *now) { followFocus(now); });
    // The task date's calendar checks days against the criteria's schedule, while the warning
    // date's calendar passes "None" and allows any day.
    connect(m_pages->button(taskbutton::PickDate), &QPushButton::clicked, this,
            [this] { pickDate(SCH::Date, true); });
    connect(m_pages->button(taskbutton::PickWarningDate), &QPushButton::clicked, this,
            [this] { pickDate(SCH::AdvanceWarnDate, false); });
    toolkit::WindowPositions(ctx.store().folder()).restore(this, QLatin1String(Procedure), true);
    // The pages must have at least one editor; focus starts on the first one.
    m_pages->editors().front()->focusWidget()->setFocus();
}

SearchSchedule::~SearchSchedule() = default;

void SearchSchedule::addIndicators()
{
    // Only fields that are searchable and also have an editor on the pages get a kind, an ignored
    // match type, a marker and the two connections. Because of this, m_types never names a field
    // without an editor.
    for (const auto &[field, kind] : searchableFields()) {
        FieldEditor *editor = m_pages->editor(field);
        if (!editor)
            continue;
        m_kinds[field] = kind;
        m_types[field] = store::IgnoreField;
        m_indicators[field] = m_pages->addMarker(editor);
        connect(editor, &FieldEditor::accepted, this, [this, editor] { fieldAccepted(editor); });
        editor->widget()->setContextMenuPolicy(Qt::CustomContextMenu);
        // A right-click on a field opens its match-type choice instead of the control's own menu.
        connect(editor->widget(), &QWidget::customContextMenuRequested, this,
                [this, editor] { askMatchTypeFor(editor); });
    }
}

void SearchSchedule::followFocus(QWidget *now)
{
    // Focus in other windows, or on widgets outside any searchable editor, leaves m_current as it
    // was.
    if (!now || now->window() != this)
        return;
    for (FieldEditor *e : m_pages->editors()) {
        if (m_kinds.count(e->field()) && (e->widget() == now || e->widget()->isAncestorOf(now))) {
            m_current = e;
            return;
        }
    }
}

int SearchSchedule::matchType(int field) const
{
    const auto found = m_types.find(field);
    // A field never set counts as ignored.
    return found == m_types.end() ? store::IgnoreField : found->second;
}

void SearchSchedule::setMatchType(int field, int type, const QString &upper)
{
    m_types[field] = type;
    m_uppers[field] = upper;
    showIndicator(field);
}

void SearchSchedule::showIndicator(int field)
{
    // operator[] adds a null label for an unknown field, which this check skips.
    if (QLabel *indicator = m_indicators[field])
        indicator->setText(store::matchIndicator(matchType(field)));
}

void SearchSchedule::fieldAccepted(FieldEditor *editor)
{
    // Outside the criteria phase the pages show found tasks, so taking their values would
    // overwrite the criteria in m_query.
    if (m_phase != Phase::Criteria)
        return;
    const int field = editor->field();
    editor->take(m_query);
    // A value entered into an ignored field makes it part of the query; a box ticked or cleared
    // says something too.
    const bool said = m_kinds[field] == FieldKind::Check || !m_query.isBlank(field);
    // A field is switched from ignored to its kind's default type but never back; clearing its
    // value keeps the type it had.
    if (matchType(field) == store::IgnoreField && said)
        setMatchType(field, store::defaultMatchType(m_kinds[field]));
    // Changing the schedule type rearranges the When page to suit that kind of repetition.
    if (field == SCH::ScheduleType)
        showRepetitionOf(*m_pages, scheduler::repeatFromText(m_query.text(SCH::ScheduleType)));
}

void SearchSchedule::askMatchType()
{
    // While stepping, this button is Edit This; once marking is done it does nothing.
    if (m_phase == Phase::Stepping) {
        editThis();
        return;
    }
    if (m_phase != Phase::Criteria)
        return;
    if (!m_current) {
        m_ctx.messages().notify(Caption, QStringLiteral("You must select a data field first!"));
        return;
    }
    askMatchTypeFor(m_current);
}

void SearchSchedule::askMatchTypeFor(FieldEditor *editor)
{
    if (m_phase != Phase::Criteria)
        return;
    m_current = editor;
    const int field = editor->field();
    // A negative result means the choice was dismissed, so nothing changes.
    const int type = ASKMATCHTYPE_(m_kinds[field], matchType(field), this);
    if (type < 0)
        return;
    // The prompt starts from the upper limit entered last time for this field. If the prompt is
    // dismissed, the match type stays as it was.
    QString upper = m_uppers[field];
    if ((type == store::InsideRange || type == store::OutsideRange) &&
        !GETUPPERLIMIT_(typedText(editor), &upper, this))
        return;
    setMatchType(field, type, upper);
}

bool SearchSchedule::readQuery(std::vector<store::QueryTerm> *terms)
{
    terms->clear();
    // Only fields with a match type other than ignored become terms, and editor is never null here
    // because only fields with editors enter m_types.
    for (const auto &[field, type] : m_types) {
        if (type == store::IgnoreField)
            continue;
        FieldEditor *editor = m_pages->editor(field);
        const FieldKind kind = m_kinds[field];
        // A value that fails to convert is reported, and its page and control are brought forward
        // so the user can correct it.
        if (const QString problem = editor->take(m_query); !problem.isEmpty()) {
            m_ctx.messages().notify(QStringLiteral("Invalid Entry"), problem);
            m_pages->setCurrentPage(m_pages->pageOf(field));
            editor->focusWidget()->setFocus();
            return false;
        }
        store::QueryTerm term{field, kind, type, m_query.value(field), {}};
        if (type == store::InsideRange || type == store::OutsideRange) {
            store::Record upper(SCH::table());
            // The upper limit is converted through the same editor into a scratch record, so it is
            // checked like the field's own value.
            if (const QString problem = editor->takeTyped(m_uppers[field], upper);
                !problem.isEmpty()) {
                m_ctx.messages().notify(QStringLiteral("Invalid Entry"), problem);
                return false;
            }
            term.upper = upper.value(field);
        }
        terms->push_back(term);
    }
    return true;
}

std::unique_ptr<store::QueryScan>
SearchSchedule::newScan(const std::vector<store::QueryTerm> &terms, bool onlyMarked)
{
    auto scan = std::make_unique<store::QueryScan>(
        SCH::table(), terms,
        std::vector<int>{SCH::KEYDATE, SCH::KEYTASKNAME, SCH::KEYTASKTYPE, SCH::KEYTASKDATE,
                         SCH::KEYDATEENABLED});
    // For unmarking, only tasks tagged in the marked table are scanned.
    if (onlyMarked) {
        store::StoreError e;
        scan->limitTo(store::taggedPositions(*m_ctx.connection(TableId::TagFile), MarkedTable, &e));
    }
    return scan;
}

void SearchSchedule::beginSearch()
{
    // While stepping, Begin Search acts as Find Next; once marking has finished it does nothing.
    if (m_phase == Phase::Stepping) {
        findNext();
        return;
    }
    if (m_phase != Phase::Criteria)
        return;
    std::vector<store::QueryTerm> terms;
    // The criteria are checked here, before the user is asked what to do, and each action reads
    // them again.
    if (!readQuery(&terms))
        return;
    if (terms.empty()) {
        m_ctx.messages().notify(Caption,
                                QStringLiteral("You must specify at least one search field!"));
        return;
    }
    switch (askTask(this)) {
    case Task::Edit:
        startStepping();
        break;
    case Task::Select:
        select();
        break;
    case Task::Unselect:
        unselect();
        break;
    case Task::Cancel:
        break;
    }
}

// Returns how many tasks were marked or unmarked. It returns -1 after an error, a cancelled
// progress window or criteria that fail to read, and reports errors itself.
qint64 SearchSchedule::runMarking(bool mark)
{
    std::vector<store::QueryTerm> terms;
    if (!readQuery(&terms) || terms.empty())
        return -1;
    store::Connection &tasks = *m_ctx.connection(TableId::Schedule);
    store::Connection &tags = *m_ctx.connection(TableId::TagFile);
    // Unmarking needs no more than the marked tasks where no key narrows the search.
    const std::unique_ptr<store::QueryScan> scan = newScan(terms, !mark);
    qint64 total = 0;
    // The count sizes the progress window. If the count fails, failed is set and the window never
    // runs, because done tests failed.ok() first.
    store::StoreError failed = scan->count(tasks, &total);
    qint64 found = 0;
    const char *failedStep = nullptr; // the marks' step that failed; none: reading the tasks
    ProgressWindow progress(
        total, RecordsPerTick,
        [&](int units) {
            std::vector<store::Record> matches;
            scan->next(tasks, units, &matches, &failed);
            if (failed.ok() && !matches.empty()) {
                // A tag failure is recorded with the name of its step, which decides below which
                // message is shown.
                failed = mark ? store::setTags(tags, MarkedTable, matches, SCH::ID)
                              : store::clearTags(tags, MarkedTable, matches);
                if (!failed.ok())
                    failedStep = mark ? "SetTag_/ADD" : "ClrTag_/DELETE";
            }
            found += qint64(matches.size());
            progress.setActivity(QStringLiteral("%1 Found").arg(found));
            return scan->read();
        },
        this, QStringLiteral("Searching for Matching Records"));
    // The window stops at the end of the scan or at the first failure.
    progress.setFinished([&] { return scan->atEnd() || !failed.ok(); });
    progress.setActivity(QStringLiteral("0 Found"));
    const bool done = failed.ok() && progress.run();
    // Tag failures go to haltOnTagError; failures reading the tasks show message 35 with the
    // Schedule table's arguments.
    if (!failed.ok() && failedStep) {
        haltOnTagError(m_ctx.messages(), failed, failedStep);
        return -1;
    }
    if (!failed.ok()) {
        m_ctx.messages().show(35, store::argsFor(TableId::Schedule, failed));
        return -1;
    }
    // A cancelled run returns -1, though the batches already read have been tagged or untagged.
    return done ? found : -1;
}

void SearchSchedule::select()
{
    store::Connection &tags = *m_ctx.connection(TableId::TagFile);
    // Old marks are cleared only when some exist and the user answers Yes; either way the new
    // matches are then added.
    const qint64 marked = CntTag_(tags, MarkedTable, m_ctx.messages(), this);
    if (marked > 0 &&
        m_ctx.messages().confirm(Caption, QStringLiteral("Clear old selections first?")) ==
            store::Button::Yes)
        NewTag_(tags, MarkedTable, m_ctx.messages(), this);
    markMatches(true);
}

void SearchSchedule::unselect()
{
    markMatches(false);
}

void SearchSchedule::markMatches(bool mark)
{
    const qint64 found = runMarking(mark);
    // A result of -1 shows nothing more, since runMarking has already reported it. Counts go
    // through %L1, so 1 gives "1 task marked." and 1200 gives "1,200 tasks unmarked." in an
    // English locale.
    if (found == 0) {
        m_ctx.messages().notify(Caption, QStringLiteral("There are no matching records!"));
    } else if (found > 0) {
        m_ctx.messages().notify(
            Caption, QStringLiteral("%L1 %2 %3.")
                         .arg(found)
                         .arg(found == 1 ? QStringLiteral("task") : QStringLiteral("tasks"))
                         .arg(mark ? QStringLiteral("marked") : QStringLiteral("unmarked")));
        // The criteria are done with: the search buttons no longer act.
        m_phase = Phase::Done;
        m_searchType->setEnabled(false);
        m_begin->setEnabled(false);
    }
}

void SearchSchedule::setStepping(bool stepping)
{
    // Stepping disables every editor and both date buttons, so a found task is not changed here,
    // and relabels the two action buttons. Leaving stepping reloads m_query, since the pages were
    // showing found tasks.
    m_phase = stepping ? Phase::Stepping : Phase::Criteria;
    for (FieldEditor *e : m_pages->editors())
        e->setEnabled(!stepping);
    for (const char *name : {taskbutton::PickDate, taskbutton::PickWarningDate})
        m_pages->button(name)->setEnabled(!stepping);
    m_searchType->setText(stepping ? QStringLiteral("&Edit This") : QStringLiteral("&Search Type"));
    m_begin->setText(stepping ? QStringLiteral("&Find Next") : QStringLiteral("&Begin Search"));
    if (!stepping)
        m_pages->load(m_query);
}

void SearchSchedule::startStepping()
{
    std::vector<store::QueryTerm> terms;
    if (!readQuery(&terms) || terms.empty())
        return;
    // Stepping scans all tasks, marked or not.
    m_stepping = newScan(terms, false);
    setStepping(true);
    findNext();
}

void SearchSchedule::findNext()
{
    if (!m_stepping)
        return;
    store::Connection &tasks = *m_ctx.connection(TableId::Schedule);
    qint64 total = 0;
    // Each Find Next counts the whole table again to size its progress window; the same scan
    // object is reused.
    store::StoreError failed = m_stepping->count(tasks, &total);
    std::vector<store::Record> match;
    ProgressWindow progress(
        total, RecordsPerTick,
        [&](int units) {
            m_stepping->next(tasks, units, &match, &failed, 1);
            return m_stepping->read();
        },
        this, QStringLiteral("Searching for Matching Records"));
    // The window finishes as soon as a match arrives, at the end of the scan, or on a failure.
    progress.setFinished([&] { return !match.empty() || m_stepping->atEnd() || !failed.ok(); });
    const bool done = failed.ok() && progress.run();
    // A read error ends stepping and brings back the criteria.
    if (!failed.ok()) {
        m_ctx.messages().show(35, store::argsFor(TableId::Schedule, failed));
        setStepping(false);
        return;
    }
    // A cancelled window leaves stepping on, still showing the previous match.
    if (!done)
        return;
    // With no more matches the scan is dropped and the criteria come back.
    if (match.empty()) {
        m_ctx.messages().notify(Caption, QStringLiteral("There are no more matching records!"));
        m_stepping.reset();
        setStepping(false);
        return;
    }
    // m_found keeps the record with its position, so Edit This can fetch it again.
    m_found = match.front();
    m_pages->load(m_found);
}

void SearchSchedule::editThis()
{
    if (m_phase != Phase::Stepping)
        return;
    // The task shown goes to the task form, to be changed there.
    store::Record &task = m_ctx.record(TableId::Schedule);
    // The shown task is fetched afresh into the context's Schedule record, which the task form
    // edits. If the fetch fails, nothing happens.
    if (!store::fetchRecord(*m_ctx.connection(TableId::Schedule), m_found.position(), &task).ok())
        return;
    m_ctx.request = store::Request::Change;
    UpdateSchedule(m_ctx, m_services, this);
    // Fetching again shows the task as the form left it. If it can no longer be fetched, the pages
    // keep the old display.
    if (store::fetchRecord(*m_ctx.connection(TableId::Schedule), m_found.position(), &m_found).ok())
        m_pages->load(m_found);
}

void SearchSchedule::pickDate(int field, bool checked)
{
    // Every field is taken first, so the calendar's schedule check sees the current criteria and
    // not only this date.
    for (FieldEditor *e : m_pages->editors())
        e->take(m_query);
    Calendar calendar(m_ctx.store(), m_services.clock, m_query.number(field),
                      QStringLiteral("Select Date"), checked ? QString() : QStringLiteral("None"),
                      &m_query, this);
    calendar.exec();
    // The calendar's date is stored whether the user picked a day or closed the calendar.
    // fieldAccepted may then give the field a match type if it was ignored.
    m_query.setNumber(field, calendar.date());
    FieldEditor *editor = m_pages->editor(field);
    editor->load(m_query);
    fieldAccepted(editor);
}

void SearchSchedule::done(int result)
{
    // Saving here covers OK, Cancel and closing the window alike.
    toolkit::WindowPositions(m_ctx.store().folder()).save(this, QLatin1String(Procedure));
    QDialog::done(result);
}

store::Response SearchScheduleWindow(store::RecordContext &ctx, const TaskServices &services,
                                     QWidget *parent)
{
    // Requests to insert, change or delete are refused with the message numbered for each; any
    // other request opens the dialog.
    static const std::map<store::Request, int> refused{
        {store::Request::Insert, 19}, {store::Request::Change, 20}, {store::Request::Delete, 21}};
    if (const auto found = refused.find(ctx.request); found != refused.end()) {
        ctx.messages().show(found->second);
    } else {
        SearchSchedule search(ctx, services, parent);
        search.exec();
    }
    // The response is always Cancelled, whatever happened in the dialog.
    ctx.response = store::Response::Cancelled;
    return ctx.response;
}

} // namespace schedule_ui
