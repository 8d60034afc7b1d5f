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

TEST(ColormapTest, TablesHoldTheirFixedRows)
{
    CColormap::initializeColormap();
    const struct
    {
        ColormapName_e table;
        int index;
        QColor colour;
    } rows[] = {
        {ColormapName_NASA1, 0, QColor(0, 1, 255)},      {ColormapName_NASA1, 66, QColor(255, 127, 255)},
        {ColormapName_NASA2, 0, QColor(0, 0, 25)},       {ColormapName_NASA2, 9, QColor(0, 1, 255)},
        {ColormapName_NASA2, 76, QColor(255, 153, 255)}, {ColormapName_NASA2, 80, QColor(255, 255, 255)},
        {ColormapName_HSV, 0, QColor(255, 0, 0)},        {ColormapName_HSV, 11, QColor(247, 255, 0)},
        {ColormapName_HSV, 32, QColor(0, 255, 255)},     {ColormapName_HSV, 63, QColor(255, 0, 23)},
        {ColormapName_JET, 0, QColor(0, 0, 135)},        {ColormapName_JET, 8, QColor(0, 7, 255)},
        {ColormapName_JET, 32, QColor(135, 255, 119)},   {ColormapName_JET, 63, QColor(135, 0, 0)},
        {ColormapName_HOT, 0, QColor(10, 0, 0)},         {ColormapName_HOT, 23, QColor(255, 0, 0)},
        {ColormapName_HOT, 48, QColor(255, 255, 15)},    {ColormapName_HOT, 63, QColor(255, 255, 255)},
        {ColormapName_RAINBOW, 0, QColor(45, 0, 36)},    {ColormapName_RAINBOW, 160, QColor(177, 200, 80)},
        {ColormapName_RAINBOW, 194, QColor(255, 179, 142)}, {ColormapName_RAINBOW, 219, QColor(255, 194, 194)},
        {ColormapName_RAINBOW, 254, QColor(255, 255, 255)}, {ColormapName_BTY, 0, QColor(7, 7, 254)},
        {ColormapName_BTY, 128, QColor(163, 163, 179)},  {ColormapName_BTY, 255, QColor(254, 254, 13)},
        {ColormapName_BTC, 0, QColor(0, 0, 40)},         {ColormapName_BTC, 111, QColor(0, 183, 246)},
        {ColormapName_BTC, 120, QColor(11, 191, 255)},   {ColormapName_BTC, 169, QColor(104, 255, 255)},
        {ColormapName_BTC, 254, QColor(255, 255, 255)},  {ColormapName_ZEBRA, 0, QColor(0, 0, 0)},
        {ColormapName_ZEBRA, 19, QColor(255, 255, 255)}, {ColormapName_Magma, 0, QColor(0, 0, 3)},
        {ColormapName_Magma, 127, QColor(181, 54, 121)}, {ColormapName_Magma, 254, QColor(251, 250, 189)},
        {ColormapName_Inferno, 127, QColor(186, 54, 85)}, {ColormapName_Inferno, 254, QColor(250, 253, 160)},
        {ColormapName_Plasma, 0, QColor(12, 7, 134)},    {ColormapName_Plasma, 127, QColor(202, 70, 120)},
        {ColormapName_Plasma, 254, QColor(240, 246, 35)}, {ColormapName_Viridis, 0, QColor(68, 1, 84)},
        {ColormapName_Viridis, 127, QColor(32, 143, 140)}, {ColormapName_Viridis, 254, QColor(250, 230, 34)},
        {ColormapName_RGBLinear, 24, QColor(0, 240, 255)}, {ColormapName_RGBLinear, 25, QColor(0, 255, 255)},
        {ColormapName_RGBLinear, 26, QColor(0, 255, 240)}, {ColormapName_RGBLinear, 99, QColor(255, 10, 0)},
        {ColormapName_RGBLinear, 100, QColor(255, 0, 0)},
    };
    for (const auto& row : rows)
        EXPECT_EQ(entry(row.table, row.index), row.colour) << int(row.table) << " entry " << row.index;

    EXPECT_EQ(CColormap::m_nTexture.at(ColormapName_GRAY), QByteArray::fromHex("000000808080ffffff"));
    EXPECT_EQ(CColormap::m_nTexture.at(ColormapName_RED), QByteArray::fromHex("0000007d0000ff0000"));
}

TEST(ColormapTest, FixedTablesKeepTheirShape)
{
    CColormap::initializeColormap();
    const auto& r = CColormap::m_nR;
    const auto& g = CColormap::m_nG;
    const auto& b = CColormap::m_nB;
    for (int i = 0; i < 255; ++i) {
        EXPECT_EQ(r[ColormapName_RAINBOW][i] == 255, i >= 194) << i;
        if (i >= 219) {
            EXPECT_EQ(g[ColormapName_RAINBOW][i], b[ColormapName_RAINBOW][i]) << i;
        }
        EXPECT_EQ(r[ColormapName_BTC][i] == 0, i <= 111) << i;
        EXPECT_EQ(b[ColormapName_BTC][i] == 255, i >= 120) << i;
        EXPECT_EQ(g[ColormapName_BTC][i] == 255, i >= 169) << i;
        for (const auto* channel : {&r, &g, &b}) {
            if (i > 0) {
                EXPECT_GE((*channel)[ColormapName_BTC][i], (*channel)[ColormapName_BTC][i - 1]) << i;
            }
        }
    }
    for (int i = 0; i < 256; ++i) {
        EXPECT_EQ(r[ColormapName_BTY][i], g[ColormapName_BTY][i]) << i;
        if (i > 0) {
            EXPECT_GE(r[ColormapName_BTY][i], r[ColormapName_BTY][i - 1]) << i;
            EXPECT_LE(b[ColormapName_BTY][i], b[ColormapName_BTY][i - 1]) << i;
        }
    }
}
