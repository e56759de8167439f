#pragma once

#include "store/RecordContext.h"

#include <QDialog>

class QComboBox;

namespace store {
class Store;
}

class QCheckBox;

namespace scheduler {
class ScriptRunner;
}

namespace frame {

// The options window. Its controls change the in-memory settings at once; OK makes them
// permanent, Cancel reads them back from the store. It also offers the housekeeping tasks.
class Setup final : public QDialog {
    Q_OBJECT

public:
    static constexpr const char *Section = "Setup";

    // Clearing the script queue is offered when there is one.
    explicit Setup(store::Store &store, scheduler::ScriptRunner *scripts = nullptr,
                   QWidget *parent = nullptr);
    ~Setup() override;

    void accept() override;
    void reject() override;

private:
    QWidget *buildTab(const char *tab);
    QWidget *buildHousekeeping();
    // Writes or removes the session's start entry as the box says; false (told) on a failure.
    bool applySessionStart();
    bool sessionStartsThisFolder() const;
    // The folder the session starts when it is not this one; blank when it is or none is.
    QString sessionStartsOtherFolder() const;
    QWidget *controlFor(const char *setting, const char *label);
    QComboBox *dateFormatList();
    QWidget *calendarFileField();
    void resetWindowSettings();

    store::Store &m_store;
    scheduler::ScriptRunner *m_scripts;
    store::RecordContext m_ctx;
    QString m_dateFormatWhenOpened;
    QCheckBox *m_sessionStart = nullptr;
};

} // namespace frame
