// The byte reader's painting values: what the toolkit writes reads back as
// itself, and damaged colours, fonts, brushes, pens and images are refused
// before the toolkit reads them, leaving the value as it was.

#include "core/CByteReader.h"
#include "core/CByteWriter.h"

#include <QBrush>
#include <QBuffer>
#include <QColor>
#include <QDataStream>
#include <QFont>
#include <QImage>
#include <QPen>
#include <QtEndian>

#include <gtest/gtest.h>

#include <limits>

namespace
{
// Samples and the fields patched into them both come from CByteWriter, so they share byte order
// and widths. The tests also compare values through these bytes, which covers everything the
// stream stores.
template <class T> QByteArray bytesOf(const T& value)
{
    CByteWriter writer;
    writer << value;
    return writer.bytes();
}

// The bytes with a big-endian number written over them at an offset.
template <class T> QByteArray patched(QByteArray bytes, int offset, T value)
{
    // The type of the value sets how many bytes are overwritten: qint8 one, quint16 two, quint32
    // four, double eight. The cases therefore spell the type out; a plain int in a quint16 field
    // would run into the next one.
    const QByteArray field = bytesOf(value);
    bytes.replace(offset, field.size(), field);
    return bytes;
}

QImage smallImage()
{
    // The blue pixel is in the lower row only, so an image turned upside down differs, and the
    // half-transparent fill shows a lost alpha channel.
    QImage image(3, 2, QImage::Format_ARGB32);
    image.fill(QColor(10, 200, 30, 128));
    image.setPixelColor(1, 1, Qt::blue);
    return image;
}

// A font in its stream form with the fields a test varies.
QByteArray fontBytes(double pointSize, qint32 pixelSize, quint8 styleHint, quint16 stretch, quint32 familyCount)
{
    CByteWriter w;
    // Field order and widths must follow the font's stream form, or the reader would refuse the
    // bytes for another reason than the one under test.
    w << QString("Sans") << QString() << pointSize << pixelSize << styleHint << quint16(0) << quint8(0) << quint8(50)
      << quint8(0) << stretch << quint8(0) << qint32(0) << qint32(0) << quint8(0) << quint8(0) << familyCount;
    // The count may claim 0x7fffffff names; four at most are really written, so such a claim is
    // not backed by bytes.
    for (quint32 n = 0; n < familyCount && n < 4; ++n)
        w << QString("Sans");
    return w.bytes();
}

// Reads one value of the type out of the bytes; true when read and every byte used.
template <class T> bool readsWhole(const QByteArray& bytes, T* value)
{
    CByteReader reader(bytes);
    // atEnd also catches a read that succeeds but stops short of the value's end.
    return reader.read(*value) && reader.atEnd();
}

QLinearGradient linearGradient()
{
    QLinearGradient gradient(QPointF(0, 0), QPointF(10, 5));
    // Three stops, a translucent colour and a spread other than the default, so that losing one of
    // them changes the bytes. The damage test relies on the count of 3.
    gradient.setColorAt(0.0, Qt::red);
    gradient.setColorAt(0.5, QColor(0, 128, 0, 100));
    gradient.setColorAt(1.0, Qt::blue);
    gradient.setSpread(QGradient::ReflectSpread);
    return gradient;
}
} // namespace

