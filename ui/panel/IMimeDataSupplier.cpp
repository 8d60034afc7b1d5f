/*
 * Gives both kinds of drag a default: a new, empty object owned by the caller.
 */
#include "ui/panel/IMimeDataSupplier.h"

#include <QMimeData>

QMimeData* IMimeDataSupplier::supplyTreeMimeData(qint64, QList<QTreeWidgetItem*>) const
{
    return new QMimeData;
}

QMimeData* IMimeDataSupplier::supplyTableMimeData(qint64, QList<QTableWidgetItem*>) const
{
    return new QMimeData;
}
