#include "modules/dravo/docks/CPossibleForceOverlapDock.h"

#include "ui_CPossibleForceOverlapDock.h"

#include "framework/CPreferences.h"
#include "framework/CSelectableManager.h"
#include "framework/CSimulationManager.h"
#include "framework/CWidgetManager.h"
#include "framework/IPrompt.h"
#include "framework/ISelectable.h"
#include "modules/dravo/docks/CDravoItemDock.h"
#include "modules/dravo/model/CDravoSimulation.h"
#include "modules/dravo/model/CForcing.h"
#include "modules/dravo/model/CZone.h"
#include "modules/common/CWaitCursor.h"
#include "selection/CSelectable.h"
#include "ui/panel/CCheckList.h"
#include "ui/widgets/FiniteNumber.h"

CPossibleForceOverlapDock::CPossibleForceOverlapDock(QWidget* parent)
    : CDockWidget(parent), m_pUi(new Ui::CPossibleForceOverlapDock)
{
    m_pUi->setupUi(this);
    Preferences()->updateFont(this, false);
    initializeData();
}

CPossibleForceOverlapDock::~CPossibleForceOverlapDock()
{
    delete m_pUi;
}

void CPossibleForceOverlapDock::initializeData()
{
    m_nSimulationId = -1;
    m_nViewId = -1;
    m_pUi->m_pForcingList->setColumnCount(2);
    m_pUi->m_pForcingList->setHeaderLabels({tr("Force Overlap"), QString()});
    m_bSubsetActive = false;
    m_ZoneSubset.clear();
    m_pUi->m_pZonesSubSetCB->setChecked(false);
    m_bLoading = false;
}

CDravoSimulation* CPossibleForceOverlapDock::getSimulation() const
{
    return CDravoItemDock::findDravoSimulation(m_nSimulationId);
}

void CPossibleForceOverlapDock::setViewSimulationId(qint64 viewId, qint64 simulationId)
{
    ISimulation* simulation = SimulationManager()->getSimulation(simulationId);
    auto* dravo = CDravoItemDock::findDravoSimulation(simulationId);
    setIsAvailable(dravo != nullptr);
    if (!simulation || !dravo) {
        hideDock();
        return;
    }
    if (viewId == m_nViewId && simulationId == m_nSimulationId) {
        dravo->updatePossibleForcing();
    } else {
        m_pUi->m_pForcingList->clear();
        m_nViewId = viewId;
        m_nSimulationId = simulationId;
        m_pUi->m_pFilterE->clear();
        m_ZoneSubset = dravo->getItemIdList(ItemTypeZone);
        m_bSubsetActive = false;
        m_pUi->m_pZonesSubSetCB->setChecked(false);
    }
    SlotRefreshData();
}

void CPossibleForceOverlapDock::hideDock()
{
    m_pUi->m_pForcingList->clearSelection();
    m_nSimulationId = -1;
    m_nViewId = -1;
    hide();
}

void CPossibleForceOverlapDock::showPossibleForceOverlap()
{
    // After hiding the dock has no simulation: it takes the active one again.
    if (!getSimulation())
        setViewSimulationId(WidgetManager()->getActiveViewId(), WidgetManager()->getActiveSimulationId());
    emit SignalCloseExcept(this);
    show();
    raise();
}

void CPossibleForceOverlapDock::SlotRefreshData()
{
    if (getSimulation()) {
        m_pUi->m_pSearchB->setEnabled(true);
        refreshPossibleForceOverlap();
        return;
    }
    m_pUi->m_pForcingList->clear();
    m_pUi->m_pSearchB->setEnabled(false);
    m_pUi->m_pCreateB->setEnabled(false);
}

void CPossibleForceOverlapDock::refreshPossibleForceOverlap()
{
    QTreeWidget* list = m_pUi->m_pForcingList;
    list->clear();
    CDravoSimulation* simulation = getSimulation();
    if (!simulation)
        return;
    m_bLoading = true;
    for (CForcing* forcing : simulation->getPossibleForcingList()) {
        CZone* keep = forcing ? forcing->getZone(0) : nullptr;
        CZone* remove = forcing ? forcing->getZone(1) : nullptr;
        if (!keep || !remove)
            continue;
        auto* row = new QTreeWidgetItem(list, QStringList{keep->getFullName(), remove->getFullName()});
        row->setHidden(!isPassFilter(row));
    }
    m_bLoading = false;
}

bool CPossibleForceOverlapDock::isPassFilter(QTreeWidgetItem* row) const
{
    const QString filter = m_pUi->m_pFilterE->text();
    return filter.isEmpty() ||
           (row && (row->text(0).contains(filter, Qt::CaseInsensitive) ||
                    row->text(1).contains(filter, Qt::CaseInsensitive)));
}

