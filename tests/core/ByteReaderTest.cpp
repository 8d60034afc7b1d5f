// The byte reader reads what a data stream pinned to the stored format reads,
// whether a value is taken straight from the bytes or through the stream, in
// any mix and order, and fails where the bytes end.

#include "core/CByteReader.h"
#include "core/CByteWriter.h"
#include "core/DVector3D.h"

#include <QColor>
#include <QDataStream>
#include <QRect>
#include <QStringList>
#include <QVector>

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace
{
// The emoji lies outside the 16-bit range and becomes a surrogate pair, so the text holds 11
// UTF-16 units, 22 bytes as stored.
const QString g_Text = QString::fromUtf8("Zone \xc3\xa9t\xc3\xa9 \xf0\x9f\x98\x80");

// Bytes of every kind the reader takes straight from the bytes, with streamed values between.
QByteArray mixedBytes()
{
    // The first test below takes these values back in exactly this order, so a value added here
    // needs its read added there. Null and empty arrays and texts stand side by side because the
    // format keeps them apart, and "a\0b" is given its length so that the zero byte does not end
    // it.
    CByteWriter writer;
    writer << true << qint8(-3) << quint8(250) << qint16(-2) << quint16(65000) << qint32(-7) << quint32(0xfedcba98u)
           << std::numeric_limits<qint64>::min() << quint64(0xfedcba9876543210ULL) << -0.0 << 2.5e-300
           << QColor(10, 20, 30, 40) << QByteArray() << QByteArray("") << QByteArray("a\0b", 3) << QString()
           << QString("") << g_Text << QRect(1, 2, 3, 4) << DVector3D(1.5, -2.0, 1e300) << QStringList{"a", "b"}
           << qint64(77);
    return writer.bytes();
}
} // namespace

