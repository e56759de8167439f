/*
 * Tests the contact list, the contact form, the category list and a contact's related tasks
 * against a fresh data folder for each test. init opens the Contact, ContactCategories, Link and
 * Schedule tables and adds the categories Family and Friends. The helpers then put rows in
 * directly with addRow, and each test drives a list window or form by highlighting rows and
 * clicking buttons. Message boxes take their replies from answers queued on the data folder's
 * messages, and modal dialogs are handled by the callback given to onNextModal before the click
 * that opens them. Results are read back through the list model or through raw SQL on the store.
 */
#include "DataFolder.h"
#include "Modal.h"
#include "Rows.h"
#include "organiser/BrowseContacts.h"
#include "organiser/ContactCategories.h"
#include "organiser/UpdateContacts.h"
#include "organiser/UpdateLink.h"
#include "store/Dates.h"
#include "store/OpenTable.h"
#include "store/RecordContext.h"
#include "store/Rules.h"
#include "store/tables/Contact.h"
#include "store/tables/ContactCategories.h"
#include "store/tables/Link.h"
#include "store/tables/Schedule.h"
#include "toolkit/FieldEditor.h"
#include "toolkit/FormPages.h"
#include "toolkit/KeyListModel.h"
#include "toolkit/ListBox.h"
#include "toolkit/ListWindow.h"

#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

using namespace store;
using organiser::ContactForm;
using organiser::ContactList;
using toolkit::Action;
using toolkit::ListWindow;

// Each private slot is one test that QTEST_MAIN runs, with init before it and cleanup after it, so
// no rows or windows carry over between tests.
class TestContacts final : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void copyToClipboardEndsEachPartWithACarriageReturn();
    void aTabListsOnlyContactsWithSomethingInItsOrder_data();
    void aTabListsOnlyContactsWithSomethingInItsOrder();
    void categoryTabIgnoresCaseAndGivesNewContactsItsCategory();
    void typedCategoryIsLookedUpOrOfferedToBeAdded_data();
    void typedCategoryIsLookedUpOrOfferedToBeAdded();
    void aContactNoTabWouldListIsRefused();
    void copyGivesTheNewContactANumberOfItsOwn();
    void relatedTasksShowTheirTasksAndOutliveADeletedOne();
    void relatingATaskTwiceIsRefused();
    void cancellingANewContactTakesItsRelationsWithIt();
    void deletingAContactKeepsItsTasks();
    void aCategoryInUseIsNeitherDeletedNorRenamed_data();
    void aCategoryInUseIsNeitherDeletedNorRenamed();

private:
    // Gives the contact the ClientID one above the current row count and returns that number, or 0
    // when addRow refuses the row.
    qint64 addContact(const FieldValues &values);
    // Stores a once-only "Display Message" task with the given ID, converting the day and time
    // with the store's date helpers.
    void addTask(qint64 id, const char *description, QDate day, QTime time,
                 const char *category = "General");
    // Relates a task to a contact by storing a Link row that pairs the task's ID with the
    // contact's ClientID.
    void relate(qint64 task, qint64 contact);
    // Counts rows with raw SQL on the physical table name, which bypasses the record context. Some
    // physical names, such as "ConCat", differ from the TableId names.
    int count(const char *table) const;
    // Replaces m_window, which destroys any window opened earlier in the test, and returns a
    // pointer that the fixture keeps owning.
    ListWindow *openList();
    // The form for a request on the contact of this number (a new one when 0), started.
    std::unique_ptr<ContactForm> form(Request request, qint64 number = 0);
    // Reads the field from each row's record in the order the model holds them, so only rows the
    // model has already fetched are included.
    static QStringList shown(const ListWindow *window, int field);
    // In the modal picker that is up: highlights the row whose field holds the text and chooses it.
    static void choose(QWidget *picker, int field, const QString &text);

    // Reset in cleanup, in reverse order: the window first, then the context, then the folder,
    // because the window and the context were built on this folder's store.
    std::unique_ptr<DataFolder> m_data;
    std::unique_ptr<RecordContext> m_ctx;
    std::unique_ptr<ListWindow> m_window;
};

void TestContacts::init()
{
    m_data = std::make_unique<DataFolder>();
    m_ctx = std::make_unique<RecordContext>(m_data->store());
    // A table that fails to open fails the test here, before any helper touches it.
    for (TableId id :
         {TableId::Contact, TableId::ContactCategories, TableId::Link, TableId::Schedule})
        QVERIFY(OpenTable(*m_ctx, id));
    for (const char *name : {"Family", "Friends"})
        QVERIFY(addRow(*m_ctx, TableId::ContactCategories, {{CC::ContactCategory, name}}).ok());
}

