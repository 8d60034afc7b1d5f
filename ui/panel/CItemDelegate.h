#pragma once

#include <QItemDelegate>

// The delegate of a tree's columns: the base delegate with an optional fixed row height.
class CItemDelegate : public QItemDelegate
{
    Q_OBJECT

public:
    explicit CItemDelegate(QObject* parent = nullptr);

    // The row height given to every row; -1 keeps the base height.
    void setRowHeight(qint32 height) { m_nRowHeight = height; }
    qint32 getRowHeight() const { return m_nRowHeight; }

    // The base size hint, with the row height in place of its height when one is set.
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;

private:
    qint32 m_nRowHeight = -1;
};
