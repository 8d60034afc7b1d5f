// Whole-block value files: their size rules, the zeroed outer layers, the
// written sections and mirrors, and the donor copy.

#include "modules/plot3d/model/CLoadFile.h"

#include "data/collar/SInterpolationData.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace
{
// Writes small binary value files, loads them with CLoadFile and checks sizes, values and the
// files it writes itself. The write helper gives each point a value computed from its array and
// position, so a test can tell where a loaded number came from. Results written by writeMirror and
// writeCropSection are loaded again through CLoadFile, which zeroes their outer layers too, so
// only inner points can be compared.
class CLoadFileTest : public ::testing::Test
{
protected:
    void SetUp() override { ASSERT_TRUE(m_Dir.isValid()); }
    QString path(const QString& name) const { return m_Dir.filePath(name); }
    // A file with a header of the words and the given count of arrays; value of array m at
    // point n is 1000 m + n + 1. extra adds (or with a negative count removes) bytes at the end.
    QString write(const QString& name, const QVector<qint64>& header, qint64 arrays, qint64 extra = 0) const
    {
        QByteArray bytes;
        for (qint64 word : header)
            bytes.append(reinterpret_cast<const char*>(&word), 8);
        // The header takes 64 bytes. Four words fill 32 of them, and the rest gets a non-zero byte
        // so that the padding is not mistaken for zeros that a loader could count on.
        while (bytes.size() < 64)
            bytes.append(char(7));
        // Headers too big to hold get no values: only the header is written.
        qint64 points = 0;
        // The builtin reports overflow instead of running into undefined behaviour, which the
        // header with two sizes of 2^40 would cause. Missing words count as 0.
        if (__builtin_mul_overflow(header.value(1), header.value(2), &points) ||
            __builtin_mul_overflow(points, header.value(3), &points) || points < 0 || points > (1 << 20))
            points = 0;
        for (qint64 m = 0; m < arrays; ++m)
            for (qint64 n = 0; n < points; ++n) {
                // Array 1 starts at 1001, for example. No value is 0, so a zero read back was put
                // there by the loader.
                const double value = 1000.0 * m + n + 1;
                bytes.append(reinterpret_cast<const char*>(&value), 8);
            }
        if (extra > 0)
            bytes.append(QByteArray(int(extra), '\0'));
        else
            bytes.chop(int(-extra));
        QFile file(path(name));
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
        // The file closes and flushes as it goes out of scope, so the caller can load it at once.
        return file.fileName();
    }
    static double at(const CLoadFile& file, qint64 array, qint64 i, qint64 j, qint64 k)
    {
        // Indices count from one, while the offset is the zero-based position of the point within
        // its array.
        return file.getArray(array)[size_t(file.getOffset(i, j, k))];
    }

    QTemporaryDir m_Dir;
};
} // namespace

TEST_F(CLoadFileTest, TheSizeGivesTheArrayCount)
{
    CLoadFile file;
    EXPECT_TRUE(file.loadData(write("a", {1, 6, 5, 7}, 3)));
    EXPECT_EQ(file.getArrayCount(), 3);
    EXPECT_EQ(file.getDimension(), IVector3D(6, 5, 7));
    // Each array takes 6 x 5 x 7 x 8 = 1680 bytes, so eight bytes more or less leave no whole
    // number of arrays. The failed load must also clear what the earlier success left in the
    // object.
    for (qint64 extra : {8, -8}) {
        EXPECT_FALSE(file.loadData(write("b", {1, 6, 5, 7}, 3, extra))) << extra;
        EXPECT_EQ(file.getArrayCount(), 0);
        EXPECT_EQ(file.getDimension(), IVector3D(0, 0, 0));
    }
    EXPECT_TRUE(file.loadData(write("c", {1, 1, 1, 1}, 999)));
    EXPECT_EQ(file.getArrayCount(), 999);
    // 999 arrays are the most a file may have; one more is refused although its size fits.
    EXPECT_FALSE(file.loadData(write("d", {1, 1, 1, 1}, 1000)));
    // Refused in turn are a first word other than 1, a zero size, a negative size and sizes whose
    // product overflows 64 bits.
    for (const QVector<qint64>& header :
         QVector<QVector<qint64>>{{2, 3, 3, 3}, {1, 0, 3, 3}, {1, 3, -3, 3}, {1, qint64(1) << 40, qint64(1) << 40, 64}})
        EXPECT_FALSE(file.loadData(write("e", header, 1))) << header.value(0) << " " << header.value(1);
    EXPECT_FALSE(file.loadData(path("missing")));
}

TEST_F(CLoadFileTest, TheTwoOuterLayersAreZero)
{
    CLoadFile file;
    // Of six points per direction only 3 and 4 keep their values. One index in an outer layer is
    // enough to zero a point.
    ASSERT_TRUE(file.loadData(write("a", {1, 6, 6, 6}, 2)));
    EXPECT_EQ(at(file, 0, 1, 3, 3), 0.0);
    EXPECT_EQ(at(file, 1, 2, 3, 3), 0.0);
    EXPECT_EQ(at(file, 1, 5, 3, 3), 0.0);
    EXPECT_EQ(at(file, 0, 3, 3, 6), 0.0);
    EXPECT_EQ(at(file, 1, 3, 4, 3), 1000.0 + file.getOffset(3, 4, 3) + 1);
    EXPECT_EQ(at(file, 0, 4, 4, 4), file.getOffset(4, 4, 4) + 1.0);
}

