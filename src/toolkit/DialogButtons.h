#pragma once

#include <QString>

class QDialog;
class QDialogButtonBox;
class QWidget;

namespace toolkit {

// The buttons at the foot of a dialog: the first is the default (Enter) and accepts, the second
// rejects (as Escape does); each calls the dialog's own accept() or reject().
QDialogButtonBox *okCancelButtons(QDialog *dialog, const QString &ok = QStringLiteral("&OK"),
                                  const QString &cancel = QStringLiteral("Cancel"));

// How wide a window must be for the title bar to show its whole caption beside the bar's icon
// and buttons.
int wholeCaptionWidth(const QWidget *window);

} // namespace toolkit
