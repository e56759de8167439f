#include "toolkit/HelpKey.h"

#include "toolkit/HelpTopics.h"
#include "toolkit/HelpWindow.h"

#include <QApplication>
#include <QKeyEvent>
#include <QWidget>

namespace toolkit {

HelpKey::HelpKey(QObject *parent) : QObject(parent)
{
    qApp->installEventFilter(this);
}

QString HelpKey::pageFor(const QWidget *focus)
{
    for (const QWidget *w = focus; w; w = w->parentWidget()) {
        if (const QString page = helpPageFor(w->objectName()); !page.isEmpty())
            return page;
    }
    return QString();
}

bool HelpKey::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() != QEvent::KeyPress || static_cast<QKeyEvent *>(event)->key() != Qt::Key_F1)
        return false;
    // The key comes to the control with the focus first (and goes no further once taken).
    auto *focus = qobject_cast<QWidget *>(watched);
    if (!focus || focus->window()->objectName() == QLatin1String("Help"))
        return false;
    openHelp(pageFor(focus));
    return true;
}

} // namespace toolkit
