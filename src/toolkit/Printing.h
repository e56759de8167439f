#pragma once

#include "toolkit/TextLines.h"

class QPrinter;
class QWidget;

namespace toolkit {

// Asks where to print: the installed printers, or a PDF file when there are none (the print
// dialog always offers one). False when the user cancels.
bool choosePrinter(QPrinter &printer, QWidget *parent);

// Prints the lines in order, one printed line per line (a line wider than the paper even in
// the smallest type goes on over the next), in a fixed-pitch font, without headings or page
// numbers; a progress window shows the pages as they go and can cancel the
// job. False when cancelled or the printer failed.
bool printLines(QPrinter &printer, const TextLines &lines, const QString &activity,
                QWidget *parent);

} // namespace toolkit