TEST(ByteReaderPainting, WrittenValuesReadBackAsThemselves)
{
    // The samples avoid default settings: a focal point off the centre, object coordinates, a
    // rotated and scaled brush, a cosmetic custom dash with an offset.
    QRadialGradient radial(QPointF(1, 2), 3.5, QPointF(1.5, 2));
    radial.setColorAt(0.25, Qt::yellow);
    QConicalGradient conical(QPointF(-1, 4), 45);
    conical.setColorAt(1, Qt::cyan);
    conical.setCoordinateMode(QGradient::ObjectMode);
    QBrush transformed(Qt::Dense4Pattern);
    transformed.setTransform(QTransform().rotate(30).scale(2, 3));
    QBrush texture(smallImage());
    QPen dashed(QBrush(linearGradient()), 2.5, Qt::CustomDashLine, Qt::RoundCap, Qt::BevelJoin);
    dashed.setDashPattern({1, 2, 3, 4});
    dashed.setDashOffset(0.5);
    dashed.setCosmetic(true);
    QPen texturePen(texture, 3);

    for (const QColor& color : {QColor(1, 2, 3, 4), QColor::fromHsv(200, 10, 20), QColor(),
                                QColor::fromRgbF(0.25, 0.5, 1.0).toExtendedRgb(), QColor::fromCmyk(1, 2, 3, 4)}) {
        // The target starts as another colour, so a read that reports success without assigning is
        // noticed; the invalid QColor() must replace it too.
        QColor read(Qt::white);
        EXPECT_TRUE(readsWhole(bytesOf(color), &read)) << color.name().toStdString();
        EXPECT_EQ(bytesOf(read), bytesOf(color));
    }
    QFont pixelFont("Serif");
    pixelFont.setPixelSize(14);
    pixelFont.setLetterSpacing(QFont::AbsoluteSpacing, 1.5);
    for (const QFont& font : {QFont("Sans", 11), pixelFont, QFont()}) {
        QFont read("other", 3);
        EXPECT_TRUE(readsWhole(bytesOf(font), &read)) << font.toString().toStdString();
        EXPECT_EQ(bytesOf(read), bytesOf(font));
        EXPECT_EQ(read, font);
    }
    for (const QBrush& brush : {QBrush(Qt::red), transformed, QBrush(linearGradient()), QBrush(radial),
                                QBrush(conical), QBrush()}) {
        QBrush read(Qt::green);
        EXPECT_TRUE(readsWhole(bytesOf(brush), &read)) << brush.style();
        EXPECT_EQ(bytesOf(read), bytesOf(brush)) << brush.style();
        EXPECT_EQ(read.style(), brush.style());
    }
    for (const QPen& pen : {QPen(), QPen(Qt::red, 2, Qt::DashLine), dashed}) {
        QPen read(Qt::green);
        EXPECT_TRUE(readsWhole(bytesOf(pen), &read)) << pen.style();
        EXPECT_EQ(bytesOf(read), bytesOf(pen)) << pen.style();
    }
    // A texture is read from its own image bytes.
    QBrush readTexture;
    // The image is stored as PNG and may be decoded to another pixel format, so pixels are
    // compared after conversion to ARGB32.
    ASSERT_TRUE(readsWhole(bytesOf(texture), &readTexture));
    EXPECT_EQ(readTexture.style(), Qt::TexturePattern);
    EXPECT_EQ(readTexture.textureImage().convertToFormat(QImage::Format_ARGB32), smallImage());
    QPen readTexturePen;
    ASSERT_TRUE(readsWhole(bytesOf(texturePen), &readTexturePen));
    EXPECT_EQ(readTexturePen.widthF(), 3.0);
    EXPECT_EQ(readTexturePen.brush().textureImage().convertToFormat(QImage::Format_ARGB32), smallImage());
    for (const QImage& image : {smallImage(), QImage()}) {
        // Upside down, the blue pixel is at (1, 0), so an untouched target is not taken for the
        // image read.
        QImage read = smallImage().mirrored();
        EXPECT_TRUE(readsWhole(bytesOf(image), &read));
        EXPECT_EQ(read.isNull(), image.isNull());
        if (!image.isNull()) {
            EXPECT_EQ(read.convertToFormat(QImage::Format_ARGB32), image);
        }
    }

    // A value in the middle of other fields leaves the reader just past it.
    CByteWriter writer;
    writer << qint32(7) << QBrush(linearGradient()) << QFont("Sans", 9) << qint32(8);
    CByteReader reader(writer.bytes());
    qint32 before = 0, after = 0;
    QBrush brush;
    QFont font;
    EXPECT_TRUE(reader.read(before) && reader.read(brush) && reader.read(font) && reader.read(after));
    EXPECT_EQ(after, 8);
    EXPECT_TRUE(reader.atEnd());
}

