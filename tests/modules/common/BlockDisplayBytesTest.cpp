// The display bytes of a structured block: their exact layout, the fit of
// stored indices to a new dimension, and damaged bytes read as nothing.

#include "modules/common/BlockDisplayBytes.h"

#include "core/CByteWriter.h"

#include <gtest/gtest.h>

namespace
{
// Holds at least one face, patch and surface but no box. The second face has empty bytes, and the
// surface lies in direction 2 at index 30, the last of that dimension.
SBlockDisplay sample()
{
    SBlockDisplay display;
    display.dimension = IVector3D(10, 20, 30);
    display.faces = {{0, "f0"}, {5, QByteArray()}};
    display.patches = {{3, "bc"}};
    display.surfaces = {{2, IVector3D(1, 1, 30), IVector3D(1, 1, 30), IVector3D(10, 20, 30), "s"}};
    return display;
}
} // namespace

TEST(BlockDisplayBytes, TheLayoutWithAndWithoutConditionGroups)
{
    // The sample has a patch, yet with false the expected bytes run straight from the faces to the
    // surfaces: neither the patch nor a count for it is written.
    const SBlockDisplay display = sample();
    CByteWriter expected;
    // In order: the dimension, the face count 2, key and bytes of each face, the surface count 1,
    // then direction, three index triples and bytes.
    expected << IVector3D(10, 20, 30) << qint64(2) << qint64(0) << QByteArray("f0") << qint64(5) << QByteArray()
             << qint64(1) << qint64(2) << IVector3D(1, 1, 30) << IVector3D(1, 1, 30) << IVector3D(10, 20, 30)
             << QByteArray("s");
    EXPECT_EQ(BlockDisplayBytes::write(display, false), expected.bytes());

    // With true on both sides the patch with key 3 survives the round trip. Writer and reader must
    // be given the same flag, as the bytes expected above hold no mark of it.
    SBlockDisplay read;
    ASSERT_TRUE(BlockDisplayBytes::read(BlockDisplayBytes::write(display, true), true, read));
    EXPECT_EQ(read.patches.size(), 1);
    EXPECT_EQ(read.patches.at(0).key, 3);
    EXPECT_EQ(read.boxes.size(), 0);
    ASSERT_EQ(read.surfaces.size(), 1);
    EXPECT_EQ(read.surfaces.at(0).end, IVector3D(10, 20, 30));
    EXPECT_EQ(read.surfaces.at(0).display, QByteArray("s"));
}

TEST(BlockDisplayBytes, DamagedBytesAreRefusedWhole)
{
    const QByteArray bytes = BlockDisplayBytes::write(sample(), false);
    SBlockDisplay read;
    // Each proper prefix is tried, from no bytes to one byte short, and the length that was
    // wrongly accepted is printed.
    for (int cut = 0; cut < bytes.size(); ++cut)
        EXPECT_FALSE(BlockDisplayBytes::read(bytes.left(cut), false, read)) << cut;
    CByteWriter inflated;
    // One face is announced and its key 0 is there, but where its byte array should follow stand
    // just four 0xff bytes.
    inflated << IVector3D(1, 1, 1) << qint64(1) << qint64(0);
    EXPECT_FALSE(BlockDisplayBytes::read(inflated.bytes() + QByteArray(4, '\xff'), false, read));
    CByteWriter direction;
    // No field is missing here, so the refusal has to come from a value: the single surface gives
    // its direction as 3.
    direction << IVector3D(1, 1, 1) << qint64(0) << qint64(1) << qint64(3) << IVector3D() << IVector3D()
              << IVector3D() << QByteArray();
    EXPECT_FALSE(BlockDisplayBytes::read(direction.bytes(), false, read));
    CByteWriter count;
    // A million faces are announced and none follows; the count must not be believed.
    count << IVector3D(1, 1, 1) << qint64(1000000);
    EXPECT_FALSE(BlockDisplayBytes::read(count.bytes(), false, read));
}

TEST(BlockDisplayBytes, StoredIndicesFollowTheDimension)
{
    const IVector3D stored(10, 20, 30);
    const IVector3D current(10, 20, 25);
    // An index at the stored end moves to the current end (30 to 25), one inside stays (5), and
    // one that no longer fits is cut to the end (28 to 25).
    EXPECT_EQ(BlockDisplayBytes::fitToDimension(IVector3D(1, 1, 30), stored, current), IVector3D(1, 1, 25));
    EXPECT_EQ(BlockDisplayBytes::fitToDimension(IVector3D(1, 1, 5), stored, current), IVector3D(1, 1, 5));
    EXPECT_EQ(BlockDisplayBytes::fitToDimension(IVector3D(10, 20, 28), stored, current), IVector3D(10, 20, 25));
    // When the block grows, the end is followed too: 30 becomes 40, which clamping alone would
    // leave at 30.
    EXPECT_EQ(BlockDisplayBytes::fitToDimension(IVector3D(10, 20, 30), stored, IVector3D(12, 22, 40)),
              IVector3D(12, 22, 40));
}