TEST(ByteReaderTest, ReadsWhatAPinnedDataStreamReads)
{
    const QByteArray bytes = mixedBytes();
    QDataStream plain(bytes);
    CByteWriter::pin(plain);
    CByteReader reader(bytes);

    // The reader's variables start with values other than the stored ones, so a read that reports
    // success but stores nothing is caught.
    bool flag = false, plainFlag = true;
    qint8 i8 = 0, p8 = 0;
    quint8 u8 = 0, pu8 = 0;
    qint16 i16 = 0, p16 = 0;
    quint16 u16 = 0, pu16 = 0;
    qint32 i32 = 0, p32 = 0;
    quint32 u32 = 0, pu32 = 0;
    qint64 i64 = 0, p64 = 0;
    quint64 u64 = 0, pu64 = 0;
    double zero = 1.0, pZero = 1.0, tiny = 0.0, pTiny = 0.0;
    ASSERT_TRUE(reader.read(flag) && reader.read(i8) && reader.read(u8) && reader.read(i16) && reader.read(u16) &&
                reader.read(i32) && reader.read(u32) && reader.read(i64) && reader.read(u64) && reader.read(zero) &&
                reader.read(tiny));
    plain >> plainFlag >> p8 >> pu8 >> p16 >> pu16 >> p32 >> pu32 >> p64 >> pu64 >> pZero >> pTiny;
    EXPECT_EQ(flag, plainFlag);
    EXPECT_EQ(i8, p8);
    EXPECT_EQ(u8, pu8);
    EXPECT_EQ(i16, p16);
    EXPECT_EQ(u16, pu16);
    EXPECT_EQ(i32, p32);
    EXPECT_EQ(u32, pu32);
    EXPECT_EQ(i64, p64);
    EXPECT_EQ(u64, pu64);
    // 0.0 and -0.0 compare equal, so only the sign bit shows that the stored -0.0 came back as it
    // was.
    EXPECT_TRUE(std::signbit(zero) && zero == 0.0);
    EXPECT_EQ(tiny, pTiny);
    // Both stand at byte 47 here: three values of 1 byte, two of 2, two of 4 and four of 8.
    EXPECT_EQ(reader.position(), plain.device()->pos());

    // A streamed value, then straight ones again from where the stream stopped.
    QColor color, plainColor;
    ASSERT_TRUE(reader.read(color));
    plain >> plainColor;
    EXPECT_EQ(color, plainColor);
    // The arrays and texts expected to be null are filled first, so that isNull() can only be the
    // work of the read.
    QByteArray nullArray("x"), emptyArray, array;
    QString nullText("x"), emptyText, text;
    ASSERT_TRUE(reader.read(nullArray) && reader.read(emptyArray) && reader.read(array) && reader.read(nullText) &&
                reader.read(emptyText) && reader.read(text));
    QByteArray plainNull, plainEmpty, plainArray;
    QString plainNullText, plainEmptyText, plainText;
    plain >> plainNull >> plainEmpty >> plainArray >> plainNullText >> plainEmptyText >> plainText;
    EXPECT_TRUE(nullArray.isNull());
    EXPECT_EQ(emptyArray.isNull(), plainEmpty.isNull());
    EXPECT_TRUE(emptyArray.isEmpty() && !emptyArray.isNull());
    EXPECT_EQ(array, plainArray);
    EXPECT_TRUE(nullText.isNull());
    EXPECT_TRUE(emptyText.isEmpty() && !emptyText.isNull());
    EXPECT_EQ(emptyText.isNull(), plainEmptyText.isNull());
    EXPECT_EQ(text, g_Text);
    EXPECT_EQ(text, plainText);

    QRect rect;
    DVector3D point;
    QStringList list, plainList;
    ASSERT_TRUE(reader.read(rect) && reader.read(point));
    // The list goes through the reader's own stream instead of read(), and the qint64 read after
    // it shows that the reader picks up where that stream stopped.
    reader.stream() >> list;
    EXPECT_EQ(rect, QRect(1, 2, 3, 4));
    EXPECT_EQ(point, DVector3D(1.5, -2.0, 1e300));
    EXPECT_EQ(list, (QStringList{"a", "b"}));
    ASSERT_TRUE(reader.read(i64));
    EXPECT_EQ(i64, 77);
    EXPECT_TRUE(reader.atEnd());
    EXPECT_EQ(reader.position(), bytes.size());

    // Back to the start: the same values again.
    ASSERT_TRUE(reader.seek(0));
    quint8 first = 0;
    // A peek must not move the reader: it sees the stored true as the byte 1, and read(flag) then
    // takes that same byte again.
    ASSERT_TRUE(reader.peek(first));
    EXPECT_EQ(first, 1);
    ASSERT_TRUE(reader.read(flag) && reader.read(i8));
    EXPECT_TRUE(flag);
    EXPECT_EQ(i8, -3);
    EXPECT_EQ(reader.remaining(), bytes.size() - 2);
    EXPECT_FALSE(reader.seek(bytes.size() + 1));
}

TEST(ByteReaderTest, EveryCutFailsAtTheFirstValueItHoldsNotWhole)
{
    CByteWriter writer;
    writer << qint32(5) << true << 0.25 << QString("ab") << QByteArray("xyz") << DVector3D(1, 2, 3) << qint64(-9);
    const QByteArray bytes = writer.bytes();
    // Where each value ends.
    const int ends[] = {4, 5, 13, 21, 28, 52, 60};
    // The sizes behind the ends: 4 for the qint32, 1 for the bool, 8 for the double, 4 + 4 for the
    // text, 4 + 3 for the array, 24 for the point and 8 for the qint64.
    ASSERT_EQ(bytes.size(), 60);
    // The cut stops at 59, one byte short of the whole, so the last value is never complete and
    // the full chain must fail each time.
    for (int cut = 0; cut < bytes.size(); ++cut) {
        CByteReader reader(bytes.left(cut));
        qint32 number = 0;
        bool flag = false;
        double real = 0.0;
        QString text;
        QByteArray array;
        DVector3D point;
        qint64 last = 0;
        int whole = 0;
        // Each ++whole is nonzero and so lets the chain go on; whole ends up as the number of
        // values read before the first failure, at most 6 as the last read is not counted.
        const bool readAll = reader.read(number) && ++whole && reader.read(flag) && ++whole && reader.read(real) &&
                             ++whole && reader.read(text) && ++whole && reader.read(array) && ++whole &&
                             reader.read(point) && ++whole && reader.read(last);
        EXPECT_FALSE(readAll) << cut;
        EXPECT_FALSE(reader.ok()) << cut;
        int expected = 0;
        // Counts the values that end at or before the cut: 12 gives 2 and 13 gives 3. The last
        // end, 60, is above every cut, which keeps the index inside the array.
        while (ends[expected] <= cut)
            ++expected;
        EXPECT_EQ(whole, expected) << cut;
        if (whole > 0)
            EXPECT_EQ(number, 5);
        if (whole > 3)
            EXPECT_EQ(text, "ab");
    }
}

