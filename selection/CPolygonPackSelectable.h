#pragma once

#include "core/DVector3D.h"
#include "selection/CSelectable.h"

#include <QString>
#include <QStringList>
#include <QVector>

class CPolygonPackDrawable;

// A set of named polygons with per-polygon value lists, shown by one
// polygon-pack drawable in gray. It shows two text columns: the item's name
// and the polygon count with a detail text.
class CPolygonPackSelectable : public CSelectable
{
    Q_OBJECT

public:
    // The polygons (one point list each), their value lists and names; registers at once.
    CPolygonPackSelectable(long long mask, long long simulationId, long long viewId, long long itemId,
                           const QVector<QVector<DVector3D>>& polygons, const QVector<QVector<long long>>& values,
                           const QStringList& names);

    // "Polygons: <item type name> <full name> <detail>[<polygon count>]"; the full name
    // alone without a module; empty when the simulation or the item is missing.
    QString getStatusbarString() const override;
    // Column 0 the item's full name, column 1 "<polygon count> Polygons <detail>", others " ".
    QString getColumnText(qint64 column) const override;
    // A registered copy for another view and item with the polygons, detail and display state.
    ISelectable* createDuplicate(qint64 viewId, qint64 itemId) override;
    // Number of polygons of the drawable.
    virtual qint64 getPolygonCount() const;

protected:
    CPolygonPackDrawable* m_pPolygonPack = nullptr;
};
