/*
 * Shows a dialog with a tree of entries to tick or select and turns the user's choice into a list
 * of ids. A fill method sets the mode and the simulation, gathers the entries by category mask,
 * and passes them to buildGroups, which makes one header per category; a plain list of names goes
 * in without headers. Entry rows and their ids sit in parallel lists, as do headers and masks, so
 * an index in one serves for the other. Item changes keep headers and rows in step, and
 * m_bUpdating mutes that handler while the code itself changes items. OK reads the rows back into
 * the result list.
 */
#include "ui/panel/CCheckList.h"
#include "ui_CCheckList.h"

#include "framework/CModuleInterface.h"
#include "framework/CModuleManager.h"
#include "framework/CPreferences.h"
#include "framework/CSelectableManager.h"
#include "framework/CSimulationManager.h"
#include "framework/ISimulation.h"
#include "framework/SettingsStore.h"
#include "selection/CCoordinateSurfaceSelectable.h"
#include "selection/CPlaneIntersector.h"
#include "selection/CSelectable.h"

#include <QCoreApplication>
#include <QSettings>

#include <algorithm>
#include <memory>

namespace
{
const char* const g_sGeometryKey = "checklistwindowgeometry";

// The program's settings store, where the list keeps its size and columns; null while it cannot be used.
std::unique_ptr<QSettings> openStore()
{
    return SettingsStore::open(QCoreApplication::organizationName(), QCoreApplication::applicationName());
}

// One key per column, counted from 0: column 2 is kept under "checklistcolumn2".
QString columnKey(int column)
{
    return QString("checklistcolumn%1").arg(column);
}

// Null when the simulation id is unknown, so callers test the result before asking for mask names
// or icons.
CModuleInterface* moduleOf(qint64 simulationId)
{
    const ISimulation* simulation = SimulationManager()->getSimulation(simulationId);
    return simulation ? ModuleManager()->getModule(simulation->getModuleType()) : nullptr;
}

// The selectables sorted by item order; equal orders keep their given order.
QVector<ISelectable*> byItemOrder(QVector<ISelectable*> selectables)
{
    // A selectable that is not a CSelectable counts as order 0. Orders 2, 0, 2 come out as 0, 2,
    // 2, with the two 2s in the order they came.
    auto order = [](ISelectable* s) {
        const CSelectable* full = dynamic_cast<CSelectable*>(s);
        return full ? full->getItemOrder() : 0;
    };
    std::stable_sort(selectables.begin(), selectables.end(),
                     [&](ISelectable* a, ISelectable* b) { return order(a) < order(b); });
    return selectables;
}
} // namespace

// The tree's columns exist only after setupUi, so the widths are set after it. A column with no
// stored width, or any column when the store is null, gets 150.
CCheckList::CCheckList(QWidget* parent) : QDialog(parent), m_pUi(new Ui::CCheckList)
{
    m_pUi->setupUi(this);
    // Headlines may carry item names: shown as they are, never as markup.
    m_pUi->m_pHeadlineT->setTextFormat(Qt::PlainText);
    Preferences()->updateFont(this, false);
    const std::unique_ptr<QSettings> settings = openStore();
    if (settings && settings->contains(g_sGeometryKey))
        restoreGeometry(settings->value(g_sGeometryKey).toByteArray());
    for (int column = 0; column < m_pUi->m_pTreeWidget->columnCount(); ++column)
        m_pUi->m_pTreeWidget->setColumnWidth(column, settings ? settings->value(columnKey(column), 150).toInt() : 150);
}

CCheckList::~CCheckList()
{
    // Size and widths are read here because the widgets still exist: deleting m_pUi frees only the
    // struct of pointers, and the dialog's child widgets go later, with the QDialog base.
    if (const std::unique_ptr<QSettings> settings = openStore()) {
        settings->setValue(g_sGeometryKey, saveGeometry());
        for (int column = 0; column < m_pUi->m_pTreeWidget->columnCount(); ++column)
            settings->setValue(columnKey(column), m_pUi->m_pTreeWidget->columnWidth(column));
    }
    delete m_pUi;
}