void CPossibleForceOverlapDock::on_m_pFilterE_textChanged(const QString&)
{
    if (m_bLoading)
        return;
    QTreeWidget* list = m_pUi->m_pForcingList;
    for (int i = 0; i < list->topLevelItemCount(); ++i)
        list->topLevelItem(i)->setHidden(!isPassFilter(list->topLevelItem(i)));
}

void CPossibleForceOverlapDock::on_m_pForcingList_itemSelectionChanged()
{
    CDravoSimulation* simulation = getSimulation();
    QTreeWidget* list = m_pUi->m_pForcingList;
    if (!simulation || list->topLevelItemCount() != simulation->getPossibleForcingList().size()) {
        m_pUi->m_pCreateB->setEnabled(false);
        return;
    }
    const QVector<CForcing*>& entries = simulation->getPossibleForcingList();
    bool any = false;
    for (int i = 0; i < list->topLevelItemCount(); ++i) {
        const bool selected = list->topLevelItem(i)->isSelected();
        any = any || selected;
        // An entry without an id owns no selectable; its id would reach objects of no item.
        const qint64 itemId = entries.at(i) ? entries.at(i)->getId() : -1;
        if (itemId == -1)
            continue;
        for (ISelectable* selectable : SelectableManager()->getItemSelectableList(-1, m_nSimulationId, itemId, -1)) {
            if (auto* own = dynamic_cast<CSelectable*>(selectable))
                own->setVisible(selected, false);
            selectable->setIsSelected(selected);
        }
    }
    m_pUi->m_pCreateB->setEnabled(any);
    simulation->refreshViews();
}

void CPossibleForceOverlapDock::on_m_pSearchB_clicked()
{
    const double angle = m_pUi->m_pAngleToleranceE->value();
    QString text = m_pUi->m_pDistanceToleranceE->text();
    if (text.trimmed().isEmpty())
        text = m_pUi->m_pDistanceToleranceE->placeholderText();
    double distance = 0.0;
    if (readFiniteNumber(text, &distance) != FiniteTextNumber || distance < 0.0) {
        Prompt().message(nullptr, PromptCritical, tr("Invalid Data"), tr("The entered distance tolerance is not valid"),
                         PromptButton::Ok);
        return;
    }
    CDravoSimulation* simulation = getSimulation();
    if (!simulation)
        return;
    const int answer = Prompt().message(nullptr, PromptWarning, tr("Search Duration"),
                                        tr("This action might require a significant amount of time\nContinue?"),
                                        PromptButton::Yes | PromptButton::No, PromptButton::No);
    if (answer != PromptButton::Yes)
        return;
    CWaitCursor wait;
    simulation->searchPossibleForcing(angle, distance, m_bSubsetActive ? m_ZoneSubset : QVector<qint64>());
    refreshPossibleForceOverlap();
}

void CPossibleForceOverlapDock::on_m_pCreateB_clicked()
{
    CDravoSimulation* simulation = getSimulation();
    QTreeWidget* list = m_pUi->m_pForcingList;
    if (!simulation || list->topLevelItemCount() != simulation->getPossibleForcingList().size())
        return;
    QVector<qint64> positions;
    QVector<CForcing*> made;
    for (int i = 0; i < list->topLevelItemCount(); ++i)
        if (list->topLevelItem(i)->isSelected()) {
            positions.append(i);
            made.append(simulation->getPossibleForcingList().at(i));
        }
    if (positions.isEmpty())
        return;
    // One undo step, and each new force overlap drawn in every view.
    simulation->startAction();
    simulation->createPossibleForcing(positions, CDravoSimulation::PossibleForcingResolution, OverlapMethodProject);
    for (CForcing* forcing : made)
        if (forcing && simulation->getItem(forcing->getId(), -1) == forcing)
            forcing->createSelectable(-1);
    simulation->endAction(false);
    refreshPossibleForceOverlap();
    simulation->refreshViews();
}

void CPossibleForceOverlapDock::on_m_pZonesSubSetCB_clicked(bool checked)
{
    const qint64 simulationId = WidgetManager()->getActiveSimulationId();
    const qint64 viewId = WidgetManager()->getActiveViewId();
    ISimulation* simulation = SimulationManager()->getSimulation(simulationId);
    if (!simulation)
        return;
    m_bSubsetActive = checked;
    if (!checked)
        return;
    CCheckList dialog;
    dialog.setWindowTitle(tr("Possible Force Overlap"));
    dialog.initializeList(true, simulationId, viewId, tr("Select Zones' Subset To Examine"), QVector<qint64>{128},
                          simulation->getSelectableIdFromItemIdList(m_ZoneSubset, viewId), QVector<qint64>());
    if (Prompt().dialog(&dialog) == QDialog::Accepted)
        m_ZoneSubset = simulation->getItemIdFromSelectableIdList(dialog.getResultIds(), viewId);
}

void CPossibleForceOverlapDock::on_m_pCloseB_clicked()
{
    hideDock();
}
