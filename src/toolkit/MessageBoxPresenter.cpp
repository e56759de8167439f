/*
 * Shows the store's standard messages as Qt message boxes, and ends the program on a halt. The
 * helpers in the anonymous namespace translate the store's button sets, buttons and icons into
 * Qt's. present builds a box from them, runs it modally and maps the clicked Qt button back to the
 * store's Button. The end-of-program action is passed in, and defaultEnd supplies one that closes
 * connections and exits.
 */
#include "toolkit/MessageBoxPresenter.h"

#include "store/Connection.h"
#include "toolkit/DialogButtons.h"

#include <QAbstractButton>
#include <QGridLayout>
#include <QMessageBox>
#include <QPushButton>
#include <QSpacerItem>

#include <cstdlib>
#include <vector>

namespace toolkit {

namespace {

using store::Button;
using store::Buttons;

std::vector<Button> buttonsOf(Buttons buttons)
{
    switch (buttons) {
    case Buttons::Ok:
        return {Button::Ok};
    case Buttons::OkCancel:
        return {Button::Ok, Button::Cancel};
    case Buttons::YesNo:
        return {Button::Yes, Button::No};
    case Buttons::YesNoCancel:
        return {Button::Yes, Button::No, Button::Cancel};
    case Buttons::RetryCancel:
        return {Button::Retry, Button::Cancel};
    }
    // A value outside the listed sets falls back to a lone OK, so present always has a last button
    // to use.
    return {Button::Ok};
}

QMessageBox::StandardButton standardButton(Button b)
{
    switch (b) {
    case Button::Ok:
        return QMessageBox::Ok;
    case Button::Cancel:
        return QMessageBox::Cancel;
    case Button::Yes:
        return QMessageBox::Yes;
    case Button::No:
        return QMessageBox::No;
    case Button::Retry:
        return QMessageBox::Retry;
    }
    return QMessageBox::Ok;
}

QMessageBox::Icon iconOf(store::Icon icon)
{
    switch (icon) {
    case store::Icon::Question:
        return QMessageBox::Question;
    case store::Icon::Information:
        return QMessageBox::Information;
    case store::Icon::Stop:
        return QMessageBox::Critical;
    case store::Icon::None:
        return QMessageBox::NoIcon;
    case store::Icon::Exclamation:
        // Exclamation joins any unlisted value in the Warning icon below.
        break;
    }
    return QMessageBox::Warning;
}

// A short text would leave the box narrower than its caption, which the title bar then cuts:
// the box is kept wide enough for the caption beside the title bar's icon and buttons.
void keepCaptionWhole(QMessageBox &box)
{
    const int width = wholeCaptionWidth(&box);
    // Only a grid layout gets the spacer. It goes in a new bottom row spanning every column, zero
    // high and fixed vertically, so it widens the box without adding height.
    if (auto *grid = qobject_cast<QGridLayout *>(box.layout()))
        grid->addItem(new QSpacerItem(width, 0, QSizePolicy::Minimum, QSizePolicy::Fixed),
                      grid->rowCount(), 0, 1, grid->columnCount());
}

} // namespace

MessageBoxPresenter::MessageBoxPresenter(QWidget *parent, std::function<void()> endProgram)
    : m_parent(parent), m_endProgram(std::move(endProgram))
{}

std::function<void()> MessageBoxPresenter::defaultEnd()
{
    return [] {
        store::Connection::closeAll();
        // Connections are closed first; then the process exits with a failure status and does not
        // return to the caller.
        std::exit(EXIT_FAILURE);
    };
}

Button MessageBoxPresenter::present(const store::StandardMessage &message)
{
    // The box is made with no buttons, and the loop below adds exactly those of the message's set,
    // in its order.
    QMessageBox box(iconOf(message.icon), message.caption, message.text, QMessageBox::NoButton,
                    m_parent);
    const std::vector<Button> buttons = buttonsOf(message.buttons);
    for (Button b : buttons) {
        QAbstractButton *button = box.addButton(standardButton(b));
        // Qt's own texts give Yes and No their letters but not these two.
        if (b == Button::Ok)
            button->setText(QStringLiteral("&OK"));
        else if (b == Button::Cancel)
            button->setText(QStringLiteral("&Cancel"));
    }
    box.setDefaultButton(standardButton(message.defaultButton));
    // Escape answers the way that changes nothing: the last button (No or Cancel), or OK.
    box.setEscapeButton(box.button(standardButton(buttons.back())));
    keepCaptionWhole(box);
    box.exec();
    const QAbstractButton *clicked = box.clickedButton();
    for (Button b : buttons) {
        if (clicked == box.button(standardButton(b)))
            return b;
    }
    // When no button matches, the answer is the one Escape would give: the last button.
    return buttons.back();
}

void MessageBoxPresenter::halt(const QString &text)
{
    QMessageBox::critical(m_parent, QStringLiteral("Halt"), text);
    // The end action runs only after the user has dismissed the critical box.
    m_endProgram();
}

} // namespace toolkit