TEST(ByteReaderTest, AReadAfterAFailureAndAnOddTextLengthGoAsTheStreamGoes)
{
    // A number cut short fails; the next read goes on as the stream does.
    const QByteArray cut = QByteArray::fromHex("0000000102");
    CByteReader reader(cut);
    QDataStream plain(cut);
    CByteWriter::pin(plain);
    qint64 wide = 1, plainWide = 1;
    // A qint64 needs eight bytes and there are five. The one-byte read after it must fail too, and
    // the variables start at 1 so that what a failed read leaves in them can be compared with the
    // plain stream.
    EXPECT_FALSE(reader.read(wide));
    plain >> plainWide;
    qint8 next = 1, plainNext = 1;
    EXPECT_FALSE(reader.read(next));
    plain >> plainNext;
    EXPECT_EQ(wide, plainWide);
    EXPECT_EQ(next, plainNext);
    EXPECT_EQ(reader.stream().status(), plain.status());

    // A text of an odd byte count is damage.
    CByteReader odd(QByteArray::fromHex("00000003006100"));
    QString text("kept");
    // All three announced bytes are there, so the failure comes from the odd length and not from
    // the end of the bytes; hence the corrupt-data status.
    EXPECT_FALSE(odd.read(text));
    EXPECT_EQ(odd.stream().status(), QDataStream::ReadCorruptData);
}

TEST(ByteReaderTest, ColoursReadAgainAreTheColoursTheirBytesHold)
{
    // Colours in every form, some repeated, some equal to others but holding other values.
    const QVector<QColor> colours = {QColor(1, 2, 3),          QColor::fromHsl(120, 100, 100),
                                     QColor(1, 2, 3),          QColor::fromHsl(120, 100, 101),
                                     QColor(1, 2, 3).toHsv(),  QColor(),
                                     QColor(1, 2, 3, 4),       QColor(1, 2, 3).toExtendedRgb(),
                                     QColor::fromHsl(120, 100, 100), QColor(Qt::white).toCmyk(),
                                     QColor(1, 2, 3),          QColor(Qt::white)};
    QByteArray bytes;
    QDataStream plain(&bytes, QIODevice::WriteOnly);
    CByteWriter::pin(plain);
    for (const QColor& colour : colours)
        plain << colour;
    for (int round = 0; round < 2; ++round) {
        CByteReader reader(bytes);
        for (int i = 0; i < colours.size(); ++i) {
            QColor read(Qt::red);
            ASSERT_TRUE(reader.read(read)) << i;
            // Written again, each gives its own bytes back: it holds the values they hold.
            QByteArray again;
            QDataStream out(&again, QIODevice::WriteOnly);
            CByteWriter::pin(out);
            out << read;
            // A colour takes 11 bytes, a model byte and five 16-bit values, so colour 2 lies at
            // bytes 22 to 32. Bytes are compared because equality of colours is too loose here.
            EXPECT_EQ(again.toHex(), bytes.mid(i * 11, 11).toHex()) << round << " " << i;
            EXPECT_EQ(read.spec(), colours.at(i).spec()) << i;
        }
        EXPECT_TRUE(reader.atEnd());
    }
}
