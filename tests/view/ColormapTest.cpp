// Colormaps: the span rule, colours of single values read from the top of the
// table, the strip picture and the texture bytes.

#include "common/QtPrinters.h"

#include "view/CColormap.h"

#include <QImage>

#include <cmath>
#include <limits>

namespace
{
// A colormap of a table over a range.
CColormap colormapOf(ColormapName_e table, const QPointF& range)
{
    CColormap colormap;
    colormap.m_nColormap = table;
    colormap.setRange(range);
    return colormap;
}

// The opaque colour of one entry of a table.
QColor entry(int table, int index)
{
    return QColor(int(CColormap::m_nR.at(table).at(index)), int(CColormap::m_nG.at(table).at(index)),
                  int(CColormap::m_nB.at(table).at(index)));
}

const double g_dNaN = std::numeric_limits<double>::quiet_NaN();
} // namespace

TEST(ColormapTest, DefaultSpanIsExactlyOneAndSetRangeAddsTheEpsilon)
{
    CColormap colormap;
    EXPECT_EQ(colormap.m_dWidth, 1.0);
    colormap.setRange(QPointF(0, 1));
    EXPECT_EQ(colormap.m_dWidth, 1.0 + 2.220446049250313e-16);
    EXPECT_EQ(colormap.m_LocalRange, QPointF(1.7976931348623157e308, -1.7976931348623157e308));

    // Copies are independent.
    CColormap copy = colormap;
    copy.setRange(QPointF(2, 5));
    EXPECT_EQ(colormap.m_Range, QPointF(0, 1));
    EXPECT_EQ(copy.m_dWidth, 3.0 + 2.220446049250313e-16);
}

TEST(ColormapTest, EveryTableGivesEntryNMinusTwoAtTheMinimumAndEntryZeroAtTheTop)
{
    const qint64 counts[] = {67, 81, 64, 64, 64, 255, 256, 255, 20, 3, 3, 3, 3, 255, 255, 255, 255, 101};
    CColormap::initializeColormap();
    ASSERT_EQ(CColormap::m_nN.size(), 18);
    for (int table = 0; table < 18; ++table) {
        const qint64 n = CColormap::m_nN.at(table);
        // A table not filled yet has no entries to read.
        if (n == 0)
            continue;
        EXPECT_EQ(n, counts[table]) << table;
        const CColormap colormap = colormapOf(ColormapName_e(table), QPointF(-2, 6));
        for (double value : {-2.0, -100.0})
            EXPECT_EQ(colormap.getColor(value), entry(table, int(n - 2))) << table << " " << value;
        for (double value : {g_dNaN, 6.5, 1e300})
            EXPECT_EQ(colormap.getColor(value), entry(table, 0)) << table << " " << value;
        EXPECT_EQ(colormap.getColor(1.0).alpha(), 255);
    }
}

TEST(ColormapTest, ValuesBetweenEntriesAreInterpolatedAndTruncated)
{
    // GRAY: 0, 128, 255. The default span of exactly 1 puts 0.5 half way between entries 0 and 1.
    CColormap gray;
    gray.m_nColormap = ColormapName_GRAY;
    EXPECT_EQ(gray.getColor(0.5), QColor(64, 64, 64));
    EXPECT_EQ(gray.getColor(0.25), QColor(96, 96, 96));
    EXPECT_EQ(gray.getColor(1.0), QColor(0, 0, 0));

    // RED reads entries 0 and 1 only: (0, 0, 0) to (125, 0, 0).
    const CColormap red = colormapOf(ColormapName_RED, QPointF(0, 10));
    EXPECT_EQ(red.getColor(0), QColor(125, 0, 0));
    EXPECT_EQ(red.getColor(5), QColor(62, 0, 0));

    // Minimum equal to maximum: a step at the minimum.
    const CColormap step = colormapOf(ColormapName_GRAY, QPointF(0, 0));
    EXPECT_EQ(step.getColor(0), QColor(128, 128, 128));
    EXPECT_EQ(step.getColor(-1), QColor(128, 128, 128));
    EXPECT_EQ(step.getColor(2.220446049250313e-16), QColor(0, 0, 0));

    // Maximum below minimum: the map runs the other way.
    const CColormap reversed = colormapOf(ColormapName_GRAY, QPointF(1, 0));
    EXPECT_EQ(reversed.getColor(1), QColor(128, 128, 128));
    EXPECT_EQ(reversed.getColor(0), QColor(0, 0, 0));

    // A table index outside the tables gives black instead of reading past them.
    CColormap broken;
    broken.m_nColormap = ColormapName_e(40);
    EXPECT_EQ(broken.getColor(0.5), QColor(0, 0, 0));
}

TEST(ColormapTest, StripShowsTheTopOfTheTableAtTheTop)
{
    CColormap gray;
    gray.m_nColormap = ColormapName_GRAY;
    const QPixmap strip = gray.getPixmap(200);
    ASSERT_EQ(strip.size(), QSize(2, 200));
    const QImage image = strip.toImage();
    for (int x = 0; x < 2; ++x) {
        EXPECT_GE(qGray(image.pixel(x, 0)), 253);
        EXPECT_LE(qGray(image.pixel(x, 199)), 2);
        EXPECT_NEAR(qGray(image.pixel(x, 100)), 128, 3);
    }
    EXPECT_TRUE(gray.getPixmap(0).isNull());
}

TEST(ColormapTest, TextureIsTheStoredTableBytes)
{
    CColormap colormap;
    const QByteArray& bytes = CColormap::m_nTexture.at(ColormapName_RGBLinear);
    EXPECT_EQ(bytes.size(), 303);
    EXPECT_EQ(static_cast<const void*>(colormap.getTexture()), static_cast<const void*>(bytes.constData()));
    EXPECT_EQ(bytes.left(3), QByteArray::fromHex("0000ff"));
}
