/*
 * Gives block-simulation modules their common handling of new, open, save and input-file export.
 * Most operations start from findBlockSimulation, which accepts an id only if it is registered,
 * has this module's type and is a block simulation; any other id leads to a refusal or hidden
 * widgets. Derived modules supply makeSimulation, which both new and open use. initializeData has
 * to run before the export action exists. The mask queries at the end give empty answers for
 * modules to override.
 */
#include "modules/common/CBlockModule.h"

#include "framework/CSimulationManager.h"
#include "modules/common/CBlockSimulation.h"
#include "modules/common/SimulationFiles.h"
#include "ui/dialogs/CFileBrowser.h"

#include <QAction>
#include <QMenu>
#include <QToolBar>

CBlockModule::CBlockModule(ModuleType_e type, const QString& name) : QObject(nullptr), CModuleInterface(type, name)
{
}

CBlockModule::~CBlockModule() = default;

void CBlockModule::initializeData()
{
    m_pExportInputFileA = addAction(QStringLiteral("Input File..."));
    connect(m_pExportInputFileA, &QAction::triggered, this, &CBlockModule::SlotExportInputFile);
    // This assigns the list rather than appending to it, so a module that adds export actions of
    // its own must do so after this call.
    m_pExportActionList = {m_pExportInputFileA};
}

CBlockSimulation* CBlockModule::findBlockSimulation(qint64 simulationId) const
{
    if (!SimulationManager()->getSimulationIdList().contains(simulationId))
        return nullptr;
    ISimulation* simulation = SimulationManager()->getSimulation(simulationId);
    // The type is compared as well as the class, because another module's simulation may also be a
    // CBlockSimulation.
    if (!simulation || simulation->getModuleType() != getModuleType())
        return nullptr;
    return dynamic_cast<CBlockSimulation*>(simulation);
}

void CBlockModule::showWidgets(qint64 simulationId)
{
    if (!findBlockSimulation(simulationId))
    {
        hideWidgets();
        return;
    }
    for (QMenu* menu : getMenuList())
        menu->menuAction()->setVisible(true);
    for (QToolBar* bar : getToolBarList())
        bar->setVisible(true);
    for (QAction* action : getToolBarActionList())
        action->setVisible(true);
    for (QAction* action : m_pImportActionList)
        action->setVisible(true);
    for (QAction* action : m_pExportActionList)
        action->setVisible(true);
    for (QAction* action : getActionList())
        action->setVisible(true);
}

qint64 CBlockModule::startNewSimulation() const
{
    CBlockSimulation* simulation = makeSimulation();
    // The level is set before registration, so the manager receives the case with it already in
    // place.
    simulation->setLoadLevel(0);
    return SimulationManager()->addSimulation(simulation, getActiveViewId());
}

bool CBlockModule::enableSaveSimulation(qint64 simulationId) const
{
    return findBlockSimulation(simulationId) != nullptr;
}

bool CBlockModule::enableSaveAsSimulation(qint64 simulationId) const
{
    return enableSaveSimulation(simulationId);
}

bool CBlockModule::startSaveSimulation(const QString& fileName, qint64 simulationId) const
{
    CBlockSimulation* simulation = findBlockSimulation(simulationId);
    // The && stops at a null simulation, so an id that is not this module's returns false before
    // anything is written.
    return simulation && SimulationFiles::save(fileName, getModuleName(), *simulation, simulation->getSaveViewId());
}

qint64 CBlockModule::startOpenSimulation(const QString& fileName, qint64 viewId) const
{
    SSimulationFile read;
    QString reason;
    // The file is read before a simulation is made, so an unreadable file is reported and gives -1
    // without creating one.
    const SimulationFiles::ReadResult_e result = SimulationFiles::read(fileName, getModuleName(), &read, &reason);
    if (result != SimulationFiles::ReadOk)
    {
        SimulationFiles::reportReadFailure(result, QStringLiteral("Open Simulation"), getModuleName(), fileName, reason);
        return -1;
    }
    CBlockSimulation* simulation = makeSimulation();
    // The level and file name are set before open receives the simulation. The read data is moved
    // into that call and must not be used after it.
    simulation->setLoadLevel(0);
    simulation->setFileName(fileName);
    const qint64 id = SimulationFiles::open(simulation, std::move(read), viewId, true, &reason);
    // Bytes that do not load are a damaged file: say so rather than nothing.
    if (id == -1)
        SimulationFiles::reportReadFailure(SimulationFiles::ReadInvalid, QStringLiteral("Open Simulation"),
                                           getModuleName(), fileName, reason);
    return id;
}

void CBlockModule::SlotExportInputFile()
{
    const QString path =
        CFileBrowser::getSaveFileName(nullptr, tr("Save Input File"), QString(), tr("All Files (*)"));
    // The simulation is looked up after the dialog has closed, so no pointer is held while the
    // user chooses a path and the one active at that moment is exported. An empty path means the
    // dialog was cancelled.
    CBlockSimulation* simulation = findBlockSimulation(getActiveSimulationId());
    if (path.isEmpty() || !simulation)
        return;
    simulation->exportInputFile(path, true);
}

void CBlockModule::refreshActions(qint64, qint64 simulationId)
{
    // The check repeats that of showWidgets, so a refresh for another module's simulation also
    // hides the widgets. Nothing is shown again here; that is left to showWidgets.
    if (!findBlockSimulation(simulationId))
    {
        hideWidgets();
        return;
    }
    // The pointer is null until initializeData has run.
    if (m_pExportInputFileA)
        m_pExportInputFileA->setEnabled(true);
}

void CBlockModule::getPopupMenu(QMenu&, qint64)
{
}

QVector<QAction*> CBlockModule::getMaskActionList() const
{
    // The base offers no masks: this and the following mask queries return empty lists, an empty
    // name and icon, or 0, whatever the simulation.
    return {};
}

QVector<QAction*> CBlockModule::getMaskVisibleActionList(qint64) const
{
    return {};
}

QVector<qint64> CBlockModule::getCategoryMaskList(qint64) const
{
    return {};
}

QString CBlockModule::getMaskName(qint64) const
{
    return QString();
}

QString CBlockModule::getItemTypeName(qint64 itemType) const
{
    // Blocks are item type 0; any other number, negative ones included, gives Unknown.
    return itemType == 0 ? QStringLiteral("Block") : QStringLiteral("Unknown");
}

QIcon CBlockModule::getMaskIcon(qint64) const
{
    return QIcon();
}

qint64 CBlockModule::getMask(qint64) const
{
    return 0;
}
