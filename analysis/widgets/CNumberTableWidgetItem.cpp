/*
 * Orders cells by the double under Qt::UserRole, so a cell without that role counts as 0; an empty
 * note leaves earlier tips and icon as they are.
 */
#include "analysis/widgets/CNumberTableWidgetItem.h"

#include <QIcon>

bool CNumberTableWidgetItem::operator<(const QTableWidgetItem& other) const
{
    return data(Qt::UserRole).toDouble() < other.data(Qt::UserRole).toDouble();
}

void CNumberTableWidgetItem::setNote(const QString& note, bool had)
{
    if (note.isEmpty())
        return;
    setToolTip(note);
    setStatusTip(note);
    if (had)
        setIcon(QIcon(QStringLiteral(":/Icons/warning.png")));
}
