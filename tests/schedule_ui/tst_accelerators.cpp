#include "DataFolder.h"
#include "ManualClock.h"
#include "RecordingSoundPlayer.h"
#include "schedule_ui/BrowseSchedule.h"
#include "schedule_ui/Calendar.h"
#include "schedule_ui/Categories.h"
#include "schedule_ui/TaskServices.h"
#include "schedule_ui/UpdateSchedule.h"
#include "scheduler/About.h"
#include "scheduler/Frame.h"
#include "scheduler/Holidays.h"
#include "scheduler/Launcher.h"
#include "scheduler/ScheduleExceptions.h"
#include "scheduler/Setup.h"
#include "script_ui/WindowLookup.h"
#include "store/OpenTable.h"
#include "store/RecordContext.h"
#include "toolkit/ListDecl.h"
#include "toolkit/ListWindow.h"
#include "toolkit/RecordForm.h"

#include <QAbstractButton>
#include <QGroupBox>
#include <QLabel>
#include <QMap>
#include <QMenu>
#include <QMenuBar>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>

using namespace store;

namespace {

// The letter Alt presses with a text: the character after a single '&'.
QChar accelerator(const QString &text)
{
    for (qsizetype i = 0; i + 1 < text.size(); ++i) {
        if (text.at(i) != u'&')
            continue;
        if (text.at(i + 1) == u'&') {
            ++i;
            continue;
        }
        return text.at(i + 1).toUpper();
    }
    return {};
}

// The texts of one page of a window that answer to Alt and a letter.
QStringList acceleratedTexts(QWidget *window)
{
    QStringList texts;
    for (QWidget *w : window->findChildren<QWidget *>()) {
        if (!w->isVisibleTo(window) || w->window() != window)
            continue;
        if (auto *button = qobject_cast<QAbstractButton *>(w))
            texts << button->text();
        else if (auto *label = qobject_cast<QLabel *>(w); label && label->buddy())
            texts << label->text();
        else if (auto *group = qobject_cast<QGroupBox *>(w))
            texts << group->title();
        else if (auto *bar = qobject_cast<QTabBar *>(w))
            for (int i = 0; i < bar->count(); ++i)
                texts << bar->tabText(i);
    }
    return texts;
}

// "page: X in text, text" for every letter two texts share.
QStringList shared(const QString &page, const QStringList &texts)
{
    QMap<QChar, QStringList> byLetter;
    for (const QString &text : texts) {
        if (const QChar letter = accelerator(text); !letter.isNull())
            byLetter[letter] << text;
    }
    QStringList found;
    for (auto it = byLetter.cbegin(); it != byLetter.cend(); ++it) {
        if (it.value().size() > 1)
            found << QStringLiteral("%1: %2 in %3").arg(page, it.key(), it.value().join(", "));
    }
    return found;
}

// Every page of a window: each tab of its tab widgets in turn, and each of its menus.
QStringList collisions(QWidget *window)
{
    window->show();
    const QString name = window->windowTitle();
    QStringList found;
    const QList<QTabWidget *> tabWidgets = window->findChildren<QTabWidget *>();
    if (tabWidgets.isEmpty())
        found << shared(name, acceleratedTexts(window));
    for (QTabWidget *tabs : tabWidgets) {
        for (int i = 0; i < tabs->count(); ++i) {
            tabs->setCurrentIndex(i);
            found << shared(name + " > " + tabs->tabText(i), acceleratedTexts(window));
        }
    }
    for (QMenuBar *bar : window->findChildren<QMenuBar *>()) {
        QStringList titles;
        for (QAction *menu : bar->actions())
            titles << menu->text();
        found << shared(name + " menu bar", titles);
    }
    for (QMenu *menu : window->findChildren<QMenu *>()) {
        QStringList items;
        for (QAction *item : menu->actions())
            items << item->text();
        found << shared(name + " > " + menu->title(), items);
    }
    window->hide();
    return found;
}

} // namespace

// No two controls that one page of a window shows together answer to the same Alt+letter.
class TestAccelerators final : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void everyWindowHasItsOwnLetters();

private:
    std::unique_ptr<DataFolder> m_data;
    std::unique_ptr<RecordContext> m_ctx;
    ManualClock m_clock{QDateTime(QDate(2026, 12, 10), QTime(9, 30))};
    RecordingSoundPlayer m_sound;
};

void TestAccelerators::init()
{
    m_data = std::make_unique<DataFolder>();
    m_ctx = std::make_unique<RecordContext>(m_data->store());
    for (TableId id : {TableId::Schedule, TableId::Scripting, TableId::Holidays,
                       TableId::Categories, TableId::WindowLookup})
        QVERIFY(OpenTable(*m_ctx, id));
}

void TestAccelerators::cleanup()
{
    m_ctx.reset();
    m_data.reset();
}

void TestAccelerators::everyWindowHasItsOwnLetters()
{
    const schedule_ui::TaskServices services{m_clock, m_sound};
    QStringList found;

    scheduler::Launcher launcher(m_data->messages());
    scheduler::Frame frame(m_data->store(), m_clock, m_sound, launcher);
    frame.start();
    found << collisions(&frame);

    m_ctx->request = Request::Insert;
    schedule_ui::ScheduleForm task(*m_ctx, services, nullptr);
    QVERIFY(task.start());
    found << collisions(&task);
    task.reject();

    scheduler::ScheduleExceptions exceptions(*m_ctx);
    found << collisions(&exceptions);
    scheduler::Setup setup(m_data->store());
    found << collisions(&setup);
    scheduler::About about([] {});
    found << collisions(&about);
    schedule_ui::Calendar calendar(m_data->store(), m_clock, 0, "Select Date", "", nullptr);
    found << collisions(&calendar);

    const std::unique_ptr<toolkit::ListWindow> browser(
        schedule_ui::ScheduleBrowser::open(m_data->store(), services));
    found << collisions(browser.get());
    const toolkit::ListDecl lists[] = {schedule_ui::BrowseCategories(services),
                                       schedule_ui::SelectCategories(), scheduler::BrowseHolidays(),
                                       script_ui::BrowseWindowLookup()};
    for (const toolkit::ListDecl &list : lists) {
        toolkit::ListWindow window(list, m_data->store());
        found << collisions(&window);
    }
    for (const toolkit::FormDecl *form :
         {&schedule_ui::UpdateCategories(), &scheduler::UpdateHolidays(),
          &script_ui::UpdateWindowLookup()}) {
        m_ctx->request = Request::Change;
        toolkit::RecordForm window(*form, *m_ctx);
        found << collisions(&window);
    }
    QVERIFY2(found.isEmpty(), qPrintable("\n" + found.join('\n')));
}

QTEST_MAIN(TestAccelerators)
#include "tst_accelerators.moc"
