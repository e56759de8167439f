#pragma once

#include "schedule_ui/TaskServices.h"
#include "store/OpenTable.h"
#include "store/QueryMatch.h"
#include "store/QueryScan.h"
#include "store/RecordContext.h"

#include <QDialog>

#include <map>
#include <memory>

class QLabel;
class QPushButton;

namespace toolkit {
class FieldEditor;
class FormPages;
} // namespace toolkit

namespace schedule_ui {

// Tasks found by example: the task form's fields, each with how it is compared, then the
// matching tasks marked for the browser's "Selected" view, unmarked, or shown one by one.
class SearchSchedule final : public QDialog {
    Q_OBJECT

public:
    static constexpr const char *Procedure = "SearchSchedule";
    // The table number under which marks on tasks are kept.
    static constexpr int MarkedTable = 1;

    SearchSchedule(store::RecordContext &ctx, const TaskServices &services,
                   QWidget *parent = nullptr);
    ~SearchSchedule() override;

    toolkit::FormPages &pages() const { return *m_pages; }
    int matchType(int field) const;
    // Sets how the field is compared (the match-type dialog's answer), with the upper limit
    // the range types ask for.
    void setMatchType(int field, int type, const QString &upper = QString());
    // The field the keyboard was last in; nullptr before any.
    toolkit::FieldEditor *currentField() const { return m_current; }

    void askMatchType();
    void beginSearch();
    // The searches behind "Begin Search"'s choices.
    void select();
    void unselect();
    void startStepping();
    void findNext();
    void editThis();

    void done(int result) override;

private:
    enum class Phase { Criteria, Stepping, Done };

    void addIndicators();
    void followFocus(QWidget *now);
    void fieldAccepted(toolkit::FieldEditor *editor);
    void askMatchTypeFor(toolkit::FieldEditor *editor);
    void showIndicator(int field);
    // The query from what was typed; false (with a message) when a field cannot be read.
    bool readQuery(std::vector<store::QueryTerm> *terms);
    std::unique_ptr<store::QueryScan> newScan(const std::vector<store::QueryTerm> &terms,
                                              bool onlyMarked);
    // Marks or unmarks the matches under a progress window; how many matched, -1 cancelled.
    qint64 runMarking(bool mark);
    // The same, ending the criteria when some matched and saying so when none did.
    void markMatches(bool mark);
    void setStepping(bool stepping);
    void pickDate(int field, bool checked);

    store::RecordContext &m_ctx;
    TaskServices m_services;
    store::TableUse m_schedule;
    store::TableUse m_categories;
    store::TableUse m_tags;
    toolkit::FormPages *m_pages;
    std::map<int, store::FieldKind> m_kinds;
    std::map<int, int> m_types;
    std::map<int, QString> m_uppers;
    std::map<int, QLabel *> m_indicators;
    store::Record m_query;
    toolkit::FieldEditor *m_current = nullptr;
    QPushButton *m_searchType;
    QPushButton *m_begin;
    Phase m_phase = Phase::Criteria;
    std::unique_ptr<store::QueryScan> m_stepping;
    store::Record m_found;
};

// Runs the search window for the browser; it always answers cancelled. A request to insert,
// change or delete is refused.
store::Response SearchScheduleWindow(store::RecordContext &ctx, const TaskServices &services,
                                     QWidget *parent);

} // namespace schedule_ui
