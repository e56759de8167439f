/*
 * Exposes only the first m_shown lines of m_lines, which the reader may have grown past; showAdded
 * announces the difference as one row insertion.
 */
#include "toolkit/TextLinesModel.h"

namespace toolkit {

void TextLinesModel::showAdded()
{
    const int now = int(m_lines.count());
    if (now == m_shown)
        return;
    beginInsertRows(QModelIndex(), m_shown, now - 1);
    m_shown = now;
    endInsertRows();
    // Row 0's size hint is refreshed only when the longest line grew.
    if (m_lines.longest() > m_shownLongest && m_shown > 0) {
        m_shownLongest = m_lines.longest();
        // The list takes every row's size from the first one's.
        emit dataChanged(index(0), index(0), {Qt::SizeHintRole});
    }
}

void TextLinesModel::clear()
{
    beginResetModel();
    m_lines.clear();
    m_shown = 0;
    m_shownLongest = 0;
    endResetModel();
}

int TextLinesModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : m_shown;
}

QVariant TextLinesModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() >= m_shown)
        return {};
    // One spare character: a longest line of 10 in 8-pixel characters gives 88 pixels.
    if (role == Qt::SizeHintRole && m_charSize.isValid())
        return QSize(int(m_shownLongest + 1) * m_charSize.width(), m_charSize.height());
    if (role != Qt::DisplayRole)
        return {};
    return m_lines.line(index.row());
}

} // namespace toolkit
