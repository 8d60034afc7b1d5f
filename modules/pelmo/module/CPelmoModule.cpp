#include "modules/pelmo/module/CPelmoModule.h"

#include "framework/CSimulationManager.h"
#include "modules/pelmo/model/CPelmoSimulation.h"
#include "modules/pelmo/module/PelmoResources.h"
#include "modules/pelmo/solver/PelmoHelpLists.h"
#include "ui/dialogs/CFileBrowser.h"

#include <QAction>
#include <QMenu>
#include <QToolBar>

CPelmoModule::CPelmoModule() : QObject(nullptr), CModuleInterface(ModuleTypePelmo, QStringLiteral("Pelmo"))
{
}

CPelmoModule::~CPelmoModule() = default;

void CPelmoModule::initializeData()
{
    initPelmoResources();
    extractPelmoData();
    m_pExportInputFileA = addAction(QStringLiteral("Input File..."));
    connect(m_pExportInputFileA, &QAction::triggered, this, &CPelmoModule::SlotExportInputFile);
    m_pExportActionList = {m_pExportInputFileA};
}

CPelmoSimulation* CPelmoModule::findSimulation(qint64 simulationId)
{
    if (!SimulationManager()->getSimulationIdList().contains(simulationId))
        return nullptr;
    ISimulation* simulation = SimulationManager()->getSimulation(simulationId);
    if (!simulation || simulation->getModuleType() != ModuleTypePelmo)
        return nullptr;
    return dynamic_cast<CPelmoSimulation*>(simulation);
}

void CPelmoModule::showWidgets(qint64 simulationId)
{
    if (!findSimulation(simulationId))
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

qint64 CPelmoModule::startNewSimulation() const
{
    auto* simulation = new CPelmoSimulation;
    simulation->setLoadLevel(0);
    return SimulationManager()->addSimulation(simulation, getActiveViewId());
}

void CPelmoModule::SlotExportInputFile()
{
    const QString path =
        CFileBrowser::getSaveFileName(nullptr, tr("Save Input File"), QString(), tr("All Files (*)"));
    CPelmoSimulation* simulation = findSimulation(getActiveSimulationId());
    if (path.isEmpty() || !simulation)
        return;
    simulation->exportInputFile(path, true);
}

void CPelmoModule::refreshActions(qint64, qint64 simulationId)
{
    if (!findSimulation(simulationId))
    {
        hideWidgets();
        return;
    }
    m_pExportInputFileA->setEnabled(true);
}

void CPelmoModule::getPopupMenu(QMenu&, qint64)
{
}

QVector<QAction*> CPelmoModule::getMaskActionList() const
{
    return {};
}

QVector<QAction*> CPelmoModule::getMaskVisibleActionList(qint64) const
{
    return {};
}

QVector<qint64> CPelmoModule::getCategoryMaskList(qint64) const
{
    return {};
}

QString CPelmoModule::getMaskName(qint64) const
{
    return QString();
}

QString CPelmoModule::getItemTypeName(qint64 itemType) const
{
    return itemType == 0 ? QStringLiteral("Block") : QStringLiteral("Unknown");
}

QIcon CPelmoModule::getMaskIcon(qint64) const
{
    return QIcon();
}

qint64 CPelmoModule::getMask(qint64) const
{
    return 0;
}
