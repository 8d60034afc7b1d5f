#pragma once

#include <QList>

class QMimeData;
class QTableWidgetItem;
class QTreeWidgetItem;

// Builds the data of a drag out of a tree or a table. The id is the one the
// owner gave the tree or table; the caller (the drag) owns the data returned.
class IMimeDataSupplier
{
public:
    virtual ~IMimeDataSupplier() = default;

    // The drag data of tree rows; an empty mime data by default.
    virtual QMimeData* supplyTreeMimeData(qint64 id, QList<QTreeWidgetItem*> items) const;
    // The drag data of table cells; an empty mime data by default.
    virtual QMimeData* supplyTableMimeData(qint64 id, QList<QTableWidgetItem*> items) const;
};
