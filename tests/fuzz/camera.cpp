// Camera bytes of a 3-D pane: what loads is a window the view can show (its
// edges apart in single precision, as the projection holds them) and saves to
// the same bytes; what does not load leaves the camera as it was.

#include "FuzzSupport.h"

#include "view/SCamera.h"

TAVLO_FUZZ_TARGET(camera)
{
    Fuzz::setUp();
    SCamera camera;
    camera.m_center = QPointF(3, 4);
    const QByteArray before = camera.saveToByteArray();
    const QByteArray bytes = Fuzz::bytes(data, size);
    if (!camera.loadFromByteArray(bytes)) {
        if (camera.saveToByteArray() != before)
            Fuzz::fail("refused bytes changed the camera");
        return 0;
    }
    const double halfWidth = camera.m_size.width() / 2, halfHeight = camera.m_size.height() / 2;
    if (!(float(camera.m_center.x() - halfWidth) < float(camera.m_center.x() + halfWidth)) ||
        !(float(camera.m_center.y() - halfHeight) < float(camera.m_center.y() + halfHeight)))
        Fuzz::fail("a loaded window whose edges meet in single precision");
    if (camera.m_viewport.width() <= 0 || camera.m_viewport.height() <= 0)
        Fuzz::fail("a loaded viewport without extent");
    SCamera again;
    if (!again.loadFromByteArray(camera.saveToByteArray()) || again.saveToByteArray() != camera.saveToByteArray())
        Fuzz::fail("a loaded camera does not save to bytes that load");
    return 0;
}
