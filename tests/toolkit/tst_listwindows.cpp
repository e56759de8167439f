/*
 * Drives ListWindow, the browse window of a table with its list, buttons, tabs and record forms,
 * over categories, holidays and window titles. init resets the global settings and opens a fresh
 * data folder with five tables. messages() is the folder's scripted presenter: it records each
 * message shown, with number, caption and text, and gives answers queued with answerNext. Forms
 * open modally, so each test registers an onNextModal callback, often through fillNextForm, before
 * the click that opens the form. It then checks the outcome once the click returns. The clock is
 * fixed and the sound player only records, so the category services behave the same on every run.
 */
#include "DataFolder.h"
#include "ManualClock.h"
#include "Modal.h"
#include "RecordingSoundPlayer.h"
#include "Rows.h"
#include "frame/Holidays.h"
#include "schedule_ui/Categories.h"
#include "schedule_ui/TaskServices.h"
#include "script_ui/WindowLookup.h"
#include "store/Dates.h"
#include "store/OpenTable.h"
#include "store/RecordIo.h"
#include "store/Settings.h"
#include "store/Tables.h"
#include "store/tables/Categories.h"
#include "store/tables/Holidays.h"
#include "store/tables/Schedule.h"
#include "store/tables/Todo.h"
#include "store/tables/WindowLookup.h"
#include "toolkit/KeyListModel.h"
#include "toolkit/ListBox.h"
#include "toolkit/ListDecl.h"
#include "toolkit/ListWindow.h"

#include <QDialog>
#include <QDialogButtonBox>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTabBar>
#include <QTest>

using namespace store;
using toolkit::Action;
using toolkit::ListWindow;

// Makes store::Button usable in QVariant.
Q_DECLARE_METATYPE(store::Button)

class TestListWindows final : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void addedRecordIsHighlighted();
    void typedIntoANewFormAsAUserTypes_data();
    void typedIntoANewFormAsAUserTypes();
    void recordWithBlankKeyIsRefused_data();
    void recordWithBlankKeyIsRefused();
    void smallFormHasRoomForItsCaption();
    void categoryInAnotherCaseIsRefused();
    void renamingACategoryInUseBringsTheOldNameBack();
    void deletingACategoryInUseIsRefused();
    void categoryUsedOnlyByToDoItemsCanGo();
    void emptyListGreysEditAndDelete();
    void pickerLeavesTheChoiceInTheCallersContext();
    void secondHolidayOnADateIsRefused();
    void dateThatCannotBeReadKeepsTheFormOpen();
    void typedDateIsShownInThePicture();
    void openListKeepsItsDateFormat();
    void windowTitleInAnotherCaseIsRefused();
    void changingTheOrderKeepsTheHighlight();
    void userValueRecalledAfterAnotherStationWon();
    void placeAndColumnsAreKept();
    void typingADateFindsIt();
    void listThatCannotBeReadSaysSo();

private:
    std::unique_ptr<DataFolder> m_data;
    std::unique_ptr<RecordContext> m_ctx;
    ManualClock m_clock{QDateTime(QDate(2026, 12, 10), QTime(9, 30))};
    RecordingSoundPlayer m_sound;
    const schedule_ui::TaskServices m_services{m_clock, m_sound};
    ScriptedPresenter &messages() { return m_data->messages(); }
    // Fills the next form's text fields in order and presses its OK, then, when the form is
    // still up afterwards (a refused save), runs `afterwards` on it and cancels it.
    void fillNextForm(const QStringList &texts, std::function<void(QDialog *)> afterwards = {});
    static void highlight(ListWindow &w, const QString &text, int column = 0);
    // Rows for the lists whose form edits a key field: categories and window titles.
    static void keyedLists();
    toolkit::ListDecl keyedList(TableId table) const;
};

void TestListWindows::init()
{
    // settings() is shared by every test: dateFormat set by one test would otherwise still be set
    // in the next.
    settings() = Settings();
    m_data = std::make_unique<DataFolder>();
    m_ctx = std::make_unique<RecordContext>(m_data->store());
    for (TableId id : {TableId::Categories, TableId::Schedule, TableId::Todo, TableId::Holidays,
                       TableId::WindowLookup})
        QVERIFY(OpenTable(*m_ctx, id));
}

void TestListWindows::cleanup()
{
    m_ctx.reset();
    m_data.reset();
}

