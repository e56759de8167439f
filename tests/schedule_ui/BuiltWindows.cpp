/*
 * Builds each window of the program in turn over one data folder, hands it to the visitor, and
 * destroys it before the next is built. One RecordContext is shared by the forms, with the tables
 * they read opened on it first. Its request is set to Insert or Change right before each form that
 * uses it is built. One manual clock and one recording sound player are passed to every window
 * that takes them, so each starts from the same moment. The event log and the key list fill their
 * models later, so they are waited on before they are visited.
 */
#include "BuiltWindows.h"

#include "DataFolder.h"
#include "ManualClock.h"
#include "RecordingSoundPlayer.h"
#include "exchange/CsvFile.h"
#include "exchange/ExchangeTables.h"
#include "exchange/ExportWindow.h"
#include "exchange/ImportWindow.h"
#include "exchange/ViewLog.h"
#include "frame/About.h"
#include "frame/Frame.h"
#include "frame/Holidays.h"
#include "frame/ScheduleExceptions.h"
#include "frame/Setup.h"
#include "organiser/BrowseClipboard.h"
#include "organiser/BrowseContacts.h"
#include "organiser/ContactCategories.h"
#include "organiser/UpdateContacts.h"
#include "organiser/UpdateLink.h"
#include "organiser/UpdateTodo.h"
#include "organiser/ViewToDo.h"
#include "platform/WindowSystem.h"
#include "schedule_ui/BrowseSchedule.h"
#include "schedule_ui/Calendar.h"
#include "schedule_ui/Categories.h"
#include "schedule_ui/SearchSchedule.h"
#include "schedule_ui/TaskServices.h"
#include "schedule_ui/TaskWizards.h"
#include "schedule_ui/UpdateSchedule.h"
#include "scheduler/Launcher.h"
#include "script_ui/BrowseScripting.h"
#include "script_ui/ScriptingStartProgramAdvanced.h"
#include "script_ui/UpdateScripting.h"
#include "script_ui/ViewScriptKeys.h"
#include "script_ui/WindowLookup.h"
#include "store/OpenTable.h"
#include "store/RecordContext.h"
#include "store/tables/Categories.h"
#include "store/tables/Schedule.h"
#include "store/tables/Scripting.h"
#include "store/tables/Todo.h"
#include "toolkit/ListDecl.h"
#include "toolkit/ListWindow.h"
#include "toolkit/RecordForm.h"
#include "toolkit/ReportLayout.h"
#include "toolkit/ReportPreview.h"
#include "toolkit/TextLinesModel.h"
#include "toolkit/TextViewer.h"

#include <QApplication>
#include <QMdiArea>
#include <QTest>

using namespace store;

