// Display bytes of a drawable (every item a view draws loads them), read
// whole before anything changes, with its colour legend made beforehand or
// never made (the first byte chooses): what reads writes bytes that read back
// to themselves, also in a drawable whose legend is in the other state, and
// compare as the same display.

#include "FuzzSupport.h"

#include "core/DisplayComparison.h"
#include "view/CBareDrawable.h"

namespace
{
constexpr double g_dVersion = 1.7;

void readsBackToItself(CBareDrawable& drawable, const QByteArray& written)
{
    if (!drawable.loadDispFromByteArray(written, g_dVersion))
        Fuzz::fail("written display bytes are refused");
    const QByteArray again = drawable.saveDispToByteArray();
    if (!drawable.loadDispFromByteArray(again, g_dVersion) || drawable.saveDispToByteArray() != again)
        Fuzz::fail("read display bytes do not write back to themselves");
}
} // namespace

TAVLO_FUZZ_TARGET(drawable_display)
{
    Fuzz::setUp();
    if (size < 1)
        return 0;
    const bool legendMade = data[0] % 2 == 1;
    const QByteArray bytes = Fuzz::bytes(data + 1, size - 1);
    CBareDrawable drawable;
    if (legendMade)
        drawable.getAnnotationColormap();
    const QByteArray before = drawable.saveDispToByteArray();
    if (!drawable.loadDispFromByteArray(bytes, g_dVersion)) {
        if (drawable.saveDispToByteArray() != before || (drawable.findAnnotationColormap() != nullptr) != legendMade)
            Fuzz::fail("refused bytes changed the drawable");
        return 0;
    }
    const QByteArray written = drawable.saveDispToByteArray();
    if (!DisplayComparison::isSameButDrawCounts(written, [&] { return drawable.saveDispToByteArray(); }))
        Fuzz::fail("read bytes do not compare as the same display");
    readsBackToItself(drawable, written);
    CBareDrawable other;
    if (!legendMade)
        other.getAnnotationColormap();
    readsBackToItself(other, written);
    return 0;
}
