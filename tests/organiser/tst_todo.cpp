#include "DataFolder.h"
#include "ManualClock.h"
#include "Modal.h"
#include "Rows.h"
#include "organiser/UpdateTodo.h"
#include "organiser/ViewToDo.h"
#include "store/Dates.h"
#include "store/OpenTable.h"
#include "store/RecordContext.h"
#include "store/RecordIo.h"
#include "store/tables/Categories.h"
#include "store/tables/Todo.h"
#include "toolkit/FieldEditor.h"
#include "toolkit/FormPages.h"
#include "toolkit/KeyListModel.h"
#include "toolkit/ListBox.h"
#include "toolkit/ListWindow.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTabBar>
#include <QTest>

using namespace store;
using organiser::TodoForm;
using organiser::ToDoList;
using toolkit::ListWindow;

class TestToDo final : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void openItemsComeFirst();
    void togglingTwiceKeepsTheFirstStamp();
    void priorityOutsideOneToTenIsRefused_data();
    void priorityOutsideOneToTenIsRefused();
    void tickingStampsOnlyAnItemThatWasOpen_data();
    void tickingStampsOnlyAnItemThatWasOpen();
    void recallBringsBackTheLastSavedItem();
    void categoryTabIgnoresCaseAndGivesItsSpelling();
    void withoutCategoriesTheItemHasNone();
    void deleteAsksNothing();

private:
    // Writes a to-do row straight through the table's connection, without the form, so the done
    // flag and completion day stay exactly as given; returns the new row's position, or 0 if
    // adding failed.
    qint64 addItem(const char *text, int priority, bool done, const char *category = "Work",
                   qint64 completed = 0);
    Record item(const QString &text);
    ListWindow *openList();
    // The form for a request on the item of this text (a new one when blank), started.
    std::unique_ptr<TodoForm> form(Request request, const QString &text = QString());
    QStringList shownTexts() const;

    std::unique_ptr<DataFolder> m_data;
    std::unique_ptr<RecordContext> m_ctx;
    // Every stamp the code under test takes equals dates::dayNumber and dates::timeValue of this
    // moment until a test advances the clock.
    ManualClock m_clock{QDateTime(QDate(2026, 12, 10), QTime(9, 30))};
    std::unique_ptr<toolkit::ListWindow> m_window;
};

void TestToDo::init()
{
    m_data = std::make_unique<DataFolder>();
    m_ctx = std::make_unique<RecordContext>(m_data->store());
    QVERIFY(OpenTable(*m_ctx, TableId::Todo));
    QVERIFY(OpenTable(*m_ctx, TableId::Categories));
    // Each test starts with the categories General and Work;
    // categoryTabIgnoresCaseAndGivesItsSpelling adds a third and withoutCategoriesTheItemHasNone
    // removes them all.
    for (const char *name : {"General", "Work"})
        QVERIFY(addRow(*m_ctx, TableId::Categories, {{CAT::Category, name}}).ok());
}

void TestToDo::cleanup()
{
    // Torn down in reverse order of construction, since the window and the context both work on
    // the folder's store.
    m_window.reset();
    m_ctx.reset();
    m_data.reset();
}

qint64 TestToDo::addItem(const char *text, int priority, bool done, const char *category,
                         qint64 completed)
{
    Record row = makeRecord(TableId::Todo, {{TDO::ToDo, text},
                                            {TDO::Priority, priority},
                                            {TDO::Done, done ? 1 : 0},
                                            {TDO::Category, category},
                                            {TDO::CompletionDate, completed}});
    return addRecord(*m_ctx->connection(TableId::Todo), &row).ok() ? row.position() : 0;
}

Record TestToDo::item(const QString &text)
{
    loadRow(*m_ctx, TableId::Todo, TDO::KEYTODO, TDO::ToDo, text);
    return m_ctx->record(TableId::Todo);
}

ListWindow *TestToDo::openList()
{
    ToDoList list(m_clock);
    m_window = std::make_unique<ListWindow>(list.declaration(), m_data->store());
    m_window->show();
    return m_window.get();
}

std::unique_ptr<TodoForm> TestToDo::form(Request request, const QString &text)
{
    m_ctx->record(TableId::Todo) = text.isEmpty() ? Record(TDO::table()) : item(text);
    m_ctx->request = request;
    auto made = std::make_unique<TodoForm>(*m_ctx, m_clock, nullptr);
    // start() runs before show(); if it fails the caller gets nullptr and no window is shown.
    if (!made->start())
        return nullptr;
    made->show();
    return made;
}

QStringList TestToDo::shownTexts() const
{
    QStringList shown;
    const toolkit::KeyListModel *model = m_window->list()->model();
    for (int row = 0; row < model->rowCount(); ++row)
        shown << model->record(row).text(TDO::ToDo);
    return shown;
}