void TestContacts::cleanup()
{
    m_window.reset();
    m_ctx.reset();
    m_data.reset();
    // Clears the clipboard so that text copied in one test cannot be read by the next.
    QApplication::clipboard()->clear();
}

qint64 TestContacts::addContact(const FieldValues &values)
{
    // For example, with two contacts already stored, the new one gets ClientID 3.
    const qint64 number = count("Contact") + 1;
    FieldValues all = values;
    all.emplace_back(C_::ClientID, number);
    return addRow(*m_ctx, TableId::Contact, all).ok() ? number : 0;
}

void TestContacts::addTask(qint64 id, const char *description, QDate day, QTime time,
                           const char *category)
{
    QVERIFY(addRow(*m_ctx, TableId::Schedule,
                   {{SCH::ID, id},
                    {SCH::Description, description},
                    {SCH::Date, dates::dayNumber(day)},
                    {SCH::Time, dates::timeValue(time)},
                    {SCH::Category, category},
                    {SCH::TaskType, "Display Message"},
                    {SCH::ScheduleType, "Once"}})
                .ok());
}

void TestContacts::relate(qint64 task, qint64 contact)
{
    QVERIFY(addRow(*m_ctx, TableId::Link, {{L::ID, task}, {L::ClientID, contact}}).ok());
}

int TestContacts::count(const char *table) const
{
    return m_data->rawScalar(QString("SELECT count(*) FROM \"%1\"").arg(table)).toInt();
}

ListWindow *TestContacts::openList()
{
    m_window = std::make_unique<ListWindow>(ContactList::declaration(), m_data->store());
    m_window->show();
    return m_window.get();
}

std::unique_ptr<ContactForm> TestContacts::form(Request request, qint64 number)
{
    // Clearing the record first makes an Insert form start blank. For a Change, the record is
    // loaded by ClientID, and nullptr is returned when no contact has that number.
    m_ctx->record(TableId::Contact).clear();
    if (number != 0 && !loadRow(*m_ctx, TableId::Contact, C_::KeyClientID, C_::ClientID, number))
        return nullptr;
    m_ctx->request = request;
    auto made = std::make_unique<ContactForm>(*m_ctx, nullptr);
    // start() can refuse to open the form; the caller then gets nullptr.
    if (!made->start())
        return nullptr;
    made->show();
    return made;
}

QStringList TestContacts::shown(const ListWindow *window, int field)
{
    QStringList texts;
    const toolkit::KeyListModel *model = window->list()->model();
    for (int row = 0; row < model->rowCount(); ++row)
        texts << model->record(row).value(field).toString();
    return texts;
}

void TestContacts::choose(QWidget *picker, int field, const QString &text)
{
    auto *list = picker->findChild<ListWindow *>();
    const QStringList texts = shown(list, field);
    list->list()->highlight(int(texts.indexOf(text)));
    list->button(Action::Select)->click();
}

// The expected text shows how each part is written. The trailing blanks of "Smith  " are dropped.
// The empty address lines come out as blank lines. Every phone, fax and web label appears even
// when its value is empty.
void TestContacts::copyToClipboardEndsEachPartWithACarriageReturn()
{
    addContact({{C_::LastName, "Smith  "},
                {C_::FirstName, "Anna"},
                {C_::AddressLine1, "1 High Street"},
                {C_::PostalCode, "AB1 2CD"},
                {C_::WorkDayPhone, "555 1000"},
                {C_::Email, "anna@example.org"},
                {C_::ContactCategory, "Friends"}});
    openList();
    m_window->list()->highlight(0);
    m_window->button("&Copy to Clipboard")->click();
    QCOMPARE(QApplication::clipboard()->text(),
             "Smith\nAnna\n1 High Street\n\n\nAB1 2CD\nWork Phone: 555 1000\nHome Phone:\nFax:\n"
             "Other Phone:\nEmail: anna@example.org\nWeb Site:\nCategory: Friends\n");
}

