/*
 * Keeps a named point as one stored parameter, with the origin as its default, and writes it as a
 * vertex line. A move is stored first and shown second, because the selectables redraw from the
 * stored position.
 */
#include "modules/dravo/model/CVertex.h"

#include "framework/CDebugger.h"
#include "framework/CSelectableManager.h"
#include "framework/IItemSelectable.h"
#include "modules/dravo/solver/DravoTables.h"

#include <QTextStream>

#include <cmath>

CVertex::CVertex()
{
    setItemType(ItemTypeVertex);
    setMask(4096);
}

CVertex::~CVertex() = default;

DVector3D CVertex::getXYZ() const
{
    return getParameterDVector3D("1D.XYZ", DVector3D(0, 0, 0));
}

void CVertex::setXYZ(const DVector3D& xyz)
{
    setParameter("1D.XYZ", xyz, DVector3D(0, 0, 0));
    updateSelectableXYZ();
}

void CVertex::updateSelectableXYZ() const
{
    // The point selectables rebuild their drawing from the stored position.
    for (ISelectable* selectable : SelectableManager()->getItemSelectableList(-1, getSimulationId(), getId(), 4096))
        if (IItemSelectable* point = itemSelectable(selectable))
            point->refresh();
}

bool CVertex::exportInputFile(QTextStream& stream, const QVector<qint64>& excludedIds) const
{
    // Leaving out an excluded vertex is not a failure, so the export goes on with true.
    if (excludedIds.contains(getId()))
        return true;
    const DVector3D xyz = getXYZ();
    if (!std::isfinite(xyz.x) || !std::isfinite(xyz.y) || !std::isfinite(xyz.z))
    {
        Debugger()->Debug(QStringLiteral("Vertex %1: its position is not finite; it is not written").arg(getId()));
        return false;
    }
    // Six significant digits are kept, so a coordinate of 1234.5678 is written as 1234.57.
    stream << QStringLiteral("-vertex %1 %2 %3 %4\n")
                  .arg(getNameInFile(-1), QString::number(xyz.x, 'g', 6), QString::number(xyz.y, 'g', 6),
                       QString::number(xyz.z, 'g', 6));
    return true;
}
