#pragma once

class QPrinter;
class QWidget;

namespace toolkit {

enum class PrintDialogMode { Setup, Print };

// The desktop's print dialog over `printer`, keeping what was chosen before: Qt's dialog
// otherwise selects the default printer when a file was chosen, and puts back the printer's
// default paper on OK unless the user opened the printer's properties. In Setup mode it
// chooses without printing. False when cancelled.
bool runPrintDialog(QPrinter &printer, PrintDialogMode mode, QWidget *parent);

} // namespace toolkit
