/*
 * Pins down matrix arithmetic and the byte stream that carries it, with inputs small enough to
 * work out by hand. Matrix entries are given and indexed row by row, while points are mapped as
 * columns, so a translation sits in the last column. Edits are checked through what Map then does
 * to a point. The last tests write values with CByteWriter and read them back from its bytes,
 * including counts the reader must refuse.
 */
#include "core/CByteReader.h"
#include "core/CByteWriter.h"
#include "core/DMatrix4x4.h"
#include "core/DVector3D.h"
#include "core/DVector4D.h"

#include <QMatrix4x4>

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

TEST(DMatrix4x4, DefaultIsIdentityAndPrintsSixteenNumbers)
{
    DMatrix4x4 m;
    EXPECT_TRUE(m.isIdentity());
    EXPECT_EQ(m.toQString(), QString("1,0,0,0,0,1,0,0,0,0,1,0,0,0,0,1"));
}

TEST(DMatrix4x4, InvertsAffineMatrix)
{
    const DMatrix4x4 m(2, 0, 0, 0, 0, 4, 0, 0, 0, 0, 8, 0, 1, 2, 3, 1);
    bool ok = false;
    const DMatrix4x4 inv = m.Invert(&ok);
    EXPECT_TRUE(ok);
    EXPECT_EQ(inv, DMatrix4x4(0.5, 0, 0, 0, 0, 0.25, 0, 0, 0, 0, 0.125, 0, -0.5, -0.5, -0.375, 1));
}

TEST(DMatrix4x4, SingularOrNonFiniteGivesIdentity)
{
    const double inf = std::numeric_limits<double>::infinity();
    const double nan = std::numeric_limits<double>::quiet_NaN();
    // The first has a row of zeros, so its determinant is 0. In the last every entry is finite,
    // but the determinant, 1e300 cubed, overflows to infinity.
    const DMatrix4x4 cases[] = {
        DMatrix4x4(1, 2, 3, 4, 0, 0, 0, 0, 5, 6, 7, 8, 1, 0, 0, 1),
        DMatrix4x4(inf, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1),
        DMatrix4x4(nan, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1),
        DMatrix4x4(1e300, 0, 0, 0, 0, 1e300, 0, 0, 0, 0, 1e300, 0, 0, 0, 0, 1),
    };
    for (const DMatrix4x4& m : cases) {
        bool ok = true;
        EXPECT_TRUE(m.Invert(&ok).isIdentity()) << m.toQString().toStdString();
        EXPECT_FALSE(ok);
        EXPECT_TRUE(m.Invert(nullptr).isIdentity());
    }
}

TEST(DMatrix4x4, EditingAppliesAfterTheExistingTransformation)
{
    // The origin moves to (1, 0, 0) and the quarter turn takes it to (0, 1, 0); in the opposite
    // order it would end at (1, 0, 0).
    DMatrix4x4 m;
    m.Translate(DVector3D(1, 0, 0));
    m.Rotate(M_PI / 2, DVector3D(0, 0, 1));
    const DVector3D p = m.Map(DVector3D(0, 0, 0));
    EXPECT_NEAR(p.x, 0.0, 1e-15);
    EXPECT_NEAR(p.y, 1.0, 1e-15);
    EXPECT_EQ(p.z, 0.0);

    DMatrix4x4 a, b;
    a.Rotate(0.3, DVector3D(0, 0, 2));
    b.Rotate(0.3, DVector3D(0, 0, 1));
    EXPECT_EQ(a, b);

    // With no axis just the cosine terms of the rotation are left, and cos(pi) puts -1 on the
    // diagonal.
    DMatrix4x4 zeroAxis;
    zeroAxis.Rotate(M_PI, DVector3D(0, 0, 0));
    EXPECT_EQ(zeroAxis, DMatrix4x4(-1, 0, 0, 0, 0, -1, 0, 0, 0, 0, -1, 0, 0, 0, 0, 1));

    DMatrix4x4 s;
    s.Translate(DVector3D(1, 1, 1));
    s.Scale(DVector3D(2, 3, 4));
    EXPECT_EQ(s.Map(DVector3D(0, 0, 0)), DVector3D(2, 3, 4));
    s.Scale(0.5);
    EXPECT_EQ(s.Map(DVector3D(0, 0, 0)), DVector3D(1, 1.5, 2));
}

