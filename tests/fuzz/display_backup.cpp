// The display backup of an analysed run ("analyze.disp"): read whole, its
// display bytes parsed and its pane state split into a camera and a rotation
// centre; a damaged backup is refused, nothing stops the program.

#include "FuzzSupport.h"

#include "modules/common/CPostObjects.h"
#include "modules/common/SimulationFiles.h"
#include "modules/common/ViewDisplayBytes.h"
#include "view/SCamera.h"

TAVLO_FUZZ_TARGET(display_backup)
{
    Fuzz::setUp();
    const QString path = Fuzz::writeFile("analyze.disp", Fuzz::bytes(data, size));
    double version = 0;
    QByteArray display, pane;
    if (!CPostObjects::readBackup(path, &version, &display, &pane))
        return 0;
    SViewDisplay parsed;
    parseViewDisplay(display, true, &parsed);
    QByteArray cameraBytes;
    DVector3D centre;
    SimulationFiles::splitViewState(pane, &cameraBytes, &centre);
    SCamera camera;
    camera.loadFromByteArray(cameraBytes);
    return 0;
}
