#include "toolkit/WindowPositions.h"

#include "store/FileNames.h"
#include "store/ProfileFile.h"

#include <QGuiApplication>
#include <QMdiSubWindow>
#include <QScreen>
#include <QWidget>

#include <algorithm>
#include <limits>
#include <optional>

namespace toolkit {

namespace {

const QString XPosit = QStringLiteral("XPosit");
const QString YPosit = QStringLiteral("YPosit");
const QString Width = QStringLiteral("Width");
const QString Height = QStringLiteral("Height");
const QString Maximize = QStringLiteral("Maximize");

QString columnsKey(int list)
{
    return QStringLiteral("?Browse:%1").arg(list);
}

// The window's normal geometry. A top-level window knows it even while maximised; a child
// window of the frame has to be taken out of the maximised state first.
QRect normalGeometry(QWidget *window)
{
    if (window->isWindow())
        return window->isMaximized() ? window->normalGeometry() : window->geometry();
    if (window->isMaximized())
        window->showNormal();
    return window->geometry();
}

// The screen the place overlaps most, else the one nearest to it.
const QScreen *nearestScreen(const QRect &place)
{
    const QScreen *best = nullptr;
    qint64 bestScore = std::numeric_limits<qint64>::min();
    for (const QScreen *screen : QGuiApplication::screens()) {
        const QRect area = screen->availableGeometry();
        const QRect shared = area.intersected(place);
        const QPoint apart = area.center() - place.center();
        const qint64 score = shared.isEmpty() ? -qint64(apart.manhattanLength())
                                              : qint64(shared.width()) * shared.height();
        if (score > bestScore) {
            bestScore = score;
            best = screen;
        }
    }
    return best;
}

// A place saved on a screen that is gone, or a size larger than the screen now, would leave
// the window where the user cannot reach it: it is moved and shrunk onto the nearest screen.
QRect onScreen(const QRect &place)
{
    const QScreen *screen = nearestScreen(place);
    if (!screen)
        return place;
    const QRect area = screen->availableGeometry();
    QRect fitted(place.topLeft(), QSize(std::min(place.width(), area.width()),
                                        std::min(place.height(), area.height())));
    fitted.moveLeft(std::clamp(fitted.left(), area.left(), area.right() - fitted.width() + 1));
    fitted.moveTop(std::clamp(fitted.top(), area.top(), area.bottom() - fitted.height() + 1));
    return fitted;
}

} // namespace

void showChildWindow(QMdiSubWindow *child)
{
    child->show();
    if (child->isMaximized() || !child->parentWidget())
        return;
    const QRect view = child->parentWidget()->rect();
    QRect place = child->geometry();
    place.setSize(place.size().boundedTo(view.size()));
    place.moveLeft(std::clamp(place.left(), 0, view.width() - place.width()));
    place.moveTop(std::clamp(place.top(), 0, view.height() - place.height()));
    child->setGeometry(place);
}

QWidget *placedWidget(QWidget *widget)
{
    return widget->isWindow() || !widget->parentWidget() ? widget : widget->parentWidget();
}

WindowPositions::WindowPositions(const QString &folder)
    : m_path(store::resolveFileName(folder, QLatin1String(FileName)))
{}

void WindowPositions::save(QWidget *window, const QString &section) const
{
    if (window->isMinimized())
        return;
    store::ProfileFile file(m_path);
    file.setValue(section, Maximize,
                  window->isMaximized() ? QStringLiteral("Yes") : QStringLiteral("No"));
    const QRect g = normalGeometry(window);
    file.setValue(section, XPosit, QString::number(g.x()));
    file.setValue(section, YPosit, QString::number(g.y()));
    file.setValue(section, Width, QString::number(g.width()));
    file.setValue(section, Height, QString::number(g.height()));
    file.save();
}

void WindowPositions::restore(QWidget *window, const QString &section, bool resizable) const
{
    const store::ProfileFile file(m_path);
    // A blank or missing value is a place never saved (or reset); 0 is the edge of the screen,
    // where new windows open and Tile puts them.
    const auto number = [&](const QString &key) {
        bool ok = false;
        const int n = file.value(section, key).trimmed().toInt(&ok);
        return ok ? std::optional<int>(n) : std::nullopt;
    };
    const std::optional<int> x = number(XPosit);
    const std::optional<int> y = number(YPosit);
    if (!x || !y)
        return;
    if (!window->isMaximized()) {
        QSize size = window->size();
        const std::optional<int> w = number(Width);
        const std::optional<int> h = number(Height);
        if (resizable && w > 0 && h > 0)
            size = QSize(*w, *h);
        // A child of the frame's area is brought into view when shown (showChildWindow).
        const QRect place(QPoint(*x, *y), size);
        window->setGeometry(window->isWindow() ? onScreen(place) : place);
    }
    const bool maximized =
        file.value(section, Maximize).compare(QLatin1String("Yes"), Qt::CaseInsensitive) == 0;
    window->setWindowState(maximized ? window->windowState() | Qt::WindowMaximized
                                     : window->windowState() & ~Qt::WindowMaximized);
}

QByteArray WindowPositions::columns(const QString &section, int list) const
{
    return QByteArray::fromBase64(
        store::ProfileFile(m_path).value(section, columnsKey(list)).toLatin1());
}

void WindowPositions::setColumns(const QString &section, int list, const QByteArray &state) const
{
    store::ProfileFile file(m_path);
    file.setValue(section, columnsKey(list), QString::fromLatin1(state.toBase64()));
    file.save();
}

} // namespace toolkit
