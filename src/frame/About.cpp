/*
 * Builds the About dialog: the logo beside the title and version, and a Close button that accepts
 * it, in a layout that fixes the dialog's size. An invisible widget laid over the top-left corner
 * runs the given callback when it is left-clicked.
 */
#include "frame/About.h"

#include "toolkit/Icons.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <QVBoxLayout>

namespace frame {

namespace {

// Catches a click without showing anything of itself.
class HiddenArea final : public QWidget {
public:
    HiddenArea(std::function<void()> clicked, QWidget *parent)
        : QWidget(parent), m_clicked(std::move(clicked))
    {
        setObjectName(QStringLiteral("windowTitlesArea"));
        setCursor(Qt::ArrowCursor);
    }

protected:
    void mousePressEvent(QMouseEvent *event) override
    {
        // Only left presses count; an empty callback leaves the click doing nothing.
        if (event->button() == Qt::LeftButton && m_clicked)
            m_clicked();
    }

private:
    std::function<void()> m_clicked;
};

} // namespace

About::About(std::function<void()> openWindowTitles, QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("About"));
    setWindowTitle(QStringLiteral("About"));
    auto *logo = new QLabel;
    logo->setPixmap(toolkit::ownIcon("tallimer97").pixmap(64, 64));
    auto *title = new QLabel(QStringLiteral("<h2>Tallimer 97</h2>Version %1<br>"
                                            "A personal scheduler and organiser")
                                 .arg(QLatin1String(TL97_VERSION)));
    auto *close = new QPushButton(QStringLiteral("Cl&ose"), this);
    close->setDefault(true);
    connect(close, &QPushButton::clicked, this, &QDialog::accept);

    auto *top = new QHBoxLayout;
    top->addWidget(logo);
    top->addSpacing(12);
    top->addWidget(title, 1);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(close);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addLayout(buttons);
    // The dialog takes exactly its layout's size and cannot be resized.
    layout->setSizeConstraint(QLayout::SetFixedSize);

    // Over the logo, on top of it, invisible.
    auto *area = new HiddenArea(std::move(openWindowTitles), this);
    // Placed by hand rather than in the layout, so the 80 by 110 pixels cover the 64-pixel logo
    // and the margin around it.
    area->setGeometry(0, 0, 80, 110);
    // Kept above the labels so that presses reach it and not the logo.
    area->raise();
}

} // namespace frame
