/*
 * Sends Alt+letter to a control of the active MDI child window before the frame's menu bar can
 * take it. The filter is installed on the whole application. It picks the target on
 * ShortcutOverride and keeps it in m_pending, and the KeyPress that follows acts on it and clears
 * it. Buttons are searched before labels, and the first match wins.
 */
#include "toolkit/ChildWindowAccelerators.h"

#include <QAbstractButton>
#include <QApplication>
#include <QKeyEvent>
#include <QKeySequence>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>

namespace toolkit {

namespace {

// QKeySequence::mnemonic turns ampersand text into its Alt sequence, and only the key part is
// compared. For example, "&Find..." yields Alt+F, which matches key Qt::Key_F.
bool answersTo(const QString &text, int key)
{
    const QKeySequence mnemonic = QKeySequence::mnemonic(text);
    return !mnemonic.isEmpty() && mnemonic[0].key() == Qt::Key(key);
}

bool isReachable(const QWidget *w, const QWidget *window)
{
    // Comparing top-level windows leaves out controls that sit in a separate window under this
    // one, such as a dialog.
    return w->isVisible() && w->isEnabled() && w->window() == window->window();
}

} // namespace

QWidget *acceleratedControl(QWidget *window, int key)
{
    for (auto *button : window->findChildren<QAbstractButton *>()) {
        if (isReachable(button, window) && answersTo(button->text(), key))
            return button;
    }
    for (auto *label : window->findChildren<QLabel *>()) {
        // A label counts only when its buddy can also be reached, since acting on the label
        // focuses the buddy.
        if (label->buddy() && isReachable(label, window) && isReachable(label->buddy(), window) &&
            answersTo(label->text(), key))
            return label;
    }
    return nullptr;
}

void actOnAccelerator(QWidget *control)
{
    if (auto *label = qobject_cast<QLabel *>(control)) {
        label->buddy()->setFocus(Qt::ShortcutFocusReason);
        return;
    }
    auto *button = qobject_cast<QAbstractButton *>(control);
    // A checkable button takes the focus and is then clicked; any other button is only clicked.
    if (button->isCheckable())
        button->setFocus(Qt::ShortcutFocusReason);
    button->animateClick();
}

ChildWindowAccelerators::ChildWindowAccelerators(QMdiArea *area) : QObject(area), m_area(area)
{
    qApp->installEventFilter(this);
}

QWidget *ChildWindowAccelerators::targetFor(int key) const
{
    QWidget *focus = QApplication::focusWidget();
    QMdiSubWindow *child = m_area->activeSubWindow();
    // The key is claimed only while the focus is inside the active child; otherwise the menu bar
    // keeps it.
    if (!focus || !child || !child->widget() || !child->isAncestorOf(focus))
        return nullptr;
    return acceleratedControl(child->widget(), key);
}

bool ChildWindowAccelerators::eventFilter(QObject *watched, QEvent *event)
{
    const QEvent::Type type = event->type();
    // Only the event sent to the focus widget is handled, so the same key passing through other
    // filtered objects is not acted on twice.
    if ((type != QEvent::ShortcutOverride && type != QEvent::KeyPress) ||
        watched != QApplication::focusWidget())
        return false;
    auto *key = static_cast<QKeyEvent *>(event);
    // The modifiers must be exactly Alt, so Alt+Shift or Ctrl+Alt pass through.
    if (key->modifiers() != Qt::AltModifier)
        return false;
    if (type == QEvent::ShortcutOverride) {
        // Taking the override keeps the key from the menu bar's shortcut; it then comes as a
        // key press to the focused control, and is acted on here.
        m_pending = targetFor(key->key());
        if (!m_pending)
            return false;
        event->accept();
        return true;
    }
    // A key press whose override was not taken, or whose target has since been destroyed (QPointer
    // turns null), passes on untouched.
    if (!m_pending)
        return false;
    QWidget *target = m_pending;
    m_pending = nullptr;
    actOnAccelerator(target);
    return true;
}

} // namespace toolkit
