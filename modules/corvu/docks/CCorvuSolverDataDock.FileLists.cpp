#include "modules/corvu/docks/CCorvuSolverDataDock.h"

void CCorvuSolverDataDock::refreshFileLists() {}