void TestListWindows::fillNextForm(const QStringList &texts,
                                   std::function<void(QDialog *)> afterwards)
{
    // texts and afterwards are copied into the callback, which runs after fillNextForm has
    // returned.
    onNextModal(this, [this, texts, afterwards](QWidget *w) {
        auto *form = qobject_cast<QDialog *>(w);
        QVERIFY(form);
        const QList<QLineEdit *> edits = form->findChildren<QLineEdit *>();
        // Fields are filled in the order findChildren returns them; extra texts or fields are left
        // alone, and an empty list leaves every field as the form opened it.
        for (int i = 0; i < texts.size() && i < edits.size(); ++i)
            edits[i]->setText(texts[i]);
        auto *buttons = form->findChild<QDialogButtonBox *>();
        // The first button of the box is taken as OK.
        buttons->buttons().constFirst()->click();
        // Still visible after OK means the save was refused; afterwards sees the form before it is
        // cancelled.
        if (form->isVisible()) {
            if (afterwards)
                afterwards(form);
            form->reject();
        }
    });
}

void TestListWindows::highlight(ListWindow &w, const QString &text, int column)
{
    toolkit::KeyListModel *model = w.list()->model();
    // Only the rows the model holds at the time are searched; a miss records a failure naming the
    // text.
    for (int row = 0; row < model->rowCount(); ++row) {
        if (model->index(row, column).data().toString() == text) {
            w.list()->highlight(row);
            return;
        }
    }
    QFAIL(qPrintable("no row shows " + text));
}

void TestListWindows::addedRecordIsHighlighted()
{
    for (const char *name : {"General", "Work"})
        QVERIFY(addRow(*m_ctx, TableId::Categories, {{CAT::Category, name}}).ok());
    ListWindow w(schedule_ui::BrowseCategories(m_services), m_data->store());
    w.show();
    // Registered before the click, because the form opens modally inside it.
    fillNextForm({"Hobby"});
    w.button(Action::Insert)->click();
    QCOMPARE(w.list()->highlighted()->text(CAT::Category), QString("Hobby"));
    // No message at all means the save went through without complaint.
    QVERIFY(messages().shown().empty());
}

void TestListWindows::keyedLists()
{
    QTest::addColumn<int>("table");
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("typed");
    QTest::newRow("a category") << int(TableId::Categories) << "Category"
                                << "Work";
    QTest::newRow("a window title with blanks") << int(TableId::WindowLookup) << "Title"
                                                << "My Editor - *";
}

toolkit::ListDecl TestListWindows::keyedList(TableId table) const
{
    // Any table other than Categories gives the window title list.
    return table == TableId::Categories ? schedule_ui::BrowseCategories(m_services)
                                        : script_ui::BrowseWindowLookup();
}

void TestListWindows::typedIntoANewFormAsAUserTypes_data()
{
    keyedLists();
    // A field's width counts whole characters, as the store does: an emoji counts once.
    QTest::newRow("a category of its full width with emoji")
        << int(TableId::Categories) << "Category" << QString(18, u'x') + "\U0001F600\U0001F4C5";
}

void TestListWindows::typedIntoANewFormAsAUserTypes()
{
    QFETCH(int, table);
    QFETCH(QString, typed);
    ListWindow w(keyedList(TableId(table)), m_data->store());
    w.show();
    // The form opens with the keyboard in its first field: the keys go there, Enter saves.
    bool focusInForm = false;
    onNextModal(this, [typed, &focusInForm](QWidget *form) {
        // The form's own focus: the application's follows once the window is active.
        QWidget *focused = form->focusWidget();
        focusInForm = focused && qobject_cast<QLineEdit *>(focused);
        if (focusInForm) {
            // A character at a time, as a keyboard or an input method gives it.
            for (const char32_t c : typed.toUcs4()) {
                // No key code, only the text, as an input method delivers a character.
                QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier,
                                QString::fromUcs4(&c, 1));
                QApplication::sendEvent(focused, &press);
            }
            QTest::keyClick(focused, Qt::Key_Return);
        }
        // Still open after Enter means the save was refused; rejecting it lets the click return.
        if (form->isVisible())
            static_cast<QDialog *>(form)->reject();
    });
    w.button(Action::Insert)->click();
    QVERIFY(focusInForm);
    QVERIFY(w.list()->highlighted());
    // The field depends on the table; the saved text must come back exactly as typed, emoji
    // included.
    QCOMPARE(w.list()->highlighted()->text(
                 TableId(table) == TableId::Categories ? int(CAT::Category) : int(WL::TITLE)),
             typed);
    QVERIFY(messages().shown().empty());
}

