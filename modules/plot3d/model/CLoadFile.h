#pragma once

#include "core/IVector3D.h"
#include "data/grid/GridEnums.h"

#include <QString>
#include <QVector>

#include <vector>

struct SInterpolationData;

// One single-block file of 8-byte values held whole in memory: the point
// dimensions of the block and any number of value arrays over its points.
// It writes a section of the block, or the block mirrored at a face, as a new
// file of the same layout, and fills its arrays from another block through a
// table of donor points. File layout (8-byte words in the machine's order):
//   0   block count (1)
//   8   I, J, K
//   32  four words, not read, written as 0
//   64  m arrays of I x J x K doubles, i fastest, then j, then k (m = 1 to 999,
//       from the file size)
class CLoadFile
{
public:
    CLoadFile() = default;
    ~CLoadFile();
    CLoadFile(const CLoadFile&) = delete;
    CLoadFile& operator=(const CLoadFile&) = delete;

    // Frees every array; the dimension becomes (0, 0, 0).
    void freeMemory();
    // Loads a whole file (the two outermost point layers of every array are set to 0);
    // false, the object empty, for a file of another layout or size.
    bool loadData(const QString& fileName);
    // The array index of a point counted from 1: i fastest, then j, then k.
    qint64 getOffset(qint64 i, qint64 j, qint64 k) const;
    // Writes the section from the low point to the high point plus (4, 4, 4); false when the
    // low point is not from (1, 1, 1) to that corner or the corner lies outside the block.
    bool writeCropSection(const IVector3D& low, const IVector3D& high, const QString& fileName) const;
    // Writes the block mirrored at the face (2N - 4 points along its axis, N the block's), the
    // arrays of the listed indices negated on the mirrored half; false for N below 3.
    bool writeMirror(Face_e face, const QString& fileName, const QVector<qint64>& negated);
    // Fills the inner points (all but two layers at each face) from the other block's donor
    // points of the table entries with the block key; nothing when the count is not the inner
    // point count. Arrays the object lacks are added as zeros; donors outside the other block
    // are passed over.
    void interpolateData(const CLoadFile& other, const SInterpolationData* table, qint64 count, qint64 key);

    IVector3D getDimension() const { return m_Dimension; }
    qint64 getArrayCount() const { return qint64(m_Arrays.size()); }
    // The values of an array, in point order; empty outside the list.
    const std::vector<double>& getArray(qint64 index) const;

private:
    // The number of points of the dimension; -1 when a component is not positive or the count
    // of bytes of one array would overflow.
    static qint64 pointCount(const IVector3D& dimension);
    // Whether the point lies in the dimension (counted from 1).
    static bool contains(const IVector3D& dimension, const IVector3D& point);

    IVector3D m_Dimension{0, 0, 0};
    std::vector<std::vector<double>> m_Arrays;
};
