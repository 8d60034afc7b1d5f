/*
 * Builds the built-in colour tables once per process and uses them to colour values, paint a
 * colour bar and supply texture bytes. The first constructor fills static lists that every
 * colormap shares, and each object keeps only its table index and ranges. Table indices follow
 * getColormapNameList, so that list, the switch in table and the static lists have to agree.
 * setRange stores the range together with the width that getColor divides by.
 */
#include "view/CColormap.h"

#include "framework/NameLists.h"
#include "view/ColormapData.h"

#include <QLinearGradient>
#include <QPainter>
#include <QStringList>

#include <atomic>
#include <cfloat>
#include <cstdlib>
#include <mutex>

// The five static lists run in parallel: one index gives the channels, the entry count and the
// packed bytes of the same table.
QVector<QVector<qint64>> CColormap::m_nR;
QVector<QVector<qint64>> CColormap::m_nG;
QVector<QVector<qint64>> CColormap::m_nB;
QVector<qint64> CColormap::m_nN;
QVector<QByteArray> CColormap::m_nTexture;

namespace
{
struct STable
{
    QVector<qint64> r, g, b;
    void add(qint64 red, qint64 green, qint64 blue)
    {
        r.append(red);
        g.append(green);
        b.append(blue);
    }
};

QVector<qint64> repeated(qint64 value, int count)
{
    return QVector<qint64>(count, value);
}

// Each channel has to come to 67 entries, because fillTables takes the count from red alone and
// reads green and blue up to it.
STable nasa1()
{
    STable t;
    t.r = repeated(0, 25) + QVector<qint64>{5, 46, 87, 129, 170, 211, 252} + repeated(255, 35);
    t.g = QVector<qint64>{1, 11, 21, 31, 42, 52, 62, 73, 83, 93, 103, 114, 124, 134, 145, 165, 186, 206, 227, 248} +
          repeated(255, 12) +
          QVector<qint64>{247, 236, 226, 216, 205, 195, 185, 174, 164, 154, 144, 133, 123, 113, 102, 92,  82, 72,
                          61,  51,  41,  30,  20,  10,  0,   12,  25,  38,  51,  63,  76,  89,  102, 114, 127};
    t.b = repeated(255, 20) + QVector<qint64>{251, 169, 86, 45, 4} + repeated(0, 32) +
          QVector<qint64>{25, 51, 76, 102, 127, 153, 178, 204, 229, 255};
    return t;
}

STable nasa2()
{
    STable t;
    // Nine dark blues, 25 up to 229, lead into the base table's first full blue. Five entries
    // after it raise green from 153 to 255, ending in white, which makes 81 entries in all.
    for (int k = 1; k <= 9; ++k)
        t.add(0, 0, qint64(25.5 * k));
    const STable base = nasa1();
    t.r += base.r;
    t.g += base.g;
    t.b += base.b;
    for (int k = 1; k <= 5; ++k)
        t.add(255, qint64(127.5 + 25.5 * k), 255);
    return t;
}

STable hsv()
{
    STable t;
    for (int i = 0; i < 64; ++i) {
        // Six sectors spread over 64 entries, with one channel moving in each. Entry 16 gives h =
        // 1.5, so sector 1 with f = 0.5 and the colour (127, 255, 0). The last entry is (255, 0,
        // 23), just short of the red it began with.
        const double h = 6.0 * i / 64.0;
        const int sector = int(h);
        const double f = h - sector;
        const qint64 up = qint64(255.0 * f);
        const qint64 down = qint64(255.0 * (1.0 - f));
        switch (sector) {
        case 0:
            t.add(255, up, 0);
            break;
        case 1:
            t.add(down, 255, 0);
            break;
        case 2:
            t.add(0, 255, up);
            break;
        case 3:
            t.add(0, down, 255);
            break;
        case 4:
            t.add(up, 0, 255);
            break;
        default:
            t.add(255, 0, down);
            break;
        }
    }
    return t;
}

STable jet()
{
    STable t;
    // A ramp up, a plateau and a ramp down, clamped to 0..255 and centred on entry m / 2. At entry
    // 0 blue is 383 - 8 * 31 = 135 while red and green clamp to 0. Each plateau at 255 is 16
    // entries wide.
    auto channel = [](int i, int m) { return qint64(qMin(255, qMax(0, 383 - 8 * std::abs(2 * i - m)))); };
    for (int i = 0; i < 64; ++i)
        t.add(channel(i, 95), channel(i, 63), channel(i, 31));
    return t;
}

STable hot()
{
    STable t;
    // The channels fill one after another: red reaches 255 at entry 23, green at 47 and blue at
    // 63. Entry 24 is (255, 10, 0).
    for (int i = 0; i < 64; ++i)
        t.add(qMin(255, 255 * (i + 1) / 24), i <= 23 ? 0 : qMin(255, 255 * (i - 23) / 24),
              i <= 47 ? 0 : 255 * (i - 47) / 16);
    return t;
}

STable zebra()
{
    STable t;
    for (int i = 0; i < 20; ++i) {
        const qint64 v = i % 2 ? 255 : 0;
        t.add(v, v, v);
    }
    return t;
}

// The red, green and blue arguments are switches of 0 or 1, multiplied by the middle and the full
// level.
STable threeSteps(int red, int green, int blue, int middle)
{
    STable t;
    t.add(0, 0, 0);
    t.add(red * middle, green * middle, blue * middle);
    t.add(red * 255, green * 255, blue * 255);
    return t;
}

STable rgbLinear()
{
    const int keys[5][3] = {{0, 0, 255}, {0, 255, 255}, {0, 255, 0}, {255, 255, 0}, {255, 0, 0}};
    STable t;
    for (int entry = 0; entry <= 100; ++entry) {
        // Capped at 3 so that entry 100 becomes step 25 of the last segment instead of opening a
        // fifth one.
        const int segment = qMin(entry / 25, 3);
        const int k = entry - 25 * segment;
        qint64 rgb[3];
        for (int c = 0; c < 3; ++c) {
            const int from = keys[segment][c];
            const int to = keys[segment + 1][c];
            // A moving channel changes by 10 a step, which reaches only 240 at step 24, so the key
            // itself is set to 255 separately. Entry 10 gives (0, 100, 255); entry 26 gives (0,
            // 255, 240).
            if (from == to)
                rgb[c] = from;
            else if (to > from)
                rgb[c] = k == 25 ? 255 : 10 * k;
            else
                rgb[c] = k == 0 ? 255 : 10 * (25 - k);
        }
        t.add(rgb[0], rgb[1], rgb[2]);
    }
    return t;
}

// A table that runs linearly between fixed entries, each channel rounded down.
struct SAnchor
{
    int entry;
    int r, g, b;
};

// Anchors have to start at entry 0 and rise strictly: the table gets one row for each entry up to
// the last anchor, and two anchors on the same entry would divide by zero.
STable anchored(std::initializer_list<SAnchor> anchors)
{
    STable t;
    const SAnchor* from = anchors.begin();
    t.add(from->r, from->g, from->b);
    for (const SAnchor* to = from + 1; to != anchors.end(); from = to++) {
        const int span = to->entry - from->entry;
        auto step = [&](int a, int b, int k) {
            // Integer division rounds towards zero, so a negative step needs its own rounding.
            // Going from 45 to 23 over 32 entries, step 1 has num = -22 and gives 45 - 1 = 44,
            // where a plain division would stay at 45.
            const int num = (b - a) * k;
            // Floor of the exact quotient, for falling channels too.
            return qint64(a + (num >= 0 ? num / span : -((-num + span - 1) / span)));
        };
        // Starts at 1 because the row of the anchor at the segment's start has already been added.
        for (int k = 1; k <= span; ++k)
            t.add(step(from->r, to->r, k), step(from->g, to->g, k), step(from->b, to->b, k));
    }
    return t;
}

STable rainbow()
{
    return anchored({{0, 45, 0, 36},
                     {32, 23, 69, 143},
                     {64, 27, 115, 135},
                     {96, 40, 152, 113},
                     {128, 72, 183, 77},
                     {160, 177, 200, 80},
                     {192, 254, 180, 134},
                     {194, 255, 179, 142},
                     {219, 255, 194, 194},
                     {224, 255, 201, 201},
                     {254, 255, 255, 255}});
}

STable blueToYellow()
{
    return anchored({{0, 7, 7, 254},
                     {32, 88, 88, 217},
                     {64, 116, 116, 201},
                     {96, 140, 140, 190},
                     {128, 163, 163, 179},
                     {160, 186, 186, 164},
                     {192, 209, 209, 144},
                     {224, 232, 232, 112},
                     {255, 254, 254, 13}});
}

STable blueToCyan()
{
    return anchored({{0, 0, 0, 40},
                     {32, 0, 66, 122},
                     {64, 0, 114, 173},
                     {96, 0, 160, 222},
                     {111, 0, 183, 246},
                     {120, 11, 191, 255},
                     {128, 20, 197, 255},
                     {160, 85, 242, 255},
                     {169, 104, 255, 255},
                     {192, 143, 255, 255},
                     {224, 197, 255, 255},
                     {254, 255, 255, 255}});
}

STable published(const unsigned char (&rows)[255][3])
{
    STable t;
    for (const auto& row : rows)
        t.add(row[0], row[1], row[2]);
    return t;
}

// The entries of one table by index; none for an index beyond the built-in tables.
STable table(int index)
{
    switch (index) {
    case ColormapName_NASA1:
        return nasa1();
    case ColormapName_NASA2:
        return nasa2();
    case ColormapName_HSV:
        return hsv();
    case ColormapName_JET:
        return jet();
    case ColormapName_HOT:
        return hot();
    case ColormapName_RAINBOW:
        return rainbow();
    case ColormapName_BTY:
        return blueToYellow();
    case ColormapName_BTC:
        return blueToCyan();
    case ColormapName_ZEBRA:
        return zebra();
    case ColormapName_RED:
        return threeSteps(1, 0, 0, 125);
    case ColormapName_GREEN:
        return threeSteps(0, 1, 0, 125);
    case ColormapName_BLUE:
        return threeSteps(0, 0, 1, 125);
    case ColormapName_GRAY:
        return threeSteps(1, 1, 1, 128);
    case ColormapName_Magma:
        return published(ColormapData::Magma);
    case ColormapName_Inferno:
        return published(ColormapData::Inferno);
    case ColormapName_Plasma:
        return published(ColormapData::Plasma);
    case ColormapName_Viridis:
        return published(ColormapData::Viridis);
    case ColormapName_RGBLinear:
        return rgbLinear();
    default:
        // A listed name without a table still takes its place in the static lists with no entries,
        // so the indices after it do not shift.
        return STable();
    }
}
} // namespace

