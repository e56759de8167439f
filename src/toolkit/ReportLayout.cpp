/*
 * Lays records out as bands and packs them into ReportPage objects, one per page. The constructor
 * shares the printable width among the columns. add() builds a record's band with coordinates
 * measured from the band's own top, opens a page when none is open, then either moves the whole
 * band down to the running position m_y or hands it to addSplit to spread over pages. startPage
 * and endPage bracket each page with its title, headings and footer, and finish() must be called
 * to close the last page. All measures are in points.
 */
#include "toolkit/ReportLayout.h"

#include "store/Pictures.h"
#include "store/Text.h"

#include <QFontMetricsF>
#include <QImage>
#include <QTextLayout>

namespace toolkit {

namespace {

constexpr qreal Margin = 36; // half an inch
// Room kept above the bottom margin for the footer: on a 792-point page the body ends at 792 - 36
// - 24 = 732.
constexpr qreal FooterHeight = 24;
constexpr qreal ColumnGap = 6;
// Space after each item placed side by side in a detail row.
constexpr qreal ItemGap = 14;
// Added at the foot of every band; the rule between records sits in the middle of it.
constexpr qreal BandGap = 5;
constexpr qreal BoxSize = 7;
using Style = ReportPage::Style;

// Text is measured in points: on a device of 72 dots per inch, without hinting.
const QPaintDevice &pointDevice()
{
    // Built once on first use and shared by every measurement: 72 / 0.0254 rounds to 2835 dots per
    // meter, so one dot is one point and QFontMetricsF reports in points.
    static QImage device = [] {
        QImage image(1, 1, QImage::Format_RGB32);
        const int dotsPerMeter = qRound(72 / 0.0254);
        image.setDotsPerMeterX(dotsPerMeter);
        image.setDotsPerMeterY(dotsPerMeter);
        return image;
    }();
    return device;
}

qreal lineHeight(Style style)
{
    return QFontMetricsF(reportFont(style), &pointDevice()).lineSpacing();
}

qreal textWidth(const QString &text, Style style = Style::Body)
{
    return QFontMetricsF(reportFont(style), &pointDevice()).horizontalAdvance(text);
}

// The lines of a text in a width: broken after words, and inside a word only when the word
// alone is wider than the width.
QStringList wrapped(const QString &text, qreal width, Style style = Style::Body)
{
    QStringList lines;
    QTextOption option;
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    // Carriage returns are dropped so "\r\n" breaks like "\n"; each line break starts a paragraph
    // of its own.
    for (const QString &paragraph : QString(text).replace(u'\r', QString()).split(u'\n')) {
        // A blank paragraph keeps its place as an empty line, so blank lines inside a text still
        // take vertical room.
        if (paragraph.trimmed().isEmpty()) {
            lines << QString();
            continue;
        }
        QTextLayout layout(paragraph, reportFont(style), &pointDevice());
        layout.setTextOption(option);
        layout.beginLayout();
        for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
            line.setLineWidth(width);
            // The spaces where a line broke are trimmed, so no line starts or ends with a blank.
            lines << paragraph.mid(line.textStart(), line.textLength()).trimmed();
        }
        layout.endLayout();
    }
    // Trailing blank lines are dropped, so an empty text, or one of only line breaks, gives no
    // lines at all and the caller decides the height.
    while (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast();
    return lines;
}

} // namespace

// height is the vertical room the band takes, including the gap at its foot that holds the rule.
struct ReportLayout::Band {
    ReportPage parts; // placed from the band's top
    qreal height = 0;
};

ReportLayout::ReportLayout(const ReportDecl &decl, const QString &title, QSizeF page, qint64 today,
                           const QString &dateFormat)
    : m_decl(decl), m_title(title), m_page(page), m_today(today), m_dateFormat(dateFormat)
{
    // Column widths are shares of the width between the margins: a 612-point page leaves 540
    // points, and widths 1, 2, 1 (total 4) give left edges 36, 171 and 441, with the right edge at
    // 576. std::max(total, 1) keeps a declaration without columns from dividing by zero.
    int total = 0;
    for (const ReportColumn &c : decl.columns)
        total += c.width;
    const qreal width = page.width() - 2 * Margin;
    qreal x = Margin;
    for (const ReportColumn &c : decl.columns) {
        m_columnX.push_back(x);
        x += width * c.width / std::max(total, 1);
    }
    // The last edge is set to the right margin rather than the accumulated x, so rounding in the
    // shares never moves it.
    m_columnX.push_back(page.width() - Margin);
}

QString ReportLayout::valueText(const store::Record &record, const ReportItem &item) const
{
    // A flag returns its label alone, since the caller draws the box itself.
    QString text;
    switch (item.print) {
    case Print::Text:
        text = item.made ? item.made(record) : record.text(item.field);
        if (item.maxChars > 0)
            text = store::cutToChars(text, item.maxChars);
        break;
    case Print::Date:
        text = store::pictures::formatDate(record.number(item.field), m_dateFormat);
        break;
    case Print::Time:
        text = store::pictures::formatTime(record.number(item.field));
        break;
    case Print::Number:
        text = QString::number(record.number(item.field));
        break;
    case Print::LongDate:
        text = store::pictures::formatDate(record.number(item.field), QStringLiteral("d18"));
        break;
    case Print::Box:
        return QLatin1String(item.label);
    }
    // A time that formats to nothing is left off, with no trailing blank.
    if (item.timeField >= 0) {
        const QString time = store::pictures::formatTime(record.number(item.timeField));
        text = time.isEmpty() ? text : text + u' ' + time;
    }
    if (item.nextLineField >= 0 && !record.text(item.nextLineField).trimmed().isEmpty())
        text += u'\n' + record.text(item.nextLineField);
    // The label goes in front only when there is a value, so an empty value prints nothing at all,
    // its label included.
    if (item.label && !text.isEmpty())
        text = QLatin1String(item.label) + u' ' + text;
    return text;
}

ReportLayout::Band ReportLayout::band(const store::Record &record) const
{
    Band b;
    const qreal line = lineHeight(Style::Body);
    const auto addText = [&](qreal x, qreal y, qreal width, const QString &text) {
        b.parts.addText(QRectF(x, y, width, line), text, Style::Body);
    };
    // The row under the headings.
    qreal rowHeight = line;
    // The row is at least one line high even when every value is empty; each column's value is
    // wrapped to its width less the gap, its lines are stacked from the band's top, and the
    // tallest column sets the row's height.
    for (size_t i = 0; i < m_decl.columns.size(); ++i) {
        const ReportItem &item = m_decl.columns[i].item;
        const qreal x = m_columnX[i];
        const qreal width = m_columnX[i + 1] - x - ColumnGap;
        // A flag column draws only its box, centred on the first line; its label is not printed in
        // the row.
        if (item.print == Print::Box) {
            b.parts.addBox(QRectF(x, (line - BoxSize) / 2, BoxSize, BoxSize),
                           record.number(item.field) != 0);
            continue;
        }
        const QStringList lines = wrapped(valueText(record, item), width);
        for (int n = 0; n < lines.size(); ++n)
            addText(x, n * line, width, lines[n]);
        rowHeight = std::max(rowHeight, line * qreal(lines.size()));
    }
    b.height = rowHeight;
    // Further items side by side, on as many lines as they need.
    const qreal left = m_columnX.front();
    const qreal right = m_columnX.back();
    // Each detail row starts a quarter line lower; items flow left to right and move to a new line
    // when one would pass the right edge, except the first on a line, which stays there even when
    // it is wider than the page.
    for (const std::vector<ReportItem> &row : m_decl.detailRows) {
        qreal x = left;
        b.height += line / 4;
        for (const ReportItem &item : row) {
            const QString text = valueText(record, item);
            const bool box = item.print == Print::Box;
            // A box item's width counts the box and the 3 points between it and its label.
            const qreal width = textWidth(text) + (box ? BoxSize + 3 : 0);
            // An empty text takes no room, but a box is always drawn.
            if (text.isEmpty() && !box)
                continue;
            if (x > left && x + width > right) {
                x = left;
                b.height += line;
            }
            if (box) {
                b.parts.addBox(QRectF(x, b.height + (line - BoxSize) / 2, BoxSize, BoxSize),
                               record.number(item.field) != 0);
                addText(x + BoxSize + 3, b.height, width, text);
            } else {
                addText(x, b.height, width, text);
            }
            x += width + ItemGap;
        }
        b.height += line;
    }
    // Long texts across the page.
    for (const ReportItem &item : m_decl.fullWidthItems) {
        // Long texts are wrapped to the full width between the margins, one line below the other.
        for (const QString &text : wrapped(valueText(record, item), right - left)) {
            addText(left, b.height, right - left, text);
            b.height += line;
        }
    }
    b.height += BandGap;
    // A hairline under each record keeps the records apart.
    b.parts.addRule(QRectF(left, b.height - BandGap / 2, right - left, 0));
    return b;
}

// Starts a fresh page at the top margin: the title, 6 points below it the column headings, a rule
// 2 points under the tallest heading, and the body 4 points below that rule. m_bodyTop keeps where
// the body begins, so add and addSplit know the room an empty page has.
void ReportLayout::startPage()
{
    m_current = ReportPage();
    m_open = true;
    m_bandsOnPage = 0;
    qreal y = Margin;
    const qreal titleHeight = lineHeight(Style::Title);
    m_current.addText(QRectF(Margin, y, m_page.width() - 2 * Margin, titleHeight), m_title,
                      Style::Title);
    y += titleHeight + 6;
    // A heading wider than its column goes on over more lines, as a value does.
    const qreal headingHeight = lineHeight(Style::Heading);
    qreal headingsHeight = headingHeight;
    for (size_t i = 0; i < m_decl.columns.size(); ++i) {
        const qreal width = m_columnX[i + 1] - m_columnX[i] - ColumnGap;
        const QStringList lines =
            wrapped(QLatin1String(m_decl.columns[i].heading), width, Style::Heading);
        for (int n = 0; n < lines.size(); ++n)
            m_current.addText(QRectF(m_columnX[i], y + n * headingHeight, width, headingHeight),
                              lines[n], Style::Heading);
        headingsHeight = std::max(headingsHeight, headingHeight * qreal(lines.size()));
    }
    y += headingsHeight + 2;
    m_current.addRule(QRectF(Margin, y, m_page.width() - 2 * Margin, 0));
    m_y = y + 4;
    m_bodyTop = m_y;
}

void ReportLayout::endPage()
{
    // The footer's line sits on the bottom margin; the page number is the count of finished pages
    // plus one.
    const qreal footerTop = m_page.height() - Margin - lineHeight(Style::Footer);
    const qreal width = m_page.width() - 2 * Margin;
    m_current.addText(QRectF(Margin, footerTop, width, lineHeight(Style::Footer)),
                      QStringLiteral("Page %1").arg(m_pages.size() + 1), Style::Footer);
    if (m_decl.longDateFooter) {
        const QString day = store::pictures::formatDate(m_today, QStringLiteral("d18"));
        // The date is measured with one point of slack and placed so that it ends at the right
        // margin.
        const qreal dayWidth = textWidth(day, Style::Footer) + 1;
        m_current.addText(QRectF(m_page.width() - Margin - dayWidth, footerTop, dayWidth,
                                 lineHeight(Style::Footer)),
                          day, Style::Footer);
    }
    // Finished pages are kept for the whole report, so their spare capacity is given back before
    // storing.
    m_current.squeeze();
    m_pages.push_back(std::move(m_current));
    m_current = ReportPage();
    m_open = false;
}

qreal ReportLayout::bodyBottom() const
{
    // The lowest point a band may reach; the footer lies beneath it.
    return m_page.height() - Margin - FooterHeight;
}

void ReportLayout::add(const store::Record &record)
{
    // The band is built before any page is opened, since its height decides where it goes.
    const Band b = band(record);
    if (!m_open)
        startPage();
    // A band that fits a page of its own is never split: it starts the next page.
    if (m_y + b.height > bodyBottom() && m_bandsOnPage > 0 &&
        b.height <= bodyBottom() - m_bodyTop) {
        endPage();
        startPage();
    }
    // Past the break above, a band that still does not fit is taller than a whole page body (a
    // first band on a page starts at m_bodyTop), and only such a band is split. For example, with
    // the body ending at 732 and m_y at 700, a 50-point band starts a new page.
    if (m_y + b.height <= bodyBottom())
        m_current.addMoved(b.parts, m_y);
    else
        addSplit(b);
    // addSplit leaves m_y at the band's top as placed on its last page, so adding the height lands
    // just under the last piece.
    m_y += b.height;
    ++m_bandsOnPage;
}

// A band taller than what is left goes on over as many pages as it needs, cut between its
// lines; each page carries only its own heading and footer.
void ReportLayout::addSplit(const Band &b)
{
    // The distinct tops of the band's texts are the only places a cut may fall, so a line of text
    // is never divided.
    std::vector<qreal> tops;
    for (const ReportPage::Text &t : b.parts.texts())
        tops.push_back(t.y);
    std::sort(tops.begin(), tops.end());
    tops.erase(std::unique(tops.begin(), tops.end()), tops.end());
    const qreal line = lineHeight(Style::Body);
    qreal base = m_y;   // where the band's top would be on the current page
    qreal pieceTop = 0; // where the piece on the current page starts, in the band
    for (const qreal top : tops) {
        // A line stays on the current page when it ends above the body bottom, or when it already
        // sits at the body top, as the first line on a page does, so no cut leaves a page empty.
        if (base + top + line <= bodyBottom() || base + top <= m_bodyTop)
            continue;
        // Everything from the previous cut down to this line goes on the current page; base is
        // then chosen so that this line lands at the new page's body top.
        m_current.addMoved(slice(b.parts, pieceTop, top), base);
        endPage();
        startPage();
        base = m_y - top;
        pieceTop = top;
    }
    // The last piece runs to the band's end; the bound is one point past the height, so parts at
    // the very foot still fall inside the half-open range.
    m_current.addMoved(slice(b.parts, pieceTop, b.height + 1), base);
    m_y = base;
}

// Picks the parts whose top lies in [from, to) and copies each text's characters into the new
// page's buffer. Ranges that meet without overlapping put each part in exactly one slice.
ReportPage ReportLayout::slice(const ReportPage &parts, qreal from, qreal to)
{
    ReportPage piece;
    for (const ReportPage::Text &t : parts.texts()) {
        if (t.y >= from && t.y < to)
            piece.addText(t.place(), parts.text(t), t.style);
    }
    for (const ReportPage::Box &box : parts.boxes()) {
        if (box.y >= from && box.y < to)
            piece.addBox(box.place(), box.checked);
    }
    for (const QRectF &rule : parts.rules()) {
        if (rule.y() >= from && rule.y() < to)
            piece.addRule(rule);
    }
    return piece;
}

void ReportLayout::finish()
{
    // A layout that was never given a record never opened a page, so it ends with no pages.
    if (m_open)
        endPage();
}

} // namespace toolkit
