/*
 * Turns message requests into StandardMessage values and hands each to the subclass's present(),
 * so real boxes and scripted test answers take the same path. show() builds a numbered message
 * with standardMessage() and may call halt() after it is answered. Every other method builds its
 * message through ownMessage(); they differ only in icon, buttons and default button.
 */
#include "store/MessagePresenter.h"

namespace store {

Button MessagePresenter::show(int number, const MessageArgs &args)
{
    const StandardMessage message = standardMessage(number, args);
    const Button answer = present(message);
    // The halt test runs after present(), so the answer that led to the halt is still returned to
    // the caller.
    if (message.haltsAfter(answer))
        halt(message.haltText);
    return answer;
}

namespace {

// Sets only these five fields. Every other StandardMessage field, haltText among them, keeps its
// default.
StandardMessage ownMessage(const QString &caption, const QString &text, Icon icon,
                           Buttons buttons = Buttons::Ok, Button defaultButton = Button::Ok)
{
    StandardMessage m;
    m.caption = caption;
    m.text = text;
    m.icon = icon;
    m.buttons = buttons;
    m.defaultButton = defaultButton;
    return m;
}

} // namespace

void MessagePresenter::notify(const QString &caption, const QString &text)
{
    present(ownMessage(caption, text, Icon::Exclamation));
}

void MessagePresenter::inform(const QString &caption, const QString &text)
{
    present(ownMessage(caption, text, Icon::Information));
}

void MessagePresenter::plain(const QString &caption, const QString &text)
{
    present(ownMessage(caption, text, Icon::None));
}

Button MessagePresenter::ask(const QString &caption, const QString &text)
{
    return present(ownMessage(caption, text, Icon::Exclamation, Buttons::YesNo, Button::No));
}

Button MessagePresenter::confirm(const QString &caption, const QString &text)
{
    return present(ownMessage(caption, text, Icon::Question, Buttons::YesNo, Button::No));
}

void MessagePresenter::stop(const QString &caption, const QString &text)
{
    present(ownMessage(caption, text, Icon::Stop));
}

Button MessagePresenter::retry(const QString &caption, const QString &text)
{
    return present(ownMessage(caption, text, Icon::Stop, Buttons::RetryCancel, Button::Retry));
}

} // namespace store