CColormap::CColormap()
    : m_nColormap(ColormapName_RGBLinear), m_Range(0.0, 0.0), m_dWidth(1.0), m_LocalRange(0.0, 0.0),
      m_bBindToLocalRange(false)
{
    initializeColormap();
    m_Range = QPointF(0.0, 1.0);
    m_dWidth = 1.0;
    // The reversed pair marks that no local range is known yet; hasLocalRange tests its x for
    // DBL_MAX.
    m_LocalRange = QPointF(DBL_MAX, -DBL_MAX);
}

void CColormap::initializeColormap()
{
    // Once per process, safe when a batch run builds its first colormap off the GUI thread.
    static std::once_flag once;
    std::call_once(once, fillTables);
}

void CColormap::fillTables()
{
    if (!m_nR.isEmpty())
        return;
    const int count = getColormapNameList().size();
    for (int index = 0; index < count; ++index) {
        const STable t = table(index);
        const int n = t.r.size();
        // Packed red, green, blue without padding, three bytes an entry, in the same order as the
        // channel lists.
        QByteArray bytes(3 * n, '\0');
        for (int i = 0; i < n; ++i) {
            bytes[3 * i] = char(t.r.at(i) & 0xff);
            bytes[3 * i + 1] = char(t.g.at(i) & 0xff);
            bytes[3 * i + 2] = char(t.b.at(i) & 0xff);
        }
        m_nR.append(t.r);
        m_nG.append(t.g);
        m_nB.append(t.b);
        m_nN.append(n);
        m_nTexture.append(bytes);
    }
}

