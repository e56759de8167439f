#pragma once

#include <QObject>

namespace toolkit {

// F1 anywhere in the program opens the help page of the window the user is in (the nearest
// window, from the focus outwards, that has a page), else the contents.
class HelpKey final : public QObject {
    Q_OBJECT

public:
    explicit HelpKey(QObject *parent = nullptr);

    // The page F1 opens with the focus on this widget.
    static QString pageFor(const QWidget *focus);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
};

} // namespace toolkit
