#pragma once

class QWidget;

namespace store {
class Store;
}

namespace exchange {

// File > Export > iCalendar: the schedule and the holidays written as an iCalendar file the
// user chooses, for calendar programs.
void ExportCalendar(store::Store &store, QWidget *parent);

} // namespace exchange
