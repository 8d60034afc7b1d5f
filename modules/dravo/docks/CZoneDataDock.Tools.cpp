#include "modules/dravo/docks/CZoneDataDock.h"

#include "ui_CZoneDataDock.h"

#include "data/io/CGridIO.h"
#include "data/io/CPlot3DFile.h"
#include "data/io/registry/CGridManager.h"
#include "framework/CSelectableManager.h"
#include "framework/IItemSelectable.h"
#include "framework/IPrompt.h"
#include "framework/ISelectable.h"
#include "modules/dravo/model/CDravoSimulation.h"
#include "modules/dravo/model/CForcing.h"
#include "modules/dravo/model/CZone.h"
#include "ui/dialogs/CFileBrowser.h"
#include "ui/dialogs/CListDialog.h"

#include <QDir>

namespace
{
// Shows the grid-file error box with the sentence.
void gridFileError(const QString& text, const QString& details = QString())
{
    Prompt().message(nullptr, PromptCritical, QCoreApplication::translate("CZoneDataDock", "Grid File Error"), text,
                     PromptButton::Ok, PromptButton::NoButton, details);
}

// The file's name and why it is no grid file, for a refusal's details.
QString gridFileProblem(const QString& path)
{
    return QString("%1: %2.").arg(QDir::toNativeSeparators(path),
                                  CPlot3DFile::fileProblem(path, CPlot3DFile::GridKind));
}

// Whether a text holds a line break or another control character.
bool hasControlCharacter(const QString& text)
{
    for (const QChar c : text)
        if (c.category() == QChar::Other_Control)
            return true;
    return false;
}

// Rebuilds the drawing data of every selectable of an item in every view.
void refreshSelectables(qint64 simulationId, qint64 itemId)
{
    for (ISelectable* selectable : SelectableManager()->getItemSelectableList(-1, simulationId, itemId, -1))
        if (auto* item = dynamic_cast<IItemSelectable*>(selectable))
            item->refresh();
}
} // namespace

void CZoneDataDock::on_m_pChangeGridB_clicked()
{
    CDravoSimulation* simulation = getSimulation();
    const QVector<qint64> ids = getSelectedItemIds();
    CZone* zone = simulation && !ids.isEmpty() ? dynamic_cast<CZone*>(simulation->getItem(ids.first(), -1)) : nullptr;
    if (!zone)
        return;
    const QString path = CFileBrowser::getOpenFileName(nullptr, tr("Select grid file"), QString(), tr("All Files (*)"));
    if (path.isEmpty())
        return;
    // The path reaches the solver's command line: a control character could break it.
    if (hasControlCharacter(path)) {
        gridFileError(tr("The path of the selected file holds a control character"));
        return;
    }
    if (CGridIO::getFileType(path, true, true) == 0) {
        gridFileError(tr("The selected file is not valid grid file"), gridFileProblem(path));
        return;
    }
    const qint64 block = CListDialog::selectGridFromFile(path, IVector3D(0, 0, 0));
    if (block < 0)
        return;
    const IVector3D dimension = CGridIO::getGridDimensionList(path).value(int(block), IVector3D(0, 0, 0));
    if (dimension.i < 1 || dimension.j < 1 || dimension.k < 1) {
        gridFileError(tr("The selected file is not valid grid file"));
        return;
    }

    const qint64 simulationId = getSimulationId();
    const qint64 zoneId = zone->getId();
    // The step keeps the zone, the force overlaps on it and the solver. A linked zone may be
    // unified with the zones of its new grid, not known before: its step keeps the whole state.
    QVector<const CItem*> changed{zone};
    for (const CItem* item : simulation->getItemList(ItemTypeForcing))
        if (const auto* forcing = dynamic_cast<const CForcing*>(item))
            if (forcing->getZoneId(0) == zoneId || forcing->getZoneId(1) == zoneId)
                changed.append(forcing);
    if (zone->getIsLinked())
        simulation->startAction();
    else
        simulation->startStructureAction(changed);
    const qint64 oldInnerId = zone->getInnerId();
    simulation->setItemInnerId(zone, oldInnerId + 1);
    zone->setGridAbsoluteFileName(path);
    zone->setGridFileIndex(block);
    zone->setGridDimension(dimension);
    zone->setDescription(QStringLiteral("(%1 x %2 x %3)").arg(dimension.i).arg(dimension.j).arg(dimension.k));
    // The zone's own registration places the block as the zone is placed.
    zone->registerGrid();
    GridManager()->removeGrid(simulationId, zoneId, oldInnerId);
    zone->clampData();
    simulation->getSolver().clampData(zoneId);
    for (CItem* item : simulation->getItemList(ItemTypeForcing)) {
        auto* forcing = dynamic_cast<CForcing*>(item);
        if (!forcing || (forcing->getZoneId(0) != zoneId && forcing->getZoneId(1) != zoneId))
            continue;
        forcing->clampData();
        forcing->createSelectable(-1);
        forcing->updateSelectableInItemPanel(-1);
        refreshSelectables(simulationId, forcing->getId());
    }
    zone->createSelectable(-1);
    zone->clearIdentification();
    simulation->unlinkOrUnifyItems({zoneId});
    refreshSelectables(simulationId, zoneId);
    if (CItem* changed = simulation->getItem(zoneId, -1))
        changed->updateSelectableInItemPanel(-1);
    simulation->refreshViews();
    simulation->endAction(false);
}

