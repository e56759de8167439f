#pragma once

#include "scheduler/Task.h"

#include <QString>

// A task as a value, spelled the way a person says it, so a test reads as its case:
//   "every 2 weeks from 1997-05-01 at 09:00"
//   "on Mon,Fri at 09:00"             (days of the week)
//   "on Fri,2nd,last"                  (days of the month: weeks 1st-4th and last)
//   "on Wed of the month", "on end"    (any Wednesday of the month; the month's last day)
//   "monthly", "yearly", "once"
//   "except weekends then next", "except holidays then previous", "quiet 12:00-13:00"
// Units are minutes, hours, days, weeks, months or years; any other is an unknown unit. An
// unknown word fails the test that spelled it (the task comes back with id -1).
scheduler::Task taskSaying(const QString &words);

// "1997-05-01 09:00" or "1997-05-01" as a moment.
scheduler::Moment momentSaying(const QString &words);
