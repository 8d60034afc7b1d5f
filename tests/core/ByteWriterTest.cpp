// The byte writer writes exactly what a data stream pinned to the stored
// format writes, whether a value is appended directly or goes through the
// stream, in any mix and order.

#include "core/CByteWriter.h"
#include "core/DVector3D.h"
#include "core/IVector3D.h"

#include <QColor>
#include <QDataStream>
#include <QFont>
#include <QRect>
#include <QStringList>
#include <QVector>

#include <gtest/gtest.h>

#include <functional>
#include <limits>
#include <utility>

namespace
{
// Writes the same values to a byte writer and to a pinned plain stream.
struct SBoth
{
    // The stream keeps a pointer to expected, so expected has to be declared, and thereby
    // constructed, before it. The constructor pins the stream before a value can reach it.
    CByteWriter writer;
    QByteArray expected;
    QDataStream stream{&expected, QIODevice::WriteOnly};
    SBoth() { CByteWriter::pin(stream); }
    template <class T> SBoth& operator<<(const T& value)
    {
        writer << value;
        stream << value;
        return *this;
    }
};

struct SCase
{
    // Printed with a failed check, as all cases run through the same loop.
    const char* name;
    std::function<void(SBoth&)> write;
};
}

TEST(ByteWriterTest, WritesTheBytesOfAPinnedDataStream)
{
    const QString surrogates = QString::fromUtf8("Zone \xc3\xa9t\xc3\xa9 \xf0\x9f\x98\x80");
    const SCase cases[] = {
        {"numbers", [](SBoth& b) {
             b << true << false << qint8(-3) << quint8(250) << qint16(-2) << quint16(65000) << qint32(-7)
               << quint32(0xfedcba98u) << qint64(-1234567890123LL) << quint64(0xfedcba9876543210ULL)
               << std::numeric_limits<qint64>::min();
         }},
        {"reals", [](SBoth& b) {
             // NaN is not equal to itself and -0.0 equals 0.0, so only the comparison of bytes can
             // check these. The space a float takes depends on the stream's floating-point
             // precision, which the writer has to match.
             b << 0.0 << -0.0 << 1.5 << -2.25e-300 << std::numeric_limits<double>::infinity()
               << std::numeric_limits<double>::quiet_NaN() << 3.0f;
         }},
        {"arrays and texts", [surrogates](SBoth& b) {
             b << QByteArray() << QByteArray("") << QByteArray("a\0b", 3) << QString() << QString("")
               << QString("Zone 1") << surrogates << QStringLiteral("BC.3.BCType");
         }},
        {"streamed values between appended ones", [surrogates](SBoth& b) {
             b << qint64(5) << QColor(10, 20, 30, 40) << QString("x") << QFont("Sans", 9) << true
               << QRect(1, 2, 3, 4) << QStringList{"a", surrogates} << QVector<qint64>{1, 2, 3} << 0.5
               << QByteArray("tail");
         }},
        {"arrays written in place, empty, nested and between streamed values", [](SBoth& b) {
             // beginArray returns a mark that endArray needs to close the same array. Here only
             // the writer is used, so the expected bytes are put into b.stream by hand: an empty
             // array, which has length 0, and not a null one.
             const int empty = b.writer.beginArray();
             b.writer.endArray(empty);
             b.stream << QByteArray("");
             b << qint32(7);
             const int outer = b.writer.beginArray();
             b.writer << QString("in") << QColor(1, 2, 3);
             // The inner array is opened and closed while the outer one is open, so its length and
             // bytes count towards the outer length.
             const int inner = b.writer.beginArray();
             b.writer << qint64(-1);
             b.writer.endArray(inner);
             b.writer.endArray(outer);
             // The expected form is built from the inside out, as a plain stream needs the
             // finished bytes of an array before it can write its length. The inner array holds 8
             // bytes; the outer holds 8 for the text, 11 for the colour and 4 + 8 for the inner
             // array, 31 in all.
             QByteArray innerBytes;
             QDataStream innerStream(&innerBytes, QIODevice::WriteOnly);
             CByteWriter::pin(innerStream);
             innerStream << qint64(-1);
             QByteArray outerBytes;
             QDataStream outerStream(&outerBytes, QIODevice::WriteOnly);
             CByteWriter::pin(outerStream);
             outerStream << QString("in") << QColor(1, 2, 3) << innerBytes;
             b.stream << outerBytes;
             b << QFont("Sans", 9);
         }},
        {"a streamed value first, then points", [](SBoth& b) {
             b << QColor(1, 2, 3) << DVector3D(1.5, -0.0, 1e300) << qint32(9) << DVector3D();
         }},
        {"grid indices, with room made first and past it", [](SBoth& b) {
             // One grid index takes 24 bytes, so the very first value outgrows the 20 reserved.
             // Room that is reserved must not show up in the bytes.
             b.writer.reserve(20);
             b << IVector3D(1, -2, 3) << QColor(4, 5, 6) << IVector3D(std::numeric_limits<qint64>::min(), 0,
                                                                         std::numeric_limits<qint64>::max());
         }},
        {"colours written again, and colours that compare equal but hold other values", [](SBoth& b) {
             const QColor hsl = QColor::fromHsl(120, 100, 100);
             const QColor nearHsl = QColor::fromHsl(120, 100, 101);
             b << QColor(1, 2, 3) << QColor(1, 2, 3) << hsl << nearHsl << hsl << QColor(1, 2, 3, 4)
               << QColor(1, 2, 3).toHsv() << QColor() << QColor(1, 2, 3).toExtendedRgb() << QColor(1, 2, 3)
               << QColor(Qt::white) << QColor(Qt::white).toCmyk() << QColor(Qt::black) << QColor(Qt::white);
         }},
        {"fonts written again, copied and changed", [](SBoth& b) {
             // Copies of a QFont share their data until one is changed, so sans and copy are the
             // same font held twice, while bold and larger part from it when their setters run.
             const QFont sans("Sans", 9);
             QFont bold = sans;
             bold.setBold(true);
             const QFont copy = sans;
             QFont larger = copy;
             larger.setPointSizeF(12.5);
             b << sans << copy << bold << sans << QFont() << larger << bold << copy << QFont();
         }},
    };
    for (const SCase& entry : cases) {
        SBoth both;
        entry.write(both);
        EXPECT_TRUE(both.writer.ok()) << entry.name;
        EXPECT_EQ(both.writer.bytes().toHex(), both.expected.toHex()) << entry.name;
    }
}

