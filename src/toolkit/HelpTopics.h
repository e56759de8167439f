#pragma once

#include <QHash>
#include <QString>

#include <vector>

namespace toolkit {

// A page of the program's help, in the order of the contents.
struct HelpTopic {
    const char *page; // the file under the help pages, e.g. "schedule.html"
    const char *title;
};

const std::vector<HelpTopic> &helpTopics();

// Where the help pages are: built into the program.
QString helpPagesRoot();

// The page, with its anchor, that explains a window, by the window's name (the section its
// position is kept under); blank for a window without a page of its own.
QString helpPageFor(const QString &window);
// Every window that has a page, with its page.
const QHash<QString, QString> &windowHelpPages();

// The pages of the help menu's items.
inline constexpr const char *HelpContentsPage = "index.html";
inline constexpr const char *HowToUseHelpPage = "using-help.html";

} // namespace toolkit