// Leaves m_bUpdating set, so that filling the tree does not run the item handler. Each caller must
// clear it once its rows are in, or later clicks would be ignored.
void CCheckList::beginList(bool checkable, const QString& headline)
{
    m_bUpdating = true;
    m_bCheckable = checkable;
    m_pUi->m_pCheckB->setVisible(checkable);
    m_pUi->m_pUncheckB->setVisible(checkable);
    m_pUi->m_pHeadlineT->setText(headline);
}

void CCheckList::initializeList(bool checkable, const QStringList& names, const QVector<bool>& checked,
                                const QString& headline)
{
    beginList(checkable, headline);
    m_pUi->m_pTreeWidget->clear();
    for (int k = 0; k < names.size(); ++k) {
        auto* row = new QTreeWidgetItem(QStringList{names.at(k)});
        Qt::ItemFlags flags = Qt::ItemIsEnabled;
        if (checkable)
            flags |= Qt::ItemIsUserCheckable;
        row->setFlags(flags);
        m_pUi->m_pTreeWidget->addTopLevelItem(row);
        Preferences()->updateFont(row, false);
        // An entry without a flag of its own starts checked: three names with the flags {false}
        // give one unchecked row and two checked ones.
        if (checkable)
            row->setCheckState(0, k >= checked.size() || checked.at(k) ? Qt::Checked : Qt::Unchecked);
        // A plain name has no selectable id, so its position stands in for it, and the result
        // holds indexes into names.
        m_nEntryIdList.append(k);
        m_pEntryList.append(row);
    }
    m_bUpdating = false;
}

// Needs one group for each mask, at the same index, and m_nSimulationId set beforehand, since the
// module that names the masks is found through it. Headers follow the order of masks.
void CCheckList::buildGroups(const QVector<qint64>& masks, const QVector<QVector<ISelectable*>>& groups,
                             const QVector<long long>& checkedIds, const QVector<long long>& disabledIds)
{
    const CModuleInterface* module = moduleOf(m_nSimulationId);
    QTreeWidget* tree = m_pUi->m_pTreeWidget;
    for (int g = 0; g < masks.size(); ++g) {
        const QVector<ISelectable*>& group = groups.at(g);
        // A category with no entries gets no header at all.
        if (group.isEmpty())
            continue;
        const qint64 mask = masks.at(g);
        auto* header = new QTreeWidgetItem;
        Qt::ItemFlags headerFlags = Qt::ItemIsEnabled;
        if (m_bCheckable)
            headerFlags |= Qt::ItemIsUserCheckable;
        header->setFlags(headerFlags);
        if (module) {
            header->setText(0, module->getMaskName(mask));
            header->setIcon(0, module->getMaskIcon(mask));
        }
        tree->addTopLevelItem(header);
        Preferences()->updateFont(header, false);
        // Qt draws a check box only once an item has a check state, so the header gets one now;
        // updateCategory puts in the real one after the rows are added.
        if (m_bCheckable)
            header->setCheckState(0, Qt::Unchecked);
        m_nCategoryMaskList.append(mask);
        m_pCategoryHeaderList.append(header);
        for (ISelectable* selectable : byItemOrder(group)) {
            const qint64 id = selectable->getSelectableId();
            auto* row = new QTreeWidgetItem;
            Qt::ItemFlags flags = Qt::ItemIsSelectable;
            // A disabled row cannot be ticked by hand, yet it still shows its state from
            // checkedIds, counts in the header and is returned by OK when checked.
            if (!disabledIds.contains(id))
                flags |= Qt::ItemIsEnabled;
            if (m_bCheckable)
                flags |= Qt::ItemIsUserCheckable;
            row->setFlags(flags);
            header->addChild(row);
            Preferences()->updateFont(row, false);
            if (m_bCheckable)
                row->setCheckState(0, checkedIds.contains(id) ? Qt::Checked : Qt::Unchecked);
            if (const CSelectable* full = dynamic_cast<CSelectable*>(selectable)) {
                // The smaller count wins: a selectable with 5 columns in a tree of 3 fills columns
                // 0 to 2.
                const qint64 columns = qMin<qint64>(full->getColumnCount(), tree->columnCount());
                for (qint64 column = 0; column < columns; ++column)
                    row->setText(int(column), column == 0 && m_bNamedAsCharts ? full->getLabel().trimmed()
                                                                               : full->getColumnText(column));
            }
            m_nEntryIdList.append(id);
            m_pEntryList.append(row);
        }
        // Must come after the rows and after the header is registered, because it looks the header
        // up by mask and counts its children.
        updateCategory(mask);
    }
}

