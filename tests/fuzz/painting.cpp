// The byte reader's painting values (colour, font, brush, pen, image), the
// first byte choosing which: a damaged value is refused with the reader
// failed and the value as it was; what reads writes bytes that read back to
// the same bytes.

#include "FuzzSupport.h"

#include "core/CByteReader.h"
#include "core/CByteWriter.h"

#include <QBrush>
#include <QColor>
#include <QFont>
#include <QImage>
#include <QPen>

#include <type_traits>

namespace
{
template <class T> QByteArray bytesOf(const T& value)
{
    CByteWriter writer;
    writer << value;
    return writer.bytes();
}

template <class T> void check(const QByteArray& bytes, const T& start)
{
    CByteReader reader(bytes);
    T value = start;
    if (!reader.read(value)) {
        if (reader.ok())
            Fuzz::fail("a refused value left the reader sound");
        if (bytesOf(value) != bytesOf(start))
            Fuzz::fail("a refused value changed the value");
        return;
    }
    const QByteArray written = bytesOf(value);
    CByteReader again(written);
    T copy;
    if (!again.read(copy) || !again.atEnd())
        Fuzz::fail("a read value does not read back");
    // The toolkit moves a radial gradient's focal point into its circle at every read; for tiny
    // circles the arithmetic never settles, so such a brush need only read back.
    if constexpr (std::is_same<T, QBrush>::value) {
        if (copy.style() == Qt::RadialGradientPattern)
            return;
    }
    if constexpr (std::is_same<T, QPen>::value) {
        if (copy.brush().style() == Qt::RadialGradientPattern)
            return;
    }
    // The toolkit may settle another value once as it reads it: what it settled to must then stay.
    const QByteArray rewritten = bytesOf(copy);
    if (rewritten != written) {
        CByteReader third(rewritten);
        T settled;
        if (!third.read(settled) || !third.atEnd() || bytesOf(settled) != rewritten)
            Fuzz::fail("a read value does not settle when written back");
    }
}
} // namespace

TAVLO_FUZZ_TARGET(painting)
{
    Fuzz::setUp();
    if (size < 1)
        return 0;
    const QByteArray bytes = Fuzz::bytes(data + 1, size - 1);
    switch (data[0] % 5) {
    case 0:
        check(bytes, QColor(Qt::magenta));
        break;
    case 1:
        check(bytes, QFont("kept", 7));
        break;
    case 2:
        check(bytes, QBrush(Qt::magenta, Qt::CrossPattern));
        break;
    case 3:
        check(bytes, QPen(Qt::magenta, 4));
        break;
    default:
        check(bytes, QImage(2, 2, QImage::Format_ARGB32));
    }
    return 0;
}
