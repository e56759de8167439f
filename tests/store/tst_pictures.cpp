/*
 * Checks how dates and times turn into text and back under date pictures named by codes such as d1
 * or n4b. Dates travel as day numbers from dates::dayNumber. The tests first pin those numbers to
 * known calendar days. They then format every picture, parse each result back with a fixed
 * reference year, and parse loosely typed text. Times travel as qint64 counts shown on a 12-hour
 * clock. initTestCase must run first, because two pictures take their layout from the default
 * locale, and a failed parse is expected to give 0, the number an invalid QDate maps to.
 */
#include "store/Dates.h"
#include "store/Pictures.h"

#include <QLocale>
#include <QTest>

using namespace store;

// QTest calls each _data function before its test slot, and the slot then runs once per row that
// function adds.
class TestPictures final : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void dayNumbers_data();
    void dayNumbers();
    void everyDateFormat_data();
    void everyDateFormat();
    void typedDates_data();
    void typedDates();
    void times_data();
    void times();
    void typedTimes_data();
    void typedTimes();
    void longDate();
};

namespace {

// Two-digit years typed fall in 1976..2075. (Shown dates take this year's window: the dates
// below show the same from 2010 to 2046.)
constexpr int ReferenceYear = 2026;

// These are the five dates every picture is checked with, in the order of each Format's shown
// strings: a date that keeps four year digits in every picture, a leap day, the last day before
// 2000 and the first of it, and 1 January 1801, the first day with a nonzero number.
const QDate Dates[] = {QDate(1959, 10, 31), QDate(1996, 2, 29), QDate(1999, 12, 31),
                       QDate(2000, 1, 1), QDate(1801, 1, 1)};

// Returns the day number of a date; an invalid date comes back as 0, as the dayNumbers rows show.
qint64 day(const QDate &d)
{
    return dates::dayNumber(d);
}

} // namespace

// QTest runs this once before the first test, so every row sees the same month names, weekday
// names and field order.
void TestPictures::initTestCase()
{
    // The desktop formats d17 and d18 follow the locale; pin it.
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
}

// Each step is one day, and 1 January 1801 is 4. So 1 January 1900 is 4 plus 99 × 365 + 24 leap
// days (1804 to 1896) = 36163.
void TestPictures::dayNumbers_data()
{
    QTest::addColumn<QDate>("date");
    QTest::addColumn<qint64>("number");
    QTest::newRow("1 January 1801") << QDate(1801, 1, 1) << qint64(4);
    QTest::newRow("1 January 1900") << QDate(1900, 1, 1) << qint64(36163);
    QTest::newRow("1 January 1997") << QDate(1997, 1, 1) << qint64(71592);
    QTest::newRow("leap day 2000") << QDate(2000, 2, 29) << qint64(72746);
    // Counting on, this day would be 3, but it gives 0, the no-date value, as an invalid date
    // does; dayNumbers skips the round trip for both.
    QTest::newRow("before the first day") << QDate(1800, 12, 31) << qint64(0);
    QTest::newRow("no date") << QDate() << qint64(0);
}

// Every nonzero row must also convert back to the same QDate through dates::toDate. The number
// modulo 7 must match Qt's dayOfWeek (Monday 1 to Sunday 7, so Sunday becomes 0): 1 January 1801,
// a Thursday, is 4, and 4 % 7 = 4.
void TestPictures::dayNumbers()
{
    QFETCH(QDate, date);
    QFETCH(qint64, number);
    QCOMPARE(dates::dayNumber(date), number);
    if (number) {
        QCOMPARE(dates::toDate(number), date);
        QCOMPARE(int(number % 7), date.dayOfWeek() % 7);
    }
}

