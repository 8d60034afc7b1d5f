// Display bytes of a simulation's view (with and without the streamline
// section), read whole before anything changes: what reads back writes bytes
// that read back to the same display, read as copies or as views of its bytes.

#include "FuzzSupport.h"

#include "modules/common/ViewDisplayBytes.h"

TAVLO_FUZZ_TARGET(view_display)
{
    Fuzz::setUp();
    const QByteArray bytes = Fuzz::bytes(data, size);
    for (bool withStreamlines : {false, true}) {
        SViewDisplay display;
        if (!parseViewDisplay(bytes, withStreamlines, &display))
            continue;
        const QByteArray written = writeViewDisplay(display, withStreamlines);
        SViewDisplay again;
        if (!parseViewDisplay(written, withStreamlines, &again) ||
            writeViewDisplay(again, withStreamlines) != written)
            Fuzz::fail("a read display does not write back to itself");
        // Read with the items' displays as views of the bytes: the same display.
        SViewDisplay viewed;
        if (!parseViewDisplay(bytes, withStreamlines, &viewed, true) ||
            writeViewDisplay(viewed, withStreamlines) != written)
            Fuzz::fail("a display read with views of its bytes differs from one read as copies");
    }
    return 0;
}
