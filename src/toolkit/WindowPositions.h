#pragma once

#include <QByteArray>
#include <QString>

class QMdiSubWindow;
class QWidget;

namespace toolkit {

// What is moved and sized for a window: the widget itself when it is a window of its own, else
// the frame it is shown in (a child window of the main frame, or a dialog).
QWidget *placedWidget(QWidget *widget);

// Once the window manager has framed the window, moves it (and shrinks it if it must) wholly
// inside the screen's area left by panels. For windows that keep no place of their own;
// restore() does it for the others.
void keepInsideScreen(QWidget *window);

// Shows a child window of the frame's area, at its saved place or where the area chooses,
// moved (and shrunk if need be) into the area's view rather than past its edge.
void showChildWindow(QMdiSubWindow *child);

// Where each window keeps its position and size: POSITION.INI in the data folder, one section
// per window named after it ("Main", "ShowMessage", "BrowseSchedule", ...).
class WindowPositions final {
public:
    static constexpr const char *FileName = "POSITION.INI";

    explicit WindowPositions(const QString &folder);

    // When the window closes. A minimised window writes nothing, so it keeps the position it
    // had before; a maximised one writes its normal position and size.
    void save(QWidget *window, const QString &section) const;
    // When the window opens. Nothing is changed for a window never saved (no number for its
    // place); a window that is not resizable, or whose saved size is not a size, keeps its own.
    void restore(QWidget *window, const QString &section, bool resizable) const;

    // The column layout of a window's list number 1 or 2 ("?Browse:1", "?Browse:2").
    QByteArray columns(const QString &section, int list) const;
    void setColumns(const QString &section, int list, const QByteArray &state) const;

private:
    QString m_path;
};

} // namespace toolkit
