/*
 * Lists top-level windows and matches them against script title patterns. ListOpenWindows is the
 * shared source and cuts each title to 253 characters. VisibleWindows narrows that list to the
 * shown windows offered for choosing. FindScriptWindow walks the list front to back and tests each
 * title with TitleMatches.
 */
#include "script/WindowFinder.h"

#include "store/Text.h"

#include <QCoreApplication>

#include <algorithm>

namespace script {

namespace {

constexpr int TitleChars = 253;

} // namespace

std::vector<platform::TopLevelWindow> ListOpenWindows(platform::WindowSystem &windows)
{
    std::vector<platform::TopLevelWindow> list = windows.topLevelWindows();
    for (platform::TopLevelWindow &w : list)
        w.title = store::cutToChars(w.title, TitleChars);
    return list;
}

std::vector<platform::TopLevelWindow> VisibleWindows(platform::WindowSystem &windows)
{
    std::vector<platform::TopLevelWindow> shown;
    for (const platform::TopLevelWindow &w : ListOpenWindows(windows)) {
        if (windows.isShown(w.id))
            shown.push_back(w);
    }
    const qint64 own = QCoreApplication::applicationPid();
    // stable_partition moves this process's windows after all the others while keeping the
    // front-to-back order within each group.
    std::stable_partition(shown.begin(), shown.end(), [&](const platform::TopLevelWindow &w) {
        return windows.processOf(w.id) != own;
    });
    return shown;
}

bool TitleMatches(const QString &pattern, const QString &title)
{
    QString p = store::withoutTrailingBlanks(pattern).toUpper();
    if (p.startsWith(u'~'))
        p.remove(0, 1);
    const QString t = store::withoutTrailingBlanks(title).toUpper();
    if (p == t)
        return true;
    // Only the first "*" counts. With "Untitled*" the star is at 8, so the first eight characters
    // of the title are compared. With "*gedit" the text after the star must occur anywhere in the
    // title. A bare "*" matches only a title that is "*" itself.
    const qsizetype star = p.indexOf(u'*');
    if (star < 0)
        return false;
    if (star > 0)
        return t.left(star) == p.left(star);
    const QString phrase = store::withoutTrailingBlanks(p.mid(1));
    return !phrase.isEmpty() && t.contains(phrase);
}

platform::WindowId FindScriptWindow(platform::WindowSystem &windows, const QString &pattern)
{
    for (const platform::TopLevelWindow &w : ListOpenWindows(windows)) {
        if (TitleMatches(pattern, w.title))
            return w.id;
    }
    return 0;
}

} // namespace script