void TestContacts::aTabListsOnlyContactsWithSomethingInItsOrder_data()
{
    QTest::addColumn<int>("tab");
    QTest::addColumn<QStringList>("emails");
    // "brown" in lower case still sorts after "Adams", so the order ignores case. The third
    // contact has only an email, so it appears only under the email tab. No contact has a home
    // phone.
    QTest::newRow("last name") << int(ContactList::ByLastName) << QStringList{"a@x", "b@x"};
    QTest::newRow("first name") << int(ContactList::ByFirstName) << QStringList{"b@x", "a@x"};
    QTest::newRow("work phone") << int(ContactList::ByWorkPhone) << QStringList{"a@x"};
    QTest::newRow("home phone") << int(ContactList::ByHomePhone) << QStringList{};
    QTest::newRow("fax") << int(ContactList::ByFax) << QStringList{"b@x"};
    QTest::newRow("email") << int(ContactList::ByEmail) << QStringList{"a@x", "b@x", "c@x"};
}

void TestContacts::aTabListsOnlyContactsWithSomethingInItsOrder()
{
    QFETCH(int, tab);
    addContact({{C_::LastName, "Adams"},
                {C_::FirstName, "Zoe"},
                {C_::WorkDayPhone, "555 1000"},
                {C_::Email, "a@x"}});
    addContact({{C_::LastName, "brown"},
                {C_::FirstName, "Al"},
                {C_::Fax, "555 2000"},
                {C_::Email, "b@x"}});
    addContact({{C_::Email, "c@x"}});
    openList();
    m_window->selectTab(tab);
    QTEST(shown(m_window.get(), C_::Email), "emails");
}

// A contact stored with "FRIENDS" in capitals matches the category Friends once it is picked.
// Before any pick, the category tab lists nothing.
void TestContacts::categoryTabIgnoresCaseAndGivesNewContactsItsCategory()
{
    addContact({{C_::LastName, "Adams"}, {C_::ContactCategory, "FRIENDS"}});
    addContact({{C_::LastName, "Brown"}, {C_::ContactCategory, "Family"}});
    openList();
    m_window->selectTab(ContactList::ByCategory);
    QVERIFY(shown(m_window.get(), C_::LastName).isEmpty());
    onNextModal(this, [](QWidget *w) { choose(w, CC::ContactCategory, "Friends"); });
    m_window->button("&Pick")->click();
    QCOMPARE(shown(m_window.get(), C_::LastName), QStringList{"Adams"});

    // An Insert from the category tab fills in the chosen category on the new contact. The test
    // checks this by storing the contact and loading it back by last name.
    QString caption;
    QString focus;
    onNextModal(this, [&](QWidget *w) {
        auto *adding = qobject_cast<ContactForm *>(w);
        caption = adding->windowTitle();
        focus = adding->focusWidget()->objectName();
        adding->findChild<QLineEdit *>("LastName")->setText("Carter");
        adding->accept();
    });
    m_window->button(Action::Insert)->click();
    QCOMPARE(caption, "Adding a Contact Record");
    QCOMPARE(focus, "LastName");
    QCOMPARE(shown(m_window.get(), C_::LastName), (QStringList{"Adams", "Carter"}));
    QVERIFY(loadRow(*m_ctx, TableId::Contact, C_::KEYLASTNAME, C_::LastName, "Carter"));
    QCOMPARE(m_ctx->record(TableId::Contact).text(C_::ContactCategory), "Friends");
}

void TestContacts::typedCategoryIsLookedUpOrOfferedToBeAdded_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<int>("answer");
    QTest::addColumn<bool>("saved");
    QTest::addColumn<QString>("stored");
    QTest::addColumn<int>("categories");
    // In the first and last rows the contact is saved although No is queued, which shows that no
    // question was asked. In the first row the typed text is replaced by the category's stored
    // spelling. A new category answered Yes is added as typed, making three categories. A new
    // category answered No keeps the form open and stores nothing.
    QTest::newRow("listed, in its own spelling")
        << "FRIENDS" << int(Button::No) << true << "Friends" << 2;
    QTest::newRow("new, added") << "Clients" << int(Button::Yes) << true << "Clients" << 3;
    QTest::newRow("new, not added") << "Clients" << int(Button::No) << false << "" << 2;
    QTest::newRow("blank") << "" << int(Button::No) << true << "" << 2;
}

