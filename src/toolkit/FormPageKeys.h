#pragma once

#include <QObject>

class QMdiArea;

namespace toolkit {

// Ctrl+Tab and Ctrl+Shift+Tab turn the pages of a tabbed form. The frame's area takes those
// keys from every window whose parents lead to it, to switch its child windows; a form opened
// over a child window is such a window, and would lose its page keys. Elsewhere the keys stay
// the area's.
class FormPageKeys final : public QObject {
    Q_OBJECT

public:
    // Must be made after the area, so that it sees the keys first.
    explicit FormPageKeys(QMdiArea *area);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
};

} // namespace toolkit
