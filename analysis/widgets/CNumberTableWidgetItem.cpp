#include "analysis/widgets/CNumberTableWidgetItem.h"

bool CNumberTableWidgetItem::operator<(const QTableWidgetItem& other) const
{
    return data(Qt::UserRole).toDouble() < other.data(Qt::UserRole).toDouble();
}