void CZoneDataDock::on_m_pCopyDataB_clicked()
{
    CDravoSimulation* simulation = getSimulation();
    const QVector<qint64> ids = getSelectedItemIds();
    if (!simulation || ids.isEmpty() || ids.first() == -1)
        return;
    const qint64 targetId = ids.first();
    if (!dynamic_cast<CZone*>(simulation->getItem(targetId, -1)))
        return;
    QVector<qint64> candidates = simulation->getItemIdList(ItemTypeZone);
    candidates.removeAll(targetId);
    QStringList names;
    for (qint64 id : candidates) {
        CItem* item = simulation->getItem(id, -1);
        names.append(item ? item->getFullName() : QStringLiteral("-"));
    }
    CListDialog dialog(this);
    dialog.setColumnCount(1);
    dialog.setHeadline(tr("Choose zone to copy data from"));
    dialog.setWindowTitle(tr("Copy zones' data"));
    dialog.setSelectionMode(QAbstractItemView::SingleSelection);
    dialog.enableFilter(true, false);
    dialog.setItems(names, 0, false);
    if (Prompt().dialog(&dialog) != QDialog::Accepted)
        return;
    const QVector<qint64> rows = dialog.getSelectedItems();
    if (rows.size() != 1 || rows.first() < 0 || rows.first() >= candidates.size())
        return;
    auto* source = dynamic_cast<CZone*>(simulation->getItem(candidates.at(int(rows.first())), -1));
    auto* target = dynamic_cast<CZone*>(simulation->getItem(targetId, -1));
    if (!source || !target)
        return;

    // The step keeps the zone and the zones of its grid, which a link may unify with it.
    QVector<qint64> changed{targetId};
    for (const CItem* occurrence : simulation->getItemOccurrencesList(targetId, false))
        if (!changed.contains(occurrence->getId()))
            changed.append(occurrence->getId());
    simulation->startItemsAction(changed);
    const QString name = target->getName(0);
    target->copyItemData(source);
    // The conditions' gas fractions go with the conditions.
    const CDataPack fractions = source->getDataPack(QStringLiteral("BCComp"));
    target->clearSubParameter(QStringLiteral("BCComp"));
    if (!fractions.isEmpty())
        target->setDataPack(QStringLiteral("BCComp"), fractions);
    target->setName(name, 0);
    target->createSelectable(-1);
    simulation->unlinkOrUnifyItems({targetId});
    simulation->endAction(false);
    updateData();
    simulation->refreshViews();
}
