// Display bytes of a structured block (PLOT3D blocks, Dravo zones), read
// whole before anything changes: what reads back writes the same bytes.

#include "FuzzSupport.h"

#include "modules/common/BlockDisplayBytes.h"

TAVLO_FUZZ_TARGET(block_display)
{
    Fuzz::setUp();
    const QByteArray bytes = Fuzz::bytes(data, size);
    for (bool withConditionGroups : {false, true}) {
        SBlockDisplay display;
        if (!BlockDisplayBytes::read(bytes, withConditionGroups, display))
            continue;
        const QByteArray written = BlockDisplayBytes::write(display, withConditionGroups);
        if (written != bytes.left(written.size()))
            Fuzz::fail("read display bytes do not write back as they were");
        for (const SBlockDisplay::SSurface& surface : display.surfaces)
            BlockDisplayBytes::fitToDimension(surface.start, display.dimension, IVector3D(1, 1, 1));
    }
    return 0;
}