void TestContacts::typedCategoryIsLookedUpOrOfferedToBeAdded()
{
    QFETCH(QString, typed);
    QFETCH(int, answer);
    QFETCH(bool, saved);
    const qint64 number = addContact({{C_::LastName, "Adams"}});
    auto changing = form(Request::Change, number);
    auto *category = changing->findChild<QComboBox *>("ContactCategory");
    category->setEditText(typed);
    m_data->messages().answerNext(Button(answer));
    // Yes adds the category as typed: no second confirmation.
    changing->accept();
    // The form hides when the save goes through. When it is refused, the form stays up with the
    // focus on the category box or inside it, and reject then closes it without saving.
    QCOMPARE(changing->isVisible(), !saved);
    if (!saved) {
        QCOMPARE(m_data->messages().shown().back().caption, "Category not found");
        QCOMPARE(m_data->messages().shown().back().text, "Add new category?");
        QVERIFY(category->isAncestorOf(changing->focusWidget()) ||
                changing->focusWidget() == category);
        changing->reject();
    }
    // Reads back what was actually stored, whether the form saved or was rejected.
    loadRow(*m_ctx, TableId::Contact, C_::KeyClientID, C_::ClientID, number);
    QTEST(m_ctx->record(TableId::Contact).text(C_::ContactCategory), "stored");
    QTEST(count("ConCat"), "categories");
}

// A contact with only an address would be listed by no tab, so accept is refused with "Invalid
// Entry". Adding an email lets the email tab list it, and the save then goes through.
void TestContacts::aContactNoTabWouldListIsRefused()
{
    auto adding = form(Request::Insert);
    adding->findChild<QLineEdit *>("AddressLine1")->setText("1 High Street");
    adding->accept();
    QVERIFY(adding->isVisible());
    QCOMPARE(m_data->messages().shown().back().caption, "Invalid Entry");
    adding->findChild<QLineEdit *>("Email")->setText("a@x");
    adding->accept();
    QVERIFY(!adding->isVisible());
    QCOMPARE(count("Contact"), 1);
}

// The copy keeps the fax but gets ClientID 2, so the query shows both rows.
void TestContacts::copyGivesTheNewContactANumberOfItsOwn()
{
    addContact({{C_::LastName, "Adams"}, {C_::Fax, "555 2000"}});
    openList();
    m_window->list()->highlight(0);
    onNextModal(this, [](QWidget *w) { qobject_cast<ContactForm *>(w)->accept(); });
    m_window->button(Action::Copy)->click();
    QCOMPARE(m_data
                 ->rawScalar("SELECT group_concat(ClientID || ':' || Fax) FROM Contact "
                             "WHERE LastName = 'Adams'")
                 .toString(),
             "1:555 2000,2:555 2000");
}

// In the related-task list, column 1 shows the time as "9:30AM" and column 2 the description.
// After task 1 is deleted with the delete rules, the contact remains and only task 2 is listed.
void TestContacts::relatedTasksShowTheirTasksAndOutliveADeletedOne()
{
    addTask(1, "Dentist", QDate(2026, 12, 14), QTime(9, 30));
    addTask(2, "Call back", QDate(2026, 12, 15), QTime(16, 0));
    const qint64 number = addContact({{C_::LastName, "Adams"}});
    relate(1, number);
    relate(2, number);
    auto changing = form(Request::Change, number);
    const toolkit::KeyListModel *related = changing->relatedTasks()->list()->model();
    QCOMPARE(related->rowCount(), 2);
    QCOMPARE(related->data(related->index(0, 1)).toString(), "9:30AM");
    QCOMPARE(related->data(related->index(1, 2)).toString(), "Call back");
    changing->reject();

    QVERIFY(loadRow(*m_ctx, TableId::Schedule, SCH::KEYID, SCH::ID, 1));
    QVERIFY(DeleteWithRules(*m_ctx, TableId::Schedule));
    QCOMPARE(count("Contact"), 1);
    auto again = form(Request::Change, number);
    QCOMPARE(shown(again->relatedTasks(), L::ID), QStringList{"2"});
    again->reject();
}

// The inner onNextModal must be registered before relate(), because relate() opens the task
// picker. Relating the same task again breaks the unique key, so accept is refused, the form stays
// open and the Link count stays at 1.
void TestContacts::relatingATaskTwiceIsRefused()
{
    addTask(1, "Dentist", QDate(2026, 12, 14), QTime(9, 30));
    const qint64 number = addContact({{C_::LastName, "Adams"}});
    relate(1, number);
    auto changing = form(Request::Change, number);
    QString caption;
    QString related;
    bool stayedOpen = false;
    onNextModal(this, [&](QWidget *w) {
        auto *link = qobject_cast<organiser::LinkForm *>(w);
        caption = link->windowTitle();
        onNextModal(this, [](QWidget *picker) { choose(picker, SCH::Description, "Dentist"); });
        link->relate();
        related = link->findChild<QLineEdit *>("Description")->text();
        link->accept();
        stayedOpen = link->isVisible();
        link->reject();
    });
    changing->relatedTasks()->button(Action::Insert)->click();
    QCOMPARE(caption, "Adding a Link Record");
    QCOMPARE(related, "Dentist");
    QVERIFY(stayedOpen);
    QCOMPARE(m_data->messages().shown().back().text,
             "Adding this record creates a duplicate entry for the key:L:KeyClient");
    QCOMPARE(count("Link"), 1);
    changing->reject();
}

