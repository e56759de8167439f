#include "exchange/AskPicture.h"

#include "store/MessagePresenter.h"

#include <QDialog>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace exchange {

namespace {

constexpr int PictureChars = 30;

} // namespace

QString askPicture(const QString &picture, store::MessagePresenter &messages, QWidget *parent)
{
    QDialog dialog(parent);
    dialog.setObjectName(QStringLiteral("ImportExport_AskPicture"));
    dialog.setWindowTitle(QStringLiteral("Enter Picture..."));
    auto *edit = new QLineEdit(picture.left(PictureChars));
    edit->setObjectName(QStringLiteral("Picture"));
    edit->setMaxLength(PictureChars);
    edit->setMinimumWidth(edit->fontMetrics().averageCharWidth() * PictureChars);
    auto *form = new QFormLayout;
    form->addRow(QStringLiteral("&Picture:"), edit);
    auto *buttons = new QDialogButtonBox;
    buttons->addButton(QStringLiteral("&OK"), QDialogButtonBox::AcceptRole)->setDefault(true);
    buttons->addButton(QStringLiteral("&Cancel"), QDialogButtonBox::RejectRole);
    QObject::connect(buttons, &QDialogButtonBox::accepted, &dialog, [&] {
        if (!edit->text().trimmed().startsWith(u'@')) {
            messages.stop(QStringLiteral("Invalid Picture!"),
                          QStringLiteral("Pictures must begin with \"@\""));
            edit->setFocus();
            return;
        }
        dialog.accept();
    });
    QObject::connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
    auto *layout = new QVBoxLayout(&dialog);
    layout->addLayout(form);
    layout->addWidget(buttons);
    edit->setFocus();
    edit->selectAll();
    return dialog.exec() == QDialog::Accepted ? edit->text().trimmed() : QString();
}

} // namespace exchange
