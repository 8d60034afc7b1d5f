// Bytes of a colour legend or a text annotation (the first byte chooses),
// read whole before anything changes: what reads is sized, painted and
// written to bytes that read back to the same bytes and compare as the same
// display.

#include "FuzzSupport.h"

#include "core/DisplayComparison.h"
#include "view/CAnnotationColormap.h"
#include "view/CAnnotationText.h"

#include <QImage>
#include <QPainter>

namespace
{
template <class Annotation> void check(const QByteArray& bytes, Annotation& annotation)
{
    const QByteArray before = annotation.saveToByteArray();
    if (!annotation.loadFromByteArray(bytes, 1.0)) {
        if (annotation.saveToByteArray() != before)
            Fuzz::fail("refused bytes changed the annotation");
        return;
    }
    const QByteArray written = annotation.saveToByteArray();
    Annotation again(annotation);
    if (!again.loadFromByteArray(written, 1.0) || again.saveToByteArray() != written)
        Fuzz::fail("read bytes do not write back to themselves");
    // A comparison of displays writes what was laid out as its count, in bytes of the same length.
    if (!DisplayComparison::isSameButDrawCounts(written, [&] { return annotation.saveToByteArray(); }))
        Fuzz::fail("read bytes do not compare as the same display");
    annotation.setPosition(annotation.getPosition());
    QImage image(64, 64, QImage::Format_ARGB32);
    QPainter painter(&image);
    annotation.renderSelf(&painter);
}
} // namespace

TAVLO_FUZZ_TARGET(annotation)
{
    Fuzz::setUp();
    if (size < 1)
        return 0;
    const QByteArray bytes = Fuzz::bytes(data + 1, size - 1);
    if (data[0] % 2 == 0) {
        CAnnotationColormap legend;
        check(bytes, legend);
    } else {
        CAnnotationText text("kept");
        check(bytes, text);
    }
    return 0;
}