TEST_F(CLoadFileTest, MirrorsRunTheSourcesBackAndSignTheMirroredHalf)
{
    CLoadFile file;
    ASSERT_TRUE(file.loadData(write("a", {1, 6, 5, 5}, 2)));
    struct SCase
    {
        Face_e face;
        QVector<qint64> sources;
        QVector<double> signs;
    };
    // The two layers next to the mirror face are dropped and the remaining four run out and back,
    // so 6 points become 2 x (6 - 2) = 8. For Imax, point 5 of the mirror takes source point 4
    // with its sign turned.
    const SCase cases[] = {{Face_Imax, {1, 2, 3, 4, 4, 3, 2, 1}, {1, 1, 1, 1, -1, -1, -1, -1}},
                           {Face_Imin, {6, 5, 4, 3, 3, 4, 5, 6}, {-1, -1, -1, -1, 1, 1, 1, 1}}};
    for (const SCase& c : cases) {
        // The list names the arrays to negate on the mirrored half, counted from zero, so array 0
        // keeps its sign.
        ASSERT_TRUE(file.writeMirror(c.face, path("m"), {1}));
        CLoadFile mirror;
        ASSERT_TRUE(mirror.loadData(path("m")));
        ASSERT_EQ(mirror.getDimension(), IVector3D(8, 5, 5));
        // Inside the layers that loading zeroes: array 0 unsigned, array 1 signed on its half.
        for (qint64 i = 3; i <= 6; ++i) {
            EXPECT_EQ(at(mirror, 0, i, 3, 3), at(file, 0, c.sources.at(i - 1), 3, 3)) << i;
            EXPECT_EQ(at(mirror, 1, i, 3, 3), c.signs.at(i - 1) * at(file, 1, c.sources.at(i - 1), 3, 3)) << i;
        }
    }
    CLoadFile thin;
    // Two points less the two dropped layers leave nothing to mirror, so the call fails before
    // creating a file.
    ASSERT_TRUE(thin.loadData(write("t", {1, 2, 5, 5}, 1)));
    EXPECT_FALSE(thin.writeMirror(Face_Imax, path("t2"), {}));
    EXPECT_FALSE(QFile::exists(path("t2")));
}

TEST_F(CLoadFileTest, SectionsStayInsideTheBlock)
{
    CLoadFile file;
    ASSERT_TRUE(file.loadData(write("a", {1, 9, 8, 8}, 1)));
    // Both corners are inclusive and count inner points from one. Points 2 to 5 along i give 4,
    // and the two outer layers on each side make 8.
    ASSERT_TRUE(file.writeCropSection(IVector3D(2, 1, 1), IVector3D(5, 4, 4), path("s")));
    CLoadFile section;
    ASSERT_TRUE(section.loadData(path("s")));
    EXPECT_EQ(section.getDimension(), IVector3D(8, 8, 8));
    // Inner point 2 is file point 4, which becomes the section's first inner point, 3.
    EXPECT_EQ(at(section, 0, 3, 3, 3), at(file, 0, 4, 3, 3));
    // The block has 5 x 4 x 4 inner points, so an end of 6, a start of 0 and a start of 7 all fall
    // outside.
    EXPECT_FALSE(file.writeCropSection(IVector3D(1, 1, 1), IVector3D(6, 4, 4), path("x")));
    EXPECT_FALSE(file.writeCropSection(IVector3D(0, 1, 1), IVector3D(1, 1, 1), path("x")));
    EXPECT_FALSE(file.writeCropSection(IVector3D(7, 1, 1), IVector3D(1, 1, 1), path("x")));
    EXPECT_FALSE(QFile::exists(path("x")));
}

TEST_F(CLoadFileTest, DonorsFillTheInnerPoints)
{
    CLoadFile target;
    ASSERT_TRUE(target.loadData(write("t", {1, 6, 5, 5}, 1)));
    CLoadFile donor;
    ASSERT_TRUE(donor.loadData(write("d", {1, 7, 7, 7}, 2)));
    // Inner points: 2 x 1 x 1.
    QVector<SInterpolationData> table(2);
    table[0].nDonorId = 4;
    // Donor indices count inner points from one, so this is point (3, 3, 3) of the donor file.
    table[0].DonorIJK = IVector3D(1, 1, 1);
    table[1].nDonorId = 4;
    table[1].DonorIJK = IVector3D(90, 1, 1);
    // The count of 3 does not match the two inner points. The call must leave the target alone, as
    // the table has no third entry.
    target.interpolateData(donor, table.data(), 3, 4);
    EXPECT_EQ(target.getArrayCount(), 1);
    target.interpolateData(donor, table.data(), 2, 4);
    // The target takes over the donor's number of arrays, growing from one to two.
    ASSERT_EQ(target.getArrayCount(), 2);
    EXPECT_EQ(at(target, 1, 3, 3, 3), at(donor, 1, 3, 3, 3));
    EXPECT_EQ(at(target, 0, 3, 3, 3), at(donor, 0, 3, 3, 3));
    // The donor outside the other block is passed over.
    EXPECT_EQ(at(target, 1, 4, 3, 3), 0.0);
}
