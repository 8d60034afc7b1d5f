/*
 * Pins down the arithmetic, comparison, conversion, text and byte stream behaviour of the integer
 * and real vectors, along with the normal and area helpers for faces. Most cases compare exactly,
 * since their numbers have exact results; the lengths, distances and areas use the tolerant double
 * comparison. The stream case writes several vectors through CByteWriter and reads them back in
 * the same order with CByteReader.
 */
#include "core/CByteReader.h"
#include "core/CByteWriter.h"
#include "core/DVector3D.h"
#include "core/DVector4D.h"
#include "core/IVector3D.h"
#include "core/IVector4D.h"

#include <QVector3D>
#include <QVector4D>

#include <gtest/gtest.h>

#include <cmath>

TEST(IVector3D, TruncatesRealComponentsTowardZero)
{
    // Truncation turns -0.5 into 0, where rounding down would give -1.
    EXPECT_EQ(IVector3D(DVector3D(-0.5, 1.9999, 3.0)), IVector3D(0, 1, 3));
    EXPECT_EQ(IVector3D(DVector3D(2.9, -2.9, 0.0)), IVector3D(2, -2, 0));
    IVector3D assigned;
    assigned = DVector3D(7.7, -7.7, 1.0);
    EXPECT_EQ(assigned, IVector3D(7, -7, 1));
}

TEST(IVector3D, LessOrEqualIsLexicographic)
{
    // The first components tie and 5 > 4 decides; the smaller third component no longer counts.
    EXPECT_FALSE(IVector3D(1, 5, 0) <= IVector3D(1, 4, 9));
    EXPECT_TRUE(IVector3D(1, 4, 9) <= IVector3D(1, 4, 9));
    EXPECT_TRUE(IVector3D(0, 9, 9) <= IVector3D(1, 0, 0));
    EXPECT_TRUE(IVector3D(1, 4, 8) <= IVector3D(1, 4, 9));
}

TEST(IVector3D, ComparesWithRealVectorsExactly)
{
    EXPECT_TRUE(IVector3D(1, 2, 3) == DVector3D(1.0, 2.0, 3.0));
    // The real side is not truncated first, or 3.0000001 would become 3 and compare equal.
    EXPECT_FALSE(IVector3D(1, 2, 3) == DVector3D(1.0, 2.0, 3.0000001));
    EXPECT_TRUE(DVector3D(1.0, 2.0, 3.0) == IVector3D(1, 2, 3));
}

TEST(VectorStreams, RoundTripWithExactByteCounts)
{
    CByteWriter writer;
    // 1LL << 40 does not fit 32 bits and 1e300 does not fit a float, so a narrower stream format
    // would fail the round trip.
    writer << IVector3D(-1, 2, 1LL << 40) << IVector4D(1, 2, 3, 4) << DVector3D(0.1, -2.5, 1e300);
    ASSERT_TRUE(writer.ok());
    // Each component takes 8 bytes, which leaves no room for type marks: the reader must ask for
    // the same types in the same order.
    EXPECT_EQ(writer.bytes().size(), 24 + 32 + 24);
    // Big-endian 64-bit integers.
    EXPECT_EQ(writer.bytes().left(8), QByteArray::fromHex("ffffffffffffffff"));

    CByteReader reader(writer.bytes());
    IVector3D i;
    IVector4D q;
    DVector3D d;
    ASSERT_TRUE(reader.read(i));
    ASSERT_TRUE(reader.read(q));
    ASSERT_TRUE(reader.read(d));
    EXPECT_EQ(i, IVector3D(-1, 2, 1LL << 40));
    EXPECT_EQ(q, IVector4D(1, 2, 3, 4));
    EXPECT_EQ(d, DVector3D(0.1, -2.5, 1e300));
    EXPECT_TRUE(reader.atEnd());
}