TEST(ByteReaderPainting, AFontReadAgainIsTheFontReadBeforeAndAChangedCopyWritesItsChange)
{
    // A second way to the bytes: a plain QDataStream, set up by pin before the font goes in, with
    // no CByteWriter object. Comparing with it shows that the writer's bytes are the toolkit's
    // own.
    const auto streamed = [](const QFont& font) {
        QByteArray bytes;
        QDataStream stream(&bytes, QIODevice::WriteOnly);
        CByteWriter::pin(stream);
        stream << font;
        return bytes;
    };
    QFont pixelFont("Serif");
    pixelFont.setPixelSize(14);
    CByteWriter writer;
    // The two fonts alternate, so fonts 2 and 3 repeat 0 and 1 with another font read in between.
    writer << QFont("Sans", 11) << pixelFont << QFont("Sans", 11) << pixelFont;
    CByteReader reader(writer.bytes());
    QFont read[4];
    for (QFont& font : read)
        ASSERT_TRUE(reader.read(font));
    EXPECT_TRUE(reader.atEnd());
    EXPECT_EQ(read[0].pointSize(), 11);
    EXPECT_EQ(read[1].pixelSize(), 14);
    for (int n = 0; n < 2; ++n) {
        EXPECT_EQ(read[n + 2], read[n]);
        // The mask of attributes set explicitly is compared by itself, as font equality does not
        // include it.
        EXPECT_EQ(read[n + 2].resolve(), read[n].resolve());
        EXPECT_EQ(bytesOf(read[n + 2]), streamed(read[n]));
    }
    // Copies of a QFont share data until one is changed. Here only font 2 may turn bold: its bytes
    // must carry the change, while font 0 still gives those of a fresh Sans 11.
    read[2].setBold(true);
    EXPECT_FALSE(read[0].bold());
    EXPECT_EQ(bytesOf(read[2]), streamed(read[2]));
    EXPECT_NE(bytesOf(read[2]), bytesOf(read[0]));
    EXPECT_EQ(bytesOf(read[0]), streamed(QFont("Sans", 11)));
}