void CColormap::setRange(const QPointF& range)
{
    m_Range = range;
    // The epsilon keeps the width from being zero when both ends are equal: for a range of 5 to 5,
    // the value 5 gives 0 / DBL_EPSILON = 0 in getColor instead of NaN.
    m_dWidth = (range.y() - range.x()) + DBL_EPSILON;
}

void CColormap::awaitRange(qint64 group)
{
    // The reversed range stands for one that is not known yet, and the group number is kept beside
    // it.
    setRange(QPointF(DBL_MAX, -DBL_MAX));
    m_nRangeSource = ColormapRangeAwaited;
    m_nAwaitedGroup = group;
}

qint64 CColormap::newAwaitedGroup()
{
    static std::atomic<qint64> last{0};
    // The atomic increment gives callers on different threads different numbers, the first being
    // 1.
    return ++last;
}

bool CColormap::hasLocalRange() const
{
    return m_LocalRange.x() != DBL_MAX;
}

QPointF CColormap::getEffectiveRange() const
{
    // A colormap bound to its local range still falls back to m_Range while no local range is
    // known.
    return m_bBindToLocalRange && hasLocalRange() ? m_LocalRange : m_Range;
}

bool CColormap::isValidIndex(qint64 index)
{
    return index >= 0 && index < m_nN.size();
}

