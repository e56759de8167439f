#pragma once

#include <QObject>

namespace toolkit {

// A window whose caption is left blank shows a blank caption, in every window of the program:
// Qt would give it the program's name ("tl97") instead.
class BlankCaptions final : public QObject {
    Q_OBJECT

public:
    explicit BlankCaptions(QObject *parent = nullptr);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
};

} // namespace toolkit