void CCheckList::initializeList(bool checkable, long long simulationId, long long viewId, const QString& headline,
                                const QVector<long long>& masks, const QVector<long long>& checkedIds,
                                const QVector<long long>& disabledIds)
{
    beginList(checkable, headline);
    m_nSimulationId = simulationId;
    m_nViewId = viewId;
    QVector<QVector<ISelectable*>> groups;
    for (long long mask : masks)
        groups.append(SelectableManager()->getSelectableList(viewId, simulationId, mask, false));
    buildGroups(masks, groups, checkedIds, disabledIds);
    m_bUpdating = false;
}

// Takes the categories from the selectables themselves: null ones and masks below 1 are passed
// over, and each mask is kept once, in ascending order. Masks 4, 2, 4, 0 give the categories 2 and
// 4.
void CCheckList::buildBySelectableMasks(const QVector<ISelectable*>& selectables, const QVector<long long>& checkedIds,
                                        const QVector<long long>& disabledIds)
{
    QVector<qint64> masks;
    for (ISelectable* selectable : selectables)
        if (selectable && selectable->getMask() >= 1 && !masks.contains(selectable->getMask()))
            masks.append(selectable->getMask());
    std::sort(masks.begin(), masks.end());
    QVector<QVector<ISelectable*>> groups;
    for (qint64 mask : masks)
        groups.append(SelectableManager()->getSelectableList(selectables, mask));
    buildGroups(masks, groups, checkedIds, disabledIds);
}

void CCheckList::initializeList(bool checkable, long long simulationId, long long viewId, const QString& headline,
                                const QVector<ISelectable*>& selectables, const QVector<long long>& checkedIds,
                                const QVector<long long>& disabledIds)
{
    beginList(checkable, headline);
    m_nSimulationId = simulationId;
    m_nViewId = viewId;
    buildBySelectableMasks(selectables, checkedIds, disabledIds);
    m_bUpdating = false;
}

// The masks given here only collect selectables; the headers come from each selectable's own mask,
// so they can differ from the masks passed in.
void CCheckList::initializeBaseMaskList(bool checkable, long long simulationId, long long viewId,
                                        const QString& headline, const QVector<long long>& masks,
                                        const QVector<long long>& checkedIds, const QVector<long long>& disabledIds)
{
    beginList(checkable, headline);
    m_nSimulationId = simulationId;
    m_nViewId = viewId;
    QVector<ISelectable*> collected;
    for (long long mask : masks)
        collected += SelectableManager()->getSelectableList(viewId, simulationId, mask, true);
    buildBySelectableMasks(collected, checkedIds, disabledIds);
    m_bUpdating = false;
}

// A null surface, or one whose module is not found, leaves the tree without entries.
void CCheckList::initializeCoordinateSurfaceList(ISelectable* surface)
{
    m_bUpdating = true;
    m_bCheckable = true;
    setWindowTitle("Modify Coordinate Surface");
    m_pUi->m_pHeadlineT->setText("Select items to intersect");
    const auto* cut = dynamic_cast<CCoordinateSurfaceSelectable*>(surface);
    if (surface) {
        m_nSimulationId = surface->getSimulationId();
        m_nViewId = surface->getViewId();
    }
    const CModuleInterface* module = surface ? moduleOf(m_nSimulationId) : nullptr;
    if (module) {
        const QVector<qint64> masks = module->getCategoryMaskList(m_nSimulationId);
        QVector<QVector<ISelectable*>> groups;
        for (qint64 mask : masks) {
            QVector<ISelectable*> group;
            for (ISelectable* selectable :
                 SelectableManager()->getSelectableList(m_nViewId, m_nSimulationId, mask, false)) {
                // Only a CSelectable that says it can be added is offered; a category left empty
                // by this gets no header from buildGroups.
                const CSelectable* full = dynamic_cast<CSelectable*>(selectable);
                if (full && full->getCanAddToCoordinateSurface())
                    group.append(selectable);
            }
            groups.append(group);
        }
        // The items the surface already cuts start checked. Without a plane intersector none do.
        const QVector<qint64> subjects =
            cut && cut->getPlaneIntersector() ? cut->getPlaneIntersector()->getSubjectIdList() : QVector<qint64>();
        buildGroups(masks, groups, subjects, {});
    }
    m_bUpdating = false;
}