TEST(DMatrix4x4, MapIgnoresTheBottomRowForPoints)
{
    // For the 4D vector the bottom row 0 0 1 0 picks z, so w comes out as 1.
    const DMatrix4x4 m(1, 0, 0, 1, 0, 1, 0, 2, 0, 0, 1, 3, 0, 0, 1, 0);
    EXPECT_EQ(m.Map(DVector3D(1, 1, 1)), DVector3D(2, 3, 4));
    double p[3] = {1, 1, 1};
    m.Map(p);
    EXPECT_EQ(DVector3D(p), DVector3D(2, 3, 4));
    EXPECT_EQ(m.Map(DVector4D(1, 1, 1, 1)), DVector4D(2, 3, 4, 1));
}

TEST(DMatrix4x4, RemoveEpsilonSnapsOnlyStrictlyCloseEntries)
{
    DMatrix4x4 m(0.9999999999, -1e-12, 0.5, -1.0000000001, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1);
    m.RemoveEpsilon(1e-9);
    EXPECT_EQ(m(0, 0), 1.0);
    EXPECT_EQ(m(0, 1), 0.0);
    EXPECT_EQ(m(0, 2), 0.5);
    EXPECT_EQ(m(0, 3), -1.0);
    // 0.25 is exact in binary, so its distance from 0 equals the epsilon and the entry must stay.
    DMatrix4x4 edge(0.25, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1);
    edge.RemoveEpsilon(0.25);
    EXPECT_EQ(edge(0, 0), 0.25);
}

TEST(DMatrix4x4, ConvertsToAndFromToolkitMatrices)
{
    const QMatrix4x4 q(1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16);
    const DMatrix4x4 m(q);
    EXPECT_EQ(m(0, 1), 2.0);
    EXPECT_EQ(m(3, 0), 13.0);
    EXPECT_EQ(m.toQMatrix4x4(), q);
    EXPECT_EQ(m.Transpose()(0, 1), 5.0);

    // Column-major floats, two columns of three rows.
    const float columns[6] = {1, 2, 3, 4, 5, 6};
    // The columns are (1, 2, 3) and (4, 5, 6), so 4 lands at row 0, column 1; entries not supplied
    // stay those of the identity.
    const DMatrix4x4 partial(columns, 2, 3);
    EXPECT_EQ(partial, DMatrix4x4(1, 4, 0, 0, 2, 5, 0, 0, 3, 6, 1, 0, 0, 0, 0, 1));
    EXPECT_TRUE(DMatrix4x4(columns, 0, 3).isIdentity());
}

TEST(DMatrix4x4, StreamsSixteenRealsRowByRow)
{
    const DMatrix4x4 m(1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16.5);
    CByteWriter writer;
    writer << m;
    ASSERT_EQ(writer.bytes().size(), 128);
    EXPECT_EQ(writer.bytes().left(8), QByteArray::fromHex("3ff0000000000000"));
    CByteReader reader(writer.bytes());
    DMatrix4x4 read;
    ASSERT_TRUE(reader.read(read));
    EXPECT_EQ(read, m);
}

TEST(CByteReader, RejectsCountsBeyondTheBytesLeft)
{
    CByteWriter writer;
    // Three elements of 4 bytes need exactly the 12 bytes left after the count.
    writer << qint32(3) << qint32(1) << qint32(2) << qint32(3);
    CByteReader reader(writer.bytes());
    qint32 count = -1;
    EXPECT_TRUE(reader.readCount(count, 4));
    EXPECT_EQ(count, 3);

    CByteWriter bad;
    bad << qint32(0x7FFFFFFF) << qint32(1);
    CByteReader badReader(bad.bytes());
    EXPECT_FALSE(badReader.readCount(count, 1));
    EXPECT_EQ(count, 3);

    CByteWriter negative;
    // At 0 bytes an element the bytes left set no limit, so the sign alone must refuse this count.
    negative << qint64(-1);
    CByteReader negativeReader(negative.bytes());
    qint64 wide = 0;
    EXPECT_FALSE(negativeReader.readCount(wide, 0));

    // Braces are needed: with parentheses this would declare a function.
    CByteReader empty{QByteArray()};
    EXPECT_FALSE(empty.readCount(count, 0));
    EXPECT_FALSE(empty.ok());
}
