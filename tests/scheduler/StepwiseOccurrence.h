#pragma once

#include "scheduler/Occurrence.h"

// The next occurrence reached one period at a time, as the rules are stated, on QDate's own
// arithmetic: the reference the engine's arithmetic is checked (and timed) against.
scheduler::NextStep stepwiseNextOccurrence(const scheduler::Task &task,
                                           const scheduler::Moment &reference);
