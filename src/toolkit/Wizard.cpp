/*
 * A step-by-step dialog over FormPages in step mode, beside a banner. Back and Next move with
 * shownPageFrom, which passes over hidden steps. stepShown runs on every page change and sets the
 * heading and the buttons. Before moving, leaveControl pulls the keyboard onto the pressed button,
 * so a field's rule can keep the wizard on its step.
 */
#include "toolkit/Wizard.h"

#include "toolkit/FieldEditor.h"
#include "toolkit/Icons.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QStyle>
#include <QSvgRenderer>
#include <QVBoxLayout>

namespace toolkit {

namespace {

// Pages are in step order, so a page's index is its step's index, which stepShown relies on.
std::vector<FormPage> pagesOf(const WizardDecl &decl)
{
    std::vector<FormPage> pages;
    for (const WizardStep &step : decl.steps)
        pages.push_back(step.page);
    return pages;
}

// isVisibleTo judges visibility relative to the page, so this works before the dialog is shown.
bool reachable(const QWidget *w, const QWidget *page)
{
    return page->isAncestorOf(w) && w->isVisibleTo(page) && w->isEnabled() &&
           (w->focusPolicy() & Qt::TabFocus);
}

// The first field of a page the keyboard can reach (the chosen one of a group of options), or
// else its first control.
QWidget *firstControl(const FormPages &pages, int step)
{
    const QWidget *page = pages.page(step);
    // Editors are tried first, each by its own focus widget, but only those on this page.
    for (FieldEditor *e : pages.editors()) {
        if (reachable(e->focusWidget(), page))
            return e->focusWidget();
    }
    // The focus chain is walked from the page all the way round back to it.
    for (QWidget *w = page->nextInFocusChain(); w != page; w = w->nextInFocusChain()) {
        if (reachable(w, page))
            return w;
    }
    return nullptr;
}

constexpr QSize BannerSize(164, 314);

// A step button whose letter acts at once rather than after the click is shown, so that the
// keys typed after Alt+N reach the step it went to.
class StepButton final : public QPushButton {
public:
    using QPushButton::QPushButton;

protected:
    bool event(QEvent *e) override
    {
        // For a shortcut, the base button animates the click and acts later; clicking here acts at
        // once. A disabled button falls through to the base.
        if (e->type() != QEvent::Shortcut || !isEnabled())
            return QPushButton::event(e);
        click();
        return true;
    }
};

} // namespace

QPixmap wizardBanner(const char *picture, QSize size)
{
    QPixmap banner(size);
    QPainter painter(&banner);
    painter.setRenderHint(QPainter::Antialiasing);
    QSvgRenderer(QStringLiteral(":/icons/wizard-banner.svg")).render(&painter, banner.rect());
    // The wizard's own picture on a plate in the light of the upper part.
    const int side = size.width() * 9 / 16;
    const QRectF plate((size.width() - side) / 2.0, size.height() * 0.29 - side / 2.0, side, side);
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(255, 255, 255, 215));
    painter.drawRoundedRect(plate, side / 6.0, side / 6.0);
    const qreal inset = side / 8.0;
    QSvgRenderer(QStringLiteral(":/icons/%1.svg").arg(QLatin1String(picture)))
        .render(&painter, plate.adjusted(inset, inset, -inset, -inset));
    return banner;
}

// m_decl is a reference: the declaration must outlive the wizard.
Wizard::Wizard(const WizardDecl &decl, store::TableId table, QWidget *parent)
    : QDialog(parent), m_decl(decl),
      m_pages(new FormPages(pagesOf(decl), table, this, PagesAs::Steps)), m_heading(new QLabel),
      m_back(new StepButton(QStringLiteral("<- &Back"))),
      m_next(new StepButton(QStringLiteral("&Next ->"))),
      m_finish(new StepButton(QStringLiteral("&Finish")))
{
    setObjectName(QLatin1String(decl.procedure));
    setWindowTitle(QLatin1String(decl.caption));
    setWindowIcon(ownIcon(decl.picture));

    auto *banner = new QLabel;
    banner->setPixmap(wizardBanner(decl.picture, BannerSize));
    banner->setAlignment(Qt::AlignTop);
    QFont headingFont = m_heading->font();
    headingFont.setBold(true);
    headingFont.setPointSizeF(headingFont.pointSizeF() * 1.25);
    m_heading->setFont(headingFont);
    m_heading->setWordWrap(true);

    m_back->setIcon(style()->standardIcon(QStyle::SP_ArrowBack));
    m_next->setIcon(style()->standardIcon(QStyle::SP_ArrowForward));
    m_finish->setIcon(style()->standardIcon(QStyle::SP_DialogOkButton));
    auto *cancel = new QPushButton(QStringLiteral("Cancel"));
    cancel->setIcon(style()->standardIcon(QStyle::SP_DialogCancelButton));
    connect(m_back, &QPushButton::clicked, this, &Wizard::back);
    connect(m_next, &QPushButton::clicked, this, &Wizard::next);
    connect(m_finish, &QPushButton::clicked, this, &Wizard::accept);
    connect(cancel, &QPushButton::clicked, this, &Wizard::reject);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    for (QPushButton *b : {m_back, m_next, m_finish, cancel})
        buttons->addWidget(b);

    auto *step = new QVBoxLayout;
    step->addWidget(m_heading);
    step->addWidget(m_pages->holder(), 1);
    auto *body = new QHBoxLayout;
    body->addWidget(banner);
    body->addLayout(step, 1);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(body, 1);
    layout->addLayout(buttons);

    connect(m_pages, &FormPages::currentPageChanged, this, &Wizard::stepShown);
    // This needs at least one step, since stepShown looks up steps.at(0).
    stepShown(0);
}

Wizard::~Wizard() = default;

void Wizard::showStep(int step)
{
    m_pages->setCurrentPage(step);
    stepShown(step);
    if (QWidget *first = firstControl(*m_pages, step))
        first->setFocus(Qt::TabFocusReason);
}

void Wizard::stepShown(int step)
{
    m_heading->setText(QLatin1String(m_decl.steps.at(std::size_t(step)).heading));
    // The last step is the one with no shown step after it, which need not be the last in the
    // list.
    const bool last = m_pages->shownPageFrom(step, 1) < 0;
    m_back->setVisible(m_pages->shownPageFrom(step, -1) >= 0);
    m_next->setVisible(!last);
    m_finish->setVisible(last);
    // Enter goes to Next on every step but the last, and to Finish there.
    m_next->setDefault(!last);
    m_finish->setDefault(last);
}

bool Wizard::leaveControl(QPushButton *to)
{
    to->setFocus(Qt::OtherFocusReason);
    // When a field's rule keeps the keyboard, the focus does not move, and this returns false.
    return focusWidget() == to;
}

void Wizard::next()
{
    if (!leaveControl(m_next))
        return;
    // On the last shown step shownPageFrom gives -1, and nothing happens.
    if (const int step = m_pages->shownPageFrom(m_pages->currentPage(), 1); step >= 0)
        showStep(step);
}

void Wizard::back()
{
    if (!leaveControl(m_back))
        return;
    if (const int step = m_pages->shownPageFrom(m_pages->currentPage(), -1); step >= 0)
        showStep(step);
}

} // namespace toolkit