void TestListWindows::recordWithBlankKeyIsRefused_data()
{
    keyedLists();
}

void TestListWindows::recordWithBlankKeyIsRefused()
{
    QFETCH(int, table);
    QFETCH(QString, field);
    ListWindow w(keyedList(TableId(table)), m_data->store());
    w.show();
    bool stayedOpen = false;
    // No texts, so the key field stays blank when OK is pressed.
    fillNextForm({}, [&](QDialog *) { stayedOpen = true; });
    w.button(Action::Insert)->click();
    QVERIFY(stayedOpen);
    // Exactly one message: the blank field and nothing else.
    QCOMPARE(messages().shown().size(), 1u);
    QCOMPARE(messages().shown().front().caption, QString("Invalid Entry"));
    QCOMPARE(messages().shown().front().text, field + " must be filled in.");
    QCOMPARE(w.list()->model()->rowCount(), 0);
    // A separate context reads the store, so the count does not rest on the window's own model.
    RecordContext reader(m_data->store());
    QVERIFY(OpenTable(reader, TableId(table)));
    qint64 rows = -1;
    QVERIFY(countRecords(*reader.connection(TableId(table)), tableDef(TableId(table)), &rows).ok());
    QCOMPARE(rows, 0);
}

// The form's caption must fit beside the title bar's icon and buttons.
void TestListWindows::smallFormHasRoomForItsCaption()
{
    ListWindow w(schedule_ui::BrowseCategories(m_services), m_data->store());
    w.show();
    int width = 0;
    int captionWidth = 0;
    onNextModal(this, [&](QWidget *form) {
        QFont bold = form->font();
        bold.setBold(true);
        // The caption is measured with a bold copy of the form's font.
        captionWidth = QFontMetrics(bold).horizontalAdvance(form->windowTitle());
        width = form->width();
        static_cast<QDialog *>(form)->reject();
    });
    w.button(Action::Insert)->click();
    // "Adding a Categories Record" beside the title bar's icon and buttons.
    QVERIFY2(width > captionWidth + 100, qPrintable(QString("%1 %2").arg(width).arg(captionWidth)));
}

void TestListWindows::categoryInAnotherCaseIsRefused()
{
    QVERIFY(addRow(*m_ctx, TableId::Categories, {{CAT::Category, "Work"}}).ok());
    ListWindow w(schedule_ui::BrowseCategories(m_services), m_data->store());
    w.show();
    // Differs from the stored "Work" only in case.
    fillNextForm({"work"});
    w.button(Action::Insert)->click();
    // Message 24 is the only one shown, and its text names the key that would be duplicated.
    QCOMPARE(messages().numbers(), QList<int>{24});
    QCOMPARE(messages().shown().front().text,
             QString("Adding this record creates a duplicate entry for the key:Category"));
    QCOMPARE(columnInKeyOrder(*m_ctx, TableId::Categories, CAT::KEYCATEGORY, CAT::Category),
             QVariantList{"Work"});
}

void TestListWindows::renamingACategoryInUseBringsTheOldNameBack()
{
    QVERIFY(addRow(*m_ctx, TableId::Categories, {{CAT::Category, "Work"}}).ok());
    QVERIFY(addRow(*m_ctx, TableId::Schedule, {{SCH::ID, 1}, {SCH::Category, "Work"}}).ok());
    ListWindow w(schedule_ui::BrowseCategories(m_services), m_data->store());
    w.show();
    QString shownAfterwards;
    // Reads the field after the refusal, before the form is cancelled.
    fillNextForm({"Job"},
                 [&](QDialog *form) { shownAfterwards = form->findChild<QLineEdit *>()->text(); });
    w.button(Action::Change)->click();
    // Refused, and then the offer to try again, which Cancel answers by staying in the form.
    QCOMPARE(messages().numbers(), (QList<int>{12, 16}));
    // The field shows "Work" again rather than the refused "Job".
    QCOMPARE(shownAfterwards, QString("Work"));
    QCOMPARE(columnInKeyOrder(*m_ctx, TableId::Categories, CAT::KEYCATEGORY, CAT::Category),
             QVariantList{"Work"});
}

