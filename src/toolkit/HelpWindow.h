#pragma once

#include <QHash>
#include <QWidget>

class QLineEdit;
class QListWidget;
class QTextBrowser;
class QUrl;

namespace toolkit {

// The program's help: the pages in a browser, the contents (or, while a search is typed, the
// pages holding every word of it) beside them, and Back and Forward.
class HelpWindow final : public QWidget {
    Q_OBJECT

public:
    explicit HelpWindow(QWidget *parent = nullptr);

    // Shows a page ("schedule.html#browse"); a blank page is the contents.
    void showPage(const QString &page);
    // Puts the keyboard in the search field.
    void startSearch();

    // The pages holding every word of `text`, in contents order (every page for no words).
    QStringList pagesMatching(const QString &text);
    QUrl currentPage() const;

private:
    void listPages();
    void markCurrentPage();
    const QString &plainText(const QString &page);

    QLineEdit *m_search;
    QListWidget *m_pages;
    QTextBrowser *m_browser;
    QHash<QString, QString> m_texts; // page -> its words, read once
};

// Opens the help window at a page, or brings the open one forward; over a modal window the
// help window belongs to it, so it can be used while the modal window waits.
HelpWindow *openHelp(const QString &page);

} // namespace toolkit