void forEachBuiltWindow(DataFolder &data, const std::function<void(QWidget *)> &visit)
{
    // The clock is held at one moment so any date a window shows is the same on every run; the
    // event log line written near the end carries the same moment.
    ManualClock clock{QDateTime(QDate(2026, 12, 10), QTime(9, 30))};
    RecordingSoundPlayer sound;
    RecordContext ctx(data.store());
    for (TableId id : {TableId::Schedule, TableId::Scripting, TableId::Holidays,
                       TableId::Categories, TableId::WindowLookup})
        OpenTable(ctx, id);
    const schedule_ui::TaskServices services{clock, sound};

    scheduler::Launcher launcher(data.messages());
    // The frame lives to the end of the function, because the event log is opened inside
    // frame.area() near the end.
    frame::Frame frame(data.store(), clock, sound, launcher);
    frame.start();
    visit(&frame);

    // Each form is built over an Insert request, started, visited and then rejected, so it is
    // closed before the next form reuses ctx.
    ctx.request = Request::Insert;
    schedule_ui::ScheduleForm task(ctx, services, nullptr);
    task.start();
    visit(&task);
    task.reject();

    for (auto kind : {schedule_ui::TaskWizard::AddMessage, schedule_ui::TaskWizard::AddProgram,
                      schedule_ui::TaskWizard::AddTask, schedule_ui::TaskWizard::Reschedule}) {
        ctx.request = Request::Insert;
        schedule_ui::TaskWizard wizard(kind, ctx, services, nullptr);
        wizard.start();
        visit(&wizard);
        wizard.reject();
    }

    {
        // The braces end the search window's life before the next windows are built.
        schedule_ui::SearchSchedule search(ctx, services, nullptr);
        visit(&search);
    }

    frame::ScheduleExceptions exceptions(ctx);
    visit(&exceptions);
    frame::Setup setup(data.store());
    visit(&setup);
    frame::About about([] {});
    visit(&about);
    schedule_ui::Calendar calendar(data.store(), clock, 0, "Select Date", "", nullptr);
    visit(&calendar);

    // open is given no area here, so the unique_ptr owns the window it returns and deletes it at
    // the end.
    const std::unique_ptr<toolkit::ListWindow> browser(
        schedule_ui::ScheduleBrowser::open(data.store(), services));
    visit(browser.get());
    const toolkit::ListDecl lists[] = {schedule_ui::BrowseCategories(services),
                                       schedule_ui::SelectCategories(), frame::BrowseHolidays(),
                                       script_ui::BrowseWindowLookup()};
    // Each list declaration gets a ListWindow of its own, destroyed at the end of its pass.
    for (const toolkit::ListDecl &list : lists) {
        toolkit::ListWindow window(list, data.store());
        visit(&window);
    }
    for (const toolkit::FormDecl *form :
         {&schedule_ui::UpdateCategories(), &frame::UpdateHolidays(),
          &script_ui::UpdateWindowLookup()}) {
        // These forms are built over a Change request, one RecordForm per pass over the pointed-to
        // declarations.
        ctx.request = Request::Change;
        toolkit::RecordForm window(*form, ctx);
        visit(&window);
    }

    // The script editor of a task, its line form on every action's page, and its options.
    const std::unique_ptr<platform::WindowSystem> windows = platform::createWindowSystem();
    // The scripting list is built for this schedule record, whose only set field is an ID of 1.
    Record scriptTask(SCH::table());
    scriptTask.setNumber(SCH::ID, 1);
    {
        toolkit::ListWindow scripting(script_ui::BrowseScriptingList(scriptTask, *windows),
                                      data.store());
        visit(&scripting);
    }
    ctx.request = Request::Insert;
    // The line form gets a fresh Scripting record whose ID of 1 is the same as the task record's
    // above.
    ctx.record(TableId::Scripting) = Record(SCR::table());
    ctx.record(TableId::Scripting).setNumber(SCR::ID, 1);
    script_ui::ScriptLineForm line(ctx, *windows, nullptr);
    line.start();
    visit(&line);
    line.reject();
    Record startLine(SCR::table());
    script_ui::StartProgramAdvanced advanced(startLine, nullptr);
    visit(&advanced);

    // The to-do list and its item form, the clipboard saver.
    {
        toolkit::ListWindow clipboard(organiser::BrowseClipboard(), data.store());
        visit(&clipboard);
    }
    {
        organiser::ToDoList toDo(clock);
        toolkit::ListWindow list(toDo.declaration(), data.store());
        visit(&list);
    }
    OpenTable(ctx, TableId::Todo);
    ctx.request = Request::Insert;
    ctx.record(TableId::Todo) = Record(TDO::table());
    organiser::TodoForm item(ctx, clock, nullptr);
    item.start();
    visit(&item);
    item.reject();

    // The contacts with their forms, the task picker and the contact categories.
    for (const toolkit::ListDecl &list :
         {organiser::ContactList::declaration(), organiser::BrowseContactCategories(),
          organiser::SelectContactCategories(), organiser::SelectSchedule()}) {
        toolkit::ListWindow window(list, data.store());
        visit(&window);
    }
    ctx.request = Request::Change;
    {
        toolkit::RecordForm category(organiser::UpdateContactCategories(), ctx);
        visit(&category);
    }
    OpenTable(ctx, TableId::Contact);
    ctx.request = Request::Insert;
    // The link form is started while the contact form is still open over the same context, and the
    // two are rejected in the reverse of the order they were started.
    ctx.record(TableId::Contact).clear();
    organiser::ContactForm contact(ctx, nullptr);
    contact.start();
    visit(&contact);
    ctx.request = Request::Insert;
    organiser::LinkForm link(ctx, nullptr);
    link.start();
    visit(&link);
    link.reject();
    contact.reject();

    // The comma-delimited export and import windows.
    OpenTable(ctx, TableId::Schedule);
    {
        exchange::ExportWindow exporting(exchange::ScheduleExchange(), ctx, nullptr);
        visit(&exporting);
    }
    // The file holds a header row naming two fields and one data row, with CRLF line ends.
    data.writeFile("in.csv", "\"SCH:Description\",\"SCH:Category\"\r\n\"Dentist\",\"Home\"\r\n");
    exchange::CsvRecordReader importFile(data.path("in.csv"));
    // The reader is opened before the import window is built over it.
    importFile.open();
    {
        exchange::ImportWindow importing(exchange::ScheduleExchange(), ctx, importFile, nullptr);
        visit(&importing);
    }

    // A report's preview, over a page of one record.
    static const toolkit::ReportDecl report{"BuiltReport",
                                            "Categories",
                                            TableId::Categories,
                                            CAT::KEYCATEGORY,
                                            {{"Category", {CAT::Category}}}};
    // One record is added, then finish is called before pages() and pageSize() are read for the
    // preview.
    toolkit::ReportLayout layout(report, "Categories", QSizeF(595, 842), 0, "d3");
    Record category(CAT::table());
    category.setText(CAT::Category, "Work");
    layout.add(category);
    layout.finish();
    toolkit::ReportPreview preview(layout.pages(), layout.pageSize());
    visit(&preview);

    // The event log, in the frame's area as File > View Log opens it.
    data.writeFile("TL97Evnt.LOG", "12/10/26  09:30:00  Started\r\n");
    toolkit::TextViewer *log = exchange::ViewLog(data.store(), frame.area());
    // The wait ends once the log has rows and no modal window is up; if it times out, only a
    // warning is printed and the log is still visited.
    if (!QTest::qWaitFor(
            [log] { return log->model().rowCount() > 0 && !QApplication::activeModalWidget(); }))
        qWarning("the event log did not load");
    visit(log);
    // The log sits inside a subwindow of the frame's area, so that parent is what gets closed.
    log->parentWidget()->close();

    toolkit::TextViewer *keys = script_ui::ViewScriptKeys(data.store(), nullptr, KEYCODES_TXT);
    // The key list has no parent, so after the same wait it is closed directly.
    if (!QTest::qWaitFor([keys] { return keys->model().rowCount() > 0; }))
        qWarning("the key list did not load");
    visit(keys);
    keys->close();
}
