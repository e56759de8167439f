#pragma once

#include "toolkit/TextSearch.h"

#include <QDialog>

class QCheckBox;
class QLineEdit;
class QRadioButton;

namespace toolkit {

// "Searching Text...": what to find, whole word, case and direction. Opens with the text
// empty and the options of the last search.
class FindTextDialog final : public QDialog {
    Q_OBJECT

public:
    static constexpr int MaxTextChars = 80;

    explicit FindTextDialog(const TextQuery &options, QWidget *parent = nullptr);

    TextQuery query() const;

private:
    QLineEdit *m_text;
    QCheckBox *m_wholeWord;
    QCheckBox *m_matchCase;
    QRadioButton *m_down;
    QRadioButton *m_up;
};

} // namespace toolkit
