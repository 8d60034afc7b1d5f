#include "view/CISOSurface.h"

#include "core/CByteReader.h"
#include "core/CByteWriter.h"
#include "data/variable/CVariableManager.h"
#include "data/variable/IVariable.h"
#include "framework/CSelectableManager.h"
#include "framework/ISelectable.h"
#include "view/IISOSurfaceSource.h"

#include <cmath>

CISOSurface::CISOSurface(qint64 simulationId, qint64 viewId, qint64 itemId)
    : CSurfaceFrame(simulationId, viewId, itemId)
{
    setAllOutdated();
    m_vDisplayTypeList << DisplayType_Contour << DisplayType_Vector;
    setDisplayType(DisplayType_Shaded);
    m_nISOVariable = -1;
    m_dISOValue = 0.0;
}

CISOSurface::~CISOSurface() = default;

IISOSurfaceSource* CISOSurface::getPointCloudSource() const
{
    return dynamic_cast<IISOSurfaceSource*>(getSelectable());
}

QVector<qint64> CISOSurface::thresholdItemIds() const
{
    const IISOSurfaceSource* source = getPointCloudSource();
    return source ? source->getItemIdList() : QVector<qint64>();
}

bool CISOSurface::isPointCloudPending() const
{
    const IISOSurfaceSource* source = getPointCloudSource();
    return source && source->getNotRefreshedPointCloudCount() != 0;
}

void CISOSurface::refreshPointCloudSource()
{
    if (IISOSurfaceSource* source = getPointCloudSource())
        source->refreshPointClouds();
}

void CISOSurface::setISOVariable(qint64 variableId)
{
    m_nISOVariable = variableId;
    setAllOutdated();
}

void CISOSurface::setISOValue(double value)
{
    m_dISOValue = value;
    setAllOutdated();
}

QByteArray CISOSurface::saveDispToByteArray() const
{
    const IVariable* variable = m_nISOVariable == -1 ? nullptr : VariableManager()->getVariable(m_nISOVariable);
    CByteWriter writer;
    writer << CDrawable::saveDispToByteArray() << (variable ? variable->saveIdentification() : QByteArray())
           << m_dISOValue;
    return writer.bytes();
}

bool CISOSurface::loadDispFromByteArray(const QByteArray& bytes, double version)
{
    QByteArray base;
    QByteArray identification;
    double value = 0.0;
    CByteReader reader(bytes);
    if (!reader.read(base) || !reader.read(identification) || !reader.read(value) || !std::isfinite(value))
        return false;
    if (!CDrawable::loadDispFromByteArray(base, version))
        return false;
    m_nISOVariable = VariableManager()->searchVariable(identification);
    m_dISOValue = value;
    if (ISelectable* selectable = getSelectable())
        SelectableManager()->updateSelectable(selectable);
    setAllOutdated();
    return true;
}
