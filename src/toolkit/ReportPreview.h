#pragma once

#include "toolkit/ReportPage.h"

#include <QDialog>

#include <set>

class QComboBox;
class QLabel;
class QScrollArea;

namespace toolkit {

// "Report Preview": a report's pages one at a time, to leaf through, zoom, mark, save as a
// picture, and print all or some of. exec() is Accepted when the user chose to print.
class ReportPreview final : public QDialog {
    Q_OBJECT

public:
    static constexpr int Zooms[] = {25, 50, 75, 100, 125, 150, 200, 300};

    ReportPreview(const std::vector<ReportPage> &pages, QSizeF pageSize, QWidget *parent = nullptr);

    // The pages to print (counted from 0), once accepted.
    const std::vector<int> &chosenPages() const { return m_chosen; }

    int shownPage() const { return m_page; }
    void showPage(int page);
    int zoom() const { return m_zoom; }
    void setZoom(int percent);
    void toggleMark();
    const std::set<int> &marked() const { return m_marked; }
    // Saves the shown page as an SVG picture; false when it could not be written.
    bool savePage(const QString &fileName) const;

protected:
    void showEvent(QShowEvent *event) override;

private:
    void render();
    void goToPage();
    void askSaveFile();
    void askPrintRange();

    const std::vector<ReportPage> &m_pages;
    QSizeF m_pageSize;
    int m_page = 0;
    int m_zoom = 100;
    std::set<int> m_marked;
    std::vector<int> m_chosen;
    QScrollArea *m_scroll;
    QLabel *m_image;
    QLabel *m_position;
    QComboBox *m_zooms;
};

} // namespace toolkit
