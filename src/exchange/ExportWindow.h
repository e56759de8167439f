#pragma once

#include <QDialog>

class QCheckBox;
class QLabel;
class QListWidget;
class QTreeWidget;

namespace store {
class RecordContext;
class Store;
} // namespace store

namespace exchange {

struct ExchangeDecl;

// "Choose Fields for Export...": every field the table offers on the left, the fields to write
// on the right in the order they are written, each with its picture; OK asks for the file and
// writes it with a progress window.
class ExportWindow final : public QDialog {
    Q_OBJECT

public:
    ExportWindow(const ExchangeDecl &decl, store::RecordContext &ctx, QWidget *parent);

    void addMarked();
    void removeMarked();
    void shift(int step);
    void changePicture();
    void accept() override;
    void reject() override;

    // Writes the file with the fields chosen; false when nothing was written (cancelled or
    // failed, the user told).
    bool exportTo(const QString &path);

private:
    void addField(int index);
    void showPicture();
    void savePosition();

    const ExchangeDecl &m_decl;
    store::RecordContext &m_ctx;
    QListWidget *m_all;
    QTreeWidget *m_chosen;
    QLabel *m_picture;
    QCheckBox *m_names;
};

// Runs the export window of the table over the parent.
void ExportTable(const ExchangeDecl &decl, store::Store &store, QWidget *parent);

} // namespace exchange
