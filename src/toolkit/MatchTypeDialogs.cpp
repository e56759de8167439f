/*
 * Two small modal dialogs for a query by example: one picks how a field is compared, the other
 * asks for the upper end of a range. Each builds its widgets on a QDialog owned by the stack and
 * runs it with exec. The answer is read back only when the dialog was accepted, so a cancel leaves
 * the caller's values as they were.
 */
#include "toolkit/MatchTypeDialogs.h"

#include "toolkit/DialogButtons.h"

#include <QButtonGroup>
#include <QDialog>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QVBoxLayout>

namespace toolkit {

int ASKMATCHTYPE_(store::FieldKind kind, int current, QWidget *parent)
{
    QDialog dialog(parent);
    dialog.setObjectName(QStringLiteral("AskMatchType"));
    dialog.setWindowTitle(QStringLiteral("Match Type for %1 Field").arg(store::kindName(kind)));
    dialog.setMinimumWidth(wholeCaptionWidth(&dialog));
    auto *layout = new QVBoxLayout(&dialog);
    auto *choices = new QButtonGroup(&dialog);
    // The types the kind does not have are left out, the others closing up.
    std::vector<int> offered{store::IgnoreField};
    for (int type : store::matchTypesOffered(kind))
        offered.push_back(type);
    for (int type : offered) {
        auto *choice = new QRadioButton(store::matchTypeText(type));
        // Each radio button's id is its match type, so checkedId at the end returns the type
        // itself with no lookup.
        choices->addButton(choice, type);
        layout->addWidget(choice);
        if (type == current) {
            choice->setChecked(true);
            choice->setFocus();
        }
    }
    // When the kind does not offer the current type, the loop checks nothing; the Ignore choice,
    // which always comes first, is taken instead.
    if (!choices->checkedButton()) {
        choices->button(store::IgnoreField)->setChecked(true);
        choices->button(store::IgnoreField)->setFocus();
    }
    // The choices' letters take O among others; Enter presses OK.
    layout->addWidget(okCancelButtons(&dialog, QStringLiteral("OK")));
    if (dialog.exec() != QDialog::Accepted)
        return -1;
    return choices->checkedId();
}

bool GETUPPERLIMIT_(const QString &lower, QString *upper, QWidget *parent)
{
    QDialog dialog(parent);
    dialog.setObjectName(QStringLiteral("GetUpperLimit"));
    dialog.setWindowTitle(QStringLiteral("Enter Upper Limit"));
    dialog.setMinimumWidth(wholeCaptionWidth(&dialog));
    auto *form = new QFormLayout;
    auto *low = new QLineEdit(lower);
    // The lower limit is only there to be read: it is read-only and out of the tab order, so the
    // keyboard stays in the upper field.
    low->setReadOnly(true);
    low->setFocusPolicy(Qt::NoFocus);
    auto *high = new QLineEdit(*upper);
    high->setMaxLength(20);
    auto *lowLabel = new QLabel(QStringLiteral("&Lower Limit:"));
    lowLabel->setBuddy(low);
    auto *highLabel = new QLabel(QStringLiteral("&Upper Limit:"));
    highLabel->setBuddy(high);
    form->addRow(lowLabel, low);
    form->addRow(highLabel, high);
    auto *layout = new QVBoxLayout(&dialog);
    layout->addLayout(form);
    layout->addWidget(okCancelButtons(&dialog, QStringLiteral(" &OK"), QStringLiteral("&Cancel")));
    high->setFocus();
    // On cancel, *upper is left as it came in.
    if (dialog.exec() != QDialog::Accepted)
        return false;
    *upper = high->text();
    return true;
}

} // namespace toolkit