// Adds one row per picture and date, 17 pictures × 5 dates, named by code and ISO date.
void TestPictures::everyDateFormat_data()
{
    QTest::addColumn<QString>("code");
    QTest::addColumn<QDate>("date");
    QTest::addColumn<QString>("shown");
    QTest::addColumn<QDate>("typedBack");

    // Holds one picture: its code, how each of the five Dates appears under it, and whether it
    // carries a day and a month. A part it lacks reads back as the first day or month.
    struct Format {
        const char *code;
        const char *shown[5];
        bool day, month;
    };
    // Two-digit pictures such as d1, d5 and d13 still show 1959 and 1801 with all four digits. d3
    // and d10 give the same text, and d17 drops the leading zeros that d1 keeps.
    const Format formats[] = {
        {"d1", {"10/31/1959", "02/29/96", "12/31/99", "01/01/00", "01/01/1801"}, true, true},
        {"d2", {"10/31/1959", "02/29/1996", "12/31/1999", "01/01/2000", "01/01/1801"}, true, true},
        {"d3",
         {"OCT 31,1959", "FEB 29,1996", "DEC 31,1999", "JAN 01,2000", "JAN 01,1801"},
         true,
         true},
        {"d4",
         {"October 31, 1959", "February 29, 1996", "December 31, 1999", "January 1, 2000",
          "January 1, 1801"},
         true,
         true},
        {"d5", {"31/10/1959", "29/02/96", "31/12/99", "01/01/00", "01/01/1801"}, true, true},
        {"d6", {"31/10/1959", "29/02/1996", "31/12/1999", "01/01/2000", "01/01/1801"}, true, true},
        {"d7", {"31 OCT 1959", "29 FEB 96", "31 DEC 99", "01 JAN 00", "01 JAN 1801"}, true, true},
        {"d8",
         {"31 OCT 1959", "29 FEB 1996", "31 DEC 1999", "01 JAN 2000", "01 JAN 1801"},
         true,
         true},
        {"d13", {"10/1959", "02/96", "12/99", "01/00", "01/1801"}, false, true},
        {"d14", {"10/1959", "02/1996", "12/1999", "01/2000", "01/1801"}, false, true},
        {"d15", {"1959/10", "96/02", "99/12", "00/01", "1801/01"}, false, true},
        {"d16", {"1959/10", "1996/02", "1999/12", "2000/01", "1801/01"}, false, true},
        {"d17", {"10/31/1959", "2/29/96", "12/31/99", "1/1/00", "1/1/1801"}, true, true},
        {"d18",
         {"Saturday, October 31, 1959", "Thursday, February 29, 1996", "Friday, December 31, 1999",
          "Saturday, January 1, 2000", "Thursday, January 1, 1801"},
         true,
         true},
        {"n4b", {"1959", "1996", "1999", "2000", "1801"}, false, false},
        {"d19", {"1959-10-31", "1996-02-29", "1999-12-31", "2000-01-01", "1801-01-01"}, true, true},
        {"d10",
         {"OCT 31,1959", "FEB 29,1996", "DEC 31,1999", "JAN 01,2000", "JAN 01,1801"},
         true,
         true},
    };
    for (const Format &f : formats) {
        for (int i = 0; i < 5; ++i) {
            const QDate &d = Dates[i];
            // Every date reads back as it was, however few digits its year is shown with.
            const int year = d.year();
            // For example, d13 shows 31 October 1959 as 10/1959, so the row expects 1 October 1959
            // back; n4b keeps only the year and expects 1 January.
            const QDate back(year, f.month ? d.month() : 1, f.day ? d.day() : 1);
            QTest::addRow("%s %s", f.code, qPrintable(d.toString(Qt::ISODate)))
                << QString(f.code) << d << QString(f.shown[i]) << back;
        }
    }
}

// Each row checks three things: the picture's text, the same text when the code has a leading @,
// and that parsing the text under the code gives typedBack. For 02/29/96 under d1 that is 29
// February 1996, since 96 lies in 1976..2075.
void TestPictures::everyDateFormat()
{
    QFETCH(QString, code);
    QFETCH(QDate, date);
    QFETCH(QString, shown);
    QFETCH(QDate, typedBack);
    QCOMPARE(pictures::formatDate(day(date), code), shown);
    QCOMPARE(pictures::formatDate(day(date), "@" + code), shown);
    QCOMPARE(dates::toDate(pictures::parseDate(shown, code, ReferenceYear)), typedBack);
}

// Typed text is read loosely: any case, one-digit fields, full month names in an abbreviated
// picture, other separators, and a four-digit year even where the picture shows two.
void TestPictures::typedDates_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("code");
    QTest::addColumn<QDate>("date");
    QTest::newRow("lower-case month, one-digit day") << "oct 5 1959"
                                                     << "d3" << QDate(1959, 10, 5);
    QTest::newRow("full month name in an abbreviated picture") << "31 October 1959"
                                                               << "d8" << QDate(1959, 10, 31);
    QTest::newRow("other separators") << "31-10-1959"
                                      << "d6" << QDate(1959, 10, 31);
    // Under the day-first d5 this reads as day 5, month 3. 59 lands in 2059 because it is below
    // 76.
    QTest::newRow("one-digit day and month") << "5/3/59"
                                             << "d5" << QDate(2059, 3, 5);
    QTest::newRow("four-digit year in a two-digit picture") << "10/31/1845"
                                                            << "d1" << QDate(1845, 10, 31);
    QTest::newRow("window's last year") << "12/31/75"
                                        << "d1" << QDate(2075, 12, 31);
    QTest::newRow("window's first year") << "1/1/76"
                                         << "d1" << QDate(1976, 1, 1);
    QTest::newRow("a year exported with two digits") << "03/15/47"
                                                     << "d1" << QDate(2047, 3, 15);
    QTest::newRow("ISO 8601") << "2027-03-15"
                              << "d19" << QDate(2027, 3, 15);
    QTest::newRow("weekday named") << "Friday, December 31, 1999"
                                   << "d18" << QDate(1999, 12, 31);
    // Every failing row expects the number of an invalid QDate, which is 0, so parseDate reports
    // failure as 0. A missing year, an impossible month or day, a year before 1801, an unknown
    // month word, extra numbers, a five-digit year and blank text all fail.
    QTest::newRow("no year") << "October 31"
                             << "d4" << QDate();
    QTest::newRow("no such month") << "13/31/59"
                                   << "d1" << QDate();
    QTest::newRow("no such day") << "02/30/1996"
                                 << "d2" << QDate();
    // 1900 is divisible by 100 but not by 400, so it has no 29 February.
    QTest::newRow("not a leap year") << "02/29/1900"
                                     << "d2" << QDate();
    QTest::newRow("before 1801") << "12/31/1800"
                                 << "d2" << QDate();
    QTest::newRow("word that is no month") << "Foo 31,1959"
                                           << "d3" << QDate();
    QTest::newRow("a number too many") << "10/31/59 7"
                                       << "d1" << QDate();
    QTest::newRow("five-digit year") << "10/31/19590"
                                     << "d2" << QDate();
    QTest::newRow("blank") << "  "
                           << "d3" << QDate();
}

