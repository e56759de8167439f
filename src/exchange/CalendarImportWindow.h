#pragma once

class QWidget;

namespace store {
class Store;
}

namespace exchange {

// File > Import > iCalendar: timed events as tasks, all-day events as holidays, VTODO as
// to-do items, added all together or not at all; what could not be kept is listed.
void ImportCalendar(store::Store &store, QWidget *parent);

} // namespace exchange
