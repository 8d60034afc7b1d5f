// CByteReader: the painting values. The toolkit's stream readers trust what
// they read (a list's count is reserved before its entries are read, an
// enumeration is cast, an embedded image goes to whatever image reader
// recognises it), so each value is walked here first, every count bounded by
// the bytes left and every field checked, and read only when it is sound.
//
// Stream forms at Qt_5_15, big-endian:
//   colour  qint8 model (0 invalid .. 5 extended RGB), quint16 alpha, red, green, blue, pad
//   font    family and style name (texts), double point size, qint32 pixel size, quint8 style
//           hint, quint16 style strategy, quint8 character set, weight and style bits, quint16
//           stretch, quint8 extended bits, qint32 letter and word spacing (26.6 fixed), quint8
//           hinting and capitalisation, the family list (quint32 count, texts)
//   brush   quint8 style, colour; a texture: the image; a gradient: qint32 type, spread,
//           coordinate mode and interpolation, the stops (quint32 count; double position and
//           colour each), then two points (linear), centre, focal point and double radius
//           (radial) or centre and double angle (conical); last the transform (nine doubles)
//   pen     quint16 style, cap and join bits, bool cosmetic, double width, brush, double miter
//           limit, the dash pattern (quint32 count, doubles), double dash offset, bool default width
//   image   qint32 marker (0: a null image), then a PNG file

#include "core/CByteReader.h"
#include "core/ColorStreamCache.h"
#include "core/FontStreamCache.h"

#include <QBrush>
#include <QBuffer>
#include <QColor>
#include <QFont>
#include <QImage>
#include <QImageReader>
#include <QPen>
#include <QtEndian>

#include <cmath>
#include <cstring>

namespace
{
// Largest magnitude of a brush's or pen's coordinate, radius, angle or transform entry.
constexpr double MaxPaintNumber = 1e9;
// Largest pen width, miter limit and dash length.
constexpr double MaxPenNumber = 1e4;
// Smallest bytes of a colour and of a gradient stop.
constexpr qint64 ColorBytes = 11;
constexpr qint64 StopBytes = 8 + ColorBytes;

bool withinMagnitude(double value, double limit)
{
    return std::isfinite(value) && std::fabs(value) <= limit;
}

// A half float (extended RGB's channels) that is a number and finite.
bool finiteHalf(quint16 bits)
{
    return (bits & 0x7C00u) != 0x7C00u;
}
} // namespace

bool CByteReader::refuse()
{
    fail(QDataStream::ReadCorruptData);
    return false;
}

bool CByteReader::skipColor()
{
    qint8 model = 0;
    quint16 channels[5] = {0, 0, 0, 0, 0};
    if (!read(model))
        return false;
    for (quint16& channel : channels)
        if (!read(channel))
            return false;
    if (model < qint8(QColor::Invalid) || model > qint8(QColor::ExtendedRgb))
        return refuse();
    // A hue is below 360 degrees in hundredths, or the mark of an achromatic colour.
    if ((model == qint8(QColor::Hsv) || model == qint8(QColor::Hsl)) && channels[1] >= 36000 && channels[1] != 0xFFFF)
        return refuse();
    if (model == qint8(QColor::ExtendedRgb) &&
        !(finiteHalf(channels[0]) && finiteHalf(channels[1]) && finiteHalf(channels[2]) && finiteHalf(channels[3])))
        return refuse();
    return true;
}

bool CByteReader::read(QColor& value)
{
    const qint64 start = position();
    if (!skipColor())
        return false;
    const qint64 end = position();
    // Bytes read before give the colour they gave then.
    const char* bytes = m_Bytes.constData() + start;
    const bool keepable = end - start == ColorStreamCache::ColorBytes;
    QColor color;
    if (keepable && ColorStreamCache::colorOf(bytes, &color)) {
        value = color;
        return true;
    }
    if (!seek(start))
        return refuse();
    stream() >> color;
    if (!ok() || position() != end)
        return refuse();
    if (keepable)
        ColorStreamCache::keep(ColorStreamCache::Read, color, bytes);
    value = color;
    return true;
}