TEST(ByteWriterTest, TheStreamWritesAfterWhatWasAppended)
{
    CByteWriter writer;
    writer << qint32(1) << QString("ab");
    writer.stream() << qint32(2);
    writer << QByteArray("c");
    // Lengths count bytes and not characters: "ab" is announced as 4.
    EXPECT_EQ(writer.bytes().toHex(), QByteArray("00000001"
                                                 "0000000400610062"
                                                 "00000002"
                                                 "0000000163"));
}

TEST(ByteWriterTest, WritingOverBytesWritesWhatAFreshWriterWritesAndLeavesBytesHeldElsewhere)
{
    // Through appends and the stream, shorter, as long as and longer than the bytes written over.
    const auto write = [](CByteWriter& writer) {
        // Writes 92 bytes: 8 for the number, 16 for the text, 44 for the array, 16 for the
        // rectangle and 8 for the double.
        writer << qint64(7) << QString("Zone 1") << QByteArray(40, 'x');
        writer.stream() << QRect(1, 2, 3, 4);
        writer << 2.5;
    };
    CByteWriter fresh;
    write(fresh);
    const QByteArray expected = fresh.bytes();
    for (const int size : {0, 1, int(expected.size()) - 3, int(expected.size()), int(expected.size()) + 64}) {
        CByteWriter over;
        // The filler makes leftovers visible. With a longer array given, bytes() must end after
        // the 92 written and show nothing of the old tail.
        over.writeOver(QByteArray(size, '\xee'));
        write(over);
        EXPECT_EQ(over.bytes().toHex(), expected.toHex()) << size;
    }
    // Bytes another array shares are not written over.
    const QByteArray held(expected.size(), '\xee');
    // The copy shares its data with held, and moving it into the writer leaves held as the second
    // owner, so writing in place would change held as well.
    QByteArray shared = held;
    CByteWriter writer;
    writer.writeOver(std::move(shared));
    write(writer);
    EXPECT_EQ(writer.bytes().toHex(), expected.toHex());
    EXPECT_EQ(held, QByteArray(expected.size(), '\xee'));
}
