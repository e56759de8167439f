#include "toolkit/BlankCaptions.h"

#include <QApplication>
#include <QEvent>
#include <QWidget>

namespace toolkit {

BlankCaptions::BlankCaptions(QObject *parent) : QObject(parent)
{
    qApp->installEventFilter(this);
}

bool BlankCaptions::eventFilter(QObject *watched, QEvent *event)
{
    switch (event->type()) {
    case QEvent::Polish:
    case QEvent::Show:
    case QEvent::WindowTitleChange:
        break;
    default:
        return false;
    }
    // WORKAROUND: the window system is given the program's name for an empty title; a blank
    // is a title of its own.
    if (auto *window = qobject_cast<QWidget *>(watched);
        window && window->isWindow() && window->windowTitle().isEmpty())
        window->setWindowTitle(QStringLiteral(" "));
    return false;
}

} // namespace toolkit