void TestListWindows::deletingACategoryInUseIsRefused()
{
    QVERIFY(addRow(*m_ctx, TableId::Categories, {{CAT::Category, "Work"}}).ok());
    QVERIFY(addRow(*m_ctx, TableId::Schedule, {{SCH::ID, 1}, {SCH::Category, "Work"}}).ok());
    ListWindow w(schedule_ui::BrowseCategories(m_services), m_data->store());
    w.show();
    // Three answers for the three messages in the order they come: Ok, Ok, then No to the last.
    messages().answerNext(Button::Ok);
    messages().answerNext(Button::Ok);
    messages().answerNext(Button::No);
    QTest::keyClick(w.list()->view(), Qt::Key_Delete);
    QCOMPARE(messages().numbers(), (QList<int>{32, 13, 18}));
    // The category is still there and still highlighted.
    QCOMPARE(w.list()->highlighted()->text(CAT::Category), QString("Work"));
}

void TestListWindows::categoryUsedOnlyByToDoItemsCanGo()
{
    for (const char *name : {"Errands", "General", "Work"})
        QVERIFY(addRow(*m_ctx, TableId::Categories, {{CAT::Category, name}}).ok());
    // A to-do item uses General; no schedule item does.
    QVERIFY(addRow(*m_ctx, TableId::Todo, {{TDO::Category, "General"}, {TDO::ToDo, "Milk"}}).ok());
    ListWindow w(schedule_ui::BrowseCategories(m_services), m_data->store());
    w.show();
    highlight(w, "General");
    // One Ok for message 32, the only message this delete shows.
    messages().answerNext(Button::Ok);
    w.button(Action::Delete)->click();
    QCOMPARE(messages().numbers(), QList<int>{32});
    QCOMPARE(columnInKeyOrder(*m_ctx, TableId::Categories, CAT::KEYCATEGORY, CAT::Category),
             (QVariantList{"Errands", "Work"}));
    // The one after the deleted record takes its place.
    QCOMPARE(w.list()->highlighted()->text(CAT::Category), QString("Work"));
}

void TestListWindows::emptyListGreysEditAndDelete()
{
    ListWindow w(schedule_ui::BrowseCategories(m_services), m_data->store());
    w.show();
    QVERIFY(!w.button(Action::Change)->isEnabled());
    QVERIFY(!w.button(Action::Delete)->isEnabled());
    QVERIFY(w.button(Action::Insert)->isEnabled());
    QStringList disabled;
    QStringList enabled;
    onNextModal(this, [&](QWidget *popup) {
        // The popup is the list's context menu; its action texts are sorted by whether they are
        // enabled.
        for (QAction *a : qobject_cast<QMenu *>(popup)->actions())
            (a->isEnabled() ? enabled : disabled) << a->text();
        popup->close();
    });
    // The signal is sent directly rather than clicking the right button.
    emit w.list()->view()->customContextMenuRequested(QPoint(5, 5));
    QCOMPARE(enabled, QStringList{"&Add"});
    // " &Schedule" is matched exactly, its leading space included.
    QCOMPARE(disabled, (QStringList{"&Edit", "&Delete", " &Schedule"}));
}

void TestListWindows::pickerLeavesTheChoiceInTheCallersContext()
{
    for (const char *name : {"General", "Home", "Work"})
        QVERIFY(addRow(*m_ctx, TableId::Categories, {{CAT::Category, name}}).ok());
    onNextModal(this, [this](QWidget *dialog) {
        // The picker dialog holds a ListWindow; Home is highlighted and Select clicked on it.
        auto *picker = dialog->findChild<ListWindow *>();
        highlight(*picker, "Home");
        picker->button(Action::Select)->click();
    });
    // The choice must end up in the caller's m_ctx, the context passed to pick.
    QCOMPARE(toolkit::pick(schedule_ui::SelectCategories(), *m_ctx), Response::Completed);
    QCOMPARE(m_ctx->record(TableId::Categories).text(CAT::Category), QString("Home"));
    QCOMPARE(m_ctx->response, Response::Completed);
}

