#pragma once

#include "toolkit/FormPages.h"

#include <QDialog>

class QLabel;
class QPushButton;

namespace toolkit {

// One step of a wizard: a page of fields and what it asks of the user.
struct WizardStep {
    FormPage page; // its title names the step
    const char *heading;
};

struct WizardDecl {
    const char *procedure; // the window's name: where its position is kept
    const char *caption;
    const char *picture; // our own picture (resources/icons/<picture>.svg): icon and banner
    std::vector<WizardStep> steps;
};

// A form taken a step at a time: the banner, the step's heading and fields, and "<- &Back",
// "&Next ->", "&Finish" and "Cancel". Back and Next pass over the steps not shown; Back is
// hidden on the first step, and on the last Finish takes the place of Next as the default.
// Finish accepts and Cancel rejects the dialog: what they do is the wizard's own.
class Wizard : public QDialog {
    Q_OBJECT

public:
    Wizard(const WizardDecl &decl, store::TableId table, QWidget *parent = nullptr);
    ~Wizard() override;

    FormPages &pages() const { return *m_pages; }
    const WizardDecl &declaration() const { return m_decl; }
    // Shows a step and puts the keyboard in its first control.
    void showStep(int step);
    void next();
    void back();

protected:
    // Leaves the control the keyboard is in, as a click elsewhere would, so that the control's
    // rule runs; false when the rule refused what was typed and kept the keyboard there.
    bool leaveControl(QPushButton *to);
    QPushButton *finishButton() const { return m_finish; }

private:
    void stepShown(int step);

    const WizardDecl &m_decl;
    FormPages *m_pages;
    QLabel *m_heading;
    QPushButton *m_back;
    QPushButton *m_next;
    QPushButton *m_finish;
};

// The picture beside a wizard's steps: its own picture on the program's banner.
QPixmap wizardBanner(const char *picture, QSize size);

} // namespace toolkit
