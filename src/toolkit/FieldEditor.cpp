/*
 * Builds one edit control for a record field, choosing its kind from the field's declaration and
 * pairing it with a buddy label where it has a prompt. It then moves values between that control
 * and a Record. load() remembers both the stored value and the text shown for it. take() writes
 * that stored value back unchanged while the shown text still matches, and only otherwise parses
 * what was typed, returning a message when the input is bad. An event filter on the control, or on
 * each option button, emits focusEntered and, through finishEditing, accepted. List kinds rebuild
 * their items from m_choices each time text is shown.
 */
#include "toolkit/FieldEditor.h"

#include "store/Dates.h"
#include "store/Pictures.h"
#include "store/Record.h"
#include "store/Settings.h"
#include "store/Text.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QDate>
#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QSpinBox>
#include <QValidator>

#include <limits>

namespace toolkit {

namespace {

QString text(const char *s)
{
    // A null declaration string becomes a null QString, so optional prompts, tips and pictures
    // test as empty.
    return s ? QString::fromLatin1(s) : QString();
}

// The width in characters given to date and time line edits; a text edit uses the field's own
// maxChars instead.
constexpr int DateChars = 20;

// The largest number of so many digits that a spin box holds.
qint64 numberLimit(int digits)
{
    // Stops multiplying once the value passes int's maximum, so qint64 never overflows, and the
    // result is capped because QSpinBox holds an int. For example, 3 digits gives 999, while 12
    // digits stops at 10^10 and caps at 2147483647.
    qint64 limit = 1;
    for (int digit = 0; digit < digits && limit <= std::numeric_limits<int>::max(); ++digit)
        limit *= 10;
    return std::min<qint64>(limit - 1, std::numeric_limits<int>::max());
}
// Lets a typed field hold so many characters counted whole, as the store counts them: a line
// edit's own limit counts an emoji twice. Text pasted beyond the limit is cut there.
class WholeCharacters final : public QValidator {
public:
    WholeCharacters(int most, QObject *parent) : QValidator(parent), m_most(most) {}
    // Cuts the input instead of rejecting it, so text pasted past the limit is truncated. The
    // cursor is clamped to the new length, and the result is always Acceptable.
    State validate(QString &input, int &pos) const override
    {
        if (store::charCount(input) > m_most) {
            input = store::cutToChars(input, m_most);
            pos = std::min(pos, int(input.size()));
        }
        return Acceptable;
    }

private:
    int m_most;
};

// The memo's minimum size, in average character widths and in lines.
constexpr int MostMemoColumns = 60;
constexpr int MemoLines = 8;

} // namespace

FieldEditor::FieldEditor(const FieldDecl &decl, const store::TableDef &table, QObject *parent)
    : QObject(parent), m_decl(decl), m_maxChars(table.fields.at(decl.field).maxChars())
{
    const QString prompt = text(decl.prompt);
    switch (decl.edit) {
    case Edit::Check: {
        auto *box = new QCheckBox(prompt);
        connect(box, &QCheckBox::clicked, this, &FieldEditor::accepted);
        m_widget = box;
        break;
    }
    case Edit::Option: {
        auto *group = new QGroupBox(prompt);
        auto *grid = new QGridLayout(group);
        // Each option's id is its index in decl.choices; load() and take() rely on this to map ids
        // to choices.
        m_options = new QButtonGroup(group);
        for (const char *choice : decl.choices) {
            auto *option = new QRadioButton(text(choice));
            const int index = int(m_options->buttons().size());
            m_options->addButton(option, index);
            // With optionRows set, options fill column by column. For example, with 3 rows, index
            // 5 goes to row 2, column 1.
            if (decl.optionRows > 0)
                grid->addWidget(option, index % decl.optionRows, index / decl.optionRows);
            else
                grid->addWidget(option, 0, index);
        }
        // An empty stretching column after the last option keeps the options packed to the left.
        grid->setColumnStretch(grid->columnCount(), 1);
        connect(m_options, &QButtonGroup::idClicked, this, &FieldEditor::accepted);
        // Whenever the choice toggles, the one option that takes Tab focus follows it.
        connect(m_options, &QButtonGroup::idToggled, this, &FieldEditor::tabToChosenOption);
        m_widget = group;
        break;
    }
    case Edit::DropList: {
        auto *list = new QComboBox;
        list->setMinimumContentsLength(std::min(m_maxChars, 20));
        connect(list, &QComboBox::activated, this, &FieldEditor::accepted);
        m_widget = list;
        break;
    }
    case Edit::ComboText: {
        auto *combo = new QComboBox;
        combo->setEditable(true);
        combo->setInsertPolicy(QComboBox::NoInsert);
        // The line edit's own limit counts UTF-16 units, so it is doubled and the validator
        // enforces the real count. A 10-character field thus allows 20 units, enough for 10 emoji.
        combo->lineEdit()->setMaxLength(2 * m_maxChars);
        combo->lineEdit()->setValidator(new WholeCharacters(m_maxChars, combo));
        combo->setMinimumContentsLength(std::min(m_maxChars, 40));
        combo->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
        connect(combo, &QComboBox::activated, this, &FieldEditor::accepted);
        // Editing that finishes goes through finishEditing, which emits accepted only if the text
        // was modified.
        connect(combo->lineEdit(), &QLineEdit::editingFinished, this, &FieldEditor::finishEditing);
        m_widget = combo;
        break;
    }
    case Edit::Number: {
        auto *spin = new QSpinBox;
        const qint64 most =
            std::min(numberLimit(decl.digits), table.fields.at(decl.field).mostNumber());
        spin->setRange(decl.negative ? int(-most) : 0, int(most));
        connect(spin, &QSpinBox::editingFinished, this, &FieldEditor::accepted);
        m_widget = spin;
        break;
    }
    case Edit::Memo: {
        auto *memo = new QPlainTextEdit;
        memo->setTabChangesFocus(true);
        const QFontMetrics metrics = memo->fontMetrics();
        memo->setMinimumSize(metrics.averageCharWidth() * MostMemoColumns,
                             metrics.lineSpacing() * MemoLines);
        // The field keeps so many characters; typing more is refused as it happens.
        connect(memo, &QPlainTextEdit::textChanged, this, [this, memo] {
            const QString all = memo->toPlainText();
            if (store::charCount(all) <= m_maxChars)
                return;
            // Signals are blocked so that setPlainText does not re-enter this handler. The cursor
            // is then put back at the end, because replacing the text moves it.
            const QSignalBlocker quiet(memo);
            memo->setPlainText(store::cutToChars(all, m_maxChars));
            memo->moveCursor(QTextCursor::End);
        });
        m_widget = memo;
        break;
    }
    case Edit::DateDisplay:
    case Edit::TimeDisplay:
        // Display kinds show a label only; take() writes nothing from them.
        m_widget = new QLabel;
        break;
    case Edit::Text:
    case Edit::Date:
    case Edit::Time: {
        auto *line = new QLineEdit;
        const int chars = decl.edit == Edit::Text ? m_maxChars : DateChars;
        if (decl.edit == Edit::Text) {
            line->setMaxLength(2 * chars);
            line->setValidator(new WholeCharacters(chars, line));
            if (decl.blankMeans)
                line->setPlaceholderText(text(decl.blankMeans));
        }
        // Minimum width is the average character width times the character count (capped at 60),
        // plus 12 pixels.
        line->setMinimumWidth(line->fontMetrics().averageCharWidth() * std::min(chars, 60) + 12);
        connect(line, &QLineEdit::editingFinished, this, &FieldEditor::finishEditing);
        m_widget = line;
        break;
    }
    }
    // Named after its field, so that the form's own code and tests can find it.
    m_widget->setObjectName(text(table.fields.at(decl.field).name));
    if (decl.tip)
        m_widget->setToolTip(text(decl.tip));
    // Check boxes and option groups show the prompt themselves. Other kinds get a separate label
    // whose buddy is the control, so the label's mnemonic focuses it.
    if (decl.edit != Edit::Check && decl.edit != Edit::Option && !prompt.isEmpty()) {
        m_label = new QLabel(prompt);
        m_label->setBuddy(m_widget);
    }
    // For an option group, focus lands on the radio buttons rather than the group box, so the
    // filter goes on each of them.
    if (m_options) {
        for (QAbstractButton *option : m_options->buttons())
            option->installEventFilter(this);
        tabToChosenOption();
    } else {
        m_widget->installEventFilter(this);
    }
}

FieldEditor::~FieldEditor() = default;

QWidget *FieldEditor::focusWidget() const
{
    if (!m_options)
        return m_widget;
    QAbstractButton *chosen = m_options->checkedButton();
    // Gives the checked option, or else the first; value(0, nullptr) yields nullptr when there are
    // no options.
    return chosen ? chosen : m_options->buttons().value(0, nullptr);
}

void FieldEditor::tabToChosenOption()
{
    // Tab (and a page coming to the front) enters the group at its chosen option, so the first
    // arrow key moves the choice; with none chosen, at the first option.
    QWidget *entry = focusWidget();
    // Only the entry option takes Tab focus; the other options take focus only on a click.
    for (QAbstractButton *option : m_options->buttons())
        option->setFocusPolicy(option == entry ? Qt::StrongFocus : Qt::ClickFocus);
}

bool FieldEditor::eventFilter(QObject *watched, QEvent *event)
{
    // Coming back from the field's own drop-down list is not entering it.
    if (event->type() == QEvent::FocusIn &&
        static_cast<QFocusEvent *>(event)->reason() != Qt::PopupFocusReason)
        emit focusEntered();
    // An accelerator (Alt and a letter) presses a button or opens a menu while the keyboard
    // stays in the field: what was typed there counts, as if the field had been left.
    if (event->type() == QEvent::ShortcutOverride &&
        static_cast<QKeyEvent *>(event)->modifiers().testFlag(Qt::AltModifier))
        finishEditing();
    // The filter only observes and never consumes an event.
    return QObject::eventFilter(watched, event);
}

void FieldEditor::finishEditing()
{
    QLineEdit *line = qobject_cast<QLineEdit *>(m_widget);
    // A combo box's modification is tracked on its line edit. A spin box or memo is neither, so it
    // returns here.
    if (auto *combo = qobject_cast<QComboBox *>(m_widget))
        line = combo->lineEdit();
    // Leaving an untouched field is not finishing with it.
    if (!line || !line->isModified())
        return;
    // The flag is cleared first, so a second editingFinished with no new typing does nothing.
    line->setModified(false);
    showInPicture(line);
    emit accepted();
}

void FieldEditor::showInPicture(QLineEdit *line) const
{
    const QString typed = line->text().trimmed();
    // A date or time that parses is rewritten in its standard form. A zero from the parser means
    // no match, and the text is left as typed for take() to report.
    if (typed.isEmpty())
        return;
    if (m_decl.edit == Edit::Date) {
        if (const qint64 day =
                store::pictures::parseDate(typed, datePicture(), QDate::currentDate().year()))
            line->setText(store::pictures::formatDate(day, datePicture()));
    } else if (m_decl.edit == Edit::Time) {
        if (const qint64 time = store::pictures::parseTime(typed))
            line->setText(store::pictures::formatTime(time));
    }
}

QString FieldEditor::datePicture() const
{
    // A picture given in the declaration takes precedence over the date format from the settings.
    return m_decl.picture ? text(m_decl.picture) : store::settings().dateFormat;
}

QString FieldEditor::shownText() const
{
    if (auto *line = qobject_cast<QLineEdit *>(m_widget))
        return line->text();
    if (auto *list = qobject_cast<QComboBox *>(m_widget))
        return list->currentText();
    if (auto *memo = qobject_cast<QPlainTextEdit *>(m_widget))
        return memo->toPlainText();
    // Labels, spin boxes and any other controls give empty text.
    return QString();
}

void FieldEditor::setShownText(const QString &shown)
{
    if (auto *line = qobject_cast<QLineEdit *>(m_widget)) {
        line->setText(shown);
        line->setModified(false);
    } else if (auto *label = qobject_cast<QLabel *>(m_widget)) {
        label->setText(shown);
    } else if (auto *memo = qobject_cast<QPlainTextEdit *>(m_widget)) {
        memo->setPlainText(shown);
    } else if (auto *combo = qobject_cast<QComboBox *>(m_widget); combo && combo->isEditable()) {
        // The list is rebuilt from m_choices with signals blocked, and the line is marked
        // unmodified, so showing a value does not look like typing.
        const QSignalBlocker quiet(combo);
        combo->clear();
        combo->addItems(m_choices);
        combo->setEditText(shown);
        combo->lineEdit()->setModified(false);
    } else if (auto *list = qobject_cast<QComboBox *>(m_widget)) {
        QStringList offered = m_choices;
        // A value that is not among the choices is put first so it can be current. For example,
        // choices {"", A, B} and shown C give {C, "", A, B}.
        if (!offered.contains(shown))
            offered.prepend(shown);
        const QSignalBlocker quiet(list);
        list->clear();
        list->addItems(offered);
        list->setCurrentText(shown);
    }
}

void FieldEditor::setChoices(const QStringList &choices)
{
    m_choices = choices;
    if (m_decl.edit == Edit::DropList && !m_choices.contains(QString()))
        m_choices.prepend(QString());
    // Rebuilds the control's items from the new choices while keeping the text currently shown.
    setShownText(shownText());
}

void FieldEditor::load(const store::Record &from)
{
    const int f = m_decl.field;
    // Kept so that take() can write the field back exactly as it was when the shown text is
    // unchanged.
    m_loadedValue = from.value(f);
    switch (m_decl.edit) {
    case Edit::Check:
        static_cast<QCheckBox *>(m_widget)->setChecked(from.number(f) != 0);
        return;
    case Edit::Option: {
        // A choice longer than the field is stored cut to its width.
        const int chosen =
            int(std::find_if(m_decl.choices.begin(), m_decl.choices.end(),
                             [&](const char *c) {
                                 // Each choice is compared after being cut to the field's width,
                                 // without regard to case. When nothing matches, the index equals
                                 // the number of choices, and button() returns null.
                                 return from.text(f).compare(text(c).left(m_maxChars),
                                                             Qt::CaseInsensitive) == 0;
                             }) -
                m_decl.choices.begin());
        if (QAbstractButton *option = m_options->button(chosen)) {
            option->setChecked(true);
        } else {
            // No option is chosen for a value outside the choices.
            m_options->setExclusive(false);
            for (QAbstractButton *b : m_options->buttons())
                b->setChecked(false);
            m_options->setExclusive(true);
        }
        return;
    }
    case Edit::Number:
        static_cast<QSpinBox *>(m_widget)->setValue(int(from.number(f)));
        return;
    case Edit::Date:
    case Edit::DateDisplay:
        m_loadedText = store::pictures::formatDate(from.number(f), datePicture());
        break;
    case Edit::Time:
    case Edit::TimeDisplay:
        m_loadedText = store::pictures::formatTime(from.number(f));
        break;
    case Edit::Text:
    case Edit::DropList:
    case Edit::ComboText:
    case Edit::Memo:
        m_loadedText = from.text(f);
        break;
    }
    // Only kinds shown as text reach this point; Check, Option and Number returned above.
    setShownText(m_loadedText);
}

QString FieldEditor::take(store::Record &into) const
{
    const int f = m_decl.field;
    switch (m_decl.edit) {
    case Edit::Check:
        into.setNumber(f, static_cast<QCheckBox *>(m_widget)->isChecked() ? 1 : 0);
        return QString();
    case Edit::Option:
        // With no option chosen, the field is left as `into` already holds it.
        if (const int chosen = m_options->checkedId(); chosen >= 0)
            into.setText(f, text(m_decl.choices.at(std::size_t(chosen))));
        return QString();
    case Edit::Number:
        into.setNumber(f, static_cast<QSpinBox *>(m_widget)->value());
        return QString();
    case Edit::DateDisplay:
    case Edit::TimeDisplay:
        return QString();
    case Edit::Text:
    case Edit::DropList:
    case Edit::ComboText:
    case Edit::Memo:
    case Edit::Date:
    case Edit::Time:
        break;
    }
    const QString shown = shownText();
    // Unchanged text writes back the loaded value itself, so a value is kept as loaded even if its
    // shown form would not parse back to the same value.
    if (shown == m_loadedText) {
        into.setValue(f, m_loadedValue);
        return QString();
    }
    return takeTyped(shown, into);
}

QString FieldEditor::takeTyped(const QString &shown, store::Record &into) const
{
    const int f = m_decl.field;
    if (m_decl.edit == Edit::Number) {
        bool number = false;
        const qint64 value = shown.trimmed().toLongLong(&number);
        if (!number)
            return QStringLiteral("\"%1\" is not a whole number.").arg(shown.trimmed());
        into.setNumber(f, value);
        return QString();
    }
    if (m_decl.edit == Edit::Text || m_decl.edit == Edit::DropList ||
        m_decl.edit == Edit::ComboText || m_decl.edit == Edit::Memo) {
        // The text is stored as shown, with no trimming here.
        into.setText(f, shown);
        return QString();
    }
    const QString trimmed = shown.trimmed();
    if (m_decl.edit == Edit::Date) {
        // An empty date stores 0. Otherwise the current year goes to parseDate together with the
        // picture.
        const qint64 day =
            trimmed.isEmpty()
                ? 0
                : store::pictures::parseDate(trimmed, datePicture(), QDate::currentDate().year());
        if (!trimmed.isEmpty() && day == 0)
            return QStringLiteral("\"%1\" is not a date. Type it like %2.")
                .arg(trimmed, store::pictures::formatDate(
                                  store::dates::dayNumber(QDate(1959, 10, 31)), datePicture()));
        into.setNumber(f, day);
        return QString();
    }
    // An empty time stores 0; non-empty text that parses to 0 is refused.
    const qint64 time = trimmed.isEmpty() ? 0 : store::pictures::parseTime(trimmed);
    if (!trimmed.isEmpty() && time == 0)
        return QStringLiteral("\"%1\" is not a time of day. Type it like 5:30PM.").arg(trimmed);
    into.setNumber(f, time);
    return QString();
}

void FieldEditor::selectAll()
{
    if (auto *line = qobject_cast<QLineEdit *>(m_widget))
        line->selectAll();
    else if (auto *memo = qobject_cast<QPlainTextEdit *>(m_widget))
        memo->selectAll();
}

void FieldEditor::setShown(bool shown)
{
    m_widget->setVisible(shown);
    // The label follows the control's visibility and enabled state.
    if (m_label)
        m_label->setVisible(shown);
}

bool FieldEditor::isShown() const
{
    // isHidden reports the control's own state even while the form's window is not shown.
    return !m_widget->isHidden();
}

void FieldEditor::setEnabled(bool enabled)
{
    m_widget->setEnabled(enabled);
    if (m_label)
        m_label->setEnabled(enabled);
}

} // namespace toolkit
