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
}

void TextLinesModel::clear()
{
    beginResetModel();
    m_lines.clear();
    m_shown = 0;
    endResetModel();
}

int TextLinesModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : m_shown;
}

QVariant TextLinesModel::data(const QModelIndex &index, int role) const
{
    if (role != Qt::DisplayRole || !index.isValid() || index.row() >= m_shown)
        return {};
    return m_lines.line(index.row());
}

} // namespace toolkit
