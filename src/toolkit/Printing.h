#pragma once

#include "toolkit/TextLines.h"

#include <functional>

class QPainter;
class QPrinter;
class QWidget;

namespace toolkit {

// The printer every print of the run goes to, with its paper: chosen in "Print Setup", kept
// while the program runs.
QPrinter &chosenPrinter();

// "Print Setup": the desktop's printer dialog choosing the printer and its paper, without
// printing. False when cancelled.
bool printSetup(QWidget *parent);

// Asks where to print, starting from what Print Setup chose. False when the user cancels.
bool choosePrinter(QPrinter &printer, QWidget *parent);

// Prints a job a few units (pages, lines) at a time in a progress window, so the program,
// its scheduler included, goes on meanwhile. `step` draws up to `units` more units and
// returns how many are done in all. Cancel stops the job: nothing reaches the printer and a
// file cut short is removed. False when cancelled or the printer failed.
using PrintStep = std::function<qint64(QPainter &painter, int units)>;
bool printInProgress(QPrinter &printer, qint64 total, int unitsPerTick, const PrintStep &step,
                     const QString &activity, QWidget *parent);

// Prints the lines in order in a fixed-pitch font, without headings or page numbers; a line
// wider than the paper goes on over the next printed lines, broken after a word where it can.
bool printLines(QPrinter &printer, const TextLines &lines, const QString &activity,
                QWidget *parent);

} // namespace toolkit
