#pragma once

#include <QByteArray>

#include <ctime>

// Sets the process's time zone for a scope and puts back the one before, however the scope
// ends.
class TimeZoneGuard final {
public:
    explicit TimeZoneGuard(const char *zone)
        : m_hadZone(qEnvironmentVariableIsSet("TZ")), m_zone(qgetenv("TZ"))
    {
        qputenv("TZ", zone);
        tzset();
    }
    ~TimeZoneGuard()
    {
        if (m_hadZone)
            qputenv("TZ", m_zone);
        else
            qunsetenv("TZ");
        tzset();
    }
    TimeZoneGuard(const TimeZoneGuard &) = delete;
    TimeZoneGuard &operator=(const TimeZoneGuard &) = delete;

private:
    bool m_hadZone;
    QByteArray m_zone;
};
