#pragma once

#include <QString>

class QWidget;

namespace store {
class MessagePresenter;
}

namespace exchange {

// "Enter Picture...": the picture of a field to export or import, 30 characters beginning with
// "@". The picture typed, or an empty text when cancelled.
QString askPicture(const QString &picture, store::MessagePresenter &messages, QWidget *parent);

} // namespace exchange
