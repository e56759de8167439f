#pragma once

#include "store/Record.h"
#include "toolkit/ReportDecl.h"
#include "toolkit/ReportPage.h"

#include <QSizeF>

namespace toolkit {

// Lays a report's records out into pages, a band per record: the title and the column
// headings at the top of every page, "Page n" (and the day the report was made, for reports
// that print it) at the foot. A band that does not fit the rest of a page starts the next;
// one taller than a page is cut between its lines.
class ReportLayout final {
public:
    // `page` is the paper's size in points; `today` a day number.
    ReportLayout(const ReportDecl &decl, const QString &title, QSizeF page, qint64 today,
                 const QString &dateFormat);

    void add(const store::Record &record);
    // The pages made so far: the last one too once finish() has been called.
    const std::vector<ReportPage> &pages() const { return m_pages; }
    // Ends the page being filled; a report without records has no pages.
    void finish();

    QSizeF pageSize() const { return m_page; }

private:
    struct Band;
    Band band(const store::Record &record) const;
    void addSplit(const Band &b);
    static ReportPage slice(const ReportPage &parts, qreal from, qreal to);
    qreal bodyBottom() const;
    void startPage();
    void endPage();
    QString valueText(const store::Record &record, const ReportItem &item) const;

    const ReportDecl &m_decl;
    QString m_title;
    QSizeF m_page;
    qint64 m_today;
    QString m_dateFormat;
    std::vector<qreal> m_columnX; // left edge of each column, and the right edge last
    std::vector<ReportPage> m_pages;
    ReportPage m_current;
    qreal m_y = 0;
    qreal m_bodyTop = 0; // under the headings
    int m_bandsOnPage = 0;
    bool m_open = false;
};

} // namespace toolkit
