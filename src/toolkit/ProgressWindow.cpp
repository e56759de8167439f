/*
 * A modal dialog that runs a job in steps from a zero-interval timer, so each step runs when the
 * event loop is otherwise idle. tick calls the step and shows the percentage. At the end it
 * switches to the completed text and accepts shortly after. reject stops the timer while a cancel
 * is being confirmed.
 */
#include "toolkit/ProgressWindow.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

namespace toolkit {

ProgressWindow::ProgressWindow(qint64 total, int unitsPerTick, Step step, QWidget *parent,
                               const QString &caption)
    : QDialog(parent), m_total(std::max<qint64>(total, 0)), m_unitsPerTick(unitsPerTick),
      m_step(std::move(step)), m_activity(new QLabel(this)), m_label(new QLabel(this)),
      m_bar(new QProgressBar(this)), m_cancel(new QPushButton(QStringLiteral("Cancel"), this)),
      m_timer(new QTimer(this))
{
    setWindowTitle(caption);
    setModal(true);
    m_bar->setRange(0, 100);
    m_bar->setTextVisible(false);
    m_bar->setMinimumWidth(260);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(m_cancel);
    auto *layout = new QVBoxLayout(this);
    m_activity->setObjectName(QStringLiteral("activity"));
    m_activity->hide();
    m_label->setObjectName(QStringLiteral("progress"));
    layout->addWidget(m_activity, 0, Qt::AlignHCenter);
    layout->addWidget(m_label, 0, Qt::AlignHCenter);
    layout->addWidget(m_bar);
    layout->addLayout(buttons);
    layout->setSizeConstraint(QLayout::SetFixedSize);
    showDone(0);
    connect(m_cancel, &QPushButton::clicked, this, &ProgressWindow::reject);
    connect(m_timer, &QTimer::timeout, this, &ProgressWindow::tick);
}

void ProgressWindow::setActivity(const QString &text)
{
    m_activity->setText(text);
    m_activity->setVisible(!text.isEmpty());
}

bool ProgressWindow::run()
{
    m_timer->start(0);
    return exec() == QDialog::Accepted;
}

void ProgressWindow::tick()
{
    const qint64 done = m_step(m_unitsPerTick);
    showDone(done);
    // When a finished test is set, it alone decides the end; otherwise the job ends once done
    // reaches the total.
    if (m_finished ? !m_finished() : done < m_total)
        return;
    m_timer->stop();
    m_completed = true;
    m_label->setText(QStringLiteral("Process Completed"));
    m_cancel->setEnabled(false);
    QTimer::singleShot(CompletedShownMs, this, &QDialog::accept);
}

void ProgressWindow::showDone(qint64 done)
{
    // Example: 150 of 400 done gives 37; a done count past the total is held at 100.
    const int percent = m_total == 0 ? 100 : int(std::min<qint64>(100, done * 100 / m_total));
    m_label->setText(QStringLiteral("%1% Completed").arg(percent));
    m_bar->setValue(percent);
}

void ProgressWindow::reject()
{
    // After completion, Escape and the close box are ignored, so the pending accept cannot turn
    // into a cancel.
    if (m_completed)
        return;
    // Stopping the timer keeps steps from running while the confirmation is asked; it restarts if
    // the job goes on.
    m_timer->stop();
    if (m_confirmCancel && !m_confirmCancel()) {
        m_timer->start(0);
        return;
    }
    QDialog::reject();
}

} // namespace toolkit
