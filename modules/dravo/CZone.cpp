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

bool CZone::isCropped() const
{
    return getCropCount() >= 2;
}

const QVector<IVector3D>& CZone::getCropMinList() const
{
    return m_CropMin;
}

const QVector<IVector3D>& CZone::getCropMaxList() const
{
    return m_CropMax;
}

const QVector<qint64>& CZone::getCropBoardList() const
{
    return m_CropBoard;
}

void CZone::setCropList(const QVector<IVector3D>& minimum, const QVector<IVector3D>& maximum,
                        const QVector<qint64>& boards)
{
    // The piece lists stay in step: a piece needs both its bounds.
    const int count = qMin(minimum.size(), maximum.size());
    m_CropMin = minimum.mid(0, count);
    m_CropMax = maximum.mid(0, count);
    m_CropBoard = boards;
}

void CZone::clearCropList()
{
    m_CropMin.clear();
    m_CropMax.clear();
    m_CropBoard.clear();
}

bool CZone::getIsRightHanded() const
{
    return getParameterBool("Grid.IsRHS", true);
}
