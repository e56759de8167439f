#include "BuiltWindows.h"
#include "DataFolder.h"
#include "toolkit/Wizard.h"

#include <QAbstractButton>
#include <QGroupBox>
#include <QLabel>
#include <QMap>
#include <QMenu>
#include <QMenuBar>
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

// The texts of one page of a window that answer to Alt and a letter.
QStringList acceleratedTexts(QWidget *window)
{
    QStringList texts;
    for (QWidget *w : window->findChildren<QWidget *>()) {
        if (!w->isVisibleTo(window) || w->window() != window->window())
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

// Every page of a window: each tab of its tab widgets, and of a list's tabs (which show buttons
// of their own), in turn, and each of its menus.
QStringList collisions(QWidget *window)
{
    window->show();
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
            found << shared(name + " > " + wizard->declaration().steps[std::size_t(i)].page.title,
                            acceleratedTexts(window));
        }
    } else if (tabWidgets.isEmpty() && listTabs.isEmpty()) {
        found << shared(name, acceleratedTexts(window));
    }
    for (QTabBar *tabs : listTabs) {
        for (int i = 0; i < tabs->count(); ++i) {
            tabs->setCurrentIndex(i);
            found << shared(name + " > " + tabs->tabText(i), acceleratedTexts(window));
        }
    }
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
    void everyWindowHasItsOwnLetters();
};

void TestAccelerators::everyWindowHasItsOwnLetters()
{
    DataFolder data;
    QStringList found;
    forEachBuiltWindow(data, [&](QWidget *window) { found << collisions(window); });
    QVERIFY2(found.isEmpty(), qPrintable("\n" + found.join('\n')));
}

QTEST_MAIN(TestAccelerators)
#include "tst_accelerators.moc"
