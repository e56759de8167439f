/*
 * Edits how a Start Program line starts its program. The wait flag, priority and window mode are
 * kept as three code characters at the front of SCR:DDEAPPLICATIONNAME, and the wait time-out in
 * SCR:TIMEELAPSED. The constructor decodes them into a check box, a spin box and two radio groups
 * whose button ids index PriorityCodes and ModeCodes. accept encodes the choices back into the
 * same characters of the caller's record.
 */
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

// Upper bound of the time-out spin box. A stored value outside 0..999999 is clamped into that
// range when shown.
constexpr int MostTimeOut = 999999;
// The code characters of the priorities and window modes, in the order they are offered.
constexpr std::array<char, 3> PriorityCodes{'1', '2', '3'};
// The radio button with id i stands for ModeCodes[i]. A stored code that is not listed opens on
// the first mode.
constexpr std::array<char, 5> ModeCodes{'1', '2', '3', '7', '8'};

// Each button's id is the index of its text, which accept uses to pick the code. chosen must be a
// valid index, because QButtonGroup::button has no button for any other id.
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

// Index of code in codes, or otherwise when code is not there.
template <std::size_t N> int indexOf(const std::array<char, N> &codes, QChar code, int otherwise)
{
    for (std::size_t i = 0; i < N; ++i) {
        if (code == QLatin1Char(codes[i]))
            return int(i);
    }
    return otherwise;
}

} // namespace

StartProgramAdvanced::StartProgramAdvanced(store::Record &line, QWidget *parent)
    : QDialog(parent), m_line(line), m_wait(new QCheckBox(QStringLiteral("&Wait For Program End"))),
      m_timeOut(new QSpinBox), m_priority(new QButtonGroup(this)), m_mode(new QButtonGroup(this))
{
    // Padded with spaces and cut to three characters, so at(0), at(1) and at(2) exist even for a
    // blank field. A blank field opens as no wait, Normal priority and the first mode.
    const QString code = line.text(SCR::DDEAPPLICATIONNAME).leftJustified(3).left(3);
    setObjectName(QStringLiteral("ScriptingStartProgramAdvanced"));
    setWindowTitle(QStringLiteral("Advanced..."));
    setWindowIcon(toolkit::ownIcon("program-wizard"));

    // Only a non-zero digit turns waiting on; "0" or a space leaves it off.
    m_wait->setChecked(code.at(0).isDigit() && code.at(0).digitValue() != 0);
    m_timeOut->setRange(0, MostTimeOut);
    m_timeOut->setValue(int(std::clamp<qint64>(line.number(SCR::TIMEELAPSED), 0, MostTimeOut)));
    m_timeOut->setEnabled(m_wait->isChecked());
    // The time-out can be edited only while waiting is checked.
    connect(m_wait, &QCheckBox::toggled, m_timeOut, &QWidget::setEnabled);
    auto *timeOutLabel = new QLabel(QStringLiteral("&Time out for wait (seconds):"));
    timeOutLabel->setBuddy(m_timeOut);

    // "1" opens on Low, "3" on High, and any other character on Normal.
    QGroupBox *priorities = choices(
        QStringLiteral("Process &Priority"),
        {QStringLiteral("Low"), QStringLiteral("Normal"), QStringLiteral("High")}, m_priority,
        code.at(1) == u'1'   ? 0
        : code.at(1) == u'3' ? 2
                             : 1);
    QGroupBox *modes = choices(
        QStringLiteral("Window &Mode"),
        {QStringLiteral("Start and give focus"), QStringLiteral("Start minimized with focus"),
         QStringLiteral("Start maximized with focus"),
         QStringLiteral("Start minimized without focus"), QStringLiteral("Start without focus")},
        m_mode, indexOf(ModeCodes, code.at(2), 0));

    auto *buttons = new QDialogButtonBox;
    // Only Ok is offered. Esc or the window's close button reject the dialog and leave the line
    // unchanged.
    QPushButton *ok = buttons->addButton(QStringLiteral("&Ok"), QDialogButtonBox::AcceptRole);
    ok->setDefault(true);
    connect(buttons, &QDialogButtonBox::accepted, this, &StartProgramAdvanced::accept);

    auto *waiting = new QFormLayout;
    waiting->addRow(m_wait);
    waiting->addRow(timeOutLabel, m_timeOut);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(waiting);
    layout->addWidget(priorities);
    layout->addWidget(modes);
    layout->addWidget(buttons);
    layout->setSizeConstraint(QLayout::SetFixedSize);
    m_wait->setFocus();
}

void StartProgramAdvanced::accept()
{
    // Padded but not cut, so anything after the third character is kept. For example, a blank
    // field with waiting, High and the last mode becomes "138".
    QString written = m_line.text(SCR::DDEAPPLICATIONNAME).leftJustified(3);
    // Any waiting is written as "1", so a stored "5" comes back as "1".
    written[0] = m_wait->isChecked() ? u'1' : u'0';
    // checkedId is a valid index because choices checked one button in each group, and an
    // exclusive group keeps one checked.
    written[1] = QLatin1Char(PriorityCodes.at(std::size_t(m_priority->checkedId())));
    written[2] = QLatin1Char(ModeCodes.at(std::size_t(m_mode->checkedId())));
    m_line.setText(SCR::DDEAPPLICATIONNAME, written);
    // The time-out is written even when waiting is off.
    m_line.setNumber(SCR::TIMEELAPSED, m_timeOut->value());
    QDialog::accept();
}

void ScriptingStartProgramAdvanced(store::Record &line, QWidget *parent)
{
    // The dialog's result is not used: the line changes only through accept.
    StartProgramAdvanced dialog(line, parent);
    dialog.exec();
}

} // namespace script_ui
