#include "script_ui/ScriptingStartProgramAdvanced.h"

#include "store/Record.h"
#include "store/tables/Scripting.h"
#include "toolkit/Icons.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QDialog>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QVBoxLayout>

#include <array>

namespace script_ui {

namespace SCR = store::SCR;

namespace {

constexpr int MostTimeOut = 999999;
// The code characters of the priorities and window modes, in the order they are offered.
constexpr std::array<char, 3> PriorityCodes{'1', '2', '3'};
constexpr std::array<char, 5> ModeCodes{'1', '2', '3', '7', '8'};

QGroupBox *choices(const QString &title, const QStringList &texts, QButtonGroup *group, int chosen)
{
    auto *box = new QGroupBox(title);
    auto *column = new QVBoxLayout(box);
    for (int i = 0; i < texts.size(); ++i) {
        auto *option = new QRadioButton(texts.at(i));
        group->addButton(option, i);
        column->addWidget(option);
    }
    group->button(chosen)->setChecked(true);
    return box;
}

template <std::size_t N> int indexOf(const std::array<char, N> &codes, QChar code, int otherwise)
{
    for (std::size_t i = 0; i < N; ++i) {
        if (code == QLatin1Char(codes[i]))
            return int(i);
    }
    return otherwise;
}

} // namespace

void ScriptingStartProgramAdvanced(store::Record &line, QWidget *parent)
{
    const QString code = line.text(SCR::DDEAPPLICATIONNAME).leftJustified(3).left(3);
    QDialog dialog(parent);
    dialog.setObjectName(QStringLiteral("ScriptingStartProgramAdvanced"));
    dialog.setWindowTitle(QStringLiteral("Advanced..."));
    dialog.setWindowIcon(toolkit::ownIcon("program-wizard"));

    auto *wait = new QCheckBox(QStringLiteral("&Wait For Program End"));
    wait->setChecked(code.at(0).isDigit() && code.at(0).digitValue() != 0);
    auto *timeOut = new QSpinBox;
    timeOut->setRange(0, MostTimeOut);
    timeOut->setValue(int(std::clamp<qint64>(line.number(SCR::TIMEELAPSED), 0, MostTimeOut)));
    timeOut->setEnabled(wait->isChecked());
    QObject::connect(wait, &QCheckBox::toggled, timeOut, &QWidget::setEnabled);
    auto *timeOutLabel = new QLabel(QStringLiteral("&Time out for wait (seconds):"));
    timeOutLabel->setBuddy(timeOut);

    auto *priority = new QButtonGroup(&dialog);
    auto *mode = new QButtonGroup(&dialog);
    QGroupBox *priorities =
        choices(QStringLiteral("Process &Priority"),
                {QStringLiteral("Low"), QStringLiteral("Normal"), QStringLiteral("High")}, priority,
                code.at(1) == u'1'   ? 0
                : code.at(1) == u'3' ? 2
                                     : 1);
    QGroupBox *modes = choices(
        QStringLiteral("Window &Mode"),
        {QStringLiteral("Start and give focus"), QStringLiteral("Start minimized with focus"),
         QStringLiteral("Start maximized with focus"),
         QStringLiteral("Start minimized without focus"), QStringLiteral("Start without focus")},
        mode, indexOf(ModeCodes, code.at(2), 0));

    auto *buttons = new QDialogButtonBox;
    QPushButton *ok = buttons->addButton(QStringLiteral("&Ok"), QDialogButtonBox::AcceptRole);
    ok->setDefault(true);
    QObject::connect(buttons, &QDialogButtonBox::accepted, &dialog, &QDialog::accept);

    auto *waiting = new QFormLayout;
    waiting->addRow(wait);
    waiting->addRow(timeOutLabel, timeOut);
    auto *layout = new QVBoxLayout(&dialog);
    layout->addLayout(waiting);
    layout->addWidget(priorities);
    layout->addWidget(modes);
    layout->addWidget(buttons);
    layout->setSizeConstraint(QLayout::SetFixedSize);
    wait->setFocus();

    if (dialog.exec() != QDialog::Accepted)
        return;
    QString written = line.text(SCR::DDEAPPLICATIONNAME).leftJustified(3);
    written[0] = wait->isChecked() ? u'1' : u'0';
    written[1] = QLatin1Char(PriorityCodes.at(std::size_t(priority->checkedId())));
    written[2] = QLatin1Char(ModeCodes.at(std::size_t(mode->checkedId())));
    line.setText(SCR::DDEAPPLICATIONNAME, written);
    line.setNumber(SCR::TIMEELAPSED, timeOut->value());
}

} // namespace script_ui