TEST(DVector3D, ArithmeticIsComponentWise)
{
    EXPECT_EQ(DVector3D(1, 2, 3) * DVector3D(2, 2, 2), DVector3D(2, 4, 6));
    const qint64 two = 2;
    // An integer divisor still divides as real numbers: 3 / 2 is 1.5, not 1.
    EXPECT_EQ(DVector3D(3, 4, 5) / two, DVector3D(1.5, 2, 2.5));
    EXPECT_EQ(-DVector3D(1, -2, 0), DVector3D(-1, 2, -0.0));
    EXPECT_EQ(DVector3D(1, 2, 3) * 2.0, DVector3D(2, 4, 6));
    DVector3D v(1, 1, 1);
    v += DVector3D(1, 2, 3);
    v -= DVector3D(0.5, 0.5, 0.5);
    EXPECT_EQ(v, DVector3D(1.5, 2.5, 3.5));
    // In doubles 0.1 + 0.2 is slightly above 0.3, and equality allows no tolerance.
    EXPECT_FALSE(DVector3D(0.1 + 0.2, 0, 0) == DVector3D(0.3, 0, 0));
}

TEST(DVector3D, LengthAndNormalised)
{
    EXPECT_DOUBLE_EQ(DVector3D(3, 4, 12).length(), 13.0);
    // A zero vector has no direction; it comes back as zero instead of the NaN that 0 / 0 would
    // give.
    EXPECT_EQ(DVector3D(0, 0, 0).normalized(), DVector3D(0, 0, 0));
    EXPECT_EQ(DVector3D(0, 0, 2).normalized(), DVector3D(0, 0, 1));
    EXPECT_DOUBLE_EQ(DVector4D(1, 1, 1, 1).length(), 2.0);
    EXPECT_EQ(DVector4D().normalized(), DVector4D());
}

TEST(DVector3D, ToStringUsesSixSignificantDigits)
{
    EXPECT_EQ(DVector3D(1, 0.5, 1e-7).toString(" "), QString("1 0.5 1e-07"));
    EXPECT_EQ(DVector3D(1.23456789, -2, 3).toString(","), QString("1.23457,-2,3"));
}

TEST(DVector3D, DistanceToPlaneUsesTheUnnormalisedNormal)
{
    // The arguments are a point on the plane, then the normal. The result is (3 - 1) * 2 = 4, so
    // it is a true distance only for a unit normal; the sign tells the side.
    EXPECT_DOUBLE_EQ(DVector3D(0, 0, 3).distanceToPlane(DVector3D(0, 0, 1), DVector3D(0, 0, 2)), 4.0);
    EXPECT_DOUBLE_EQ(DVector3D(0, 0, -1).distanceToPlane(DVector3D(0, 0, 1), DVector3D(0, 0, 1)), -2.0);
}

TEST(DVector3D, ConvertsFromToolkitVectors)
{
    EXPECT_EQ(DVector3D(QVector3D(1.5f, 2.0f, -3.0f)), DVector3D(1.5, 2.0, -3.0));
    // The fourth component is dropped, not divided by.
    EXPECT_EQ(DVector3D(QVector4D(1.0f, 2.0f, 3.0f, 9.0f)), DVector3D(1.0, 2.0, 3.0));
    const double raw[3] = {4, 5, 6};
    DVector3D v;
    v = raw;
    EXPECT_EQ(v, DVector3D(4, 5, 6));
    v = IVector3D(1, 2, 3);
    EXPECT_EQ(v, DVector3D(1, 2, 3));
}

TEST(FaceHelpers, NormalsAndAreas)
{
    const double a[3] = {0, 0, 0}, b[3] = {1, 0, 0}, c[3] = {1, 1, 0}, d[3] = {0, 1, 0};
    double n[3];
    // Going a, b, d runs counterclockwise seen from +z, so the normal points to +z; the reverse
    // order would flip it.
    DVector3D::normalFromPoints(a, b, d, n);
    EXPECT_EQ(DVector3D(n), DVector3D(0, 0, 1));
    DVector3D::normalFromPoints(a, b, c, d, n);
    EXPECT_EQ(DVector3D(n), DVector3D(0, 0, 1));

    // This point lies on the line through a and b, so the cross product vanishes and the normal is
    // zero.
    const double e[3] = {2, 0, 0};
    DVector3D::normalFromPoints(a, b, e, n);
    EXPECT_EQ(DVector3D(n), DVector3D(0, 0, 0));

    EXPECT_DOUBLE_EQ(DVector3D::faceArea(a, b, c, d), 1.0);
    // Crossed quadrilateral: two triangles of area 0.5.
    EXPECT_DOUBLE_EQ(DVector3D::faceArea(a, c, b, d), 1.0);
    EXPECT_DOUBLE_EQ(DVector3D::triangleArea(a, b, c), 0.5);
}
