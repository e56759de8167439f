/*
 * Shows one month of day buttons in a modal dialog and stores the day the user picks, as a day
 * number, in m_date. The navigation buttons and the month and year fields all lead to showMonth,
 * which normalises the month and year and calls fill to relabel, hide, bold and enable the reused
 * grid buttons. A click on a day goes through pick, which asks before taking a date earlier than
 * today and then accepts. When a task record is given and the marker is not "None", days on which
 * that task's schedule does not fall are disabled.
 */
#include "schedule_ui/Calendar.h"

#include "scheduler/Occurrence.h"
#include "scheduler/TaskRecord.h"
#include "store/Clock.h"
#include "store/Dates.h"
#include "store/MessagePresenter.h"
#include "store/Store.h"
#include "toolkit/WindowPositions.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QIntValidator>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace schedule_ui {

namespace {

const char *const DayHeadings[] = {"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};

// Sizes every navigation button from the widest label plus padding, so all four arrows have one
// width. With auto-default off, a focused arrow does not take Enter.
QPushButton *navigation(const QString &text, const QString &tip, QWidget *parent)
{
    auto *button = new QPushButton(text, parent);
    button->setToolTip(tip);
    button->setAutoDefault(false);
    button->setFixedWidth(button->fontMetrics().horizontalAdvance(QStringLiteral(">>>")) + 16);
    return button;
}

} // namespace

// m_checked needs both a task and a marker other than "None". It is fixed for the dialog's life
// and guards the only use of m_task in fill, so a null task is never dereferenced.
Calendar::Calendar(store::Store &store, const store::Clock &clock, qint64 startDate,
                   const QString &title, const QString &marker, const store::Record *task,
                   QWidget *parent)
    : QDialog(parent), m_store(store), m_clock(clock), m_task(task),
      m_checked(task && marker != QLatin1String("None")), m_date(startDate),
      m_monthField(new QLineEdit(this)), m_yearField(new QLineEdit(this))
{
    setObjectName(QLatin1String(Section));
    setWindowTitle(title);

    auto *previousYear = navigation(QStringLiteral("<<"), QStringLiteral("Previous year"), this);
    auto *previousMonth = navigation(QStringLiteral("<"), QStringLiteral("Previous month"), this);
    auto *nextMonth = navigation(QStringLiteral(">"), QStringLiteral("Next month"), this);
    auto *nextYear = navigation(QStringLiteral(">>"), QStringLiteral("Next year"), this);
    // The validators allow 0 to 99 and 0 to 9999, which is wider than a valid month or year.
    // Out-of-range entries therefore reach monthTyped and yearTyped, which report them.
    m_monthField->setValidator(new QIntValidator(0, 99, m_monthField));
    m_monthField->setMaxLength(2);
    m_yearField->setValidator(new QIntValidator(0, 9999, m_yearField));
    m_yearField->setMaxLength(4);
    // The field widths allow three digits for the month and five for the year, plus padding.
    const int digit = fontMetrics().horizontalAdvance(u'0');
    m_monthField->setFixedWidth(3 * digit + 12);
    m_yearField->setFixedWidth(5 * digit + 12);
    auto *monthLabel = new QLabel(QStringLiteral("&Month:"), this);
    monthLabel->setBuddy(m_monthField);
    auto *yearLabel = new QLabel(QStringLiteral("&Year:"), this);
    yearLabel->setBuddy(m_yearField);
    auto *top = new QHBoxLayout;
    top->addStretch();
    for (QWidget *w :
         std::initializer_list<QWidget *>{previousYear, previousMonth, monthLabel, m_monthField,
                                          yearLabel, m_yearField, nextMonth, nextYear})
        top->addWidget(w);
    top->addStretch();

    auto *grid = new QGridLayout;
    for (int column = 0; column < 7; ++column)
        grid->addWidget(new QLabel(QString::fromLatin1(DayHeadings[column]), this), 0, column,
                        Qt::AlignCenter);
    // Buttons fill the grid row by row under the headings: button i goes to row 1 + i / 7 and
    // column i % 7, so button 9 sits in row 2, column 2.
    for (int i = 0; i < int(m_days.size()); ++i) {
        auto *day = new QPushButton(this);
        // Enter picks the day the keyboard is on, as Space does.
        day->setAutoDefault(true);
        day->setFixedWidth(day->fontMetrics().horizontalAdvance(QStringLiteral("0000")) + 12);
        // The day is read back from the button's label, which fill rewrites for each month shown.
        connect(day, &QPushButton::clicked, this, [this, day] { pick(day->text().toInt()); });
        grid->addWidget(day, 1 + i / 7, i % 7);
        m_days[size_t(i)] = day;
    }

    auto *close = new QPushButton(QStringLiteral("Cl&ose"), this);
    close->setAutoDefault(false);
    auto *bottom = new QHBoxLayout;
    bottom->addStretch();
    bottom->addWidget(close);
    auto *layout = new QVBoxLayout(this);
    // A fixed-size constraint keeps the dialog at the size its layout needs while fill hides and
    // shows buttons.
    layout->setSizeConstraint(QLayout::SetFixedSize);
    layout->addLayout(top);
    layout->addLayout(grid);
    layout->addLayout(bottom);

    connect(close, &QPushButton::clicked, this, &QDialog::reject);
    connect(previousMonth, &QPushButton::clicked, this, [this] { showMonth(m_month - 1, m_year); });
    connect(nextMonth, &QPushButton::clicked, this, [this] { showMonth(m_month + 1, m_year); });
    connect(previousYear, &QPushButton::clicked, this, [this] { showMonth(m_month, m_year - 1); });
    connect(nextYear, &QPushButton::clicked, this, [this] { showMonth(m_month, m_year + 1); });
    connect(m_monthField, &QLineEdit::editingFinished, this, &Calendar::monthTyped);
    connect(m_yearField, &QLineEdit::editingFinished, this, &Calendar::yearTyped);

    // A start date that does not convert to a valid date opens on the clock's current month
    // instead.
    const QDate start = store::dates::toDate(startDate).isValid() ? store::dates::toDate(startDate)
                                                                  : m_clock.now().date();
    showMonth(start.month(), start.year());
    toolkit::WindowPositions(m_store.folder()).restore(this, QLatin1String(Section), false);
    // Focus goes to the start date's day. Hidden buttons have empty labels, which convert to 0 and
    // so never match.
    for (QPushButton *day : m_days) {
        if (day->text().toInt() == start.day())
            day->setFocus();
    }
}

Calendar::~Calendar() = default;

void Calendar::showMonth(int month, int year)
{
    // Months step across the year's end; years (and months stepped past the range) wrap
    // around the range of years the program knows.
    if (month < 1) {
        month = 12;
        --year;
    } else if (month > 12) {
        month = 1;
        ++year;
    }
    // Only one step past the range is expected. For example, stepping back a year from FirstYear
    // lands on LastYear, and a month after December of LastYear becomes January of FirstYear.
    if (year < FirstYear)
        year = LastYear;
    else if (year > LastYear)
        year = FirstYear;
    m_month = month;
    m_year = year;
    fill();
}

void Calendar::fill()
{
    m_monthField->setText(QString::number(m_month));
    m_yearField->setText(QString::number(m_year));
    const QDate first(m_year, m_month, 1);
    // The first of the month goes in the column given by its day number modulo 7. With column 3,
    // buttons 0 to 2 get days -2 to 0 and are hidden, and button 3 shows day 1.
    const int column = int(store::dates::dayNumber(first) % 7);
    // The date the calendar opened on stands out wherever the user has moved the focus.
    const qint64 marked = m_date != 0 ? m_date : store::dates::dayNumber(m_clock.now().date());
    // The task's schedule is derived once per fill, not once for each day.
    const std::optional<scheduler::Schedule> schedule =
        m_checked ? std::optional(scheduler::taskFromRecord(*m_task).schedule) : std::nullopt;
    for (int i = 0; i < int(m_days.size()); ++i) {
        QPushButton *button = m_days[size_t(i)];
        const int day = i - column + 1;
        const bool inMonth = day >= 1 && day <= first.daysInMonth();
        button->setText(inMonth ? QString::number(day) : QString());
        button->setVisible(inMonth);
        QFont font = button->font();
        // Only the marked day is bold. Every other button has bold cleared, because the same
        // buttons are reused from month to month.
        font.setBold(inMonth && store::dates::dayNumber(first.addDays(day - 1)) == marked);
        button->setFont(font);
        // Hidden buttons keep whatever enabled state they last had; only the days of this month
        // are rechecked against the schedule.
        if (inMonth)
            button->setEnabled(!schedule ||
                               scheduler::DateFitsSchedule(*schedule, first.addDays(day - 1)));
    }
}

// A day earlier than today needs a Yes, and any other answer leaves the dialog open with m_date
// unchanged. m_date changes only here, so a dialog closed without a pick keeps the start date.
void Calendar::pick(int day)
{
    const qint64 picked = store::dates::dayNumber(QDate(m_year, m_month, day));
    if (picked < store::dates::dayNumber(m_clock.now().date()) &&
        m_store.messages().confirm(QStringLiteral("Confirm"),
                                   QStringLiteral("You have selected a date earlier than today.  "
                                                  "Do you wish to use this date?")) !=
            store::Button::Yes)
        return;
    m_date = picked;
    accept();
}

void Calendar::monthTyped()
{
    // Empty text converts to 0 and is refused as out of range. A value equal to the month already
    // shown does nothing.
    const int month = m_monthField->text().toInt();
    if (month == m_month)
        return;
    if (month < 1 || month > 12) {
        m_store.messages().notify(QStringLiteral("Error Message"),
                                  QStringLiteral("Month should be between 1 to 12"));
        // The shown month is written back and focus is returned, so the field never disagrees with
        // the grid.
        m_monthField->setText(QString::number(m_month));
        m_monthField->setFocus();
        return;
    }
    showMonth(month, m_year);
}

void Calendar::yearTyped()
{
    // The same rules as monthTyped apply, with the range taken from FirstYear and LastYear.
    const int year = m_yearField->text().toInt();
    if (year == m_year)
        return;
    if (year < FirstYear || year > LastYear) {
        m_store.messages().notify(
            QStringLiteral("Error Message"),
            QStringLiteral("Year should be between %1 to %2").arg(FirstYear).arg(LastYear));
        m_yearField->setText(QString::number(m_year));
        m_yearField->setFocus();
        return;
    }
    showMonth(m_month, year);
}

void Calendar::done(int result)
{
    // Saving here covers accept, reject and the Close button alike.
    toolkit::WindowPositions(m_store.folder()).save(this, QLatin1String(Section));
    QDialog::done(result);
}

} // namespace schedule_ui
