/*
 * Stands in for a file solution until Initialize learns the file's precision and creates the
 * matching storage. From then on reads, ranges and extents are forwarded to that storage; before
 * that, or when none could be made, they give neutral answers. The file reference, extent, id and
 * byte-data flag must be set before Initialize, which reads them once. The mask owns the storage
 * and deletes it.
 */
#include "data/solution/CSolutionMask.h"

#include "data/solution/CSolutionByteDoublePrecision.h"
#include "data/solution/CSolutionByteSinglePrecision.h"
#include "data/solution/ISolutionFileReader.h"

CSolutionMask::CSolutionMask() = default;

CSolutionMask::~CSolutionMask()
{
    delete m_pSolution;
}

void CSolutionMask::Initialize()
{
    // Also true after a failed attempt, so neither a second storage nor a second classification of
    // the file can follow.
    if (isInitialized())
        return;
    ISolutionFileReader& reader = SolutionFileReader();
    const int precision = reader.solutionFilePrecision(reader.solutionFileType(m_FileName));
    m_ePrecision = Precision_e(precision);
    // The byte-data flag picks the integer variant of the same word size: 4-byte words for single
    // precision, 8-byte words for double. Any other precision leaves the pointer null.
    if (precision == Precision_Single)
        m_pSolution = m_bIsByteData ? new CSolutionByteSinglePrecision : new CSolutionSinglePrecision;
    else if (precision == Precision_Double)
        m_pSolution = m_bIsByteData ? new CSolutionByteDoublePrecision : new CSolutionDoublePrecision;
    if (!m_pSolution)
    {
        // Remembers the failure: isInitialized now answers true although there is no storage, and
        // reads keep giving NaN.
        m_bCanInitialize = false;
        return;
    }
    // Passes on the mask's own fields, not its getters, which answer (0, 0, 0) for dimension and
    // offset until the storage exists.
    m_pSolution->setData(m_FileName, m_nFileIndex, m_nVariableIndex, m_Dimension, m_IJKOffset);
    m_pSolution->setSolutionId(m_nSolutionId);
}

bool CSolutionMask::isInitialized() const
{
    return m_pSolution || !m_bCanInitialize;
}

IStructredSolution* CSolutionMask::getSourceSolution()
{
    // Callers that need the object holding the values get the storage; before Initialize they get
    // the mask, so a pointer fetched early is not the storage.
    return m_pSolution ? m_pSolution : this;
}

double CSolutionMask::getScalar(const qint64& index) const
{
    return m_pSolution ? m_pSolution->getScalar(index) : s_dNoValue;
}

SValueArray CSolutionMask::getValueArray() const
{
    return m_pSolution ? m_pSolution->getValueArray() : SValueArray();
}

void CSolutionMask::getVec(const qint64& index, double* out) const
{
    if (m_pSolution)
        m_pSolution->getVec(index, out);
    else
        out[0] = out[1] = out[2] = s_dNoValue;
}

double CSolutionMask::getScalar(qint64 i, qint64 j, qint64 k) const
{
    return m_pSolution ? m_pSolution->getScalar(i, j, k) : s_dNoValue;
}

void CSolutionMask::getVec(qint64 i, qint64 j, qint64 k, double* out) const
{
    if (m_pSolution)
        m_pSolution->getVec(i, j, k, out);
    else
        out[0] = out[1] = out[2] = s_dNoValue;
}

QPair<double, double> CSolutionMask::getRange(Axis_e component, bool calculate)
{
    // The unset range is inverted, with its minimum above its maximum, so it can be told from a
    // computed one.
    return m_pSolution ? m_pSolution->getRange(component, calculate) : qMakePair(s_dUnset, -s_dUnset);
}

// A range set before the storage exists is not kept, and so does not reach the storage later.
void CSolutionMask::setRange(Axis_e component, double minimum, double maximum)
{
    if (m_pSolution)
        m_pSolution->setRange(component, minimum, maximum);
}

IVector3D CSolutionMask::getDimension() const
{
    return m_pSolution ? m_pSolution->getDimension() : IVector3D(0, 0, 0);
}

void CSolutionMask::setDimension(const IVector3D& dimension)
{
    if (m_pSolution)
        m_pSolution->setDimension(dimension);
}

IVector3D CSolutionMask::getIJKOffset() const
{
    return m_pSolution ? m_pSolution->getIJKOffset() : IVector3D(0, 0, 0);
}

IVector3D CSolutionMask::getIJKMin() const
{
    return m_pSolution ? m_pSolution->getIJKMin() : IVector3D(1, 1, 1);
}

IVector3D CSolutionMask::getIJKMax() const
{
    return m_pSolution ? m_pSolution->getIJKMax() : IVector3D(1, 1, 1);
}

bool CSolutionMask::getIsInsideRange(qint64 i, qint64 j, qint64 k) const
{
    return m_pSolution && m_pSolution->getIsInsideRange(i, j, k);
}

bool CSolutionMask::getIsValid(qint64 i, qint64 j, qint64 k) const
{
    return m_pSolution && m_pSolution->getIsValid(i, j, k);
}

IVector3D CSolutionMask::getMinIJK(Axis_e component)
{
    return m_pSolution ? m_pSolution->getMinIJK(component) : IVector3D(1, 1, 1);
}

IVector3D CSolutionMask::getMaxIJK(Axis_e component)
{
    return m_pSolution ? m_pSolution->getMaxIJK(component) : IVector3D(1, 1, 1);
}

void CSolutionMask::calculateMinMax()
{
    if (m_pSolution)
        m_pSolution->calculateMinMax();
}

// Unlike a plain solution, which lists itself, the mask names the storage as its parent.
QVector<IStructredSolution*> CSolutionMask::getParentSolutionList()
{
    return m_pSolution ? QVector<IStructredSolution*>{m_pSolution} : QVector<IStructredSolution*>();
}

qint64 CSolutionMask::getMemoryItemId() const
{
    return m_pSolution ? m_pSolution->getMemoryItemId() : -1;
}