void TestToDo::openItemsComeFirst()
{
    addItem("Filed", 1, true);
    addItem("Call back", 9, false);
    addItem("Answer mail", 2, false);
    openList();
    // Default tab: open items before done ones, open items by ascending priority, so 2 comes
    // before 9 and the done priority-1 item comes last.
    QCOMPARE(shownTexts(), (QStringList{"Answer mail", "Call back", "Filed"}));
    m_window->selectTab(ToDoList::ByPriority);
    // The priority tab ignores the done flag: priority 1, 2, 9 in that order.
    QCOMPARE(shownTexts(), (QStringList{"Filed", "Answer mail", "Call back"}));
}

void TestToDo::togglingTwiceKeepsTheFirstStamp()
{
    addItem("Call back", 5, false);
    openList();
    m_window->list()->highlight(0);
    // The first click marks the item done and stamps the clock's current day and time.
    m_window->button("Toggle Done &Status")->click();
    Record done = item("Call back");
    QCOMPARE(done.number(TDO::Done), 1);
    QCOMPARE(done.number(TDO::CompletionDate), dates::dayNumber(QDate(2026, 12, 10)));
    QCOMPARE(done.number(TDO::CompletionTime), dates::timeValue(QTime(9, 30)));
    // An hour later: if reopening restamped the item, CompletionTime would no longer match the
    // first stamp.
    m_clock.advanceSeconds(3600);
    m_window->button("Toggle Done &Status")->click();
    const Record open = item("Call back");
    QCOMPARE(open.number(TDO::Done), 0);
    QCOMPARE(open.number(TDO::CompletionTime), dates::timeValue(QTime(9, 30)));
    // The list shows it with its stamp, still highlighted.
    QCOMPARE(m_window->list()->highlighted()->text(TDO::ToDo), "Call back");
    QCOMPARE(m_window->list()->highlighted()->number(TDO::CompletionTime),
             dates::timeValue(QTime(9, 30)));
}

void TestToDo::priorityOutsideOneToTenIsRefused_data()
{
    QTest::addColumn<int>("priority");
    QTest::addColumn<bool>("accepted");
    // The rows sit on both edges of the allowed range: 0 and 11 just outside, 1 and 10 just
    // inside.
    QTest::newRow("0") << 0 << false;
    QTest::newRow("1") << 1 << true;
    QTest::newRow("10") << 10 << true;
    QTest::newRow("11") << 11 << false;
}

void TestToDo::priorityOutsideOneToTenIsRefused()
{
    QFETCH(int, priority);
    QFETCH(bool, accepted);
    auto adding = form(Request::Insert);
    // A new item's priority starts at 5.
    QCOMPARE(adding->findChild<QSpinBox *>("Priority")->value(), 5);
    adding->findChild<QLineEdit *>("ToDo")->setText("Plan the week");
    adding->findChild<QSpinBox *>("Priority")->setValue(priority);
    adding->accept();
    // A refused accept() leaves the result at 0 and writes no row.
    QCOMPARE(adding->result(), accepted ? int(QDialog::Accepted) : 0);
    QCOMPARE(m_data->rawScalar("SELECT count(*) FROM ToDo").toInt(), accepted ? 1 : 0);
    if (!accepted) {
        QCOMPARE(m_data->messages().shown().back().caption, "Range Error");
        QCOMPARE(m_data->messages().shown().back().text,
                 "The value of TDO:Priority must be between 1 and 10.");
        // The refused form is still open, so it is closed here.
        adding->reject();
    }
}

void TestToDo::tickingStampsOnlyAnItemThatWasOpen_data()
{
    QTest::addColumn<bool>("doneAtOpening");
    QTest::addColumn<qint64>("stampedDay");
    // An item that was open is stamped with the clock's day when ticked; one already done keeps
    // the day it was seeded with.
    QTest::newRow("open: stamped now") << false << dates::dayNumber(QDate(2026, 12, 10));
    QTest::newRow("done: its first stamp kept") << true << dates::dayNumber(QDate(2026, 11, 2));
}

void TestToDo::tickingStampsOnlyAnItemThatWasOpen()
{
    QFETCH(bool, doneAtOpening);
    addItem("Call back", 5, doneAtOpening, "Work",
            doneAtOpening ? dates::dayNumber(QDate(2026, 11, 2)) : 0);
    auto changing = form(Request::Change, "Call back");
    auto *done = changing->findChild<QCheckBox *>("Done");
    // Two clicks and then a third only if unchecked leave the box checked from either start: open
    // goes unchecked, checked, unchecked, checked; done goes checked, unchecked, checked. Passing
    // through both states shows the form compares with the state at opening, not the last click.
    done->click();
    done->click();
    if (!done->isChecked())
        done->click();
    changing->accept();
    QTEST(item("Call back").number(TDO::CompletionDate), "stampedDay");
    QCOMPARE(item("Call back").number(TDO::Done), 1);
}

