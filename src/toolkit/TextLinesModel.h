#pragma once

#include "toolkit/TextLines.h"

#include <QAbstractListModel>
#include <QSize>

namespace toolkit {

// Text lines as a list, one row per line; grows as lines are read.
class TextLinesModel final : public QAbstractListModel {
    Q_OBJECT

public:
    explicit TextLinesModel(QObject *parent = nullptr) : QAbstractListModel(parent) {}

    TextLines &lines() { return m_lines; }
    const TextLines &lines() const { return m_lines; }
    // Shows the lines added to lines() since the last call.
    void showAdded();
    // Every row is as wide as the longest line in a fixed-pitch font of this character size,
    // so the list scrolls sideways to the end of any line.
    void setCharacterSize(QSize size) { m_charSize = size; }
    void clear();

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;

private:
    TextLines m_lines;
    int m_shown = 0;
    qsizetype m_shownLongest = 0;
    QSize m_charSize;
};

} // namespace toolkit
