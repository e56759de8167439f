/*
 * Builds the OK/Cancel button row of a dialog, wired to its accept and reject, and estimates the
 * width a window needs to show its whole caption.
 */
#include "toolkit/DialogButtons.h"

#include <QDialog>
#include <QDialogButtonBox>
#include <QFontMetrics>
#include <QPushButton>

namespace toolkit {

QDialogButtonBox *okCancelButtons(QDialog *dialog, const QString &ok, const QString &cancel)
{
    auto *buttons = new QDialogButtonBox(dialog);
    buttons->addButton(ok, QDialogButtonBox::AcceptRole)->setDefault(true);
    buttons->addButton(cancel, QDialogButtonBox::RejectRole);
    QObject::connect(buttons, &QDialogButtonBox::accepted, dialog, &QDialog::accept);
    QObject::connect(buttons, &QDialogButtonBox::rejected, dialog, &QDialog::reject);
    return buttons;
}

int wholeCaptionWidth(const QWidget *window)
{
    // A fixed allowance for the icon and buttons, added to the caption measured in bold. For
    // example, a caption 200 pixels wide gives 320.
    constexpr int TitleBarRoom = 120;
    QFont titleFont = window->font();
    titleFont.setBold(true);
    return QFontMetrics(titleFont).horizontalAdvance(window->windowTitle()) + TitleBarRoom;
}

} // namespace toolkit