// Day numbers are compared rather than dates, so a failed parse and an invalid expected date meet
// at 0.
void TestPictures::typedDates()
{
    QFETCH(QString, text);
    QFETCH(QString, code);
    QFETCH(QDate, date);
    QCOMPARE(pictures::parseDate(text, code, ReferenceYear), dates::dayNumber(date));
}

// Times count hundredths of a second from midnight plus one, leaving 0 for no time. One hour is
// 360000, so 5:30PM is 17.5 × 360000 + 1 = 6300001, and 0 shows as empty text.
void TestPictures::times_data()
{
    QTest::addColumn<qint64>("time");
    QTest::addColumn<QString>("shown");
    QTest::newRow("not set") << qint64(0) << "";
    QTest::newRow("midnight") << qint64(1) << "12:00AM";
    QTest::newRow("one in the morning") << qint64(360001) << "1:00AM";
    QTest::newRow("noon") << qint64(4320001) << "12:00PM";
    QTest::newRow("half past five") << qint64(6300001) << "5:30PM";
    // EndOfDay shows as the last minute of the day, and a value beyond it is still shown on the
    // 12-hour clock, here as 1:00AM.
    QTest::newRow("end of day") << dates::EndOfDay << "11:59PM";
    QTest::newRow("past the end of day") << dates::EndOfDay + 360001 << "1:00AM";
}

void TestPictures::times()
{
    QFETCH(qint64, time);
    QFETCH(QString, shown);
    QCOMPARE(pictures::formatTime(time), shown);
}

// Accepted forms are 12- or 24-hour, any case, an optional space, a dotted a.m., an hour alone,
// and seconds at 100 units each (17:30:15 is 6300001 + 15 × 100). 9:05 a.m. is 9 × 360000 + 5 ×
// 6000 + 1. Failures give 0: an hour above 12 with PM, hour 25, minute 61, words and blank text.
void TestPictures::typedTimes_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<qint64>("time");
    QTest::newRow("as shown") << "5:30PM" << qint64(6300001);
    QTest::newRow("spaced lower case") << "5:30 pm" << qint64(6300001);
    QTest::newRow("24-hour") << "17:30" << qint64(6300001);
    QTest::newRow("with seconds") << "17:30:15" << qint64(6301501);
    QTest::newRow("hour only") << "12PM" << qint64(4320001);
    QTest::newRow("midnight") << "12:00AM" << qint64(1);
    QTest::newRow("a.m.") << "9:05 a.m." << qint64(3270001);
    QTest::newRow("13 with PM") << "13:00PM" << qint64(0);
    QTest::newRow("25 o'clock") << "25:00" << qint64(0);
    QTest::newRow("61 minutes") << "5:61" << qint64(0);
    QTest::newRow("text") << "soon" << qint64(0);
    QTest::newRow("blank") << "" << qint64(0);
}

void TestPictures::typedTimes()
{
    QFETCH(QString, text);
    QFETCH(qint64, time);
    QCOMPARE(pictures::parseTime(text), time);
}

// longDate gives the same text as picture d18 for 31 October 1959, and an empty string for 0, the
// no-date value.
void TestPictures::longDate()
{
    QCOMPARE(pictures::longDate(day(QDate(1959, 10, 31))), QString("Saturday, October 31, 1959"));
    QCOMPARE(pictures::longDate(0), QString());
}

QTEST_GUILESS_MAIN(TestPictures)
#include "tst_pictures.moc"
