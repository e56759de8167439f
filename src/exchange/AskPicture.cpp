/*
 * Asks for the picture of one exchange field in a modal dialog. The dialog has a line edit holding
 * at most 30 characters, filled with the current picture, a wrapped help label and OK/Cancel
 * buttons. OK is stopped with a message, and the focus goes back to the edit, until the trimmed
 * text begins with "@". Cancel, or closing the dialog, gives an empty string.
 */
#include "exchange/AskPicture.h"

#include "store/Dates.h"
#include "store/MessagePresenter.h"
#include "store/Pictures.h"

#include <QDate>
#include <QDialog>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace exchange {

namespace {

// The edit's maximum length, and also its minimum width in average characters. A longer picture
// passed in is cut to this many characters before it is shown.
constexpr int PictureChars = 30;

// The pictures a user may type, each date picture shown with a date in it.
QString picturesHelp()
{
    // One fixed day, formatted through each date picture, so the help shows what each picture
    // makes of a real date.
    const qint64 example = store::dates::dayNumber(QDate(2027, 10, 31));
    QStringList datePictures;
    for (const store::pictures::DateFormatName &f : store::pictures::dateFormatNames()) {
        const QString code = QString::fromLatin1(f.code);
        // Only format names whose code begins with 'd' are listed. For each one the help shows "@"
        // and the code, then the fixed day as that code writes it.
        if (code.startsWith(u'd'))
            datePictures << QStringLiteral("@%1 %2").arg(
                code, store::pictures::formatDate(example, code));
    }
    // The text, number and time examples are fixed wording; only the list of date pictures is
    // built at run time.
    return QStringLiteral("Text @s80, a number @n3, a time @t3 (5:30PM). Dates: %1. A year of two "
                          "digits is read as the one from 50 years before this year to 49 after "
                          "it.")
        .arg(datePictures.join(QStringLiteral(", ")));
}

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
    auto *help = new QLabel(picturesHelp());
    help->setWordWrap(true);
    form->addRow(help);
    auto *buttons = new QDialogButtonBox;
    buttons->addButton(QStringLiteral("&OK"), QDialogButtonBox::AcceptRole)->setDefault(true);
    buttons->addButton(QStringLiteral("&Cancel"), QDialogButtonBox::RejectRole);
    // Handling accepted here, rather than connecting it straight to accept, lets a bad picture
    // keep the dialog open. The by-reference captures are sound because dialog, edit and messages
    // outlive exec().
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
    // The text is trimmed both when checked and when returned, so " @s20 " is accepted and
    // returned as "@s20". An accepted result always begins with "@", so only Cancel gives an empty
    // string.
    return dialog.exec() == QDialog::Accepted ? edit->text().trimmed() : QString();
}

} // namespace exchange
