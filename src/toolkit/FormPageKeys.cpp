#include "toolkit/FormPageKeys.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMdiArea>
#include <QTabBar>
#include <QTabWidget>

namespace toolkit {

namespace {

// The tab widget the control stands in, within the control's own window.
QTabWidget *pagesAround(QWidget *control)
{
    for (QWidget *w = control; w; w = w->parentWidget()) {
        if (auto *pages = qobject_cast<QTabWidget *>(w))
            return pages;
        if (w->isWindow())
            break;
    }
    return nullptr;
}

// The next page that is shown and enabled, going round.
void turnPage(QTabWidget *pages, int step)
{
    const int count = pages->count();
    int page = pages->currentIndex();
    for (int tried = 0; tried < count; ++tried) {
        page = (page + step + count) % count;
        if (pages->isTabEnabled(page) && pages->isTabVisible(page)) {
            pages->setCurrentIndex(page);
            return;
        }
    }
}

} // namespace

FormPageKeys::FormPageKeys(QMdiArea *area) : QObject(area)
{
    qApp->installEventFilter(this);
}

bool FormPageKeys::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() != QEvent::KeyPress || watched != QApplication::focusWidget())
        return false;
    const auto *key = static_cast<QKeyEvent *>(event);
    const bool tab = key->key() == Qt::Key_Tab || key->key() == Qt::Key_Backtab;
    if (!tab || !(key->modifiers() & Qt::ControlModifier) || (key->modifiers() & Qt::AltModifier))
        return false;
    QTabWidget *pages = pagesAround(static_cast<QWidget *>(watched));
    // Outside a form's pages the key stays the area's: it switches the child windows.
    if (!pages || pages->count() < 2)
        return false;
    const bool back = key->key() == Qt::Key_Backtab || (key->modifiers() & Qt::ShiftModifier);
    turnPage(pages, back ? -1 : 1);
    return true;
}

} // namespace toolkit
