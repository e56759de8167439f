/*
 * Builds the find dialog: a text line, two check boxes and a Down/Up pair preset from the options
 * passed in, plus Find and Cancel. Find stays disabled until the text holds something other than
 * blanks. `query` reads the controls back after the dialog closes.
 */
#include "toolkit/FindTextDialog.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace toolkit {

namespace {

// Minimum width of the text line, in average character widths.
constexpr int FieldChars = 20;

} // namespace

FindTextDialog::FindTextDialog(const TextQuery &options, QWidget *parent)
    : QDialog(parent), m_text(new QLineEdit(this)),
      m_wholeWord(new QCheckBox(QStringLiteral("Match &Whole Word Only"), this)),
      m_matchCase(new QCheckBox(QStringLiteral("Match &Case"), this)),
      m_down(new QRadioButton(QStringLiteral("Down"), this)),
      m_up(new QRadioButton(QStringLiteral("Up"), this))
{
    setWindowTitle(QStringLiteral("Searching Text..."));
    m_text->setMaxLength(MaxTextChars);
    // At least 20 average characters wide, whatever the font.
    m_text->setMinimumWidth(m_text->fontMetrics().averageCharWidth() * FieldChars);
    m_wholeWord->setChecked(options.wholeWord);
    m_matchCase->setChecked(options.matchCase);
    (options.down ? m_down : m_up)->setChecked(true);

    auto *what = new QLabel(QStringLiteral("Find What:"), this);
    what->setBuddy(m_text);
    auto *field = new QHBoxLayout;
    field->addWidget(what);
    field->addWidget(m_text, 1);

    // Once added to this box's layout, the two radio buttons are siblings in it and
    // auto-exclusive, so one stays checked.
    auto *direction = new QGroupBox(QStringLiteral("Direction"), this);
    auto *directions = new QHBoxLayout(direction);
    directions->addWidget(m_down);
    directions->addWidget(m_up);

    auto *checks = new QVBoxLayout;
    checks->addWidget(m_wholeWord);
    checks->addWidget(m_matchCase);
    auto *optionRow = new QHBoxLayout;
    optionRow->addLayout(checks);
    optionRow->addWidget(direction);

    auto *buttons = new QDialogButtonBox(this);
    QPushButton *find = buttons->addButton(QStringLiteral("Find"), QDialogButtonBox::AcceptRole);
    buttons->addButton(QStringLiteral("Cancel"), QDialogButtonBox::RejectRole);
    // Default, so that Enter triggers Find once it is enabled.
    find->setDefault(true);
    // The text starts empty, and no textChanged has fired yet, so Find must start disabled by
    // hand.
    find->setEnabled(false);
    // Nothing to look for until something is typed.
    connect(m_text, &QLineEdit::textChanged, find,
            [find](const QString &text) { find->setEnabled(!text.trimmed().isEmpty()); });
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

    auto *layout = new QVBoxLayout(this);
    layout->addLayout(field);
    layout->addLayout(optionRow);
    layout->addWidget(buttons);
    // The dialog takes its layout's size and cannot be resized.
    layout->setSizeConstraint(QLayout::SetFixedSize);
    m_text->setFocus();
}

TextQuery FindTextDialog::query() const
{
    // The text goes back as typed, not trimmed; Up is whatever Down is not.
    return {m_text->text(), m_wholeWord->isChecked(), m_matchCase->isChecked(),
            m_down->isChecked()};
}

} // namespace toolkit
