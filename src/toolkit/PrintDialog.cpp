/*
 * Wraps Qt's QPrintDialog so that a printer's earlier choices survive it. runPrintDialog notes the
 * paper, orientation and file output before the dialog can touch the printer, and selects file
 * output again once the dialog is showing. After OK it puts the paper back, unless a
 * PropertiesWatch saw the properties window open; supports decides whether the printer can take
 * that paper at all.
 */
#include "toolkit/PrintDialog.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QDialogButtonBox>
#include <QEvent>
#include <QLineEdit>
#include <QPrintDialog>
#include <QPrinter>
#include <QPrinterInfo>
#include <QPushButton>
#include <QTimer>

namespace toolkit {

namespace {

// Notes whether the dialog's "Printer Properties" window, where the paper is chosen, was
// ever shown.
class PropertiesWatch final : public QObject {
public:
    // The filter is installed on the whole application, so it sees the Show events of every
    // widget, including dialogs the print dialog opens.
    explicit PropertiesWatch(QDialog *dialog) : m_dialog(dialog) { qApp->installEventFilter(this); }
    bool shown() const { return m_shown; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        // Any widget shown other than the print dialog is checked. Only a QDialog that has a
        // parent and lies under the print dialog counts, and once the flag is set it stays set.
        if (event->type() == QEvent::Show && watched != m_dialog && watched->isWidgetType()) {
            auto *shownDialog = qobject_cast<QDialog *>(watched);
            m_shown = m_shown || (shownDialog && shownDialog->parentWidget() &&
                                  m_dialog->isAncestorOf(shownDialog));
        }
        return false;
    }

private:
    QDialog *m_dialog;
    bool m_shown = false;
};

// Qt lists the file choice only once the dialog is up, and starts on the default printer.
void selectFileOutput(QPrintDialog &dialog, const QString &fileName)
{
    auto *printers = dialog.findChild<QComboBox *>(QStringLiteral("printers"));
    const int item =
        printers
            ? printers->findText(QCoreApplication::translate("QPrintDialog", "Print to File (PDF)"))
            : -1;
    // When the combo box or its file item is not found, the dialog is left on whatever printer it
    // chose.
    if (item < 0)
        return;
    printers->setCurrentIndex(item);
    if (auto *name = dialog.findChild<QLineEdit *>(QStringLiteral("filename")))
        name->setText(fileName);
}

bool supports(const QPrinter &printer, const QPageSize &size)
{
    if (printer.outputFormat() == QPrinter::PdfFormat)
        return true;
    for (const QPageSize &offered : QPrinterInfo(printer).supportedPageSizes()) {
        if (offered.isEquivalentTo(size))
            return true;
    }
    return false;
}

} // namespace

bool runPrintDialog(QPrinter &printer, PrintDialogMode mode, QWidget *parent)
{
    // These are read before QPrintDialog is built, because the dialog works directly on this
    // printer and can change them.
    const QPageSize paper = printer.pageLayout().pageSize();
    const QPageLayout::Orientation orientation = printer.pageLayout().orientation();
    const bool toFile = printer.outputFormat() == QPrinter::PdfFormat;
    const QString fileName = printer.outputFileName();

    QPrintDialog dialog(&printer, parent);
    if (mode == PrintDialogMode::Setup) {
        dialog.setWindowTitle(QStringLiteral("Print Setup"));
        dialog.setOptions(QAbstractPrintDialog::PrintToFile |
                          QAbstractPrintDialog::PrintShowPageSize);
        for (auto *box : dialog.findChildren<QDialogButtonBox *>()) {
            if (QPushButton *ok = box->button(QDialogButtonBox::Ok))
                ok->setText(QStringLiteral("&OK"));
        }
    } else {
        dialog.setOption(QAbstractPrintDialog::PrintSelection, false);
    }
    if (toFile)
        QTimer::singleShot(0, &dialog, [&] { selectFileOutput(dialog, fileName); });
    const PropertiesWatch watch(&dialog);
    if (dialog.exec() != QDialog::Accepted)
        return false;
    if (!watch.shown() && supports(printer, paper)) {
        printer.setPageSize(paper);
        printer.setPageOrientation(orientation);
    }
    return true;
}

} // namespace toolkit
