/*
 * Turns short English phrases into scheduler values for tests. taskSaying walks the words from
 * left to right. Each keyword uses up the word after it, or two words for "of the month", and sets
 * fields of a Program task whose command is a fixed placeholder. unitSaying maps unit names to
 * units, and readDays sets the weekday and week-of-month bits. When no repeat word was given, the
 * repeat is chosen at the end. momentSaying parses an ISO date with an optional time, and it is
 * reused to read bare clock times by adding a dummy date in front.
 */
#include "TaskWords.h"

#include <QStringList>

using namespace scheduler;

namespace {

// A day's position in this list is the bit set in weekdays: sun is bit 0 and sat is bit 6.
const QStringList Days{"sun", "mon", "tue", "wed", "thu", "fri", "sat"};
// 1st to 4th set bits 0 to 3 of weeksOfMonth; the last week has its own flag.
const QStringList Weeks{"1st", "2nd", "3rd", "4th"};

Unit unitSaying(const QString &word)
{
    static const std::pair<const char *, Unit> units[] = {
        {"minute", Unit::Minutes}, {"hour", Unit::Hours},   {"day", Unit::Days},
        {"week", Unit::Weeks},     {"month", Unit::Months}, {"year", Unit::Years}};
    for (const auto &[name, unit] : units) {
        // Matches the singular or the plural with an s, exactly, so "hour" and "hours" both give
        // Hours. This works only because the caller has already lowercased the word.
        if (word == QLatin1String(name) || word == QLatin1String(name) + u's')
            return unit;
    }
    return Unit::Unknown;
}

// Days and weeks of "on"; false for a word that is neither.
bool readDays(const QString &list, Schedule &s, bool &ofMonth)
{
    // Empty items are dropped, so "Mon,,Fri" works. Items read before an unknown one stay set even
    // though the call returns false.
    for (const QString &item : list.toLower().split(u',', Qt::SkipEmptyParts)) {
        if (Days.contains(item)) {
            s.weekdays.set(size_t(Days.indexOf(item)));
        } else if (Weeks.contains(item)) {
            s.weeksOfMonth.set(size_t(Weeks.indexOf(item)));
            ofMonth = true;
        } else if (item == QLatin1String("last")) {
            s.lastWeek = true;
            ofMonth = true;
        } else if (item == QLatin1String("end")) {
            s.lastDayOfMonth = true;
            ofMonth = true;
        } else {
            return false;
        }
    }
    return true;
}

} // namespace

Moment momentSaying(const QString &words)
{
    const QStringList parts = words.split(u' ', Qt::SkipEmptyParts);
    Moment m;
    // An empty string or a bad date string gives an invalid date.
    m.date = parts.isEmpty() ? QDate() : QDate::fromString(parts[0], Qt::ISODate);
    if (parts.size() > 1)
        m.time = QTime::fromString(parts[1], parts[1].count(u':') == 2 ? "HH:mm:ss" : "HH:mm");
    return m;
}

Task taskSaying(const QString &words)
{
    Task t;
    t.kind = TaskKind::Program;
    t.command = "N/A";
    Schedule &s = t.schedule;
    bool repeatGiven = false;
    bool ofMonth = false;
    bool daysGiven = false;
    const QStringList w = words.split(u' ', Qt::SkipEmptyParts);
    for (qsizetype i = 0; i < w.size(); ++i) {
        const QString word = w[i].toLower();
        // A missing next word reads as an empty string.
        const QString next = i + 1 < w.size() ? w[i + 1] : QString();
        if (word == "once" || word == "monthly" || word == "yearly") {
            s.repeat = word == "once"      ? Repeat::Once
                       : word == "monthly" ? Repeat::Monthly
                                           : Repeat::Yearly;
            repeatGiven = true;
        } else if (word == "every") {
            s.repeat = Repeat::Every;
            repeatGiven = true;
            bool isCount = false;
            // "every 2 weeks" sets every to 2 and the unit to Weeks. "every week" leaves every
            // untouched.
            const int count = next.toInt(&isCount);
            if (isCount) {
                s.every = count;
                ++i;
            }
            // The following word is always taken as the unit when one remains, even if it is not a
            // unit; such a word gives Unknown.
            s.unit = unitSaying(i + 1 < w.size() ? w[++i].toLower() : QString());
        } else if (word == "on" && readDays(next, s, ofMonth)) {
            daysGiven = true;
            ++i;
        } else if (word == "of" && next == "the" && i + 2 < w.size() && w[i + 2] == "month") {
            ofMonth = true;
            i += 2;
        } else if (word == "at") {
            // The dummy date lets momentSaying parse a bare time such as "09:00".
            t.next.time = momentSaying("2000-01-01 " + next).time;
            ++i;
        } else if (word == "from") {
            t.next.date = QDate::fromString(next, Qt::ISODate);
            ++i;
        } else if (word == "except") {
            const QString what = next.toLower();
            // The flags add up, so "except weekends except holidays" sets both. An unknown word
            // sets no flag but is still used up.
            t.exceptions.weekends |= what == "weekends";
            t.exceptions.weekdays |= what == "weekdays";
            t.exceptions.holidays |= what == "holidays";
            ++i;
        } else if (word == "then") {
            // Any word other than next or previous, or no word at all, means Skip.
            t.exceptions.shift = next == "next"       ? Shift::NextDay
                                 : next == "previous" ? Shift::PreviousDay
                                                      : Shift::Skip;
            ++i;
        } else if (word == "quiet") {
            // "12:00-13:00" gives the two ends; without a dash the until time comes back invalid.
            const QStringList span = next.split(u'-');
            t.exceptions.quietHours = true;
            t.exceptions.quietFrom = momentSaying("2000-01-01 " + span.value(0)).time;
            t.exceptions.quietUntil = momentSaying("2000-01-01 " + span.value(1)).time;
            ++i;
        } else {
            // Fields set before the unknown word are kept; only the id marks the failure.
            t.id = -1;
            return t;
        }
    }
    // Without once, monthly, yearly or every, a day list gives DaysOfWeek. Any month marker (a
    // week ordinal, last, end or "of the month") gives DayOfMonth instead. So "on Mon,Fri" gives
    // DaysOfWeek and "on Fri,2nd" gives DayOfMonth. With no days and no month marker, the repeat
    // is left untouched.
    if (!repeatGiven && (daysGiven || ofMonth))
        s.repeat = ofMonth ? Repeat::DayOfMonth : Repeat::DaysOfWeek;
    return t;
}
