#include "ui/panel/CItemDelegate.h"

CItemDelegate::CItemDelegate(QObject* parent) : QItemDelegate(parent)
{}

QSize CItemDelegate::sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    QSize size = QItemDelegate::sizeHint(option, index);
    if (m_nRowHeight != -1)
        size.setHeight(m_nRowHeight);
    return size;
}
