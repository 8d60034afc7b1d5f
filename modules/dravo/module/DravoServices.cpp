/*
 * Connects the Dravo module to the program by handing out functions that build its objects on
 * demand. The module's factory goes to the module manager, the streamline dock's to the main
 * window's factories, and the other docks' creators into the slot table that getDravoDockCreator
 * reads. The lambdas capture nothing, so they stay valid for as long as those tables keep them.
 */
#include "modules/dravo/module/DravoServices.h"

#include "framework/CModuleManager.h"
#include "modules/dravo/docks/CBCDataDock.h"
#include "modules/dravo/docks/CBodyDataDock.h"
#include "modules/dravo/docks/CCylinderDataDock.h"
#include "modules/dravo/docks/CEllipseDataDock.h"
#include "modules/dravo/docks/CEllipsoidDataDock.h"
#include "modules/dravo/docks/CEnvelopeDataDock.h"
#include "modules/dravo/docks/CFanDataDock.h"
#include "modules/dravo/docks/CForcingDataDock.h"
#include "modules/dravo/docks/CFormationDataDock.h"
#include "modules/dravo/docks/CIntegratorDataDock.h"
#include "modules/dravo/docks/CLogDataDock.h"
#include "modules/dravo/docks/CPossibleForceOverlapDock.h"
#include "modules/dravo/docks/CRegionDataDock.h"
#include "modules/dravo/docks/CSolverDataDock.h"
#include "modules/dravo/docks/CStreamlineDataDock.h"
#include "modules/dravo/docks/CVertexDataDock.h"
#include "modules/dravo/docks/CZoneDataDock.h"
#include "modules/dravo/module/CDravoModule.h"
#include "modules/dravo/module/DravoDocks.h"
#include "modules/dravo/module/DravoResources.h"
#include "ui/window/MainWindowFactories.h"

void installDravoServices()
{
    // Runs ahead of the registrations, so a dock built through them finds the embedded help texts
    // in place; a second install does not register them again.
    initDravoResources();
    setDravoDockCreator(DravoDockSolver, [] { return new CSolverDataDock; });
    ModuleManager()->setModuleFactory(ModuleTypeDravo, [] { return new CDravoModule; });
    // The streamline dock edits the module's streamline objects, so the module gives it to the window.
    MainWindowFactories()->setDockFactory(DockStreamline,
                                          [](QWidget* parent) { return new CStreamlineDataDock(parent); });
    // The slot, not the order of these calls, decides where a creator is stored, and installing
    // twice just overwrites it. No parent is passed here, unlike for the streamline dock, so the
    // code that calls a creator has to take charge of the new dock.
    setDravoDockCreator(DravoDockBC, [] { return new CBCDataDock; });
    setDravoDockCreator(DravoDockBody, [] { return new CBodyDataDock; });
    setDravoDockCreator(DravoDockCylinder, [] { return new CCylinderDataDock; });
    setDravoDockCreator(DravoDockEllipse, [] { return new CEllipseDataDock; });
    setDravoDockCreator(DravoDockEllipsoid, [] { return new CEllipsoidDataDock; });
    setDravoDockCreator(DravoDockFan, [] { return new CFanDataDock; });
    setDravoDockCreator(DravoDockEnvelope, [] { return new CEnvelopeDataDock; });
    setDravoDockCreator(DravoDockForcing, [] { return new CForcingDataDock; });
    setDravoDockCreator(DravoDockFormation, [] { return new CFormationDataDock; });
    setDravoDockCreator(DravoDockIntegrator, [] { return new CIntegratorDataDock; });
    setDravoDockCreator(DravoDockLog, [] { return new CLogDataDock; });
    setDravoDockCreator(DravoDockPossibleForceOverlap, [] { return new CPossibleForceOverlapDock; });
    setDravoDockCreator(DravoDockRegion, [] { return new CRegionDataDock; });
    setDravoDockCreator(DravoDockVertex, [] { return new CVertexDataDock; });
    setDravoDockCreator(DravoDockZone, [] { return new CZoneDataDock; });
}
