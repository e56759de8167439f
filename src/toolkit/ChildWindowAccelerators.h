#pragma once

#include <QObject>
#include <QPointer>

class QMdiArea;
class QWidget;

namespace toolkit {

// Alt and a letter go to the window the user is working in before the frame's menu bar: in a
// child window with a "&Find..." button, Alt+F finds rather than opening the "&File" menu (the
// menus stay reachable with F10). Only letters the child window has are taken.
class ChildWindowAccelerators final : public QObject {
    Q_OBJECT

public:
    // Watches the keys of the application for the child windows of `area`.
    explicit ChildWindowAccelerators(QMdiArea *area);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QWidget *targetFor(int key) const;

    QMdiArea *m_area;
    QPointer<QWidget> m_pending; // to act on when the key itself arrives
};

// The control of `window` that Alt and this key would act on there: a button, or the field a
// label names; nullptr when none is shown and enabled.
QWidget *acceleratedControl(QWidget *window, int key);

// Acts on it as its Alt+letter would: presses a button, puts the focus in a labelled field.
void actOnAccelerator(QWidget *control);

} // namespace toolkit