void TestListWindows::secondHolidayOnADateIsRefused()
{
    QVERIFY(addRow(*m_ctx, TableId::Holidays,
                   {{HOL::HOLIDAYDATE, 82190}, {HOL::HOLIDAY, "Christmas Day"}})
                .ok());
    ListWindow w(frame::BrowseHolidays(), m_data->store());
    w.show();
    // FormatDate gives the day number in the current date format, the text the form reads back.
    fillNextForm({FormatDate(82190), "Boxing Day"});
    w.button(Action::Insert)->click();
    QCOMPARE(messages().numbers(), QList<int>{24});
    // The message ends with the name of the key that clashed.
    QVERIFY(messages().shown().front().text.endsWith("for the key:HOL:KeyHolidayDate"));
}

void TestListWindows::dateThatCannotBeReadKeepsTheFormOpen()
{
    ListWindow w(frame::BrowseHolidays(), m_data->store());
    w.show();
    fillNextForm({"the day after tomorrow", "Holiday"});
    w.button(Action::Insert)->click();
    QCOMPARE(messages().shown().front().caption, QString("Invalid Entry"));
    QCOMPARE(messages().shown().front().text,
             QString("\"the day after tomorrow\" is not a date. Type it like OCT 31,1959."));
    // Nothing was saved.
    QCOMPARE(columnInKeyOrder(*m_ctx, TableId::Holidays, HOL::KeyHolidayDate, HOL::HOLIDAY),
             QVariantList());
}

void TestListWindows::typedDateIsShownInThePicture()
{
    ListWindow w(frame::BrowseHolidays(), m_data->store());
    w.show();
    QString shown;
    onNextModal(this, [&shown](QWidget *form) {
        auto *date = form->findChildren<QLineEdit *>().constFirst();
        QTest::keyClicks(date, "12/24/2026");
        // As the field is left.
        emit date->editingFinished();
        shown = date->text();
        static_cast<QDialog *>(form)->reject();
    });
    w.button(Action::Insert)->click();
    // Typed in numbers, the date is shown in the default picture once editing ends.
    QCOMPARE(shown, QString("DEC 24,2026"));
}

void TestListWindows::openListKeepsItsDateFormat()
{
    QVERIFY(
        addRow(*m_ctx, TableId::Holidays,
               {{HOL::HOLIDAYDATE, dates::dayNumber(QDate(2026, 12, 25))}, {HOL::HOLIDAY, "Xmas"}})
            .ok());
    ListWindow open(frame::BrowseHolidays(), m_data->store());
    QCOMPARE(open.list()->model()->index(0, 0).data().toString(), QString("DEC 25,2026"));
    // As the notice of the change says: open windows keep the format, new ones take it.
    settings().dateFormat = "d2";
    // reload reads the rows again but keeps the format the window opened with.
    open.reload();
    QCOMPARE(open.list()->model()->index(0, 0).data().toString(), QString("DEC 25,2026"));
    ListWindow opened(frame::BrowseHolidays(), m_data->store());
    // A window opened after the change uses "d2".
    QCOMPARE(opened.list()->model()->index(0, 0).data().toString(), QString("12/25/2026"));
}

void TestListWindows::windowTitleInAnotherCaseIsRefused()
{
    QVERIFY(addRow(*m_ctx, TableId::WindowLookup, {{WL::TITLE, "Terminal"}}).ok());
    ListWindow w(script_ui::BrowseWindowLookup(), m_data->store());
    w.show();
    fillNextForm({"TERMINAL"});
    w.button(Action::Insert)->click();
    QCOMPARE(messages().numbers(), QList<int>{24});
    QVERIFY(messages().shown().front().text.endsWith("for the key:WL:KeyTitle"));
}

void TestListWindows::changingTheOrderKeepsTheHighlight()
{
    const struct {
        const char *title;
        int date;
    } titles[] = {{"Alpha", 300}, {"Beta", 100}, {"Gamma", 200}};
    for (const auto &t : titles)
        QVERIFY(
            addRow(*m_ctx, TableId::WindowLookup, {{WL::TITLE, t.title}, {WL::DATE, t.date}}).ok());
    ListWindow w(script_ui::BrowseWindowLookup(), m_data->store());
    w.show();
    highlight(w, "Gamma");
    // The second tab gives the second order, which the next check shows is by date.
    w.findChild<QTabBar *>()->setCurrentIndex(1);
    QCOMPARE(w.list()->model()->record(0).text(WL::TITLE), QString("Beta"));
    // Gamma keeps the highlight, though it moved from third to second.
    QCOMPARE(w.list()->highlighted()->text(WL::TITLE), QString("Gamma"));
}