// An Insert form stores the contact as soon as it opens, so links can point at it. Rejecting the
// form removes the contact and its link but leaves the task.
void TestContacts::cancellingANewContactTakesItsRelationsWithIt()
{
    addTask(1, "Dentist", QDate(2026, 12, 14), QTime(9, 30));
    auto adding = form(Request::Insert);
    QCOMPARE(count("Contact"), 1); // stored as the form opened
    onNextModal(this, [this](QWidget *w) {
        auto *link = qobject_cast<organiser::LinkForm *>(w);
        onNextModal(this, [](QWidget *picker) { choose(picker, SCH::Description, "Dentist"); });
        link->relate();
        link->accept();
    });
    adding->relatedTasks()->button(Action::Insert)->click();
    QCOMPARE(shown(adding->relatedTasks(), L::ID), QStringList{"1"});
    QCOMPARE(count("Link"), 1);
    adding->reject();
    QCOMPARE(count("Contact"), 0);
    QCOMPARE(count("Link"), 0);
    QCOMPARE(count("S"), 1);
}

// Deleting Adams after Ok removes both of Adams's links. Brown's link to task 1 and both tasks
// remain.
void TestContacts::deletingAContactKeepsItsTasks()
{
    addTask(1, "Dentist", QDate(2026, 12, 14), QTime(9, 30));
    addTask(2, "Call back", QDate(2026, 12, 15), QTime(16, 0));
    const qint64 adams = addContact({{C_::LastName, "Adams"}});
    const qint64 brown = addContact({{C_::LastName, "Brown"}});
    relate(1, adams);
    relate(2, adams);
    relate(1, brown);
    openList();
    m_window->list()->highlight(0);
    m_data->messages().answerNext(Button::Ok);
    m_window->button(Action::Delete)->click();
    QCOMPARE(m_data->messages().shown().back().caption, "Confirm Delete");
    QCOMPARE(shown(m_window.get(), C_::LastName), QStringList{"Brown"});
    QCOMPARE(m_data->rawScalar("SELECT group_concat(ID || ':' || ClientID) FROM Link").toString(),
             QString("1:%1").arg(brown));
    QCOMPARE(count("S"), 2);
}

// The number of the message expected from the refused delete or rename.
void TestContacts::aCategoryInUseIsNeitherDeletedNorRenamed_data()
{
    QTest::addColumn<bool>("rename");
    QTest::addColumn<int>("message");
    QTest::newRow("delete") << false << 13;
    QTest::newRow("rename") << true << 12;
}

void TestContacts::aCategoryInUseIsNeitherDeletedNorRenamed()
{
    QFETCH(bool, rename);
    addContact({{C_::LastName, "Adams"}, {C_::ContactCategory, "Family"}});
    ListWindow categories(organiser::BrowseContactCategories(), m_data->store());
    categories.show();
    categories.list()->highlight(0); // Family
    if (rename) {
        onNextModal(this, [](QWidget *w) {
            w->findChild<QLineEdit *>("ContactCategory")->setText("Relatives");
            qobject_cast<QDialog *>(w)->accept();
            // If accept was refused, the dialog is still open, so reject closes it and lets the
            // modal return.
            if (w->isVisible())
                qobject_cast<QDialog *>(w)->reject();
        });
        categories.button(Action::Change)->click();
    } else {
        m_data->messages().answerNext(Button::Ok);
        categories.button(Action::Delete)->click();
    }
    QFETCH(int, message);
    // On failure, the report shows the first message number that was actually shown.
    QVERIFY2(m_data->messages().numbers().contains(message),
             qPrintable(QString::number(m_data->messages().numbers().value(0))));
    // The categories are unchanged, and the contact still holds Family.
    QCOMPARE(m_data->rawScalar("SELECT group_concat(ContactCategory) FROM ConCat").toString(),
             "Family,Friends");
    QCOMPARE(m_data->rawScalar("SELECT ContactCategory FROM Contact").toString(), "Family");
}

QTEST_MAIN(TestContacts)
#include "tst_contacts.moc"
