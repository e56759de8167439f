#pragma once

#include <QDialog>

class QButtonGroup;
class QCheckBox;
class QSpinBox;

namespace store {
class Record;
}

namespace script_ui {

// "Advanced...": how a Start Program line starts its program (wait for its end, and how long;
// priority; window mode), kept in the first three characters of the line's
// SCR:DDEAPPLICATIONNAME and in SCR:TIMEELAPSED. Changes the line in memory on "&Ok" only;
// closed any other way it changes nothing.
class StartProgramAdvanced final : public QDialog {
    Q_OBJECT

public:
    StartProgramAdvanced(store::Record &line, QWidget *parent);

    void accept() override;

private:
    store::Record &m_line;
    QCheckBox *m_wait;
    QSpinBox *m_timeOut;
    QButtonGroup *m_priority;
    QButtonGroup *m_mode;
};

void ScriptingStartProgramAdvanced(store::Record &line, QWidget *parent);

} // namespace script_ui
