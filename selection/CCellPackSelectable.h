#pragma once

#include "core/IVector3D.h"
#include "selection/CSelectable.h"

#include <QPointF>
#include <QString>
#include <QVector>

class CCellPackDrawable;

// A set of grid cells of one item, given by their IJK indices or by the range
// a variable's values fall in, shown by one cell-pack drawable. It shows two
// text columns: the item's name and the cell count with a detail text.
class CCellPackSelectable : public CSelectable
{
    Q_OBJECT

public:
    // The first count cells of the list (-1 or any other negative count: all of them; a count
    // beyond the list: all of them) with a status-bar detail; registers at once.
    CCellPackSelectable(qint64 mask, qint64 simulationId, qint64 viewId, qint64 itemId,
                        const QVector<IVector3D>& cells, qint64 count, const QString& detail);
    // The cells whose value of the variable lies in the range (ends included) at the
    // view's time code; empty without a solution; registers at once.
    CCellPackSelectable(qint64 mask, qint64 simulationId, qint64 viewId, qint64 itemId, qint64 variableId,
                        const QPointF& range);

    // "<mask name>: <item type name> <full name> <detail>[<cell count>]"; the full name
    // alone without a module; empty when the simulation or the item is missing.
    QString getStatusbarString() const override;
    // Column 0 the item's full name, column 1 "<cell count> <detail>", others " ".
    QString getColumnText(qint64 column) const override;
    // A registered copy for another view and item with the cells, detail and display state.
    ISelectable* createDuplicate(qint64 viewId, qint64 itemId) override;
    // Number of cells of the drawable.
    virtual qint64 getCellCount() const;

protected:
    CCellPackDrawable* m_pCellPack = nullptr;

private:
    // Makes the drawable of the cells and registers.
    void createDrawable(const QVector<IVector3D>& cells);
};
