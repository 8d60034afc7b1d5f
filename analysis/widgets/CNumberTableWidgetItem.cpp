#include "analysis/widgets/CNumberTableWidgetItem.h"

#include <QIcon>

bool CNumberTableWidgetItem::operator<(const QTableWidgetItem& other) const
{
    return data(Qt::UserRole).toDouble() < other.data(Qt::UserRole).toDouble();
}

void CNumberTableWidgetItem::setNote(const QString& note)
{
    if (note.isEmpty())
        return;
    setToolTip(note);
    setStatusTip(note);
    if (data(Qt::UserRole).toDouble() != 999999)
        setIcon(QIcon(QStringLiteral(":/Icons/warning.png")));
}