bool CByteReader::read(QFont& value)
{
    const qint64 start = position();
    QString family, styleName;
    double pointSize = 0.0;
    qint32 pixelSize = 0, letterSpacing = 0, wordSpacing = 0;
    quint16 styleStrategy = 0, stretch = 0;
    quint8 styleHint = 0, charSet = 0, weight = 0, bits = 0, extendedBits = 0, hinting = 0, capitalization = 0;
    if (!read(family) || !read(styleName) || !read(pointSize) || !read(pixelSize) || !read(styleHint) ||
        !read(styleStrategy) || !read(charSet) || !read(weight) || !read(bits) || !read(stretch) ||
        !read(extendedBits) || !read(letterSpacing) || !read(wordSpacing) || !read(hinting) || !read(capitalization))
        return false;
    qint32 familyCount = 0;
    if (!readCount(familyCount, 4))
        return refuse();
    for (qint32 n = 0; n < familyCount; ++n) {
        QString name;
        if (!read(name))
            return false;
    }
    if (styleHint > QFont::Fantasy || hinting > QFont::PreferFullHinting || capitalization > QFont::Capitalize ||
        stretch > QFont::UltraExpanded)
        return refuse();
    // A size is unset (-1) or positive; spacing is at most that many pixels (26.6 fixed).
    const bool pointSizeOk = pointSize == -1.0 || (std::isfinite(pointSize) && pointSize > 0 && pointSize <= MaxFontSize);
    const bool pixelSizeOk = pixelSize == -1 || (pixelSize > 0 && pixelSize <= MaxFontSize);
    const qint64 maxSpacing = qint64(MaxFontSize) * 64;
    if (!pointSizeOk || !pixelSizeOk || qAbs(qint64(letterSpacing)) > maxSpacing ||
        qAbs(qint64(wordSpacing)) > maxSpacing)
        return refuse();
    const qint64 end = position();
    // Bytes read before give the font they gave then.
    QFont font;
    if (FontStreamCache::fontOf(FontStreamCache::Read, m_Bytes.constData() + start, int(end - start), &font)) {
        value = font;
        return true;
    }
    if (!seek(start))
        return refuse();
    stream() >> font;
    if (!ok() || position() != end)
        return refuse();
    FontStreamCache::keep(FontStreamCache::Read, font, m_Bytes.mid(int(start), int(end - start)));
    value = font;
    return true;
}

bool CByteReader::skipImage(qint64* start, qint64* end)
{
    qint32 marker = 0;
    if (!read(marker))
        return false;
    *start = *end = position();
    if (marker == 0)
        return true;
    static const char signature[] = "\x89PNG\r\n\x1a\n";
    if (remaining() < 8 || m_Bytes.mid(int(position()), 8) != QByteArray(signature, 8))
        return refuse();
    qint64 at = position() + 8;
    bool header = false;
    for (;;) {
        // Length, type, data, check sum.
        if (m_Bytes.size() - at < 12)
            return refuse();
        const quint32 length = qFromBigEndian<quint32>(m_Bytes.constData() + at);
        const QByteArray type = m_Bytes.mid(int(at + 4), 4);
        if (length > 0x7FFFFFFFu || qint64(length) > m_Bytes.size() - at - 12)
            return refuse();
        if (!header) {
            if (type != "IHDR" || length != 13)
                return refuse();
            const qint64 width = qFromBigEndian<quint32>(m_Bytes.constData() + at + 8);
            const qint64 height = qFromBigEndian<quint32>(m_Bytes.constData() + at + 12);
            if (width <= 0 || height <= 0 || width > MaxImagePixels || height > MaxImagePixels ||
                width * height > MaxImagePixels)
                return refuse();
            header = true;
        }
        at += 12 + qint64(length);
        if (type == "IEND")
            break;
    }
    *end = at;
    return seek(at) || refuse();
}

bool CByteReader::read(QImage& value)
{
    qint64 start = 0, end = 0;
    if (!skipImage(&start, &end))
        return false;
    if (start == end) {
        value = QImage();
        return true;
    }
    QByteArray png = m_Bytes.mid(int(start), int(end - start));
    QBuffer buffer(&png);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer, "png");
    QImage image = reader.read();
    if (image.isNull())
        return refuse();
    value = image;
    return true;
}