TEST(ByteReaderPainting, DamagedValuesAreRefusedAndLeaveTheValue)
{
    const QByteArray gradient = bytesOf(QBrush(linearGradient()));
    const QByteArray radial = bytesOf(QBrush(QRadialGradient(QPointF(1, 2), 3.5)));
    // Style byte, colour (11 bytes), type, spread, mode, interpolation: the stop count follows at 28.
    const int stopCount = 1 + 11 + 16;
    const QByteArray pen = bytesOf(QPen(Qt::red, 2, Qt::DashLine));
    // Style bits, cosmetic, width (8), solid brush (1 + 11 + 72), miter (8): the dash count at 103.
    const int dashCount = 2 + 1 + 8 + 84 + 8;
    // Both offsets are proved on intact bytes first: the dash line has two dash entries, the
    // gradient three stops. At a wrong offset the cases below would damage some other field and
    // could still be refused, which would prove nothing.
    ASSERT_EQ(qFromBigEndian<quint32>(pen.constData() + dashCount), 2u);
    ASSERT_EQ(qFromBigEndian<quint32>(gradient.constData() + stopCount), 3u);
    const QByteArray texture = bytesOf(QBrush(smallImage()));
    // Style, colour, marker, then the PNG whose header chunk holds width and height at 16 and 20.
    const int png = 1 + 11 + 4;
    QByteArray notPng = texture;
    // The second byte of the PNG signature, its letter P.
    notPng[png + 1] = 'J';
    const double nan = std::numeric_limits<double>::quiet_NaN();

    struct SCase
    {
        const char* what;
        char kind; // c colour, f font, b brush, p pen, i image
        QByteArray bytes;
    };
    // A colour is a model byte and five 16-bit fields, alpha first, so its first channel is at 3;
    // hue counts hundredths of a degree. A stop is a position (8 bytes) and a colour (11), the
    // first position at 32. A claimed fourth stop takes 19 bytes from the points and leaves the
    // end 19 short. The two points (32) come before the transform (72). Cutting 80 bytes off the
    // texture removes the transform and 8 bytes of the PNG; left(40) keeps the image's marker and
    // PNG header but not its pixels.
    const SCase cases[] = {
        {"colour model 6", 'c', patched(bytesOf(QColor(Qt::red)), 0, qint8(6))},
        {"colour model -1", 'c', patched(bytesOf(QColor(Qt::red)), 0, qint8(-1))},
        {"hue of 360 degrees", 'c', patched(bytesOf(QColor::fromHsv(10, 10, 10)), 3, quint16(36000))},
        {"extended channel not a number", 'c', patched(bytesOf(QColor(Qt::red).toExtendedRgb()), 3, quint16(0x7E00))},
        {"family count 0x7fffffff", 'f', fontBytes(12, -1, 5, 0, 0x7fffffffu)},
        {"point size not a number", 'f', fontBytes(nan, -1, 5, 0, 1)},
        {"point size 1e9", 'f', fontBytes(1e9, -1, 5, 0, 1)},
        {"pixel size 2^31-1", 'f', fontBytes(-1, 0x7fffffff, 5, 0, 1)},
        {"style hint 200", 'f', fontBytes(12, -1, 200, 0, 1)},
        {"stretch 5000", 'f', fontBytes(12, -1, 5, 5000, 1)},
        {"gradient claiming 0x7fffffff stops", 'b', patched(gradient, stopCount, quint32(0x7fffffffu))},
        {"gradient claiming one stop too many", 'b', patched(gradient, stopCount, quint32(4))},
        {"gradient stop beyond 1", 'b', patched(gradient, stopCount + 4, 1.5)},
        {"gradient type not the style's", 'b', patched(gradient, 12, qint32(2))},
        {"gradient spread 9", 'b', patched(gradient, 16, qint32(9))},
        {"brush style 20", 'b', patched(bytesOf(QBrush(Qt::red)), 0, quint8(20))},
        {"start point not a number", 'b', patched(gradient, gradient.size() - 72 - 32, nan)},
        // A radial gradient's radius comes last, before the nine transform entries.
        {"radial gradient of negative radius", 'b',
         patched(radial, radial.size() - 72 - 8, -1e-15)},
        {"transform entry infinite", 'b',
         patched(gradient, gradient.size() - 8, std::numeric_limits<double>::infinity())},
        {"texture of 100000 x 100000 pixels", 'b',
         patched(patched(texture, png + 16, quint32(100000)), png + 20, quint32(100000))},
        {"texture that is no PNG", 'b', notPng},
        {"texture cut in its image", 'b', texture.left(texture.size() - 80)},
        {"dash count 0x7fffffff", 'p', patched(pen, dashCount, quint32(0x7fffffffu))},
        {"pen style bits beyond the known", 'p', patched(pen, 0, quint16(0x8002))},
        {"pen width not a number", 'p', patched(pen, 3, nan)},
        {"pen brush claiming 0x7fffffff stops", 'p',
         patched(bytesOf(QPen(QBrush(linearGradient()), 1)), 11 + stopCount, quint32(0x7fffffffu))},
        {"image that is no PNG", 'i', bytesOf(qint32(1)) + QByteArray("GIF89a and more bytes")},
        {"image cut", 'i', bytesOf(smallImage()).left(40)},
    };
    for (const SCase& c : cases) {
        CByteReader reader(c.bytes);
        // Starts as true, so a kind that read nothing would fail the check after the switch.
        bool read = true;
        switch (c.kind) {
        case 'c': {
            // Each target holds a value other than its type's default, so both a partial read and
            // a reset to the default show up.
            QColor value(Qt::magenta);
            read = reader.read(value);
            EXPECT_EQ(value, QColor(Qt::magenta)) << c.what;
            break;
        }
        case 'f': {
            const QFont kept("kept", 7);
            QFont value = kept;
            read = reader.read(value);
            EXPECT_EQ(value, kept) << c.what;
            break;
        }
        case 'b': {
            QBrush value(Qt::magenta, Qt::CrossPattern);
            read = reader.read(value);
            EXPECT_EQ(value, QBrush(Qt::magenta, Qt::CrossPattern)) << c.what;
            break;
        }
        case 'p': {
            QPen value(Qt::magenta, 4);
            read = reader.read(value);
            EXPECT_EQ(value, QPen(Qt::magenta, 4)) << c.what;
            break;
        }
        default: {
            QImage value = smallImage();
            read = reader.read(value);
            EXPECT_EQ(value, smallImage()) << c.what;
        }
        }
        EXPECT_FALSE(read) << c.what;
        EXPECT_FALSE(reader.ok()) << c.what;
    }
}

TEST(ByteReaderPainting, EveryCutOfAValueIsRefused)
{
    QPen pen(QBrush(linearGradient()), 2, Qt::CustomDashLine);
    pen.setDashPattern({2, 1});
    const QByteArray samples[] = {bytesOf(QColor(1, 2, 3)), bytesOf(QFont("Sans", 10)),
                                  bytesOf(QBrush(linearGradient())), bytesOf(QBrush(smallImage())), bytesOf(pen)};
    // The order of the samples decides the read below: 0 is the colour, 1 the font, 4 the pen, and
    // both 2 and 3 are brushes.
    for (int s = 0; s < int(std::size(samples)); ++s) {
        const QByteArray& bytes = samples[s];
        // From no bytes at all to all but the last: for the 11 bytes of a colour, cuts 0 to 10.
        for (int cut = 0; cut < bytes.size(); ++cut) {
            CByteReader reader(bytes.left(cut));
            QColor color;
            QFont font;
            QBrush brush;
            QPen readPen;
            const bool read = s == 0 ? reader.read(color) : s == 1 ? reader.read(font) : s == 4 ? reader.read(readPen)
                                                                                            : reader.read(brush);
            EXPECT_FALSE(read) << s << " cut at " << cut;
        }
    }
}