qint64 CColormap::getEntryCount() const
{
    return isValidIndex(m_nColormap) ? m_nN.at(m_nColormap) : 0;
}

const unsigned char* CColormap::getTexture() const
{
    // Null for an unknown or empty table. Otherwise the pointer leads into the shared static
    // bytes, three for each of getEntryCount entries, and must not be freed.
    if (getEntryCount() == 0)
        return nullptr;
    return reinterpret_cast<const unsigned char*>(m_nTexture.at(m_nColormap).constData());
}

QColor CColormap::getColor(double value) const
{
    const qint64 n = getEntryCount();
    // Interpolation needs two neighbouring entries, so a smaller table or an invalid index gives
    // black.
    if (n < 2)
        return QColor(0, 0, 0);
    double t = (value - m_Range.x()) / m_dWidth;
    // Written so that a NaN becomes 1.
    t = 1.0 > t ? t : 1.0;
    // Together with the line above this holds t in 0..1, so values beyond the range take the
    // colour of the nearer end.
    t = qMax(0.0, t);
    const double b = (1.0 - t) * double(n - 2);
    // b lies between 0 and n - 2, so entry i + 1 read below is always inside the table.
    const int i = int(b);
    const double f = b - i;
    auto channel = [&](const QVector<qint64>& c) {
        // Blends the two neighbours by f and drops the fraction: from 100 to 110 with f = 0.25
        // gives 102.
        return int(double(c.at(i)) + double(c.at(i + 1) - c.at(i)) * f);
    };
    return QColor(channel(m_nR.at(m_nColormap)), channel(m_nG.at(m_nColormap)), channel(m_nB.at(m_nColormap)));
}

QPixmap CColormap::getPixmap(qint64 length) const
{
    const int height = int(length);
    if (height < 1)
        return QPixmap();
    QPixmap pixmap(2, height);
    const qint64 n = getEntryCount();
    // A missing or one-entry table has no gradient, and the stop positions below would divide by
    // zero for n = 1.
    if (n < 2) {
        pixmap.fill(Qt::black);
        return pixmap;
    }
    const QVector<qint64>& r = m_nR.at(m_nColormap);
    const QVector<qint64>& g = m_nG.at(m_nColormap);
    const QVector<qint64>& b = m_nB.at(m_nColormap);
    QPainter painter(&pixmap);
    QLinearGradient gradient(pixmap.rect().topLeft(), pixmap.rect().bottomLeft());
    for (qint64 k = 0; k < n; ++k) {
        // Stops run from the top down, so the last entry is painted at the top and entry 0 at the
        // bottom. With 101 entries, k = 25 puts entry 75 a quarter of the way down.
        const int entry = int(n - 1 - k);
        gradient.setColorAt(double(k) / double(n - 1), QColor(int(r.at(entry)), int(g.at(entry)), int(b.at(entry))));
    }
    painter.fillRect(QRect(0, 0, 2, height), QBrush(gradient));
    return pixmap;
}