// Recounts the checked rows under a header and sets its state and text: 2 of 5 gives a partial
// check and "(2 / 5)" after the mask's name. Lists that are not checkable keep the bare name.
void CCheckList::updateCategory(qint64 mask)
{
    if (!m_bCheckable)
        return;
    const int category = m_nCategoryMaskList.indexOf(mask);
    const CModuleInterface* module = moduleOf(m_nSimulationId);
    if (category < 0 || !module)
        return;
    QTreeWidgetItem* header = m_pCategoryHeaderList.at(category);
    const int total = header->childCount();
    int checked = 0;
    for (int child = 0; child < total; ++child)
        if (header->child(child)->checkState(0) == Qt::Checked)
            ++checked;
    // Runs both during a fill and after a click, so the earlier value is put back rather than
    // false. Without the guard, setting the header to partially checked would reach the item
    // handler as a click and be copied to every child.
    const bool wasUpdating = m_bUpdating;
    m_bUpdating = true;
    header->setCheckState(0, checked == 0 ? Qt::Unchecked : checked == total ? Qt::Checked : Qt::PartiallyChecked);
    QString text = module->getMaskName(mask);
    if (total > 0)
        text = QString("%1 (%2 / %3)").arg(text).arg(checked).arg(total);
    header->setText(0, text);
    m_bUpdating = wasUpdating;
}

bool CCheckList::isPassFilter(const QString& text, const QString& filter) const
{
    return filter.isEmpty() || text.contains(filter, Qt::CaseInsensitive);
}

// Matches the first column only and hides entry rows, not headers. A hidden row keeps its check
// state, so OK still returns it if it is checked.
void CCheckList::on_m_pFilterE_textChanged(const QString& text)
{
    for (QTreeWidgetItem* row : m_pEntryList)
        row->setHidden(!isPassFilter(row->text(0), text));
}

void CCheckList::on_m_pOKB_clicked()
{
    // Emptied first, so a second OK does not add to the earlier result. Ids follow the order of
    // the rows, and headers are never among them.
    m_nResultIdList.clear();
    for (int k = 0; k < m_pEntryList.size(); ++k) {
        const QTreeWidgetItem* row = m_pEntryList.at(k);
        if (m_bCheckable ? row->checkState(0) == Qt::Checked : row->isSelected())
            m_nResultIdList.append(m_nEntryIdList.at(k));
    }
    accept();
}

void CCheckList::on_m_pCancelB_clicked()
{
    reject();
}

// A changed header passes its state to its rows; a changed row has its header recounted. Qt sends
// this signal for any change to an item, text included, hence the m_bUpdating test.
void CCheckList::on_m_pTreeWidget_itemChanged(QTreeWidgetItem* item, int)
{
    if (m_bUpdating || !m_bCheckable || !item)
        return;
    const int category = m_pCategoryHeaderList.indexOf(item);
    if (category >= 0) {
        // Without this, the first of three rows to be ticked would trigger a recount and turn the
        // header partial while the loop still runs.
        m_bUpdating = true;
        const Qt::CheckState state = item->checkState(0);
        for (int child = 0; child < item->childCount(); ++child)
            item->child(child)->setCheckState(0, state);
        m_bUpdating = false;
        updateCategory(m_nCategoryMaskList.at(category));
        return;
    }
    // A top-level row has a null parent, which is never in the header list, so plain name lists
    // stop here.
    const int parent = m_pCategoryHeaderList.indexOf(item->parent());
    if (parent >= 0)
        updateCategory(m_nCategoryMaskList.at(parent));
}

// The handler is muted while the rows change, then each category is recounted once instead of once
// per row.
void CCheckList::checkSelected(Qt::CheckState state)
{
    m_bUpdating = true;
    for (QTreeWidgetItem* row : m_pEntryList)
        if (row->isSelected())
            row->setCheckState(0, state);
    m_bUpdating = false;
    for (qint64 mask : m_nCategoryMaskList)
        updateCategory(mask);
}

void CCheckList::on_m_pCheckB_clicked()
{
    checkSelected(Qt::Checked);
}

void CCheckList::on_m_pUncheckB_clicked()
{
    checkSelected(Qt::Unchecked);
}
