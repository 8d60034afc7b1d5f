// Comparing display bytes whatever the drawables' draw counts.

#include "view/CBareDrawable.h"

#include "core/CByteWriter.h"
#include "view/DisplayComparison.h"

#include <gtest/gtest.h>

TEST(DisplayComparisonTest, DrawCountsAreNoChangeAndEveryOtherFieldIs)
{
    CBareDrawable first;
    CBareDrawable second;
    // Two drawables as a holder writes them.
    const auto write = [&] {
        CByteWriter writer;
        writer << first.saveDispToByteArray() << second.saveDispToByteArray();
        return writer.bytes();
    };
    const QByteArray earlier = write();
    first.m_nUpdateCount = 5;
    second.m_nUpdateCount = 0x0102;
    EXPECT_NE(write(), earlier);
    EXPECT_TRUE(DisplayComparison::isSameButDrawCounts(earlier, write));
    // The drawables write their own counts again after a comparison.
    EXPECT_EQ(first.saveDispToByteArray().left(8), QByteArray::fromHex("0000000000000005"));

    second.setShadeColor(QColor(1, 2, 3));
    EXPECT_FALSE(DisplayComparison::isSameButDrawCounts(earlier, write));
    second.setShadeColor(first.getShadeColor());
    EXPECT_TRUE(DisplayComparison::isSameButDrawCounts(earlier, write));
    EXPECT_FALSE(DisplayComparison::isSameButDrawCounts(earlier.left(earlier.size() - 1), write));
}
