/*
 * Holds a zone's crop pieces as three parallel lists: first index, last index and board.
 * setCropList and clearCropList change the lists together, and the getters and isCropped read
 * them.
 */
#include "modules/dravo/CZone.h"

#include "modules/dravo/DravoTables.h"

CZone::CZone()
{
    setItemType(ItemTypeZone);
    setMask(128);
}

CZone::~CZone() = default;

qint64 CZone::getCellCount() const
{
    const IVector3D dimension = getGridDimension();
    if (dimension.i < 1 || dimension.j < 1 || dimension.k < 1)
        return 0;
    // A grid of 5 x 3 x 1 points gives 4 * 2 * 1 = 8 cells. The factors are qint64, so the product
    // is formed in 64 bits.
    return qMax<qint64>(dimension.i - 1, 1) * qMax<qint64>(dimension.j - 1, 1) * qMax<qint64>(dimension.k - 1, 1);
}

qint64 CZone::getCropCount() const
{
    return m_CropMin.size();
}

bool CZone::isCropped() const
{
    // A single piece counts as not cut, so callers then treat the zone as one block.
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
    // With 3 minima and 2 maxima, 2 pieces are kept. mid() returns what there is when boards is
    // shorter, so a reader has to check that list's own size.
    m_CropMin = minimum.mid(0, count);
    m_CropMax = maximum.mid(0, count);
    m_CropBoard = boards.mid(0, count);
}

void CZone::clearCropList()
{
    m_CropMin.clear();
    m_CropMax.clear();
    m_CropBoard.clear();
}

bool CZone::getEnableCropDirection(qint64 direction) const
{
    return getParameterBool(QStringLiteral("1D.EnableCropDirection%1").arg(direction), true);
}

qint64 CZone::getCropLimit(qint64 direction) const
{
    return getParameterInt(QStringLiteral("1D.CropLimit%1").arg(direction), 2);
}

void CZone::cropZone(qint64)
{
    clearCropList();
}

bool CZone::exportInputFile(QTextStream&, const QVector<qint64>&) const
{
    return true;
}
