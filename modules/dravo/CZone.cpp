#include "modules/dravo/CZone.h"

#include "modules/dravo/DravoTables.h"

CZone::CZone()
{
    setItemType(ItemTypeZone);
    setMask(128);
}

CZone::~CZone() = default;

qint64 CZone::getCropCount() const
{
    return m_CropMin.size();
}

const QVector<IVector3D>& CZone::getCropMinList() const
{
    return m_CropMin;
}

const QVector<IVector3D>& CZone::getCropMaxList() const
{
    return m_CropMax;
}

void CZone::setCropList(const QVector<IVector3D>& minimum, const QVector<IVector3D>& maximum)
{
    // The piece lists stay in step: a piece needs both its bounds.
    const int count = qMin(minimum.size(), maximum.size());
    m_CropMin = minimum.mid(0, count);
    m_CropMax = maximum.mid(0, count);
}
