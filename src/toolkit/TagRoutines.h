#pragma once

#include <QtGlobal>

class QWidget;

namespace store {
class Connection;
class MessagePresenter;
class StoreError;
} // namespace store

// The routines over a table's marks that take long enough to show their progress.
namespace toolkit {

// Counts the table's marks ("Counting Tags"); -1 when cancelled.
qint64 CntTag_(store::Connection &tags, int table, store::MessagePresenter &messages,
               QWidget *parent = nullptr);
// Removes the table's marks: at once where the file holds only these, else one by one
// ("Clearing Tags"); false when cancelled part way (the marks not reached stay).
bool NewTag_(store::Connection &tags, int table, store::MessagePresenter &messages,
             QWidget *parent = nullptr);

// Ends the program over a failed operation on the marks, naming the routine's step.
void haltOnTagError(store::MessagePresenter &messages, const store::StoreError &error,
                    const char *label);

} // namespace toolkit
