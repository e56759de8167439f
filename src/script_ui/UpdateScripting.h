#pragma once

#include "store/FormController.h"
#include "store/Record.h"

#include <QDialog>

namespace platform {
class WindowSystem;
}
namespace store {
class RecordContext;
enum class Response;
} // namespace store
namespace toolkit {
class FieldEditor;
class FormPages;
} // namespace toolkit

class QLabel;
class QPushButton;

namespace script_ui {

// The form of one script line, for the request in the context (insert, change, delete) on its
// current Scripting record: the action chosen, a page of fields for it, and what it does told
// beneath. An insert with the context's copy switch on starts as a copy of the current line.
// The open windows' titles are offered where a line names a window.
class ScriptLineForm final : public QDialog {
    Q_OBJECT

public:
    ScriptLineForm(store::RecordContext &ctx, platform::WindowSystem &windows, QWidget *parent);
    ~ScriptLineForm() override;

    // Numbers a new line and loads the form; false when the form is not to be shown.
    bool start();
    void accept() override;
    void reject() override;

    // The page of the chosen action (one of the tabs, the others hidden).
    int shownPage() const { return m_shownPage; }
    const toolkit::FormPages &pages() const { return *m_pages; }

protected:
    void changeEvent(QEvent *event) override;

private:
    void connectFields();
    void applyAction();
    std::vector<toolkit::FieldEditor *> shownEditors() const;
    void takeShownPage();
    void offerOpenWindows();
    QStringList openTitles() const;
    void testLine();
    void browseProgram();
    void savePosition();

    store::RecordContext &m_ctx;
    platform::WindowSystem &m_windows;
    store::FormController m_controller;
    store::Record m_line; // the line's fields and the values the form keeps beside them
    toolkit::FieldEditor *m_action;
    toolkit::FormPages *m_pages;
    QLabel *m_help;
    QPushButton *m_test = nullptr;
    QString m_heldAction;
    int m_shownPage = 0;
};

// Runs the form; the response is left in the context, and so is the line.
store::Response UpdateScripting(store::RecordContext &ctx, platform::WindowSystem &windows,
                                QWidget *parent);

} // namespace script_ui