void TestListWindows::userValueRecalledAfterAnotherStationWon()
{
    QVERIFY(addRow(*m_ctx, TableId::WindowLookup, {{WL::TITLE, "Terminal"}}).ok());
    ListWindow w(script_ui::BrowseWindowLookup(), m_data->store());
    w.show();
    QString shown;
    QString recalled;
    onNextModal(this, [&](QWidget *dialog) {
        // Another copy of the program renames the record while the form is open.
        m_data->rawExec("UPDATE \"WL\" SET \"TITLE\" = 'Console', \"Revision\" = \"Revision\" + 1");
        auto *title = dialog->findChild<QLineEdit *>();
        title->setText("My terminal");
        dialog->findChild<QDialogButtonBox *>()->buttons().constFirst()->click();
        // After the refused save (message 38), the field shows the stored "Console".
        shown = title->text();
        // Made active so the Ctrl+' key reaches the field.
        QApplication::setActiveWindow(dialog);
        title->setFocus();
        QTest::keyClick(title, Qt::Key_Apostrophe, Qt::ControlModifier);
        // Ctrl+' must bring back the value typed before it was replaced.
        recalled = title->text();
        qobject_cast<QDialog *>(dialog)->reject();
    });
    w.button(Action::Change)->click();
    QCOMPARE(messages().numbers(), QList<int>{38});
    QCOMPARE(shown, QString("Console"));
    QCOMPARE(recalled, QString("My terminal"));
}

void TestListWindows::placeAndColumnsAreKept()
{
    QVERIFY(addRow(*m_ctx, TableId::Categories, {{CAT::Category, "Work"}}).ok());
    {
        ListWindow w(schedule_ui::BrowseCategories(m_services), m_data->store());
        w.setGeometry(120, 130, 480, 330);
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        w.list()->view()->horizontalHeader()->resizeSection(0, 222);
        // The window is closed and, at the end of the block, destroyed before the second one is
        // built.
        w.close();
    }
    ListWindow again(schedule_ui::BrowseCategories(m_services), m_data->store());
    // The second window has the first one's place and column width before it is shown.
    QCOMPARE(again.geometry(), QRect(120, 130, 480, 330));
    QCOMPARE(again.list()->view()->horizontalHeader()->sectionSize(0), 222);
}

void TestListWindows::typingADateFindsIt()
{
    // With "d2" set, FormatDate produces text in that format for keyboardSearch to read.
    settings().dateFormat = "d2";
    for (const auto &[day, name] : {std::pair{82000, "A"}, {82100, "B"}, {82200, "C"}})
        QVERIFY(addRow(*m_ctx, TableId::Holidays, {{HOL::HOLIDAYDATE, day}, {HOL::HOLIDAY, name}})
                    .ok());
    ListWindow w(frame::BrowseHolidays(), m_data->store());
    w.show();
    // A date between two holidays finds the next one; text that is no date moves nothing.
    w.list()->view()->keyboardSearch(FormatDate(82050));
    QCOMPARE(w.list()->highlighted()->text(HOL::HOLIDAY), QString("B"));
    w.list()->view()->keyboardSearch("soon");
    // Text that is no date leaves B highlighted.
    QCOMPARE(w.list()->highlighted()->text(HOL::HOLIDAY), QString("B"));
}

void TestListWindows::listThatCannotBeReadSaysSo()
{
    QVERIFY(addRow(*m_ctx, TableId::Categories, {{CAT::Category, "Work"}}).ok());
    ListWindow w(schedule_ui::BrowseCategories(m_services), m_data->store());
    w.show();
    // The table is dropped while the window is open.
    m_data->rawExec("DROP TABLE \"Categories\"");
    // The signal a tab switch sends, which makes the window read its list again and fail.
    emit w.findChild<QTabBar *>()->currentChanged(0);
    QVERIFY(messages().numbers().contains(36));
    // Message 36 is among those shown, and the last one has this caption.
    QCOMPARE(messages().shown().back().caption, QString("View Open Error"));
}

QTEST_MAIN(TestListWindows)
#include "tst_listwindows.moc"