void TestToDo::recallBringsBackTheLastSavedItem()
{
    // Saving this item makes it the one Ctrl+' brings back in the next form.
    auto first = form(Request::Insert);
    first->findChild<QLineEdit *>("ToDo")->setText("Water the plants");
    first->findChild<QSpinBox *>("Priority")->setValue(2);
    first->accept();
    auto second = form(Request::Insert);
    second->activateWindow();
    // setFocus only takes effect in the active window, so the test waits for activation before
    // sending keys.
    QVERIFY(QTest::qWaitForWindowActive(second.get()));
    auto *text = second->findChild<QLineEdit *>("ToDo");
    text->setFocus();
    // Ctrl+' fills just the focused field from the last saved item.
    QTest::keyClick(text, Qt::Key_Apostrophe, Qt::ControlModifier);
    QCOMPARE(text->text(), "Water the plants");
    auto *priority = second->findChild<QSpinBox *>("Priority");
    // The priority field keeps its default 5 until it is itself recalled.
    QCOMPARE(priority->value(), 5);
    priority->setFocus();
    QTest::keyClick(priority, Qt::Key_Apostrophe, Qt::ControlModifier);
    QCOMPARE(priority->value(), 2);
    second->reject();
}

void TestToDo::categoryTabIgnoresCaseAndGivesItsSpelling()
{
    // Stored in capitals on purpose: the tab for Work must still match it.
    addItem("Report", 3, false, "WORK");
    addItem("Shopping", 3, false, "General");
    QVERIFY(addRow(*m_ctx, TableId::Categories, {{CAT::Category, "Errands"}}).ok());
    openList();
    m_window->selectTab(ToDoList::ByCategory);
    QStringList startedAt; // where the picker starts: "General" as the form, then the one shown
    const auto pickWork = [&](QWidget *w) {
        auto *picker = w->findChild<ListWindow *>();
        const store::Record *first = picker->list()->highlighted();
        startedAt << (first ? first->text(CAT::Category) : QString());
        // The picker lists categories alphabetically, so row 2 is Work.
        picker->list()->highlight(2); // Errands, General, Work
        picker->button(toolkit::Action::Select)->click();
    };
    // The handler is set before the click, since the click opens the picker as a modal dialog.
    onNextModal(this, pickWork);
    m_window->button("P&ick")->click();
    // Only the Work item remains; Shopping, filed under General, is hidden.
    QCOMPARE(shownTexts(), QStringList{"Report"});
    // The tab shows the category table's own spelling, not the item's "WORK".
    QCOMPARE(m_window->findChild<QTabBar *>()->tabText(ToDoList::ByCategory),
             QString("Cate&gory: Work"));
    onNextModal(this, pickWork);
    m_window->button("P&ick")->click();
    QCOMPARE(startedAt, (QStringList{"General", "Work"}));
    onNextModal(this, [](QWidget *w) {
        w->findChild<QLineEdit *>("ToDo")->setText("Budget");
        qobject_cast<TodoForm *>(w)->accept();
    });
    // Inserting from the category tab gives the new item the tab's category.
    m_window->button(toolkit::Action::Insert)->click();
    QCOMPARE(item("Budget").text(TDO::Category), "Work");
    QCOMPARE(shownTexts(), (QStringList{"Report", "Budget"})); // by priority
}

void TestToDo::withoutCategoriesTheItemHasNone()
{
    // With no categories left, the form has none to offer as a default.
    m_data->rawExec("DELETE FROM Categories");
    auto adding = form(Request::Insert);
    adding->findChild<QLineEdit *>("ToDo")->setText("Plan the week");
    adding->accept();
    // The item is saved with an empty category rather than refused.
    QCOMPARE(item("Plan the week").text(TDO::Category), "");
}

void TestToDo::deleteAsksNothing()
{
    addItem("Call back", 5, false);
    openList();
    m_window->list()->highlight(0);
    // Delete removes the highlighted row at once, with no confirmation message.
    m_window->button(toolkit::Action::Delete)->click();
    QCOMPARE(m_data->rawScalar("SELECT count(*) FROM ToDo").toInt(), 0);
    QVERIFY(m_data->messages().shown().empty());
    QVERIFY(shownTexts().isEmpty());
}

QTEST_MAIN(TestToDo)
#include "tst_todo.moc"
