/*
 * Shows a set of named polygons through one gray drawable and describes them as text. The drawable
 * holds polygons, value lists and names, so the count in the texts and the data of a duplicate are
 * read back from it. The detail in the texts is the parameter StatusbarDetail, which is empty
 * until it is set. Construction ends with registration, so a duplicate is registered before its
 * detail and display state are filled in.
 */
#include "selection/CPolygonPackSelectable.h"

#include "framework/CPreferences.h"
#include "framework/CSelectableManager.h"
#include "selection/CItemSelectable.h"
#include "view/CPolygonPackDrawable.h"

CPolygonPackSelectable::CPolygonPackSelectable(long long mask, long long simulationId, long long viewId,
                                               long long itemId, const QVector<QVector<DVector3D>>& polygons,
                                               const QVector<QVector<long long>>& values, const QStringList& names)
    : CSelectable(mask, simulationId, viewId, itemId, false)
{
    setColumnCount(2);
    m_pPolygonPack = new CPolygonPackDrawable(polygons, values, names, simulationId, viewId, itemId);
    m_pPolygonPack->setSelectable(this);
    m_pDrawableList.append(m_pPolygonPack);
    m_pPolygonPack->setWireframeColor(QColor(Qt::gray));
    m_pPolygonPack->setShadeColor(QColor(Qt::gray));
    // The way through float rounds the preference to single precision: 0.1 arrives at the drawable
    // as about 0.1000000015.
    m_pPolygonPack->setLineThickness(double(float(Preferences()->m_dLineThickness)));
    SelectableManager()->addSelectable(this);
}

qint64 CPolygonPackSelectable::getPolygonCount() const
{
    return m_pPolygonPack->getPolygonCount();
}

QString CPolygonPackSelectable::getStatusbarString() const
{
    return CItemSelectable::getItemPackStatusbarString(
        getSimulationId(), getItemId(), [](const CModuleInterface&) { return QString("Polygons"); },
        getParameterString("StatusbarDetail", QString()), getPolygonCount());
}

QString CPolygonPackSelectable::getColumnText(qint64 column) const
{
    if (column == 0)
        return CItemSelectable::getItemColumnText(getSimulationId(), getItemId(), 0, getColumnCount());
    // Count and detail are read at each call, so the text follows a changed parameter without
    // anything being stored.
    if (column == 1)
        return QString("%1 Polygons %2").arg(getPolygonCount()).arg(getParameterString("StatusbarDetail", QString()));
    return " ";
}

ISelectable* CPolygonPackSelectable::createDuplicate(qint64 viewId, qint64 itemId)
{
    auto* duplicate =
        new CPolygonPackSelectable(getMask(), getSimulationId(), viewId, itemId, m_pPolygonPack->getPolygonList(),
                                   m_pPolygonPack->getTriangleList(), m_pPolygonPack->getNameList());
    // The detail is no constructor argument, so it is handed over separately.
    duplicate->setParameter("StatusbarDetail", getParameterString("StatusbarDetail", QString()), QString());
    duplicate->loadDispFromByteArray(saveDispToByteArray(), 1.7);
    return duplicate;
}
