#pragma once

#include <QTableWidgetItem>

// A table cell that sorts by its Qt::UserRole value (numbers as numbers, 999999 for no value).
class CNumberTableWidgetItem : public QTableWidgetItem
{
public:
    using QTableWidgetItem::QTableWidgetItem;
    // Whether this cell's sort value is below the other's.
    bool operator<(const QTableWidgetItem& other) const override;
};
