#include "BuiltWindows.h"
#include "DataFolder.h"
#include "toolkit/Wizard.h"

#include <QAbstractButton>
#include <QAbstractSpinBox>
#include <QApplication>
#include <QButtonGroup>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMap>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>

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

bool lettered(const QString &text)
{
    return !accelerator(text).isNull();
}

bool shownOn(QWidget *w, QWidget *window)
{
    return w->isVisibleTo(window) && w->window() == window->window();
}

// The texts of one page of a window that answer to Alt and a letter.
QStringList acceleratedTexts(QWidget *window)
{
    QStringList texts;
    for (QWidget *w : window->findChildren<QWidget *>()) {
        if (!shownOn(w, window))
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

// The controls of a page that take input; item views are left out, as a window's list is where
// its keyboard starts.
QList<QWidget *> inputControls(QWidget *window)
{
    QList<QWidget *> controls;
    for (QWidget *w : window->findChildren<QWidget *>()) {
        if (!shownOn(w, window))
            continue;
        if (auto *edit = qobject_cast<QLineEdit *>(w)) {
            if (!edit->isReadOnly() && !qobject_cast<QComboBox *>(w->parentWidget()) &&
                !qobject_cast<QAbstractSpinBox *>(w->parentWidget()))
                controls << w;
        } else if (auto *text = qobject_cast<QPlainTextEdit *>(w)) {
            if (!text->isReadOnly())
                controls << w;
        } else if (qobject_cast<QAbstractButton *>(w) || qobject_cast<QComboBox *>(w) ||
                   qobject_cast<QAbstractSpinBox *>(w)) {
            controls << w;
        }
    }
    return controls;
}

// The tab a control stands on: its tab widget and index; {nullptr, -1} outside tabs.
std::pair<QTabWidget *, int> tabOf(QWidget *control)
{
    for (QWidget *page = control; page && page->parentWidget(); page = page->parentWidget()) {
        auto *tabs = qobject_cast<QTabWidget *>(page->parentWidget()->parentWidget());
        if (tabs && tabs->indexOf(page) >= 0)
            return {tabs, tabs->indexOf(page)};
    }
    return {nullptr, -1};
}

// Whether a control is the only one that takes input on its tab.
bool aloneOnItsTab(QWidget *control, const QList<QWidget *> &controls)
{
    const auto [tabs, index] = tabOf(control);
    return tabs && std::count_if(controls.cbegin(), controls.cend(), [&](QWidget *w) {
                       return tabOf(w) == std::pair{tabs, index};
                   }) == 1;
}

// A field answers to Alt through a label that names it as its buddy, or as the only field of a
// tab through the tab's letter (the keyboard follows into the page); a button through its own
// text, or, for a choice among others, through the title of the group it sits in. Cancel answers
// to Escape, and a button without a word (an icon, "...") is reached with Tab beside its field.
bool reachable(QWidget *control, const QList<QLabel *> &labels, const QList<QWidget *> &controls)
{
    for (QWidget *up = control; up; up = up->parentWidget()) {
        if (auto *group = qobject_cast<QGroupBox *>(up); group && lettered(group->title()))
            return true;
    }
    if (auto *button = qobject_cast<QAbstractButton *>(control)) {
        const QString text = QString(button->text()).remove(u'&');
        return lettered(button->text()) || text == QLatin1String("Cancel") ||
               std::none_of(text.cbegin(), text.cend(), [](QChar c) { return c.isLetter(); });
    }
    if (aloneOnItsTab(control, controls)) {
        const auto [tabs, index] = tabOf(control);
        if (lettered(tabs->tabText(index)))
            return true;
    }
    return std::any_of(labels.cbegin(), labels.cend(), [control](QLabel *label) {
        QWidget *buddy = label->buddy();
        return buddy && (buddy == control || buddy->isAncestorOf(control)) &&
               lettered(label->text());
    });
}

// The controls of one page that take input but answer to no Alt letter.
QStringList unlettered(const QString &page, QWidget *window)
{
    QList<QLabel *> labels;
    for (QLabel *label : window->findChildren<QLabel *>()) {
        if (shownOn(label, window))
            labels << label;
    }
    const QList<QWidget *> controls = inputControls(window);
    QStringList found;
    for (QWidget *control : controls) {
        if (reachable(control, labels, controls))
            continue;
        QString what = control->metaObject()->className();
        if (auto *button = qobject_cast<QAbstractButton *>(control))
            what += " \"" + button->text() + '"';
        found << QStringLiteral("%1: %2 %3").arg(page, what, control->objectName());
    }
    // A tab is turned by its letter when there are others to turn to.
    for (QTabWidget *tabs : window->findChildren<QTabWidget *>()) {
        QStringList shownTabs;
        for (int i = 0; i < tabs->count(); ++i) {
            if (tabs->isTabVisible(i))
                shownTabs << tabs->tabText(i);
        }
        if (!shownOn(tabs->tabBar(), window) || shownTabs.size() < 2)
            continue;
        for (const QString &tab : std::as_const(shownTabs)) {
            if (!lettered(tab))
                found << QStringLiteral("%1: the tab %2").arg(page, tab);
        }
    }
    return found;
}

QWidget *focused()
{
    return QApplication::focusWidget();
}

void pressLetterOf(const QString &text, QWidget *window)
{
    QTest::keyClick(focused() ? focused() : window, accelerator(text).toLatin1(), Qt::AltModifier);
}

// The letters of a page's labels and frames pressed in turn: each must take the keyboard into
// the field the label names or the frame holds. Buttons are left unpressed (they act).
QStringList misdirected(const QString &page, QWidget *window)
{
    QStringList found;
    for (QLabel *label : window->findChildren<QLabel *>()) {
        QWidget *buddy = label->buddy();
        if (!shownOn(label, window) || !buddy || !buddy->isEnabled() || !lettered(label->text()))
            continue;
        pressLetterOf(label->text(), window);
        if (focused() != buddy && !buddy->isAncestorOf(focused()))
            found << QStringLiteral("%1: %2 did not reach %3")
                         .arg(page, label->text(), buddy->objectName());
    }
    for (QGroupBox *group : window->findChildren<QGroupBox *>()) {
        if (!shownOn(group, window) || !lettered(group->title()) ||
            inputControls(group).isEmpty() ||
            std::none_of(inputControls(group).cbegin(), inputControls(group).cend(),
                         [](QWidget *w) { return w->isEnabled(); }))
            continue;
        pressLetterOf(group->title(), window);
        if (!group->isAncestorOf(focused()))
            found << QStringLiteral("%1: %2 did not reach its frame").arg(page, group->title());
    }
    return found;
}

// What one page shows wrong: as it stands, and with each choice of its option groups made in
// turn, since a choice shows controls of its own (the schedule type's days, its repetition).
QStringList pageFindings(const QString &page, QWidget *window)
{
    const auto check = [window](const QString &state) {
        return shared(state, acceleratedTexts(window)) + unlettered(state, window) +
               misdirected(state, window);
    };
    QStringList found = check(page);
    for (QButtonGroup *group : window->findChildren<QButtonGroup *>()) {
        const QList<QAbstractButton *> choices = group->buttons();
        QAbstractButton *chosen = group->checkedButton();
        if (choices.isEmpty() || !shownOn(choices.first(), window))
            continue;
        for (QAbstractButton *choice : choices) {
            choice->click();
            found << check(page + " (" + QString(choice->text()).remove(u'&') + ')');
        }
        if (chosen)
            chosen->click();
    }
    found.removeDuplicates();
    return found;
}

// A tab turned by its letter from a field of another tab: the keyboard follows into the page,
// which is what brings a tab's only field within reach.
QStringList turnedByLetter(const QString &page, QTabWidget *tabs, int index)
{
    if (tabs->count() < 2)
        return {};
    const int other = index == 0 ? 1 : 0;
    tabs->setCurrentIndex(other);
    const QList<QWidget *> there = inputControls(tabs->widget(other));
    if (there.isEmpty() || !lettered(tabs->tabText(index)))
        return {};
    there.first()->setFocus();
    pressLetterOf(tabs->tabText(index), tabs);
    if (tabs->currentIndex() != index || !tabs->widget(index)->isAncestorOf(focused()))
        return {page + ": the tab's letter did not take the keyboard into it"};
    return {};
}

QStringList menuCollisions(QWidget *window)
{
    const QString name = window->windowTitle();
    QStringList found;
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
    return found;
}

// Every page of a window: each step of a wizard, each tab of its tab widgets, and of a list's
// tabs (which show buttons of their own), in turn, and each of its menus.
QStringList findings(QWidget *window)
{
    window->show();
    QWidget *top = window->window(); // the frame, for a window in its area
    top->show();
    top->activateWindow(); // no window manager here to do it
    if (!QTest::qWaitForWindowActive(top))
        return {window->windowTitle() + ": the window did not become active"};
    const QString name = window->windowTitle();
    QStringList found;
    const QList<QTabWidget *> tabWidgets = window->findChildren<QTabWidget *>();
    QList<QTabBar *> listTabs;
    for (QTabBar *bar : window->findChildren<QTabBar *>()) {
        if (!qobject_cast<QTabWidget *>(bar->parentWidget()) && bar->isVisibleTo(window))
            listTabs << bar;
    }
    if (auto *wizard = qobject_cast<toolkit::Wizard *>(window)) {
        for (int i = 0; i < wizard->pages().pageCount(); ++i) {
            wizard->showStep(i);
            found << pageFindings(
                name + " > " + wizard->declaration().steps[std::size_t(i)].page.title, window);
        }
    } else if (tabWidgets.isEmpty() && listTabs.isEmpty()) {
        found << pageFindings(name, window);
    }
    for (QTabBar *tabs : listTabs) {
        for (int i = 0; i < tabs->count(); ++i) {
            tabs->setCurrentIndex(i);
            found << pageFindings(name + " > " + tabs->tabText(i), window);
        }
    }
    for (QTabWidget *tabs : tabWidgets) {
        for (int i = 0; i < tabs->count(); ++i) {
            const QString page = name + " > " + tabs->tabText(i);
            found << turnedByLetter(page, tabs, i);
            tabs->setCurrentIndex(i);
            found << pageFindings(page, window);
        }
    }
    found << menuCollisions(window);
    window->hide();
    return found;
}

} // namespace

// Every control of every window that takes input answers to an Alt letter of its own on its
// page, and the letter takes the keyboard there.
class TestAccelerators final : public QObject {
    Q_OBJECT

private slots:
    void everyControlHasItsOwnLetter();
};

void TestAccelerators::everyControlHasItsOwnLetter()
{
    DataFolder data;
    QStringList found;
    forEachBuiltWindow(data, [&](QWidget *window) { found << findings(window); });
    QVERIFY2(found.isEmpty(), qPrintable("\n" + found.join('\n')));
}

QTEST_MAIN(TestAccelerators)
#include "tst_accelerators.moc"