bool CByteReader::skipBrush(bool* texture)
{
    quint8 style = 0;
    if (!read(style))
        return false;
    if (style > Qt::ConicalGradientPattern && style != Qt::TexturePattern)
        return refuse();
    if (!skipColor())
        return false;
    *texture = style == Qt::TexturePattern;
    if (*texture) {
        qint64 start = 0, end = 0;
        if (!skipImage(&start, &end))
            return false;
    } else if (style >= Qt::LinearGradientPattern) {
        qint32 type = 0, spread = 0, mode = 0, interpolation = 0;
        if (!read(type) || !read(spread) || !read(mode) || !read(interpolation))
            return false;
        if (type != style - Qt::LinearGradientPattern || spread < QGradient::PadSpread ||
            spread > QGradient::RepeatSpread || mode < QGradient::LogicalMode || mode > QGradient::ObjectMode ||
            interpolation < QGradient::ColorInterpolation || interpolation > QGradient::ComponentInterpolation)
            return refuse();
        qint32 stops = 0;
        if (!readCount(stops, StopBytes))
            return refuse();
        for (qint32 n = 0; n < stops; ++n) {
            double at = 0.0;
            if (!read(at))
                return false;
            if (!std::isfinite(at) || at < 0.0 || at > 1.0)
                return refuse();
            if (!skipColor())
                return false;
        }
        // Two points; two points and a radius; a point and an angle.
        const int numbers = type == QGradient::LinearGradient ? 4 : type == QGradient::RadialGradient ? 5 : 3;
        for (int n = 0; n < numbers; ++n) {
            double number = 0.0;
            if (!read(number))
                return false;
            if (!withinMagnitude(number, MaxPaintNumber))
                return refuse();
            // A radial gradient's radius (its last number) has no meaning below 0.
            if (type == QGradient::RadialGradient && n == 4 && number < 0.0)
                return refuse();
        }
    }
    for (int n = 0; n < 9; ++n) {
        double entry = 0.0;
        if (!read(entry))
            return false;
        if (!withinMagnitude(entry, MaxPaintNumber))
            return refuse();
    }
    return true;
}

bool CByteReader::read(QBrush& value)
{
    const qint64 start = position();
    bool texture = false;
    if (!skipBrush(&texture))
        return false;
    const qint64 end = position();
    if (!seek(start))
        return refuse();
    QBrush brush;
    if (!texture) {
        stream() >> brush;
    } else {
        // The toolkit would hand the rest of the bytes to any image reader: the walked image is read here.
        quint8 style = 0;
        QColor color;
        QImage image;
        double m[9];
        if (!read(style) || !read(color) || !read(image))
            return refuse();
        for (double& entry : m)
            if (!read(entry))
                return refuse();
        brush = QBrush(color);
        brush.setTextureImage(image);
        brush.setTransform(QTransform(m[0], m[1], m[2], m[3], m[4], m[5], m[6], m[7], m[8]));
    }
    if (!ok() || position() != end)
        return refuse();
    value = brush;
    return true;
}

bool CByteReader::read(QPen& value)
{
    const qint64 start = position();
    quint16 style = 0;
    bool cosmetic = false, defaultWidth = false, texture = false;
    double width = 0.0, miterLimit = 0.0, dashOffset = 0.0;
    if (!read(style) || !read(cosmetic) || !read(width) || !skipBrush(&texture) || !read(miterLimit))
        return false;
    const int lineStyle = style & int(Qt::MPenStyle);
    const int cap = style & int(Qt::MPenCapStyle);
    const int join = style & int(Qt::MPenJoinStyle);
    const int known = int(Qt::MPenStyle) | int(Qt::MPenCapStyle) | int(Qt::MPenJoinStyle);
    if ((style & ~known) != 0 || lineStyle > Qt::CustomDashLine ||
        cap > Qt::RoundCap || (join != Qt::MiterJoin && join != Qt::BevelJoin && join != Qt::RoundJoin &&
                               join != Qt::SvgMiterJoin))
        return refuse();
    if (!std::isfinite(width) || width < 0.0 || width > MaxPenNumber || !std::isfinite(miterLimit) ||
        miterLimit < 0.0 || miterLimit > MaxPenNumber)
        return refuse();
    qint32 dashCount = 0;
    if (!readCount(dashCount, 8))
        return refuse();
    QVector<qreal> dashes;
    dashes.reserve(dashCount);
    for (qint32 n = 0; n < dashCount; ++n) {
        double dash = 0.0;
        if (!read(dash))
            return false;
        if (!std::isfinite(dash) || dash < 0.0 || dash > MaxPenNumber)
            return refuse();
        dashes.append(dash);
    }
    if (!read(dashOffset) || !read(defaultWidth))
        return false;
    if (!withinMagnitude(dashOffset, MaxPaintNumber))
        return refuse();
    const qint64 end = position();
    if (!seek(start))
        return refuse();
    QPen pen;
    if (!texture) {
        stream() >> pen;
    } else {
        QBrush brush;
        if (!read(style) || !read(cosmetic) || !read(width) || !read(brush) || !seek(end))
            return refuse();
        pen = QPen(brush, width, Qt::PenStyle(lineStyle), Qt::PenCapStyle(cap), Qt::PenJoinStyle(join));
        pen.setCosmetic(cosmetic);
        pen.setMiterLimit(miterLimit);
        if (lineStyle == Qt::CustomDashLine)
            pen.setDashPattern(dashes);
        pen.setDashOffset(dashOffset);
    }
    if (!ok() || position() != end)
        return refuse();
    value = pen;
    return true;
}
