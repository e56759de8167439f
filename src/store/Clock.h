#pragma once

#include <QDateTime>

#include <chrono>

namespace store {

// Where the program reads the time of day; tests set their own.
class Clock {
public:
    virtual ~Clock() = default;
    virtual QDateTime now() const = 0;
    // The same instant as milliseconds since 1970 UTC: for comparing instants many times, as
    // the desktop's clock gives it without looking up the local zone's rules each time.
    virtual qint64 msecsSinceEpoch() const { return now().toMSecsSinceEpoch(); }
    // A steady count of milliseconds beside it, never set by anyone: a wall clock that moved
    // otherwise was set, or the machine slept.
    virtual qint64 steadyMsecs() const
    {
        using namespace std::chrono;
        return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
    }
};

class SystemClock final : public Clock {
public:
    QDateTime now() const override { return QDateTime::currentDateTime(); }
    qint64 msecsSinceEpoch() const override { return QDateTime::currentMSecsSinceEpoch(); }
};

} // namespace store
