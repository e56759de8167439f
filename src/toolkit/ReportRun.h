#pragma once

#include "store/Record.h"
#include "store/StoreError.h"
#include "toolkit/ListDecl.h"
#include "toolkit/ReportDecl.h"

#include <QString>

#include <optional>
#include <vector>

class QWidget;

namespace store {
class Connection;
class RecordContext;
} // namespace store

namespace toolkit {

struct ReportRequest {
    const ReportDecl &decl;
    QString title;           // blank: the report's own
    QString category;        // the records of this category only, when the report has a category
    Filter filter = nullptr; // only the records it lets through
};

// Reads a report's records in its order (only its category's, when it has one), a few at a
// time.
class ReportReader final {
public:
    ReportReader(const ReportRequest &request, store::Connection &connection);
    // The next rows, at most `rows` of them; none at the end.
    store::StoreError readNext(int rows, std::vector<store::Record> *read);
    bool atEnd() const { return m_atEnd; }

private:
    const ReportRequest &m_request;
    store::Connection &m_connection;
    std::optional<store::Record> m_last;
    bool m_atEnd = false;
};

// Always previewed: made in a progress window (Cancel stops it, nothing shown), then shown in
// "Report Preview", whose chosen pages are printed.
void runPreviewedReport(const ReportRequest &request, store::RecordContext &ctx, QWidget *parent);

// Asked first whether to preview; then previewed or printed directly. A to-do report asks
// for its title too (`askTitle`, proposed as `request.title`).
void runAskedReport(ReportRequest request, bool askTitle, store::RecordContext &ctx,
                    QWidget *parent);

// "Set Report Title": false when cancelled.
bool askReportTitle(QString *title, QWidget *parent);

} // namespace toolkit
