#pragma once

#include "exchange/ImportRun.h"

#include <QDialog>

#include <functional>

class QCheckBox;
class QLabel;
class QPushButton;
class QTreeWidget;

namespace store {
class RecordContext;
class Store;
} // namespace store

namespace exchange {

class CsvRecordReader;
struct ExchangeDecl;

// "Assign fields for Import...": the fields of the file's lines on the left, with their
// pictures and their values on the line shown; the table's fields on the right, each with the
// file's field assigned to it. OK reads the whole file into the table with a progress window.
class ImportWindow final : public QDialog {
    Q_OBJECT

public:
    // The file is open, its first line not yet read.
    ImportWindow(const ExchangeDecl &decl, store::RecordContext &ctx, CsvRecordReader &file,
                 QWidget *parent);

    void nextLine();
    void changePicture();
    void assign();
    void assignByName();
    void unassign();
    void accept() override;
    void reject() override;

    // The run of the last OK, for what it added and what it told.
    const ImportRun *lastRun() const { return m_run.get(); }

private:
    void showLine(const QString &text);
    void showAssignments();
    void followField();
    void followTarget();
    void report(const ImportRun &run, bool cancelled);
    void savePosition();

    const ExchangeDecl &m_decl;
    store::RecordContext &m_ctx;
    CsvRecordReader &m_file;
    ImportAssignment m_assignment;
    QStringList m_shown; // the values of the line shown
    qint64 m_lineShown = 0;
    QTreeWidget *m_fields;
    QTreeWidget *m_targets;
    QLabel *m_record;
    QPushButton *m_next;
    QCheckBox *m_stripNames;
    std::unique_ptr<ImportRun> m_run;
};

// Asks for the file (with `chooseFile` when given, else the file window) and runs the import
// window of the table over the parent; a file that is empty or not text is told and another
// asked for.
void ImportTable(const ExchangeDecl &decl, store::Store &store, QWidget *parent,
                 const std::function<QString()> &chooseFile = nullptr);

} // namespace exchange
