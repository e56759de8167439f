#include "toolkit/WindowPositions.h"

#include "store/FileNames.h"
#include "store/ProfileFile.h"

#include <QGuiApplication>
#include <QMdiSubWindow>
#include <QScreen>
#include <QTimer>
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

// Moves a window of its own wholly inside the available area of its screen (and shrinks it if
// it must) once the window manager has framed it: only then is the frame's size known, and a
// place that fits the window alone may still leave its title bar or bottom edge off the screen
// or under a panel. Done once, when the window is first shown: when the window manager has told
// the frame's size (the window is moved into its frame), or after a second without one.
constexpr const char *KeptInsideScreen = "tl97KeptInsideScreen";

class KeepInsideScreen final : public QObject {
public:
    static constexpr int FrameWaitMs = 1000;

    explicit KeepInsideScreen(QWidget *window) : QObject(window), m_window(window)
    {
        window->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        switch (event->type()) {
        case QEvent::Show:
            if (!m_shown) {
                m_shown = true;
                QTimer::singleShot(FrameWaitMs, this, [this] { fitOnce(); });
            }
            break;
        case QEvent::Move:
        case QEvent::Resize:
            if (m_shown && m_window->frameGeometry() != m_window->geometry())
                fitOnce();
            break;
        default:
            break;
        }
        return false;
    }

private:
    void fitOnce()
    {
        if (m_done)
            return;
        m_done = true;
        m_window->removeEventFilter(this);
        fit();
        deleteLater();
    }

    void fit() const
    {
        // A window put into the frame's area since is the area's to place.
        if (!m_window->isWindow() || m_window->isMaximized() || m_window->isFullScreen() ||
            !m_window->screen())
            return;
        const QRect area = m_window->screen()->availableGeometry();
        const QRect frame = m_window->frameGeometry();
        if (area.contains(frame))
            return;
        const QRect inner = m_window->geometry();
        const QMargins margins(inner.left() - frame.left(), inner.top() - frame.top(),
                               frame.right() - inner.right(), frame.bottom() - inner.bottom());
        const QSize room = area.size().shrunkBy(margins);
        m_window->resize(inner.size().boundedTo(room).expandedTo(m_window->minimumSize()));
        QRect placed(frame.topLeft(), m_window->size().grownBy(margins));
        placed.moveLeft(std::clamp(placed.left(), area.left(),
                                   std::max(area.left(), area.right() - placed.width() + 1)));
        placed.moveTop(std::clamp(placed.top(), area.top(),
                                  std::max(area.top(), area.bottom() - placed.height() + 1)));
        // A window's own position is its frame's.
        m_window->move(placed.topLeft());
    }

    QWidget *m_window;
    bool m_shown = false;
    bool m_done = false;
};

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

void keepInsideScreen(QWidget *window)
{
    // Once per window, however often it is shown.
    if (window->isWindow() && !window->property(KeptInsideScreen).toBool()) {
        window->setProperty(KeptInsideScreen, true);
        new KeepInsideScreen(window);
    }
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
    keepInsideScreen(window);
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
